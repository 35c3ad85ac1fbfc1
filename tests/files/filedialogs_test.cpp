// The file dialogs of the file commands: their settings, the extension added to a chosen name
// without one, and cancelling.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "files/filetest.h"
#include "model/collection.h"
#include "res/ids.h"

namespace {

// Each group is a subkey of this key, and each of its bookmarks a value there, with the name as
// the value's name and the address as its data.
const std::string kGroupsKey = "Software\\Tarvossen\\Vellumark\\URLs";

// One save command with one answer to its dialog. The title, filter and initial name are what the
// dialog must be opened with; chosen and written are file names inside the scratch folder.
struct SaveCase {
    const char* label;
    UINT command;
    std::string title;
    std::string filter;
    std::string initialName;
    std::string chosen;
    std::string written;
    // GoogleTest finds this overload by argument lookup and prints the label for a failing case
    // instead of the raw bytes of the struct.
    friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.label; }
};

// FilesTest is a plain fixture, also used directly with TEST_F, so the parameter interface is
// added here and not in the shared base.
class SaveDialog : public FilesTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveDialog, AddsItsExtensionOnlyToANameWithout) {
    const SaveCase& c = GetParam();
    // The store is filled before the run, so start-up loads the bookmark and row 0 exists to be
    // selected.
    h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Site", "http://example.com/");
    // The answer has to be waiting before the command is sent, because the dialog opens and is
    // answered while the command runs.
    h.host.AnswerFile(dir.File(c.chosen));
    Run([&] {
        // Exporting a shortcut works on the selected bookmark, whose name, Site, is then offered
        // as the file name. The other commands run with the same selection.
        h.SelectRow(0);
        h.Command(c.command);
    });
    const auto dialogs = EventsOfKind(h.host, "file-dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, "save");
    EXPECT_EQ(dialogs[0].title, c.title);
    EXPECT_EQ(dialogs[0].filter, c.filter);
    EXPECT_EQ(dialogs[0].name, c.initialName);
    // The whole folder is compared, so an extension added by mistake, as in "set.txt.VLM", or a
    // second file would fail the case.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{c.written});
    EXPECT_TRUE(EventsOfKind(h.host, "file-error").empty());
}

// A filter is a label and a pattern separated by a bar, with two bars at the end. The added
// extension keeps the pattern's spelling, so "set" becomes "set.VLM", while "set.vlm" stays as it
// was chosen.
const char* const kSetFilter = "Vellumark Data Files|*.VLM||";
const char* const kHtmlFilter = "Internet Document (HTML)|*.htm||";
const char* const kUrlFilter = "URL files|*.URL||";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDialog,
    ::testing::Values(
        SaveCase{"ExportBare", ids::kExportSet, "Export Set", kSetFilter, "", "set", "set.VLM"},
        SaveCase{"ExportOther", ids::kExportSet, "Export Set", kSetFilter, "", "set.txt",
                 "set.txt"},
        SaveCase{"ExportSmallLetters", ids::kExportSet, "Export Set", kSetFilter, "", "set.vlm",
                 "set.vlm"},
        SaveCase{"HtmlBare", ids::kSaveAsHtml, "Save As Internet Document", kHtmlFilter, "", "page",
                 "page.htm"},
        SaveCase{"HtmlOther", ids::kSaveAsHtml, "Save As Internet Document", kHtmlFilter, "",
                 "page.html", "page.html"},
        SaveCase{"GroupHtmlBare", ids::kSaveGroupAsHtml, "Save Group As Internet Document",
                 kHtmlFilter, "News", "News", "News.htm"},
        SaveCase{"GroupHtmlOther", ids::kSaveGroupAsHtml, "Save Group As Internet Document",
                 kHtmlFilter, "News", "News.txt", "News.txt"},
        SaveCase{"ShortcutBare", ids::kSaveAsFile, "Export URL", kUrlFilter, "Site", "Site",
                 "Site.URL"},
        SaveCase{"ShortcutOther", ids::kSaveAsFile, "Export URL", kUrlFilter, "Site",
                 "Site.desktop", "Site.desktop"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FilesTest, ADotInTheFolderIsNoExtension) {
    std::filesystem::create_directory(dir.File("my.folder"));
    // The only dot is in the folder's name. Looking for the last dot in the whole path would take
    // ".folder/links" for an extension and leave the file without one.
    h.host.AnswerFile(dir.File("my.folder/links"));
    Run([&] {
        // A group is needed because saving the whole collection writes no file when there are
        // none.
        g_groups = {"A"};
        h.Command(ids::kSaveAsHtml);
    });
    EXPECT_EQ(FilesIn(dir.File("my.folder")), std::vector<std::string>{"links.htm"});
}

// Import and Merge share one test, as they differ here only in command and title.
struct OpenCase {
    const char* label;
    UINT command;
    std::string title;
    friend void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.label; }
};

class OpenDialog : public FilesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenDialog, ReadsTheNameWithTheExtensionAddedOnlyWhenItHasNone) {
    const OpenCase& c = GetParam();
    // Only "set.VLM" and "other.txt" hold a set, so the read succeeds only from the right name.
    WriteFileBytes(dir.File("set.VLM"), Expected("import.VLM"));
    // A set file has a section for each group, with a name and address on each line below it.
    WriteFileBytes(dir.File("other.txt"), "[Other]\r\nSite=http://other.example/\r\n");
    // The two answers are used up in order, one for each command: "set" must be read as "set.VLM",
    // and "other.txt" under its own name.
    h.host.AnswerFile(dir.File("set"));
    h.host.AnswerFile(dir.File("other.txt"));
    Run([&] {
        h.Command(c.command);
        EXPECT_EQ(g_groups, (std::vector<std::string>{"Alpha", "Beta"}));
        h.Command(c.command);
        // This must stop the steps on failure, since back() on an empty vector is undefined.
        ASSERT_FALSE(g_groups.empty());
        // Only the last group is checked, so the same test holds whether the command replaces the
        // groups of the first read or adds to them.
        EXPECT_EQ(g_groups.back(), "Other");
    });
    const auto dialogs = EventsOfKind(h.host, "file-dialog");
    ASSERT_EQ(dialogs.size(), 2u);
    for (const HeadlessEvent& d : dialogs) {
        EXPECT_EQ(d.mode, "open");
        EXPECT_EQ(d.title, c.title);
        EXPECT_EQ(d.filter, kSetFilter);
        EXPECT_EQ(d.name, "");
    }
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenDialog,
                         ::testing::Values(OpenCase{"Import", ids::kImportSet, "Import Set"},
                                           OpenCase{"Merge", ids::kMergeSet, "Merge Set"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FilesTest, CancellingAnyFileDialogChangesNothing) {
    h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Site", "http://example.com/");
    const std::vector<UINT> commands = {ids::kExportSet,  ids::kImportSet,       ids::kMergeSet,
                                        ids::kSaveAsHtml, ids::kSaveGroupAsHtml, ids::kSaveAsFile};
    Run([&] {
        // Copies are taken after start-up, so the comparison is with the loaded collection and not
        // with an empty one.
        const auto groups = g_groups;
        const auto bookmarks = g_bookmarks;
        const auto rows = h.Rows();
        // With a row selected, the shortcut export has a bookmark to save and gets as far as its
        // dialog.
        h.SelectRow(0);
        // No answer is queued for these dialogs, and the host treats that as cancelling.
        for (const UINT command : commands) h.Command(command);
        EXPECT_EQ(g_groups, groups);
        EXPECT_EQ(g_bookmarks, bookmarks);
        EXPECT_EQ(h.Rows(), rows);
        EXPECT_EQ(
            h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\News"),
            (std::vector<std::pair<std::string, std::string>>{{"Site", "http://example.com/"}}));
    });
    // One dialog for each command proves that every command reached its dialog, and did not leave
    // things unchanged by stopping earlier.
    EXPECT_EQ(EventsOfKind(h.host, "file-dialog").size(), commands.size());
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

}  // namespace
