// Extract Links From Internet Document: a chosen HTML file's links added to the collection
// after one question, and stored at once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "display/display.h"
#include "interchangeui/browsers_test.h"
#include "interchangeui/linkimport.h"
#include "support/events.h"

namespace {

using Groups = std::vector<std::string>;

// VM_TEST_DATA is the test data folder, set by the build; names are relative to it.
std::string Fixture(const std::string& name) {
    return std::string(VM_TEST_DATA) + "/" + name;
}

// A browser's bookmark file with one folder a name, each holding one link.
std::string BookmarkFile(const std::vector<std::string>& folders) {
    std::string file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    int n = 0;
    for (const std::string& folder : folders) {
        file += "<DT><H3>" + folder + "</H3>\n<DL><p>\n<DT><A HREF=\"https://example.com/" +
                std::to_string(++n) + "\">Link</A>\n</DL><p>\n";
    }
    // A caller can append a link after the closing tag to get one that lies in no folder.
    return file + "</DL>\n";
}

// Follows one import from the question to the store: the groups made, the group put on show, its
// rows and the stored values.
TEST_F(BrowsersTest, ABrowsersFileAddsItsFoldersAsGroupsAndStoresThemAtOnce) {
    Store("News", {{"BBC", "https://bbc.example/"}});
    Run([&] {
        Extract(Fixture("interchange/firefox-export.html"));
        EXPECT_EQ(BoxesIn(h.host.Events()),
                  (std::vector<Box>{{"question", "Add 10 links in 6 groups?"}}));
        EXPECT_EQ(EventsOfKind(h.host, "message")[0].buttons, "okcancel");
        // A nested folder is named by its whole path joined with " / ", so the toolbar's News
        // folder becomes a group of its own and does not join the stored "News". The six new
        // groups follow the existing one.
        EXPECT_EQ(g_groups, (Groups{"News", "Bookmarks Menu", "Mozilla Firefox",
                                    "Bookmarks Toolbar", "Bookmarks Toolbar / News",
                                    "Bookmarks Toolbar / News / Deep", "Other Bookmarks"}));
        // The first group that took links is on show.
        EXPECT_EQ(g_currentGroup, "Bookmarks Menu");
        EXPECT_EQ(h.Rows(),
                  (Values{{"Getting Started", "https://www.mozilla.org/en-US/firefox/central/"},
                          {"Menu Last", "https://menu.example.com/last"}}));
        EXPECT_EQ(g_groupCombo->Entries().size(), 7u);
        // Stored before the window closes: a kill now loses nothing.
        EXPECT_EQ(
            h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\Bookmarks Toolbar / News / Deep"),
            (Values{{"Été à la plage", "https://deep.example.com/%C3%A9t%C3%A9"},
                    {"https://deep.example.com/untitled", "https://deep.example.com/untitled"}}));
        // "News" and the six groups from the file, counted in the store while the window is still
        // open.
        EXPECT_EQ(Stored().size(), 7u);
    });
}

// A file of tens of thousands of links of one name: each takes the next free "NAME (n)" at the
// cost of a look-up, not of a walk past all the names taken before it (which made such a file
// hang the window for minutes); a link whose address holds one of the names taken is still
// the copy it is.
TEST_F(BrowsersTest, ThousandsOfLinksOfOneNameTakeTheirNamesAtOnce) {
    constexpr int kLinks = 40000;
    // "same (3)" is taken in advance and holds the address of link 7, so the numbering has a gap
    // to jump and link 7 is a copy under another name.
    Store("F", {{"same", "https://held.example/"}, {"same (3)", "https://m.example/7"}});
    std::string file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>F</H3>\n<DL><p>\n";
    const auto link = [&file](const std::string& name, int n) {
        file += "<DT><A HREF=\"https://m.example/" + std::to_string(n) + "\">" + name + "</A>\n";
    };
    // Even numbers are named "same" and odd ones "Same"; both draw on one series of numbers,
    // because names that differ only in case count as the same.
    for (int i = 0; i < kLinks; ++i) link(i % 2 == 0 ? "same" : "Same", i);
    // Copies of a link named above and of the stored "same (3)".
    link("same", 20);
    link("SAME", 7);
    file += "</DL><p>\n</DL>\n";
    const std::string path = Write("one-name.html", file);
    Run([&] {
        const auto started = std::chrono::steady_clock::now();
        Extract(path);
        // A generous limit: it is there to catch a cost that grows with the square of the number
        // of links, not to measure speed.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        std::map<std::string, std::string> names;
        for (const CBookmark& bookmark : g_bookmarks) names[bookmark.m_url] = bookmark.m_name;
        // The 2 stored bookmarks and 40000 links, less link 7: 40001. The two copies at the end of
        // the file add nothing.
        EXPECT_EQ(g_bookmarks.size(), std::size_t{2 + kLinks - 1});
        EXPECT_EQ(names["https://m.example/0"], "same (2)");
        // Link 0 took "(2)" and "(3)" is stored, so link 1 gets "(4)". Links 1 to 6 thus get their
        // number plus 3, up to "(9)" for link 6.
        EXPECT_EQ(names["https://m.example/1"], "Same (4)");
        EXPECT_EQ(names["https://m.example/6"], "same (9)");
        EXPECT_EQ(names["https://m.example/7"], "same (3)");
        // Link 7 uses up no name, so from link 8 on the name is the number plus 2: 8 gives "(10)",
        // 20 gives "(22)" and 39999 gives "(40001)".
        EXPECT_EQ(names["https://m.example/8"], "same (10)");
        EXPECT_EQ(names["https://m.example/20"], "same (22)");
        EXPECT_EQ(names["https://m.example/39999"], "Same (40001)");
    });
    // As many stored values as bookmarks means that no two links were written under one value
    // name.
    EXPECT_EQ(Stored()[0].second.size(), std::size_t{2 + kLinks - 1});
}

TEST_F(BrowsersTest, CancelAtTheQuestionAddsAndStoresNothing) {
    Store("News", {{"BBC", "https://bbc.example/"}});
    Run([&] {
        // Taken before the command, so the comparison below shows that the store is untouched
        // while the window is open; the last check shows that closing writes nothing either.
        const auto before = Stored();
        Extract(Fixture("interchange/chromium-export.html"), false);
        EXPECT_EQ(BoxesIn(h.host.Events()),
                  (std::vector<Box>{{"question", "Add 5 links in 5 groups?"}}));
        EXPECT_EQ(g_groups, (Groups{"News"}));
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"https://bbc.example/", "BBC", "News"}}));
        EXPECT_EQ(Stored(), before);
    });
    EXPECT_EQ(
        Stored(),
        (std::vector<std::pair<std::string, Values>>{{"News", {{"BBC", "https://bbc.example/"}}}}));
}

