// The Netscape bookmark file reader on any bytes after the file's DOCTYPE, and the writer on
// what it read: exported and read again, the same groups and links come back.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/bookmarkfile.h"
#include "interchange/htmllinks.h"
#include "interchange/text.h"
#include "scratch.h"

namespace {

std::string AsWritten(std::string address) {
    for (std::size_t at; (at = address.find('"')) != std::string::npos;) {
        address.replace(at, 1, "%22");
    }
    return address;
}

bool HasControls(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n" +
                              std::string(reinterpret_cast<const char*>(data), size);
    const interchange::LinkSet read = interchange::ExtractLinks(bytes);
    if (!read.ok()) {
        FUZZ_CHECK(read.status == interchange::ReadStatus::NotText);
        return 0;
    }
    FUZZ_CHECK(read.origin == interchange::Origin::BookmarkFile);

    std::vector<std::string> groups;
    std::vector<CBookmark> bookmarks;
    std::set<std::string> folded;
    bool comparable = true;
    for (const interchange::LinkGroup& group : read.groups) {
        FUZZ_CHECK(!group.onShow && !group.links.empty());
        // The collection's groups differ in more than letter case; an address written as it
        // is keeps no character reference, and one full of control bytes no longer reads as
        // text.
        comparable = comparable && folded.insert(interchange::text::AsciiLower(group.name)).second;
        groups.push_back(group.name);
        for (const interchange::Link& link : group.links) {
            comparable = comparable && link.address.find('&') == std::string::npos &&
                         !HasControls(link.address);
            bookmarks.push_back({link.address, link.name, group.name});
        }
    }
    if (!comparable) return 0;

    const interchange::LinkSet again =
        interchange::ExtractLinks(interchange::WriteBookmarkFile(groups, bookmarks, 1));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.groups.size() == read.groups.size());
    // Paths are written as nested folders: a group may come back before or after others, and
    // spelled like the first group of its parent folder's name.
    std::map<std::string, const interchange::LinkGroup*> back;
    for (const interchange::LinkGroup& group : again.groups) {
        back.emplace(interchange::text::AsciiLower(group.name), &group);
    }
    for (const interchange::LinkGroup& before : read.groups) {
        const auto found = back.find(interchange::text::AsciiLower(before.name));
        FUZZ_CHECK(found != back.end());
        const interchange::LinkGroup& after = *found->second;
        FUZZ_CHECK(after.links.size() == before.links.size());
        for (std::size_t l = 0; l < before.links.size(); ++l) {
            FUZZ_CHECK(after.links[l].name == before.links[l].name);
            FUZZ_CHECK(after.links[l].address == AsWritten(before.links[l].address));
        }
    }
    return 0;
}
