// Internet shortcut files: the file Save As File writes, and dropped shortcuts becoming
// bookmarks of the group on show.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "files/documents.h"
#include "files/filetest.h"
#include "model/collection.h"
#include "res/ids.h"
#include "store/registrystore.h"
#include "window/mainwindow.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

constexpr UINT kSaveAsFile = ids::kSaveAsFile;
const std::string kGroupsKey = "Software\\Tarvossen\\Vellumark\\URLs";
const char* const kRefusal = "To add bookmarks you need at least one group.";

// The exact bytes of a shortcut file with CRLF line ends, used both as input for drops and as the
// expected result of a save.
std::string Shortcut(const std::string& address) {
    return "[InternetShortcut]\r\nURL=" + address + "\r\n";
}

// An empty address is no error for the writer: it still produces a file, with bytes of its own to
// match.
TEST(ShortcutFile, IsWrittenByteForByte) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://example.com/", "shortcut.URL"},
        {"", "empty-address.URL"},
    };
    TempDir dir;
    for (const auto& [address, fixture] : cases) {
        WriteShortcutFile(dir.File(fixture), address);
        EXPECT_EQ(ReadFileBytes(dir.File(fixture)), Expected(fixture)) << fixture;
    }
}

class SaveAsFile : public FilesTest {
  protected:
    void StoreNews() {
        h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Site", "http://example.com/");
        h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Mail", "http://mail.example.com/");
    }
};