// Two documents are read one after the other into a collection that starts empty, and the second
// adds its group behind those of the first.
TEST_F(BrowsersTest, OurOwnDocumentsGiveTheirGroupsBackEmptyOnesToo) {
    Run([&] {
        Extract(Fixture("files/collection.htm"));
        Extract(Fixture("files/escaped.htm"));
        // "Empty" holds no link but still comes back as a group, and the first question counts it:
        // 3 links in 3 groups, though only A and B have links.
        EXPECT_EQ(g_groups, (Groups{"A", "B", "Empty", "R&D <lab>"}));
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"http://a.example/", "Alpha", "A"},
                                               {"http://b.example/one", "Beta one", "B"},
                                               {"http://b.example/two", "Beta two", "B"},
                                               {"http://x.example/?a=1&b=\"2\"<>",
                                                "Tom & \"Jerry\" <b>", "R&D <lab>"}}));
    });
    // The events are not cleared between the two commands, so both questions are here in order.
    EXPECT_EQ(BoxesIn(h.host.Events()), (std::vector<Box>{{"question", "Add 3 links in 3 groups?"},
                                                          {"question", "Add 1 link in 1 group?"}}));
    // The next start lists the same.
    h.Run([&] { EXPECT_EQ(g_groups, (Groups{"A", "B", "Empty", "R&D <lab>"})); });
}

