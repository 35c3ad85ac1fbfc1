// The XBEL reader on any bytes, and its writer on what it read: written and read again, the
// file is XBEL with as many links.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats_check.h"
#include "interchange/xbel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const interchange::LinkSet read = interchange::ReadXbel(bytes);
    fuzz::CheckLinkSet(read, interchange::Origin::Xbel);
    if (!read.ok()) return 0;
    std::vector<std::string> groups;
    std::vector<CBookmark> bookmarks;
    for (const interchange::LinkGroup& group : read.groups) {
        groups.push_back(group.name);
        for (const interchange::Link& link : group.links) {
            CBookmark bookmark{link.address, link.name, group.name};
            bookmark.m_details = link.details;
            bookmarks.push_back(std::move(bookmark));
        }
    }
    const interchange::LinkSet again =
        interchange::ReadXbel(interchange::WriteXbel(groups, bookmarks, 1));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.LinkCount() == read.LinkCount());
    return 0;
}
