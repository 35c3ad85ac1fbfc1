// The store operations the command line and the browser bridge share, in this process: what
// they read, the rules they keep, and a store that refuses.

#include "cli/store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/collection.h"
#include "platform/registry/registry.h"
#include "store/detailsstore.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/fulldisk.h"

namespace {

namespace fs = std::filesystem;

// Tests the store functions directly, without starting the program or a window. The open store
// belongs to the process and not to an object: OpenStore sets it up, the functions that add, list,
// move, delete and search work on it without being given it, and CloseStore ends it. The fixture
// therefore opens a new store file before a test and closes it afterwards. It starts with two
// bookmarks, BBC in News and Wiki in Reference, which the expected lists build on. The JSON test
// at the end needs no store.
class CliStore : public ::testing::Test {
  protected:
    TempDir dir{"vellumark-cli-store"};
    // Points the state folder into the temporary one, so that the last group DefaultGroup reads is
    // the test's and not the user's. It uses dir, which must therefore be declared before it.
    ScopedEnv state{"XDG_STATE_HOME", dir.File("state")};
    std::vector<std::string> boxes;

    void SetUp() override {
        // Takes the texts of message boxes into a list, as there is no window to show them.
        cli::SetBoxSink([this](const std::string& text) { boxes.push_back(text); });
        ASSERT_TRUE(cli::OpenStore(dir.File("store.sqlite3")).outcome.ok);
        Add("https://bbc.example/", "BBC", "News");
        // Spelled with capitals and a port on purpose: the look-up test finds it under another
        // spelling.
        Add("https://Wiki.Example:443/", "Wiki", "Reference");
    }
    void TearDown() override { cli::CloseStore(); }