TEST_F(SaveAsFile, WritesTheSelectedRowsAddress) {
    StoreNews();
    // Given without an extension; the result is read from Example.URL, so saving adds it.
    h.host.AnswerFile(dir.File("Example"));
    Run([&] {
        const auto before = g_bookmarks;
        h.SelectRow(0);
        h.Command(kSaveAsFile);
        // Saving a bookmark to a file must leave the collection as it was.
        EXPECT_EQ(g_bookmarks, before);
    });
    EXPECT_EQ(ReadFileBytes(dir.File("Example.URL")), Expected("shortcut.URL"));
    const auto dialogs = EventsOfKind(h.host, "file-dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    // The dialog proposes the bookmark's name as file name, though the answer chose another.
    EXPECT_EQ(dialogs[0].name, "Site");
}

TEST_F(SaveAsFile, DoesNothingWithoutASelectedRow) {
    StoreNews();
    // This answer is left unused. If the dialog did open, a file would be written and the folder
    // check would catch it too.
    h.host.AnswerFile(dir.File("Example"));
    Run([&] { h.Command(kSaveAsFile); });
    EXPECT_TRUE(EventsOfKind(h.host, "file-dialog").empty());
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(SaveAsFile, TakesLongNamesAndAddressesWhole) {
    // More than 300 characters and a slash, which no file name could hold. The dialog must still
    // be offered the name uncut and unchanged, since the user picks the real file name there.
    const std::string name = "Name " + std::string(300, 'n') + " / end";
    const std::string address = "http://example.com/?q=" + std::string(1000, 'a');
    h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", name, address);
    h.host.AnswerFile(dir.File("long"));
    Run([&] {
        h.SelectRow(0);
        h.Command(kSaveAsFile);
    });
    const auto dialogs = EventsOfKind(h.host, "file-dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].name, name);
    EXPECT_EQ(ReadFileBytes(dir.File("long.URL")), Shortcut(address));
}

class DropFilesTest : public FilesTest {
  protected:
    void StoreNews() {
        h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Site", "http://example.com/");
    }
    // Writes the file and returns its path, so that a braced list can create the files and fix the
    // drop order in one go.
    std::string Make(const std::string& name, const std::string& address) {
        WriteFileBytes(dir.File(name), Shortcut(address));
        return dir.File(name);
    }
};

// A file counts if its last extension is url in any letter case, so notes.url.txt and README are
// passed over without a box. The bookmark's name is the file name without that extension:
// "two.dots.url" gives "two.dots" and ".url" gives an empty name. Unlike a merge, a drop does add
// an address that is already held.
TEST_F(DropFilesTest, AddsShortcutsInDropOrderToTheGroupOnShow) {
    StoreNews();
    h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\Tools", "Search", "http://search.example/");
    const std::vector<std::string> paths = {
        Make("small.url", "http://small.example/"),
        Make("notes.url.txt", "http://skipped.example/"),
        Make("CAPITALS.URL", "http://capitals.example/"),
        Make("README", "http://skipped.example/"),
        Make("Mixed.Url", "http://example.com/"),  // the address of an existing bookmark
        Make(".url", "http://nameless.example/"),
        Make("two.dots.url", "http://dots.example/"),
    };
    Run([&] {
        h.SelectGroupInSelector("Tools");
        h.Drop(paths);
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{
                                   {"http://example.com/", "Site", "News"},
                                   {"http://search.example/", "Search", "Tools"},
                                   {"http://small.example/", "small", "Tools"},
                                   {"http://capitals.example/", "CAPITALS", "Tools"},
                                   {"http://example.com/", "Mixed", "Tools"},
                                   {"http://nameless.example/", "", "Tools"},
                                   {"http://dots.example/", "two.dots", "Tools"},
                               }));
        EXPECT_EQ(h.Rows(), (Rows{{"Search", "http://search.example/"},
                                  {"small", "http://small.example/"},
                                  {"CAPITALS", "http://capitals.example/"},
                                  {"Mixed", "http://example.com/"},
                                  {"", "http://nameless.example/"},
                                  {"two.dots", "http://dots.example/"}}));
    });
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
    // Delete Source is off: every file stays.
    for (const std::string& path : paths) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    // The drop reached the store at once.
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\Tools").size(), 6u);
}

TEST_F(DropFilesTest, DeleteSourceRemovesEachAcceptedFile) {
    StoreNews();
    const std::vector<std::string> paths = {
        Make("one.url", "http://one.example/"),
        Make("keep.txt", "http://skipped.example/"),
        Make("two.URL", "http://two.example/"),
        Make("three.url", "http://three.example/"),
    };
    Run([&] {
        // Set in memory during the run, so it applies to the drop that follows.
        g_deleteSource = 1;
        h.Drop(paths);
        EXPECT_EQ(h.Rows(), (Rows{{"Site", "http://example.com/"},
                                  {"one", "http://one.example/"},
                                  {"two", "http://two.example/"},
                                  {"three", "http://three.example/"}}));
    });
    // The text file was not accepted, so it must outlive the drop although it was among the
    // dropped paths.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"keep.txt"});
}

// The refusal depends on g_noStoredGroups, not on the groups in memory. The text file brings no
// box, refused.url brings the one box, and later.url does not bring another.
TEST_F(DropFilesTest, RefusedWhileNoGroupIsStored) {
    const std::vector<std::string> paths = {
        Make("first.txt", "http://skipped.example/"),
        Make("refused.url", "http://refused.example/"),
        Make("later.url", "http://later.example/"),
    };
    Run([&] {
        ASSERT_EQ(g_noStoredGroups, 1);
        g_deleteSource = 1;
        g_groups = {"Fresh"};  // a group in memory does not lift the refusal
        g_currentGroup = "Fresh";
        h.Drop(paths);
        EXPECT_TRUE(g_bookmarks.empty());
    });
    const auto messages = EventsOfKind(h.host, "message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kRefusal);
    EXPECT_EQ(messages[0].style, "stop");
    // Delete Source is on, yet a refused shortcut is not deleted, since its address was saved
    // nowhere.
    for (const std::string& path : paths) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

// Nothing is stored here either, so a shortcut would be refused. Files of other kinds must be
// sorted out before the groups are looked at.
TEST_F(DropFilesTest, NonShortcutsAloneBringNoRefusal) {
    const std::vector<std::string> paths = {Make("a.txt", "x"), Make("b.url.bak", "y")};
    Run([&] { h.Drop(paths); });
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
}

TEST_F(DropFilesTest, WithEveryGroupGoneEachShortcutIsStillAdded) {
    StoreNews();
    const std::vector<std::string> paths = {Make("a.url", "http://a.example/"),
                                            Make("b.url", "http://b.example/")};
    Run([&] {
        // Clears the group list alone. g_currentGroup still says News, which is why both bookmarks
        // are added to that group, making three with Site, while the list itself shows no rows.
        g_groups.clear();
        h.Drop(paths);
        EXPECT_EQ(g_bookmarks.size(), 3u);
        EXPECT_EQ(g_bookmarks.back(), (CBookmark{"http://b.example/", "b", "News"}));
        EXPECT_TRUE(h.Rows().empty());
    });
    // The list is refilled after each file, and each refill finds no group.
    const auto messages = EventsOfKind(h.host, "message");
    // Two files were dropped, so there are two refills and two boxes.
    ASSERT_EQ(messages.size(), 2u);
    for (const HeadlessEvent& m : messages) EXPECT_EQ(m.text, "There are no groups.");
}

// Each folder adds 121 bytes with its slash, 363 for the three, and the file adds 1 + 200 + 4 =
// 205. That is 568 even before the temporary folder's own path, while each single name stays below
// the usual limit of 255 bytes.
TEST_F(DropFilesTest, ReadsLongPathsAndAddressesWhole) {
    StoreNews();
    std::string folder = dir.path();
    for (int i = 0; i < 3; ++i) {
        folder += "/" + std::string(120, static_cast<char>('a' + i));
        // Makes one level at a time, so it has to be called inside the loop, after each name is
        // appended.
        std::filesystem::create_directory(folder);
    }
    const std::string name = std::string(200, 'n');
    const std::string path = folder + "/" + name + ".url";
    const std::string address = "http://example.com/?q=" + std::string(2000, 'q');
    WriteFileBytes(path, Shortcut(address));
    ASSERT_GT(path.size(), 560u);
    Run([&] {
        h.Drop({path});
        // Stops the lambda before the index below could reach past the end.
        ASSERT_EQ(g_bookmarks.size(), 2u);
        EXPECT_EQ(g_bookmarks[1], (CBookmark{address, name, "News"}));
    });
}

// Uses a fixture instead of the two-line file from Make. The name still comes from the file name,
// space included, and the address is kept with its query.
TEST_F(DropFilesTest, ReadsOnlyTheAddressOfARealShortcut) {
    StoreNews();
    const std::string path = dir.File("Saved page.url");
    WriteFileBytes(path, Expected("windows.url"));
    Run([&] {
        h.Drop({path});
        ASSERT_EQ(g_bookmarks.size(), 2u);
        EXPECT_EQ(g_bookmarks[1],
                  (CBookmark{"http://example.com/page?a=1&b=2", "Saved page", "News"}));
    });
}

// A file that cannot be used does not stop the drop: good.url is added although it comes after a
// bad one. The failures are collected and listed in drop order in a single box, each with its
// reason, where an address of spaces alone counts as none and a file that is not there cannot be
// read.
TEST_F(DropFilesTest, AShortcutWithoutAnAddressAddsNothingAndIsNamedInOneBox) {
    StoreNews();
    const std::string noKey = dir.File("nokey.url");
    const std::string blank = dir.File("blank.url");
    const std::string missing = dir.File("gone.url");
    const std::string folder = dir.File("folder.url");
    const std::string pipe = dir.File("pipe.url");
    const std::string large = dir.File("large.url");
    WriteFileBytes(noKey, "[InternetShortcut]\r\nIconIndex=0\r\n");
    WriteFileBytes(blank, "[InternetShortcut]\r\nURL=  \r\n");
    const std::vector<std::string> paths = {noKey, Make("good.url", "http://good.example/"), blank,
                                            missing};
    Run([&] {
        g_deleteSource = 1;
        h.Drop(paths);
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"http://example.com/", "Site", "News"},
                                               {"http://good.example/", "good", "News"}}));
    });
    EXPECT_EQ(
        BoxesIn(h.host.Events()),
        (std::vector<Box>{
            {"exclamation", "These files were not added:\n" + noKey + ": holds no address\n" +
                                blank + ": holds no address\n" + missing + ": cannot be read"}}));
    // Delete Source takes only what was added.
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"blank.url", "nokey.url"}));
}

