// The Vellumark JSON reader on any bytes: a file that reads writes the same collection back,
// and that writing reads back to it and writes the same bytes again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats_check.h"
#include "interchange/vellumarkjson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const interchange::VellumarkCollection read = interchange::ReadVellumarkJson(bytes);
    if (!read.ok()) {
        FUZZ_CHECK(read.groups.empty() && read.bookmarks.empty() && !read.error.empty());
        return 0;
    }
    const std::string written = interchange::WriteVellumarkJson(read.groups, read.bookmarks);
    const interchange::VellumarkCollection again = interchange::ReadVellumarkJson(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.groups == read.groups);
    FUZZ_CHECK(again.bookmarks == read.bookmarks);
    FUZZ_CHECK(interchange::WriteVellumarkJson(again.groups, again.bookmarks) == written);
    fuzz::CheckLinkSet(interchange::VellumarkLinks(read), interchange::Origin::Vellumark, true,
                       false);
    return 0;
}
