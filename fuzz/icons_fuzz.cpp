// The icons' checks on any bytes: the format check ends and keeps only what fits its limits,
// the icon link is a web address of the page's site or another, and a data URI decodes to no
// more than the largest icon kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "icons/datauri.h"
#include "icons/format.h"
#include "icons/iconlink.h"
#include "icons/site.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const icons::CheckedIcon checked = icons::CheckIcon(bytes);
    if (checked.format != icons::IconFormat::None) {
        FUZZ_CHECK(size <= icons::kMaxIconBytes);
        FUZZ_CHECK(checked.width >= 0 && checked.width <= icons::kMaxIconSide);
        FUZZ_CHECK(checked.height >= 0 && checked.height <= icons::kMaxIconSide);
    }
    const std::string link = icons::ChooseIconLink(bytes, "https://www.example.org/a/b.html");
    FUZZ_CHECK(link.empty() || !icons::SiteOf(link).empty());
    const auto decoded = icons::DecodeIconDataUri(bytes);
    FUZZ_CHECK(!decoded || (!decoded->empty() && decoded->size() <= icons::kMaxIconBytes));
    if (decoded)
        FUZZ_CHECK(icons::DecodeIconDataUri(icons::EncodeIconDataUri(*decoded)) ||
                   icons::SniffIconFormat(*decoded) == icons::IconFormat::None);
    icons::SiteOf(bytes);
    return 0;
}
