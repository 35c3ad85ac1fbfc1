// Import From Browser: the profiles of a home folder in dialog 145, the chosen one's
// bookmarks added like extracted links, the browser's files left as they were.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "interchangeui/browserfiles.h"
#include "interchangeui/browsers_test.h"
#include "store/registrystore.h"
#include "support/env.h"
#include "support/events.h"
#include "support/sqlitefile.h"

namespace {

namespace fs = std::filesystem;
using Groups = std::vector<std::string>;

// Returns the content, not the path: a test places it under the name the browser would use, or
// runs it as SQL to make a database.
std::string BrowserFixture(const std::string& name) {
    return ReadFileBytes(std::string(VM_TEST_DATA) + "/browsers/" + name);
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> TreeBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Keyed by full path, so comparing two of these maps finds a changed file as well as one
        // added or removed. Folders that hold no files are not noticed.
        if (entry.is_regular_file()) files[entry.path().string()] = ReadFileBytes(entry.path());
    }
    return files;
}

// Sends the search for browsers to a temporary home. m_home has to be declared before m_homeEnv,
// which is built from its path.
class ImportFromBrowser : public BrowsersTest {
  protected:
    // A home with one Firefox profile and one Chromium profile, as the browsers lay them out.
    void MakeProfiles() {
        const fs::path firefox = fs::path(m_home.path()) / ".mozilla/firefox";
        fs::create_directories(firefox / "abcd1234.default-release");
        // The Install and General sections are no profiles. Only the Profile0 section may give an
        // entry, which the test of the labels checks.
        WriteFileBytes(firefox / "profiles.ini",
                       "[Install4F96D1932A9F858E]\nDefault=abcd1234.default-release\n\n"
                       "[Profile0]\nName=default-release\nIsRelative=1\n"
                       "Path=abcd1234.default-release\nDefault=1\n\n"
                       "[General]\nStartWithLastProfile=1\nVersion=2\n");
        // The fixture is SQL text from which a real SQLite database is made, so the import reads
        // it as it would Firefox's own.
        ASSERT_TRUE(MakeSqliteFile(firefox / "abcd1234.default-release/places.sqlite",
                                   BrowserFixture("places.sql")));
        const fs::path chromium = fs::path(m_home.path()) / ".config/chromium/Default";
        fs::create_directories(chromium);
        WriteFileBytes(chromium / "Bookmarks", BrowserFixture("Bookmarks"));
    }
    // Import From Browser with the profile of this label chosen and the question answered OK.
    void Import(const std::string& label) {
        // The label has to match an entry of the dialog's list exactly. Both answers must be
        // queued before the command, which uses them up in this order.
        h.host.AnswerDialog({ids::kImportBrowserDialog, {{ids::kProfileChoice, label}}, true});
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kImportFromBrowser);
    }

    TempDir m_home{"vellumark-home"};
    ScopedEnv m_homeEnv{"HOME", m_home.path()};
};

TEST_F(ImportFromBrowser, ListsEveryProfileAndImportsTheChosenOnes) {
    MakeProfiles();
    // Taken after the profiles are made and before the first search, so that listing and importing
    // are both covered by the comparison at the end.
    const auto before = TreeBytes(m_home.path());
    std::vector<std::string> labels;
    for (const auto& profile : interchange::FindBrowserProfiles(m_home.path()))
        labels.push_back(profile.label);
    // The imports below choose by these labels, so the test ends here if they are different.
    ASSERT_EQ(labels, (Groups{"Firefox (default-release)", "Chromium (Default)"}));
    // Has the name that Firefox's toolbar folder will get, and one link whose address Firefox's
    // database also holds, so the second import has something to merge with.
    Store("Bookmarks Toolbar / News", {{"Daily", "https://news.example.com/"}});
    Run([&] {
        Import("Chromium (Default)");
        EXPECT_EQ(BoxesIn(h.host.Events()),
                  (std::vector<Box>{{"question", "Add 3 links in 3 groups?"}}));
        EXPECT_EQ(g_groups, (Groups{"Bookmarks Toolbar / News", "Bookmarks bar",
                                    "Bookmarks bar / Work", "Other bookmarks"}));
        // Empties the list of events, so that the next check sees the second import's question
        // alone.
        h.host.TakeEvents();
        Import("Firefox (default-release)");
        // The database holds four links, as the tests with another stored group show. One is
        // already in the stored toolbar group, which leaves three; that group still counts,
        // because it gains another link.
        EXPECT_EQ(BoxesIn(h.host.Events()),
                  (std::vector<Box>{{"question", "Add 3 links in 3 groups?"}}));
    });
    // The events were taken after the first import, so entry 0 is the dialog of the second.
    EXPECT_EQ(EventsOfKind(h.host, "dialog")[0].id, ids::kImportBrowserDialog);
    // The stored toolbar folder takes Firefox's: the same address is no new bookmark, another
    // address takes a free name. The backslash of a folder's name became "/".
    EXPECT_EQ(g_groups,
              (Groups{"Bookmarks Toolbar / News", "Bookmarks bar", "Bookmarks bar / Work",
                      "Other bookmarks", "Bookmarks Menu", "Other Bookmarks / C:/Projects"}));
    // Counts groups: one stored before, three from Chromium and two new ones from Firefox.
    EXPECT_EQ(Stored().size(), 6u);
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\Bookmarks Toolbar / News"),
              (Values{{"Daily", "https://news.example.com/"},
                      {"Daily (2)", "https://news.example.org/"}}));
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\Other Bookmarks / C:/Projects"),
              (Values{{"C drive", "https://c.example/"}}));
    // Reading the database must not leave a journal or lock file beside it, nor change a byte of
    // either profile.
    EXPECT_EQ(TreeBytes(m_home.path()), before);
}

