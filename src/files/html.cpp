// HTML documents: the whole collection group by group, or the group on show, as a page of
// links.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/documents.h"
#include "files/filechoice.h"
#include "interchange/text.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/system/textfile.h"
#include "platform/ui/app.h"
#include "res/filetexts.h"
#include "window/mainwindow.h"

namespace {

constexpr const char* kHtmlExtension = ".htm";
// Creating empties a file that already exists; in text mode each "\n" written becomes a carriage
// return and line feed.
constexpr UINT kWriteText = CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText;

void WriteStart(CStdioFile& file) {
    file.WriteString("<html>\n");
    file.WriteString("<body>\n\n");
}

// Name and address are free text placed inside markup, so both are escaped: a name such as "a<b"
// would otherwise be read as a tag.
void WriteBookmark(CStdioFile& file, const CBookmark& bookmark) {
    file.WriteString("<p><a href=\"" + interchange::text::EscapedHtml(bookmark.m_url) + "\">" +
                     interchange::text::EscapedHtml(bookmark.m_name) + "</a></p>\n");
}

void WriteEnd(CStdioFile& file) {
    file.WriteString("</body>\n</html>");
}

}  // namespace

void WriteSetHtml(const std::string& path) {
    // Returns before the file is opened, so with no groups an existing file keeps its content.
    if (g_groups.empty()) return;
    // One pass over the bookmarks, so a large collection costs no scan per group.
    std::unordered_map<std::string, std::vector<std::size_t>, NoCaseHash, NoCaseEqual> members;
    for (std::size_t i = 0; i < g_bookmarks.size(); ++i) {
        // Indexes are added in collection order, which the links of a group keep. The map ignores
        // case, so a bookmark of "work" is listed under "Work".
        members[g_bookmarks[i].m_group].push_back(i);
    }
    CStdioFile file(path, kWriteText);
    WriteStart(file);
    for (const std::string& group : g_groups) {
        file.WriteString("[" + interchange::text::EscapedHtml(group) + "]\n");
        const auto found = members.find(group);
        // A group without bookmarks still has its heading line, written above.
        if (found == members.end()) continue;
        for (const std::size_t i : found->second) WriteBookmark(file, g_bookmarks[i]);
    }
    WriteEnd(file);
    file.Close();
}

// Writes no heading. A group without bookmarks gives a page with no links, and one pass is enough
// as a single group is wanted.
void WriteGroupHtml(const std::string& path) {
    CStdioFile file(path, kWriteText);
    WriteStart(file);
    for (const CBookmark& bookmark : g_bookmarks) {
        if (EqualNoCase(bookmark.m_group, g_currentGroup)) WriteBookmark(file, bookmark);
    }
    WriteEnd(file);
    file.Close();
}

void CBookmarkDlg::OnSaveAsHtml() {
    const auto path = ChooseFile(FALSE, res::filetext::kSaveAsHtmlTitle, res::filetext::kHtmlFilter,
                                 {}, kHtmlExtension);
    if (!path) return;
    WriteSetHtml(*path);
}

void CBookmarkDlg::OnSaveGroupAsHtml() {
    // The name of the group on show is offered as the file name; a cancelled dialog writes
    // nothing.
    const auto path = ChooseFile(FALSE, res::filetext::kSaveGroupAsHtmlTitle,
                                 res::filetext::kHtmlFilter, g_currentGroup, kHtmlExtension);
    if (!path) return;
    WriteGroupHtml(*path);
}
