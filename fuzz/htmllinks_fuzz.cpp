// The HTML link reader on any bytes, as a page of a known address and as a file of none:
// it ends, and what it hands back is sound: UTF-8 text, counts that add up, no group name
// twice, a group on show only unnamed and only once, no skipped address from a page.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "interchange/htmllinks.h"
#include "interchange/text.h"
#include "scratch.h"

namespace {

void CheckSound(const interchange::LinkSet& read) {
    using interchange::Origin;
    if (!read.ok()) {
        FUZZ_CHECK(read.groups.empty());
        FUZZ_CHECK(!read.error.empty());
        return;
    }
    std::size_t links = 0, onShow = 0;
    std::set<std::string> names;
    for (const interchange::LinkGroup& group : read.groups) {
        links += group.links.size();
        if (group.onShow) {
            ++onShow;
            FUZZ_CHECK(group.name.empty());
        } else {
            FUZZ_CHECK(names.insert(group.name).second);
        }
        FUZZ_CHECK(interchange::text::IsValidUtf8(group.name));
        // Only our own documents keep empty groups.
        FUZZ_CHECK(!group.links.empty() || read.origin == Origin::CollectionDocument);
        for (const interchange::Link& link : group.links) {
            FUZZ_CHECK(interchange::text::IsValidUtf8(link.name));
            FUZZ_CHECK(interchange::text::IsValidUtf8(link.address));
            if (read.origin == Origin::BookmarkFile || read.origin == Origin::WebPage) {
                FUZZ_CHECK(!interchange::IsSkippedAddress(link.address));
                FUZZ_CHECK(!link.name.empty() ||
                           interchange::text::VisibleText(link.address).empty());
            }
        }
    }
    FUZZ_CHECK(onShow <= 1);
    FUZZ_CHECK(links == read.LinkCount());
    FUZZ_CHECK(read.origin != Origin::None);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckSound(interchange::ExtractLinks(bytes, "http://fuzz.example/dir/page.html?q#f"));
    CheckSound(interchange::ExtractLinks(bytes, ""));
    return 0;
}