TEST_F(DropFilesTest, DesktopEntriesOfTypeLinkBecomeBookmarksNamedByTheirName) {
    StoreNews();
    struct Case {
        const char* file;
        const char* bytes;
        // Empty if the drop must add nothing.
        std::optional<CBookmark> added;
    };
    // In the first entry "\s" is the desktop entry escape for a space, so the name becomes "Qt
    // Docs", and the plain Name is taken over the German one. Without a Name the file name serves,
    // and the extension may be in capitals. The last three add nothing: one is of another type,
    // one has no URL, and one has its keys outside the Desktop Entry group.
    const Case cases[] = {
        {"docs.desktop",
         "[Desktop Entry]\nVersion=1.0\nType=Link\nName=Qt\\sDocs\nName[de]=Qt-Doku\n"
         "Icon=text-html\nURL=https://doc.qt.io/\n",
         CBookmark{"https://doc.qt.io/", "Qt Docs", "News"}},
        {"Unnamed.DESKTOP", "[Desktop Entry]\r\nType=Link\r\nURL=http://unnamed.example/\r\n",
         CBookmark{"http://unnamed.example/", "Unnamed", "News"}},
        {"app.desktop", "[Desktop Entry]\nType=Application\nName=App\nExec=app\n", std::nullopt},
        {"empty.desktop", "[Desktop Entry]\nType=Link\nName=Nothing\n", std::nullopt},
        {"other.desktop", "[Other]\nType=Link\nURL=http://other.example/\n", std::nullopt},
    };
    // All cases share one store, so what an earlier one added is loaded again by the next run.
    // That is why the count is compared with the one taken just before the drop, not with a fixed
    // number.
    for (const Case& c : cases) {
        // Adds the file's name to a failure, which would otherwise not tell which case it came
        // from.
        SCOPED_TRACE(c.file);
        const std::string path = dir.File(c.file);
        WriteFileBytes(path, c.bytes);
        Run([&] {
            const std::size_t before = g_bookmarks.size();
            h.Drop({path});
            if (c.added) {
                ASSERT_EQ(g_bookmarks.size(), before + 1);
                EXPECT_EQ(g_bookmarks.back(), *c.added);
            } else {
                EXPECT_EQ(g_bookmarks.size(), before);
            }
        });
    }
}

}  // namespace
