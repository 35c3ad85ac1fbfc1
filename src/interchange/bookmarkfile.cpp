#include "interchange/bookmarkfile.h"

#include <string_view>
#include <unordered_map>

#include "interchange/text.h"

namespace interchange {

namespace {

// Browsers' own exporters write the address as it is but for its quotes, and their importers
// take it back the same way; entities there would not survive Chromium's reader.
std::string EscapedAddress(std::string_view address) {
    std::string out;
    out.reserve(address.size());
    for (const char c : address) {
        if (c == '"') {
            out += "%22";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string WriteBookmarkFile(const std::vector<std::string>& groups,
                              const std::vector<CBookmark>& bookmarks, std::int64_t time) {
    // One pass over the bookmarks, so a large collection costs no scan per group.
    std::unordered_map<std::string, std::vector<const CBookmark*>> members;
    for (const CBookmark& bookmark : bookmarks) {
        members[text::AsciiLower(bookmark.m_group)].push_back(&bookmark);
    }
    const std::string date = std::to_string(time);
    std::string out =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file.\n"
        "     It will be read and overwritten.\n"
        "     DO NOT EDIT! -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n"
        "<H1>Bookmarks</H1>\n"
        "<DL><p>\n";
    for (const std::string& group : groups) {
        out += "    <DT><H3 ADD_DATE=\"" + date + "\" LAST_MODIFIED=\"" + date + "\">" +
               text::EscapedHtml(group) + "</H3>\n";
        out += "    <DL><p>\n";
        const auto found = members.find(text::AsciiLower(group));
        if (found != members.end()) {
            for (const CBookmark* bookmark : found->second) {
                out += "        <DT><A HREF=\"" + EscapedAddress(bookmark->m_url) +
                       "\" ADD_DATE=\"" + date + "\">" + text::EscapedHtml(bookmark->m_name) +
                       "</A>\n";
            }
        }
        out += "    </DL><p>\n";
    }
    out += "</DL><p>\n";
    return out;
}

}  // namespace interchange