    static cli::Added Add(std::string url, std::string name, std::string group,
                          std::string tags = {}, std::string note = {}) {
        return cli::AddBookmark(
            {std::move(url), std::move(name), std::move(group), std::move(tags), std::move(note)});
    }
    // Writes a bookmark as "group/name", so that one comparison checks groups, names and their
    // order.
    static std::vector<std::string> Names(const std::vector<CBookmark>& bookmarks) {
        std::vector<std::string> names;
        for (const CBookmark& b : bookmarks)
            names.push_back(std::string(b.m_group) + "/" + std::string(b.m_name));
        return names;
    }
};

TEST_F(CliStore, AddReadsOnlyTheNamesItMayTakeAndKeepsTheWindowsRules) {
    struct Case {
        const char* what;
        cli::NewBookmark request;
        std::string group, name;
        bool groupMade, exactCopy;
    };
    // The cases run on one store and build on each other. "BBC" becomes "BBC (3)" because the
    // first case took "bbc (2)", names being compared without case. The empty group becomes "a/b"
    // because the case before made that group and it now comes first.
    const Case cases[] = {
        {"a name taken by another address",
         {"https://bbc2.example/", "bbc", "NEWS", "", ""},
         "News",
         "bbc (2)",
         false,
         false},
        {"and again",
         {"https://bbc3.example/", "BBC", "News", "", ""},
         "News",
         "BBC (3)",
         false,
         false},
        {"an exact copy",
         {"https://bbc.example/", "bbc", "news", "", ""},
         "News",
         "bbc",
         false,
         true},
        {"no name: the address",
         {"https://x.example/", "", "News", "", ""},
         "News",
         "https://x.example/",
         false,
         false},
        {"a group no key can hold",
         {"https://y.example/", "Y", "a\\b", "", ""},
         "a/b",
         "Y",
         true,
         false},
        {"an empty group: the first",
         {"https://z.example/", "Z", "", "", ""},
         "a/b",
         "Z",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cli::Added added = cli::AddBookmark(c.request);
        ASSERT_TRUE(added.outcome.ok) << added.outcome.reason;
        EXPECT_EQ(std::string(added.bookmark.m_group), c.group);
        EXPECT_EQ(std::string(added.bookmark.m_name), c.name);
        EXPECT_EQ(added.groupMade, c.groupMade);
        // An exact copy is a success that stores nothing new: the list at the end has four
        // bookmarks in News, not five.
        EXPECT_EQ(added.exactCopy, c.exactCopy);
        // Nothing of the collection was read but the group names.
        EXPECT_TRUE(g_bookmarks.empty());
    }
    EXPECT_EQ(Names(cli::ListBookmarks("news")),
              (std::vector<std::string>{"News/BBC", "News/bbc (2)", "News/BBC (3)",
                                        "News/https://x.example/"}));
}

TEST_F(CliStore, TagsAndNoteAreStoredAndAnExactCopyKeepsThem) {
    const cli::Added added = Add("https://t.example/", "T", "News", " b, a ,B,, ", "a note");
    ASSERT_TRUE(added.outcome.ok);
    // The blanks around a tag go, empty tags are dropped, and "B" counts as the "b" already there;
    // the first spelling and the order stay.
    EXPECT_EQ(added.bookmark.m_details->tags, (std::vector<std::string>{"b", "a"}));
    const CDetailsRef stored = StoredDetails("News", "T", "https://t.example/");
    EXPECT_EQ(stored->tags, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(stored->note, "a note");
    EXPECT_NE(stored->added, 0);
    // Added again without details: what is stored stays, and is what the add gives back.
    const cli::Added again = Add("https://t.example/", "T", "News");
    EXPECT_TRUE(again.exactCopy);
    EXPECT_EQ(again.bookmark.m_details, stored);
    EXPECT_EQ(StoredDetails("News", "T", "https://t.example/"), stored);
    // With tags: they join its tags; the day it was added stays.
    const cli::Added tagged = Add("https://t.example/", "T", "News", "A, c");
    EXPECT_TRUE(tagged.exactCopy);
    // "A" is already there as "a", so "c" is the one tag that joins.
    EXPECT_EQ(tagged.bookmark.m_details->tags, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(tagged.bookmark.m_details->note, "a note");
    EXPECT_EQ(tagged.bookmark.m_details->added, stored->added);
    EXPECT_EQ(StoredDetails("News", "T", "https://t.example/"), tagged.bookmark.m_details);
    // Moved, it takes them along.
    ASSERT_TRUE(cli::MoveBookmark("news", "t", "Reference").outcome.ok);
    EXPECT_EQ(StoredDetails("Reference", "T", "https://t.example/"), tagged.bookmark.m_details);
    // The details left the old place with the bookmark, so a new one of that name and address
    // would not take them over.
    EXPECT_FALSE(StoredDetails("News", "T", "https://t.example/"));
}

TEST_F(CliStore, TheBridgesLookUpsSearchAndDefaultGroup) {
    // The same page however its address is spelled.
    EXPECT_EQ(Names(cli::LookUpAddress("https://wiki.example#top")),
              (std::vector<std::string>{"Reference/Wiki"}));
    // The capitals, the port 443, which https implies, the missing slash and the "#top" made no
    // difference above; another path does.
    EXPECT_TRUE(cli::LookUpAddress("https://wiki.example/other").empty());
    Add("https://b2.example/", "BBC Two", "Reference");
    EXPECT_EQ(Names(cli::Search("bbc")),
              (std::vector<std::string>{"News/BBC", "Reference/BBC Two"}));
    EXPECT_EQ(Names(cli::Search("bbc", 1)), (std::vector<std::string>{"News/BBC"}));
    Add("https://tagged.example/", "Tagged", "News", "Café");
    // The "#" searches the tags, and "cafe" finds "Café": neither the accent nor the capital
    // counts.
    EXPECT_EQ(Names(cli::Search("#cafe")), (std::vector<std::string>{"News/Tagged"}));
    EXPECT_EQ(cli::Groups(), (std::vector<std::string>{"News", "Reference"}));
    // No last group has been written yet, so the first group is taken.
    EXPECT_EQ(cli::DefaultGroup(), "News");
    fs::create_directories(dir.File("state/vellumark"));
    ASSERT_TRUE(WriteFileBytes(dir.File("state/vellumark/last-group"), "REFERENCE"));
    // The file says "REFERENCE", and the answer has the spelling of the stored group.
    EXPECT_EQ(cli::DefaultGroup(), "Reference");
    // A group the window showed that is gone since: the first.
    ASSERT_TRUE(WriteFileBytes(dir.File("state/vellumark/last-group"), "Gone"));
    EXPECT_EQ(cli::DefaultGroup(), "News");
}

TEST_F(CliStore, DeleteAndMoveFindTheirBookmarkIgnoringCaseOrSayItIsNotThere) {
    // The reason quotes the names as the caller wrote them, here "news" and not "News".
    EXPECT_EQ(cli::DeleteBookmark("news", "Nope").outcome.reason,
              "There is no bookmark \"Nope\" in the group \"news\".");
    EXPECT_EQ(cli::MoveBookmark("Nowhere", "BBC", "News").outcome.reason,
              "There is no bookmark \"BBC\" in the group \"Nowhere\".");
    EXPECT_EQ(cli::MoveBookmark("News", "BBC", "Nowhere").outcome.reason,
              "There is no group \"Nowhere\".");
    // Into a group that holds the name: "NAME (2)".
    Add("https://other-bbc.example/", "BBC", "Reference");
    // The name in the new group is "BBC (2)" with the stored capitals, though the call said "bbc":
    // the caller's spelling serves to find the bookmark and does not rename it.
    const cli::Changed moved = cli::MoveBookmark("NEWS", "bbc", "reference");
    ASSERT_TRUE(moved.outcome.ok) << moved.outcome.reason;
    EXPECT_EQ(std::string(moved.after.m_name), "BBC (2)");
    EXPECT_EQ(std::string(moved.after.m_group), "Reference");
    ASSERT_TRUE(cli::DeleteBookmark("Reference", "bbc (2)").outcome.ok);
    // News is gone from the list, as its one bookmark was moved out. The BBC that remains is the
    // one added to Reference; the moved one was deleted.
    EXPECT_EQ(Names(cli::ListBookmarks()),
              (std::vector<std::string>{"Reference/Wiki", "Reference/BBC"}));
}

// The set file and the lines of `list` hold a bookmark a line: no way in gives an address,
// name or group a line break. An address with a control character is refused; a name or group
// takes a blank for each.
TEST_F(CliStore, NoAddressNameOrGroupTakesALineBreak) {
    // A line break, a tab, a carriage return and the delete character 0x7F, in different places of
    // the address: one is enough to refuse it.
    for (const char* url : {"https://a.example/\n[Evil]\nx=https://evil.example/",
                            "https://a.example/\tb", "https://a.example/\r", "https://a\x7F/"}) {
        const cli::Added added = Add(url, "A", "News");
        EXPECT_FALSE(added.outcome.ok) << url;
        EXPECT_EQ(added.outcome.reason,
                  "The address must not hold control characters (a line break, a tab).");
    }
    const cli::Added added = Add("https://line.example/", "line\nbreak\ttab\r", "Ne\nws\x01");
    ASSERT_TRUE(added.outcome.ok) << added.outcome.reason;
    // Three control characters become three blanks; the last one is not trimmed away.
    EXPECT_EQ(std::string(added.bookmark.m_name), "line break tab ");
    EXPECT_EQ(std::string(added.bookmark.m_group), "Ne ws ");
    EXPECT_EQ(Names(cli::ListBookmarks()),
              (std::vector<std::string>{"Ne ws /line break tab ", "News/BBC", "Reference/Wiki"}));
}

TEST_F(CliStore, AFullDiskRefusesTheAddWithItsReasonAndStoresNothing) {
    // The fixture's store is closed first, as one store is open at a time. The new file starts
    // empty, which is why the list at the end has no BBC or Wiki; TearDown closes it.
    cli::CloseStore();
    InstallFullDisk();
    ASSERT_TRUE(cli::OpenStore(dir.File("full.sqlite3")).outcome.ok);
    // Shows that the store takes additions before the disk is full, so the refusal below comes
    // from the disk.
    ASSERT_TRUE(Add("https://a.example/", "A", "News").outcome.ok);
    SetDiskFull(true);
    const cli::Added added = Add("https://b.example/", "B", "News", "t", "n");
    // Switched back before the checks, so that the listing and the close in TearDown work on a
    // disk with room.
    SetDiskFull(false);
    EXPECT_FALSE(added.outcome.ok);
    EXPECT_EQ(added.outcome.reason, "The disk is full.");
    // Neither the bookmark nor a part of it stayed behind from the refused addition.
    EXPECT_EQ(Names(cli::ListBookmarks()), (std::vector<std::string>{"News/A"}));
}

TEST(CliJson, FieldsAsTheDumpShowsThemAndBytesThatAreNoUtf8AsBase64) {
    struct Case {
        CBookmark bookmark;
        std::string json;
    };
    CDetails details;
    details.tags = {"a\"b", "c"};
    details.note = "line\nline\t\x01";
    details.keyword = "kw";
    details.added = 5;
    CDetails latin;
    // The byte 0xE9 alone is not UTF-8. It turns the whole list into "tags64", so "ok" is encoded
    // with it and a reader need not tell the two kinds apart within a list. The empty fields of
    // these details are left out.
    latin.tags = {"caf\xE9", "ok"};
    const Case cases[] = {
        {{"https://e.example/", "Name", "Group"},
         R"({"group":"Group","name":"Name","url":"https://e.example/"})"},
        {{"https://e.example/\xFF", "caf\xC3\xA9", "G\\"},
         R"({"group":"G\\","name":"café","url64":"aHR0cHM6Ly9lLmV4YW1wbGUv/w=="})"},
        {{"u", "n", "g", CDetailsRef(details)},
         R"({"group":"g","name":"n","url":"u","details":{"tags":["a\"b","c"],)"
         R"("note":"line\nline\t\u0001","keyword":"kw","added":5}})"},
        {{"u", "n", "g", CDetailsRef(latin)},
         R"({"group":"g","name":"n","url":"u","details":{"tags64":["Y2Fm6Q==","b2s="]}})"},
    };
    // Compared as text and not as parsed JSON, so the order of the fields and the lack of blanks
    // are part of what is checked.
    for (const Case& c : cases) EXPECT_EQ(cli::BookmarkJson(c.bookmark), c.json);
}

}  // namespace
