/*
 * Drives the HTML commands in a headless main window and compares the written page, the dialog
 * settings and the collection with what is expected. The document cases put their groups,
 * bookmarks and current group into the globals inside the run, after start-up has loaded its own,
 * then send the command and read the file back once the run has ended. A dialog's answer must be
 * queued before the command that opens it. The other tests cover saving without groups, the file
 * name offered for a group, and cancelled dialogs.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "files/filetest.h"
#include "model/collection.h"
#include "res/ids.h"

namespace {

constexpr UINT kSaveAsHtml = ids::kSaveAsHtml;
constexpr UINT kSaveGroupAsHtml = ids::kSaveGroupAsHtml;
constexpr UINT kExtractLinks = ids::kExtractLinks;

// One collection, the command to send and the document it must give. The group command writes the
// group named by currentGroup.
struct DocumentCase {
    const char* label;
    std::vector<std::string> groups;
    CBookmarkArray bookmarks;
    std::string currentGroup;
    UINT command;
    std::string expected;  // a fixture's name, or the bytes themselves when inline is set
    bool inline_ = false;
    friend void PrintTo(const DocumentCase& c, std::ostream* out) { *out << c.label; }
};

// Groups A, B and an empty one; bookmarks of B, A, a group that no longer exists, and B again
// spelled in small letters.
const std::vector<std::string> kGroups = {"A", "B", "Empty"};
// A bookmark of B stands before the one of A, so the array's order differs from the order of the
// groups.
const CBookmarkArray kBookmarks = {
    {"http://b.example/one", "Beta one", "B"},
    {"http://a.example/", "Alpha", "A"},
    {"http://gone.example/", "Orphan", "Gone"},
    {"http://b.example/two", "Beta two", "b"},
};
// The group, the bookmark's name and its address all hold characters with a meaning in HTML, so
// each place they are written to is covered by the escaping check.
const std::vector<std::string> kOddGroups = {"R&D <lab>"};
const CBookmarkArray kOddBookmarks = {
    {"http://x.example/?a=1&b=\"2\"<>", "Tom & \"Jerry\" <b>", "R&D <lab>"},
};

class HtmlDocument : public FilesTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(HtmlDocument, IsWrittenByteForByte) {
    const DocumentCase& c = GetParam();
    // The name is given without an extension, so the page is looked for below as "page.htm".
    h.host.AnswerFile(dir.File("page"));
    Run([&] {
        g_groups = c.groups;
        g_bookmarks = c.bookmarks;
        g_currentGroup = c.currentGroup;
        h.Command(c.command);
        // The documents only read the collection.
        EXPECT_EQ(g_groups, c.groups);
        EXPECT_EQ(g_bookmarks, c.bookmarks);
        EXPECT_EQ(g_currentGroup, c.currentGroup);
    });
    // The comparison is of raw bytes, so line ends count: the inline text expects a carriage
    // return and a line feed.
    EXPECT_EQ(ReadFileBytes(dir.File("page.htm")), c.inline_ ? c.expected : Expected(c.expected));
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
    EXPECT_TRUE(EventsOfKind(h.host, "file-error").empty());
}

// "B" and "b" share one fixture, so the spelling of the current group must not change the page.
// The last case has no groups at all, yet the group document still finds the bookmark of Gone: it
// goes by g_currentGroup and not by g_groups.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlDocument,
    ::testing::Values(
        DocumentCase{"WholeCollection", kGroups, kBookmarks, "A", kSaveAsHtml, "collection.htm"},
        DocumentCase{"Group", kGroups, kBookmarks, "B", kSaveGroupAsHtml, "group.htm"},
        DocumentCase{"CurrentGroupInSmallLetters", kGroups, kBookmarks, "b", kSaveGroupAsHtml,
                     "group.htm"},
        DocumentCase{"EmptyGroup", kGroups, kBookmarks, "Empty", kSaveGroupAsHtml,
                     "empty-group.htm"},
        DocumentCase{"MarkupInNamesAndAddresses", kOddGroups, kOddBookmarks, "R&D <lab>",
                     kSaveAsHtml, "escaped.htm"},
        DocumentCase{"GroupDocumentWithoutGroups",
                     {},
                     kBookmarks,
                     "Gone",
                     kSaveGroupAsHtml,
                     "<html>\r\n<body>\r\n\r\n<p><a href=\"http://gone.example/\">Orphan</a></p>"
                     "\r\n</body>\r\n</html>",
                     true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FilesTest, WholeCollectionWithoutGroupsCreatesNoFile) {
    h.host.AnswerFile(dir.File("page"));
    Run([&] {
        g_groups.clear();
        g_bookmarks = kBookmarks;
        h.Command(kSaveAsHtml);
    });
    // The dialog still opens and gets its answer; it is only the writing that does not happen, and
    // no message says so.
    EXPECT_EQ(EventsOfKind(h.host, "file-dialog").size(), 1u);
    EXPECT_TRUE(FilesIn(dir.path()).empty());
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
}

TEST_F(FilesTest, GroupDocumentStartsWithTheGroupsNameUnchanged) {
    // One cancelled answer is queued for each of the two commands below.
    h.host.AnswerFile(std::nullopt);
    h.host.AnswerFile(std::nullopt);
    Run([&] {
        // The colon, slash and question mark are not allowed in Windows file names, but the dialog
        // must be offered the name as it stands.
        g_groups = {"Read: later / maybe?"};
        g_currentGroup = g_groups[0];
        h.Command(kSaveGroupAsHtml);
        h.Command(kSaveAsHtml);
    });
    const auto dialogs = EventsOfKind(h.host, "file-dialog");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].title, "Save Group As Internet Document");
    EXPECT_EQ(dialogs[0].name, "Read: later / maybe?");
    EXPECT_EQ(dialogs[1].title, "Save As Internet Document");
    // The whole collection has no name of its own, so its dialog starts empty.
    EXPECT_EQ(dialogs[1].name, "");
    // Cancelled: nothing written.
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(FilesTest, ExtractLinksCancelledAtItsFileDialogChangesNothing) {
    Run([&] {
        const CBookmarkArray before = g_bookmarks;
        // With no answer queued the dialog counts as cancelled, so no document is read.
        h.Command(kExtractLinks);
        EXPECT_EQ(g_bookmarks, before);
    });
    const auto dialogs = EventsOfKind(h.host, "file-dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, "open");
    EXPECT_EQ(dialogs[0].title, "Extract Links From Internet Document");
    // Three pairs of label and pattern. The adjacent literals join into one string, so the last
    // label reads "All Files".
    EXPECT_EQ(dialogs[0].filter,
              "HTML Documents|*.htm;*.html|Bookmark Files|*.xbel;*.xml;*.json;*.jsonlz4;*.csv|All "
              "Files|*||");
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

}  // namespace