// A page has no folders, so its links join the group on show, which is News, the first one stored.
TEST_F(BrowsersTest, APagesLinksGoToTheGroupOnShowUnderFreeNames) {
    Store("News", {{"Home", "https://home.example/"}});
    Store("Tools", {});
    // Of the five links three are new. The first is already stored; the last repeats the second
    // one's name and address and counts as its copy, although that link was meanwhile renamed
    // "home (2)".
    const std::string page = Write("page.html",
                                   "<html><body><h1>Reading list</h1>"
                                   "<a href='https://home.example/'>Home</a>"   // exact copy
                                   "<a href='https://other.example/'>home</a>"  // name taken
                                   "<a href='next%20page.html'>Next</a>"        // relative
                                   "<a href='https://third.example/'>Home</a>"  // taken twice
                                   "<a href='https://other.example/'>home</a>"  // copy of a link
                                   "</body></html>");
    Run([&] {
        Extract(page);
        EXPECT_EQ(BoxesIn(h.host.Events()),
                  (std::vector<Box>{{"question", "Add 3 links in 1 group?"}}));
        EXPECT_EQ(g_groups, (Groups{"News", "Tools"}));
        EXPECT_EQ(g_currentGroup, "News");
        // "home" meets "Home" and becomes "home (2)", so the next "Home" gets "(3)". The relative
        // address is resolved against the page's own folder and keeps its %20.
        EXPECT_EQ(h.Rows(), (Values{{"Home", "https://home.example/"},
                                    {"home (2)", "https://other.example/"},
                                    {"Next", "file://" + dir.path() + "/next%20page.html"},
                                    {"Home (3)", "https://third.example/"}}));
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\News").size(), 4u);
    });
}

TEST_F(BrowsersTest, APageWithNoGroupOnShowMakesTheExtractedLinksGroup) {
    const std::string page = Write("page.htm", "<a href='https://a.example/'>A</a>");
    Run([&] {
        // The rest of the test means something only without a group on show; with one, the links
        // would go there.
        ASSERT_FALSE(HasGroupOnShow());
        Extract(page);
        EXPECT_EQ(g_groups, (Groups{kExtractedLinksGroup}));
        EXPECT_EQ(g_currentGroup, kExtractedLinksGroup);
        EXPECT_EQ(h.Rows(), (Values{{"A", "https://a.example/"}}));
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\Extracted Links"),
                  (Values{{"A", "https://a.example/"}}));
    });
}

// Three groups of the file meet two in the store. The stored spelling wins, and no second group is
// made that differs only in case.
TEST_F(BrowsersTest, GroupsThatExistAlreadyIgnoringCaseTakeTheLinks) {
    Store("bookmarks", {{"Link", "https://example.com/1"}});
    const std::string file = Write(
        "b.html", BookmarkFile({"NEWS", "news"}) + "<DT><A HREF='https://top.example/'>Top</A>");
    Store("News", {});
    Run([&] {
        Extract(file);
        // The top's links go to "Bookmarks", the folders' both to "News".
        EXPECT_EQ(g_groups, (Groups{"bookmarks", "News"}));
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"https://example.com/1", "Link", "bookmarks"},
                                               {"https://top.example/", "Top", "bookmarks"},
                                               {"https://example.com/1", "Link", "News"},
                                               {"https://example.com/2", "Link (2)", "News"}}));
    });
}