TEST_F(ImportFromBrowser, CancelInTheDialogOrAtTheQuestionAddsNothing) {
    MakeProfiles();
    Store("News", {});
    Run([&] {
        // false closes the dialog without OK. No question may follow, which is why the single box
        // expected below belongs to the second command.
        h.host.AnswerDialog({ids::kImportBrowserDialog, {}, false});
        h.Command(ids::kImportFromBrowser);
        h.host.AnswerDialog({ids::kImportBrowserDialog, {}, true});  // the first profile
        h.host.AnswerMessage(IDCANCEL);
        h.Command(ids::kImportFromBrowser);
        EXPECT_EQ(g_groups, (Groups{"News"}));
        EXPECT_TRUE(g_bookmarks.empty());
    });
    // The first entry is Firefox's. Nothing stored matches its links here, so the question names
    // all four.
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"question", "Add 4 links in 3 groups?"}}));
    // News was stored without links, so the 1 is the group itself and nothing was added to it.
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(ImportFromBrowser, AHomeWithoutProfilesSaysSo) {
    Store("News", {});
    Run([&] {
        // No dialog answer is queued, because the command should stop with a message before it
        // opens a dialog. The message names the folder that was searched.
        h.Command(ids::kImportFromBrowser);
        EXPECT_TRUE(EventsOfKind(h.host, "dialog").empty());
        EXPECT_EQ(g_groups, (Groups{"News"}));
    });
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"information",
                                 "No profile of Firefox, Chromium, Chrome, Brave, Edge, Vivaldi "
                                 "or Falkon and no KDE bookmarks were found in " +
                                     m_home.path() + "."}}));
}

TEST_F(ImportFromBrowser, AProfileThatCannotBeReadSaysWhy) {
    const fs::path chromium = fs::path(m_home.path()) / ".config/chromium/Default";
    fs::create_directories(chromium);
    // The file exists, so the profile is listed and can be chosen. The fault shows only when it is
    // read, and then the box names the profile and the reason.
    WriteFileBytes(chromium / "Bookmarks", "{ not json");
    Run([&] {
        Import("Chromium (Default)");
        EXPECT_TRUE(g_bookmarks.empty());
    });
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"stop",
                                 "No links were read from Chromium (Default). The file is "
                                 "not a Chromium bookmark file."}}));
}

// Firefox 147 and later make their profiles in the XDG configuration folder.
TEST_F(ImportFromBrowser, AFirefoxProfileOfTheXdgFolderIsListed) {
    const fs::path firefox = fs::path(m_home.path()) / ".config/mozilla/firefox";
    fs::create_directories(firefox / "x.default-release");
    WriteFileBytes(firefox / "profiles.ini",
                   "[Profile0]\nName=default-release\nIsRelative=1\nPath=x.default-release\n");
    ASSERT_TRUE(
        MakeSqliteFile(firefox / "x.default-release/places.sqlite", BrowserFixture("places.sql")));
    Store("News", {});
    Run([&] {
        // No label is given, so the first entry is taken. The question about four links proves
        // that it was this profile and that it could be read; cancelling keeps the collection as
        // it was.
        h.host.AnswerDialog({ids::kImportBrowserDialog, {}, true});
        h.host.AnswerMessage(IDCANCEL);
        h.Command(ids::kImportFromBrowser);
    });
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"question", "Add 4 links in 3 groups?"}}));
}