// A group's name is also the name of its registry key, where a backslash would separate two keys
// and the length is limited.
TEST_F(BrowsersTest, GroupNamesTheStoreCannotHoldAreMadeStorable) {
    std::string e300;
    for (int i = 0; i < 150; ++i) e300 += "\xC3\xA9";  // 300 bytes of "é"
    const std::string a300(300, 'a');
    const std::string file = Write("b.html", BookmarkFile({"Work\\Home", " ", e300, a300}));
    // A backslash becomes "/", a blank name becomes "(no name)", and a long name is cut to at most
    // 225 bytes. Each "é" takes 2 bytes, so 224 bytes hold 112 whole characters, and byte 225
    // would be half of the next one.
    const Groups expected = {"Bookmarks", "Work/Home", "(no name)",
                             e300.substr(0, 224),  // 225 would split a character
                             a300.substr(0, 225)};
    Run([&] {
        Extract(file);
        // Skips the first expected entry, "Bookmarks": every link in this file lies in a folder,
        // so no group is made for links outside one.
        EXPECT_EQ(Groups(g_groups.begin(), g_groups.end()),
                  Groups(expected.begin() + 1, expected.end()));
    });
    // What the window listed is what the next start lists.
    h.Run([&] { EXPECT_EQ(g_groups.size(), 4u); });
    std::vector<std::string> stored = h.SubKeys(HKEY_CURRENT_USER, kGroupsKey);
    // Both lists are sorted, so this check is on the names and not on the order in which the store
    // gives its keys.
    std::sort(stored.begin(), stored.end());
    Groups sorted(expected.begin() + 1, expected.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(stored, sorted);
}

TEST_F(BrowsersTest, FilesWithoutLinksOrNotReadableSayWhyAndChangeNothing) {
    Store("News", {{"BBC", "https://bbc.example/"}});
    const std::string none = Write("none.html", "<html><body><p>No links here.</p></body></html>");
    // The length is given because the bytes hold zeros: without it the string would end at the
    // first one, after 8 of the 16 bytes.
    const std::string binary = Write("image.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const std::string fifo = dir.File("fifo");
    // No writer opens this fifo, so a command that simply opened it for reading would normally
    // block the window.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = dir.File("missing.html");
    // A file that cannot be opened is reported by a file-error event, the other failures by a
    // message box; an empty fileError means that no such event is expected.
    struct Case {
        std::string path;
        std::vector<Box> boxes;
        std::string fileError;
    };
    const std::vector<Case> cases = {
        {none, {{"information", none + " holds no links."}}, ""},
        {binary,
         {{"stop", "No links were read from " + binary + ". The file does not hold text."}},
         ""},
        {fifo, {{"stop", fifo + " is not a file: no links were read."}}, ""},
        {dir.path(), {{"stop", dir.path() + " is not a file: no links were read."}}, ""},
        {missing, {}, missing + " was not found."},
    };
    Run([&] {
        for (const Case& c : cases) {
            // Drops the events of the case before, so that the boxes and errors checked below
            // belong to this path alone.
            h.host.TakeEvents();
            Extract(c.path);
            EXPECT_EQ(BoxesIn(h.host.Events()), c.boxes) << c.path;
            const auto errors = EventsOfKind(h.host, "file-error");
            EXPECT_EQ(errors.empty() ? "" : errors[0].text, c.fileError) << c.path;
            // Checked after each case, so a path that changed the collection is named by its own
            // failure.
            EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"https://bbc.example/", "BBC", "News"}}));
        }
    });
}

// The copies are sorted out before the question is put: with nothing left to add, an information
// box takes its place.
TEST_F(BrowsersTest, LinksAllInTheCollectionAlreadyAreNotAskedFor) {
    const std::string page = Write("page.htm", "<a href='https://a.example/'>A</a>");
    Store("News", {{"A", "https://a.example/"}});
    Run([&] {
        Extract(page);
        EXPECT_EQ(BoxesIn(h.host.Events()),
                  (std::vector<Box>{{"information",
                                     "Every link of " + page + " is in the collection already."}}));
        EXPECT_EQ(g_bookmarks.size(), 1u);
    });
}

}  // namespace