TEST_F(ImportFromBrowser, ADatabaseFirefoxKeepsChangingIsCalledBusy) {
    MakeProfiles();
    // SQLite keeps recent changes in this file beside the database until they are moved into it,
    // so the database counts as changing while this file does.
    const fs::path log =
        fs::path(m_home.path()) / ".mozilla/firefox/abcd1234.default-release/places.sqlite-wal";
    // Read by the writer thread and set by the test, so it has to be atomic.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        while (!done) {
            // The file is opened, extended by one byte and closed in each round, so its size on
            // disk grows about every 2 milliseconds.
            std::ofstream(log, std::ios::app) << 'x';
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // A writer held up by a busy machine must not look like one at rest.
    interchange::SetCopySettleForTests(std::chrono::seconds(2));
    Run([&] { Import("Firefox (default-release)"); });
    // The setting outlasts this run. Setting 20 milliseconds here keeps the tests that follow from
    // waiting 2 seconds for each copy.
    interchange::SetCopySettleForTests(std::chrono::milliseconds(20));
    done = true;
    // The thread uses done and log by reference, so it must have ended before they go out of
    // scope.
    writer.join();
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"stop",
                                 "No links were read from Firefox (default-release). Firefox is "
                                 "changing its bookmark database just now. Try again in a "
                                 "moment."}}));
    EXPECT_TRUE(g_bookmarks.empty());
}

// Folders nested far deeper than a group name may be long are stored under the names their
// whole paths would have had.
TEST_F(ImportFromBrowser, DeepFoldersAreStoredAsTheirWholePathsWouldBe) {
    std::string json = R"({"roots": {"bookmark_bar": {"name": "Bar", "children": [)";
    std::vector<std::string> paths;
    std::string path = "Bar";
    for (int i = 0; i < 60; ++i) {
        // The umlaut takes two bytes in UTF-8, so a name shortened by bytes could be cut in the
        // middle of a letter.
        const std::string name = "Ordner ü " + std::to_string(i);
        // The path grows by one folder each round: "Bar / Ordner ü 0", then "Bar / Ordner ü 0 /
        // Ordner ü 1". These are the whole names that the result is measured against.
        path += " / " + name;
        json += R"({"type": "folder", "name": ")" + name + R"(", "children": [)";
        // Each folder gets a link of its own, so each path leads to a group. The comma is right in
        // every round, because a deeper folder or the End link follows.
        json += R"({"type": "url", "name": "Link )" + std::to_string(i) +
                R"(", "url": "https://deep.example/)" + std::to_string(i) + R"("},)";
        paths.push_back(path);
    }
    // Lies in the innermost folder and closes its list without a comma.
    json += R"({"type": "url", "name": "End", "url": "https://deep.example/end"})";
    // Closes the children and the object of each of the 60 folders. The line after it closes the
    // bar's children, the bar, the roots and the whole document.
    for (int i = 0; i < 60; ++i) json += "]}";
    json += "]}}}";
    const fs::path chromium = fs::path(m_home.path()) / ".config/chromium/Default";
    fs::create_directories(chromium);
    WriteFileBytes(chromium / "Bookmarks", json);

    Groups expected;
    for (const std::string& whole : paths) {
        // Long paths can be shortened to the same storable name. Such paths follow one another, so
        // comparing with the last entry is enough to list the group once.
        const std::string storable = MakeStorableGroupName(whole);
        if (expected.empty() || expected.back() != storable) expected.push_back(storable);
    }
    Run([&] { Import("Chromium (Default)"); });
    // "Bar" is not among the groups: it holds a folder but no link of its own.
    EXPECT_EQ(g_groups, expected);
    // One link for each of the 60 folders and End. None may be lost where several folders share
    // one shortened name.
    EXPECT_EQ(g_bookmarks.size(), 61u);
    ASSERT_FALSE(g_bookmarks.empty());
    // End was the last link read and lies deepest, so it must be in the group of the longest path.
    EXPECT_EQ(g_bookmarks.back().m_group, expected.back());
}

}  // namespace
