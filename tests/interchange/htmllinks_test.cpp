// Extract Links From Internet Document on real-looking files of every kind it tells apart.

#include "interchange/htmllinks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "interchange/bookmarkfile.h"
#include "interchange/text.h"
#include "interchange_test.h"

namespace interchange {
namespace {

using interchange_test::DataPath;
using interchange_test::ReadBytes;

// Builds an expected group with a name of its own. The fields follow the order of LinkGroup: name,
// the flag for the group on show, links; the flag is false here because the links belong under the
// given name.
LinkGroup Group(std::string name, std::vector<Link> links) {
    return LinkGroup{std::move(name), false, std::move(links)};
}

// The counterpart of Group: no name and the flag set, which is what web pages and group documents
// are expected to give. Comparing whole LinkGroup values therefore checks the flag as well as the
// links.
LinkGroup OnShow(std::vector<Link> links) {
    return LinkGroup{{}, true, std::move(links)};
}

// A folder's name is its path from the outermost folder down, joined with " / ", and a link
// without a title takes its address as its name, as the "untitled" entry shows.
TEST(BookmarkFile, FirefoxExportGivesFolderPathsInFileOrder) {
    const LinkSet read = ExtractLinks(ReadBytes(DataPath("interchange/firefox-export.html")));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.origin, Origin::BookmarkFile);
    const std::vector<LinkGroup> expected = {
        Group("Bookmarks Menu",
              {{"Getting Started", "https://www.mozilla.org/en-US/firefox/central/"},
               {"Menu Last", "https://menu.example.com/last"}}),
        Group("Mozilla Firefox",
              {{"Get Help", "https://support.mozilla.org/en-US/products/firefox"},
               {"About Us", "https://www.mozilla.org/en-US/about/"}}),
        Group("Bookmarks Toolbar",
              {{"Rock & Roll <live> \"now\"", "https://example.org/rock&roll?a=1&b=2"}}),
        Group("Bookmarks Toolbar / News", {{"Daily News Site", "https://news.example.com/"},
                                           {"After Deep", "https://news.example.com/after"}}),
        Group("Bookmarks Toolbar / News / Deep",
              {{"Été à la plage", "https://deep.example.com/%C3%A9t%C3%A9"},
               {"https://deep.example.com/untitled", "https://deep.example.com/untitled"}}),
        Group("Other Bookmarks", {{"Other One", "https://other.example.com/"}}),
    };
    EXPECT_EQ(read.groups, expected);
    // The table above adds up to 2 + 2 + 1 + 2 + 2 + 1 links in six groups, so both counters must
    // agree with the list itself. Change these numbers together with the data file.
    EXPECT_EQ(read.LinkCount(), 10u);
    EXPECT_EQ(read.GroupCount(), 6u);
}

TEST(BookmarkFile, ChromiumExportWithCrlfLines) {
    const std::string bytes = ReadBytes(DataPath("interchange/chromium-export.html"));
    // Checks the data file before the reader: if its line ends were ever turned into plain LF, the
    // test would still pass below but would no longer cover CRLF input.
    ASSERT_NE(bytes.find("\r\n"), std::string::npos);
    const LinkSet read = ExtractLinks(bytes);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.origin, Origin::BookmarkFile);
    const std::vector<LinkGroup> expected = {
        Group("Bookmarks", {{"Top level link", "https://top.example.net/"}}),
        Group("Bookmarks bar", {{"The Chromium Projects", "https://www.chromium.org/"}}),
        Group("Bookmarks bar / Work",
              {{"Tracker", "https://tracker.example.com/?q=open&sort=new"}}),
        Group("Bookmarks bar / Work / Reviews", {{"Change 1", "https://review.example.com/c/1"}}),
        Group("Другие", {{"Пример", "https://ru.example.net/"}}),
    };
    EXPECT_EQ(read.groups, expected);
}

TEST(BookmarkFile, ACharsetTheBytesDoNotFitReadsTheFileAnyway) {
    // Declared UTF-7, written in UTF-8: a conversion that fails must not lose every link.
    const std::string bytes =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-7\">\n"
        "<H1>Bookmarks</H1>\n<DL><p>\n<DT><A "
        "HREF=\"https://caf\xC3\xA9.example/\">Caf\xC3\xA9</A>\n"
        "</DL><p>\n";
    const LinkSet read = ExtractLinks(bytes);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.origin, Origin::BookmarkFile);
    // The accented letter must come back as the same two UTF-8 bytes in both the name and the
    // address, which shows the bytes were read as UTF-8 and not by the declared charset.
    EXPECT_EQ(read.groups, std::vector<LinkGroup>{Group(
                               "Bookmarks", {{"Caf\xC3\xA9", "https://caf\xC3\xA9.example/"}})});
}

// Without an H1 the top links go to "Bookmarks". The two folders called "Twice" share one group,
// "Only folders" gets no group because it holds no link directly, and a blank or empty heading
// becomes "(no name)", also inside a path. Three links must vanish: one without an address, one
// with a PLACE: address and one with a JavaScript: address. The capitals and the leading blank in
// them check that the scheme is matched regardless of case and after trimming.
TEST(BookmarkFile, TopWithoutH1SharedAndUnnamedFoldersAndSkippedLinks) {
    const std::string bytes =
        "<!doctype netscape-bookmark-file-1>\n<dl><p>\n"
        "<dt><a href=\"http://top/\">Top</a>\n"
        "<dt><h3>Twice</h3>\n<dl><p>\n<dt><a href=\"http://one/\">One</a>\n</dl><p>\n"
        "<dt><h3>Twice</h3>\n<dl><p>\n<dt><a href=\"http://two/\">Two</a>\n</dl><p>\n"
        "<dt><h3>Only folders</h3>\n<dl><p>\n"
        "  <dt><h3>Inner</h3>\n  <dl><p>\n  <dt><a href=\"http://inner/\">Inner</a>\n  </dl><p>\n"
        "</dl><p>\n<hr>\n"
        "<dt><h3> </h3>\n<dl><p>\n<dt><a href=\"http://unnamed/\"></a>\n"
        "  <dt><h3></h3>\n  <dl><p>\n  <dt><a href=\"http://nested/\">Nested</a>\n  </dl><p>\n"
        "</dl><p>\n"
        "<dt><a>no address</a>\n"
        "<dt><a href=\" PLACE:sort=1\">query</a>\n<dt><a href=\"JavaScript:go()\">js</a>\n"
        "</dl><p>\n";
    const LinkSet read = ExtractLinks(bytes);
    const std::vector<LinkGroup> expected = {
        Group("Bookmarks", {{"Top", "http://top/"}}),
        Group("Twice", {{"One", "http://one/"}, {"Two", "http://two/"}}),
        Group("Only folders / Inner", {{"Inner", "http://inner/"}}),
        Group("(no name)", {{"http://unnamed/", "http://unnamed/"}}),
        Group("(no name) / (no name)", {{"Nested", "http://nested/"}}),
    };
    EXPECT_EQ(read.groups, expected);
}

TEST(BookmarkFile, DescriptionsAndUnclosedParagraphsStayOutOfNames) {
    // <DD> texts and stray <p> after each <DL> are what trips a tree-building reader.
    const std::string bytes =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<TITLE>Bookmarks</TITLE>\r\n<H1>Mine</H1>\r\n"
        "<DL><p>\r\n"
        "<DT><H3>A</H3>\r\n<DD>About A\r\n<DL><p>\r\n"
        "<DT><A HREF=\"http://a1/\">A1</A>\r\n<DD>first <b>desc</b>\r\n"
        "<DT><H3>B</H3>\r\n<DL><p>\r\n"
        "<DT><H3>C</H3>\r\n<DL><p>\r\n<DT><A HREF=\"http://c1/\">C1</A>\r\n</DL><p>\r\n"
        "<DT><A HREF=\"http://b1/\">B1</A>\r\n"
        "</DL><p>\r\n"
        "<DT><A HREF=\"http://a2/\">A2</A>\r\n"
        "</DL><p>\r\n"
        "<DT><A HREF=\"http://m1/\">M1</A>\r\n"
        "</DL><p>\r\n";
    const LinkSet read = ExtractLinks(bytes);
    // Groups stand in the order their folders open, not in the order of their links: M1 is the
    // last link of the file but "Mine" comes first, and B1 follows C1 although "A / B" precedes "A
    // / B / C". A2 comes after the nested folders have closed and must still land in "A", so each
    // closing DL has to restore the enclosing folder.
    const std::vector<LinkGroup> expected = {
        Group("Mine", {{"M1", "http://m1/"}}),
        Group("A", {{"A1", "http://a1/"}, {"A2", "http://a2/"}}),
        Group("A / B", {{"B1", "http://b1/"}}),
        Group("A / B / C", {{"C1", "http://c1/"}}),
    };
    EXPECT_EQ(read.groups, expected);
}

TEST(BookmarkFile, ToldByItsStructureWhereverItsDoctypeIs) {
    struct Case {
        // Printed when a check fails, since all cases share the same lines of checking code.
        const char* what;
        std::string bytes;
        std::vector<LinkGroup> groups;
    };
    // In the first case only the structure can tell: a DT with an H3 followed by a nested DL is a
    // folder. Its H1 group is not expected, as no link sits directly under it. In the last case
    // links inside a DD are dropped, whether the DD follows a folder heading or a bookmark, and
    // "Top" is still listed first though it comes after folder F.
    const std::vector<Case> cases = {
        {"no DOCTYPE, as Google wrote it",
         "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"
         "<title>Bookmarks</title></head><body><h1>Bookmarks</h1><dl>"
         "<dt><h3>Labelled</h3><dl><dt><a href=\"http://g1/\">G1</a></dl>"
         "<dt><h3>Unlabeled</h3><dl><dt><a href=\"http://g2/\">G2</a>"
         "<dt><a href=\"http://g3/\">G3</a></dl></dl></body></html>",
         {Group("Labelled", {{"G1", "http://g1/"}}),
          Group("Unlabeled", {{"G2", "http://g2/"}, {"G3", "http://g3/"}})}},
        {"the DOCTYPE after <HTML>, as Internet Explorer wrote it",
         "<HTML>\r\n<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<TITLE>Bookmarks</TITLE>\r\n"
         "<H1>Bookmarks</H1>\r\n<DL><p>\r\n<DT><A HREF=\"http://top/\">Top</A>\r\n"
         "<DT><H3 FOLDED>Links</H3>\r\n<DL><p>\r\n<DT><A HREF=\"http://l/\">L</A>\r\n"
         "</DL><p>\r\n</DL><p>\r\n</HTML>\r\n",
         {Group("Bookmarks", {{"Top", "http://top/"}}), Group("Links", {{"L", "http://l/"}})}},
        {"links in descriptions are none of the bookmarks",
         "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
         "<DT><H3>F</H3>\n<DD>See <A HREF=\"http://about-f/\">about</A>\n<DL><p>\n"
         "<DT><A HREF=\"http://f1/\">F1</A>\n<DD>from <a href=\"http://source/\">here</a>\n"
         "<DT><A HREF=\"http://f2/\">F2</A>\n</DL><p>\n"
         "<DT><A HREF=\"http://top/\">Top</A>\n<DD><A HREF=\"http://d/\">d</A>\n</DL><p>\n",
         {Group("Bookmarks", {{"Top", "http://top/"}}),
          Group("F", {{"F1", "http://f1/"}, {"F2", "http://f2/"}})}},
    };
    for (const Case& c : cases) {
        const LinkSet read = ExtractLinks(c.bytes);
        // An ASSERT leaves the whole test, so the remaining cases are not run after a failed read;
        // the EXPECT lines below let the loop go on.
        ASSERT_TRUE(read.ok()) << c.what;
        EXPECT_EQ(read.origin, Origin::BookmarkFile) << c.what;
        EXPECT_EQ(read.groups, c.groups) << c.what;
    }
}

// The opposite of the case without a DOCTYPE above: here the H3 is followed by a DD and not by a
// nested DL, so there is no folder and the page is an ordinary one. The link inside the DD then
// counts, where a bookmark file would have dropped it.
TEST(BookmarkFile, ADefinitionListOfLinksWithoutFoldersIsAWebPage) {
    const LinkSet read = ExtractLinks(
        "<html><body><h1>Links</h1><dl><dt><h3>Term</h3><dd><a href=\"http://a/\">A</a>"
        "<dt><a href=\"http://b/\">B</a></dl></body></html>");
    EXPECT_EQ(read.origin, Origin::WebPage);
    EXPECT_EQ(read.groups,
              (std::vector<LinkGroup>{OnShow({{"A", "http://a/"}, {"B", "http://b/"}})}));
}

// A bookmark file as big as the largest a user is likely to bring.
std::string GeneratedBookmarkFile(int folders, int linksPerFolder) {
    std::string out =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
        "CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
        "<DL><p>\n";
    // Folders and links are both numbered from zero, and the link numbers start again in each
    // folder. With 1000 folders of 100 links the last address ends in /999/99, which the test
    // below looks up.
    for (int f = 0; f < folders; ++f) {
        out += "    <DT><H3 ADD_DATE=\"1\">Folder " + std::to_string(f) + "</H3>\n    <DL><p>\n";
        for (int l = 0; l < linksPerFolder; ++l) {
            out += "        <DT><A HREF=\"https://example.com/" + std::to_string(f) + "/" +
                   std::to_string(l) + "\" ADD_DATE=\"1\">Link " + std::to_string(l) + "</A>\n";
        }
        out += "    </DL><p>\n";
    }
    return out + "</DL><p>\n";
}

TEST(BookmarkFile, AHundredThousandLinksInAThousandFolders) {
    const std::string bytes = GeneratedBookmarkFile(1000, 100);
    const LinkSet read = ExtractLinks(bytes);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.LinkCount(), 100000u);
    // Must stop the test on a mismatch, because the next lines index group 999 directly.
    ASSERT_EQ(read.GroupCount(), 1000u);
    EXPECT_EQ(read.groups[999].name, "Folder 999");
    EXPECT_EQ(read.groups[999].links[99].address, "https://example.com/999/99");
}

// The largest resident size the process has had, in megabytes.
long PeakMegabytes() {
    // Zeroed first, so that the function returns 0 and not a stray value if getrusage fails.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the division. Other systems may use another
    // unit, and the limit in the test below would then mean something else.
    return usage.ru_maxrss / 1024;
}

// Guards against work that grows with the square of the depth. Each level adds 11 bytes to the
// path ("Folder 3" and " / "), so the innermost full path would be about 110,000 bytes, and
// keeping such a path for each of the 10,000 levels would take around 550 MB.
TEST(BookmarkFile, TenThousandNestedFoldersCostLittleTimeAndMemory) {
    constexpr int kDepth = 10000;
    std::string bytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    // The remainder keeps each folder name at eight bytes, so the path grows evenly and starts
    // with Folder 0, Folder 1, Folder 2, which is checked below.
    for (int i = 0; i < kDepth; ++i)
        bytes += "<DT><H3>Folder " + std::to_string(i % 10) + "</H3>\n<DL><p>\n";
    bytes += "<DT><A HREF=\"http://deep/\">Deep</A>\n";
    for (int i = 0; i < kDepth; ++i) bytes += "</DL><p>\n";
    // Taken after the input has been built, so that the input's own memory is not counted against
    // the reader.
    const long before = PeakMegabytes();
    const auto start = std::chrono::steady_clock::now();
    const LinkSet read = ExtractLinks(bytes);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 2.0);
    // The peak never falls, so the difference holds only what the call needed beyond the highest
    // point the process had reached before.
    EXPECT_LT(PeakMegabytes() - before, 100);
    // The path is cut past what a group name holds, at a character and without a blank at its
    // end.
    ASSERT_EQ(read.groups.size(), 1u);
    const std::string& name = read.groups[0].name;
    // The lower bound matters as much as the upper one: the path has to be cut close to the limit,
    // not dropped or shortened to a few folders.
    EXPECT_GE(name.size(), 1000u);
    EXPECT_LE(name.size(), 1024u);
    // A search backwards from position 0 can match only at the start, so this is a test for a
    // prefix: the outer folders are kept and the inner ones are cut away.
    EXPECT_EQ(name.rfind("Folder 0 / Folder 1 / Folder 2", 0), 0u);
    EXPECT_NE(name.back(), ' ');
    EXPECT_EQ(read.groups[0].links, (std::vector<Link>{{"Deep", "http://deep/"}}));
}

TEST(BookmarkFile, ALongHeadingNamesTheTopLinksAsABoundedFolderWould) {
    // A heading of 1,500 letters that libxml2 spells as three bytes each (U+FFFD).
    const std::string heading = "Menu " + std::string(1500, '\xFF');
    const std::string bytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<H1>" + heading +
                              "</H1>\n<DL><p>\n<DT><A HREF=\"http://top/\">Top</A>\n</DL><p>\n";
    const LinkSet read = ExtractLinks(bytes);
    ASSERT_EQ(read.groups.size(), 1u);
    const std::string& name = read.groups[0].name;
    // Uncut, the name would be 5 + 3 × 1500 = 4505 bytes. After "Menu " at most 339 whole
    // three-byte characters fit in 1024 bytes, which makes 1022; filling the last two bytes would
    // split a character.
    EXPECT_LE(name.size(), 1024u);
    EXPECT_EQ(name.rfind("Menu ", 0), 0u);
    // Written as a folder and read again, it keeps its name.
    const LinkSet again =
        ExtractLinks(WriteBookmarkFile({name}, {{"http://top/", "Top", name}}, 1));
    ASSERT_EQ(again.groups.size(), 1u);
    // Holds only if cutting is stable: a name already within the limit must pass through writing
    // and reading without being shortened again. Note that the bookmark given to the writer has
    // its address before its name, the reverse of Link.
    EXPECT_EQ(again.groups[0].name, name);
}

// Reserves the full length at once, so the appends do not reallocate. The count must not be
// negative: the cast would turn it into a huge size.
std::string Repeated(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Each page is built so that a simple method takes quadratic time. Looking through 200,000 open
// elements for each of 200,000 end tags would be 40 billion steps, far beyond the limit of five
// seconds, while one pass over the page takes a small part of it.
TEST(WebPage, HostileMarkupOfAFewMegabytesIsReadInAMoment) {
    struct Case {
        const char* what;
        std::string page;
    };
    constexpr int kMany = 200000;
    std::string attributes;
    // The names are all different, so none can be dropped early as a repeat; a reader that
    // compares each attribute with those before it would need about 20 billion comparisons.
    for (int i = 0; i < kMany; ++i) attributes += " a" + std::to_string(i) + "=1";
    const std::string deep = Repeated("<div>", kMany);
    const std::string link = "<a href=\"http://x/\">X</a>";
    // The first two cases put the address before and after the mass of attributes, so it must be
    // found at either end. The other three differ in why the end tags close nothing useful: the
    // element was never opened, it was opened only once, or it is open but buried under the div
    // elements.
    const std::vector<Case> cases = {
        {"one tag of 200,000 attributes", "<a href=\"http://x/\"" + attributes + ">X</a>"},
        {"its address after them", "<a" + attributes + " HREF='http://x/' title=t>X</a>"},
        {"end tags of elements never opened, under 200,000 open ones",
         deep + link + Repeated("</span>", kMany)},
        {"more end tags than start tags, under 200,000 open ones",
         "<b>" + deep + link + Repeated("</b>", kMany)},
        {"end tags of open elements that 200,000 others keep from closing",
         Repeated("<span>", kMany) + deep + link + Repeated("</span>", kMany)},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const LinkSet read = ExtractLinks(c.page);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took.count(), 5.0) << c.what;
        // Speed alone is not enough: the one link must survive, so giving up on such a page would
        // fail here.
        EXPECT_EQ(read.groups, std::vector<LinkGroup>{OnShow({{"X", "http://x/"}})}) << c.what;
    }
}

// Something that looks like an end tag stands in a comment, a script, an address and a title, and
// none of these may be changed. Only the stray </q> in the link text is real markup; it matches no
// open element and disappears, leaving "one two".
TEST(WebPage, EndTagsInValuesCommentsAndScriptsAreLeftAlone) {
    const LinkSet read = ExtractLinks(
        "<div><!-- </a> --><script>if (a </b) x = '</em>';</script>"
        "<a href=\"http://x/?</i>\" title='</u>'>one </q>two</a></div>");
    EXPECT_EQ(read.groups, std::vector<LinkGroup>{OnShow({{"one two", "http://x/?</i>"}})});
}

TEST(OwnDocument, CollectionDocumentComesBackAsTheSameGroups) {
    const LinkSet read = ExtractLinks(ReadBytes(DataPath("files/collection.htm")));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.origin, Origin::CollectionDocument);
    // The group "Empty" is expected although it has no links. A bookmark file, by contrast, gives
    // no group for a folder without links of its own.
    const std::vector<LinkGroup> expected = {
        Group("A", {{"Alpha", "http://a.example/"}}),
        Group("B", {{"Beta one", "http://b.example/one"}, {"Beta two", "http://b.example/two"}}),
        Group("Empty", {}),
    };
    EXPECT_EQ(read.groups, expected);
}

// Ampersands, quotes and angle brackets are expected as plain characters in the group name, the
// link name and the address, so each of the three has to be unescaped, and just once.
TEST(OwnDocument, EscapedTextIsReadBackExactly) {
    const LinkSet read = ExtractLinks(ReadBytes(DataPath("files/escaped.htm")));
    EXPECT_EQ(read.origin, Origin::CollectionDocument);
    const std::vector<LinkGroup> expected = {
        Group("R&D <lab>", {{"Tom & \"Jerry\" <b>", "http://x.example/?a=1&b=\"2\"<>"}})};
    EXPECT_EQ(read.groups, expected);
}

TEST(OwnDocument, GroupDocumentGoesToTheGroupOnShowUnchanged) {
    // Our own bookmarks are kept as written: no address resolved, no name tidied.
    const LinkSet read =
        ExtractLinks(ReadBytes(DataPath("interchange/group.htm")), "http://elsewhere.example/");
    EXPECT_EQ(read.origin, Origin::GroupDocument);
    // The page address passed above must have no effect on the relative link. The empty name stays
    // empty and the javascript: link is kept, where a web page would use the address as the name
    // and skip the link.
    const std::vector<LinkGroup> expected = {OnShow({{"First & best", "http://one.example/"},
                                                     {"  Two  spaces  ", "notes/relative.txt"},
                                                     {"", "javascript:void(0)"}})};
    EXPECT_EQ(read.groups, expected);
}

// An empty document is a successful read with no groups at all, not one group on show with an
// empty list. Callers have to check before taking the first group.
TEST(OwnDocument, DocumentOfAnEmptyGroupHasNoLinks) {
    const LinkSet read = ExtractLinks("<html>\r\n<body>\r\n\r\n</body>\r\n</html>");
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.groups.empty());
    EXPECT_EQ(read.LinkCount(), 0u);
}

TEST(WebPage, LinksResolvedAgainstThePageAndItsBase) {
    struct Case {
        const char* what;
        std::string page;
        // Where the page came from, passed as the second argument of ExtractLinks; empty means the
        // address is not known.
        std::string address;
        std::vector<Link> links;
    };
    const std::vector<Case> cases = {
        {"relative to the page's address",
         "<title>t</title><p>See <a href=\"../up/x.html?q=1#f\">up</a> and <a href=/root>root</a>",
         "http://host.example/a/b/page.html",
         {{"up", "http://host.example/a/up/x.html?q=1#f"}, {"root", "http://host.example/root"}}},
        {"base href wins over the page's address, itself resolved",
         "<head><base href=\"/docs/\"><base href=\"http://ignored/\"></head>"
         "<a href=\"intro.html\">Intro</a>",
         "https://site.example/index.html",
         {{"Intro", "https://site.example/docs/intro.html"}}},
        {"a file of unknown address keeps relative links as written",
         "<h1>x</h1><a href=\"local.html\">Local</a><a href=\"https://abs.example/\">Abs</a>",
         "",
         {{"Local", "local.html"}, {"Abs", "https://abs.example/"}}},
        {"text collapsed, empty text named by its address, nested markup read",
         "<div><a href=\"http://x/\">\n  Some\t<b>bold</b>\n text </a><a href=\"http://y/\"> "
         "<img src=i.png> </a></div>",
         "",
         {{"Some bold text", "http://x/"}, {"http://y/", "http://y/"}}},
        {"no href, javascript: and blanks around the address",
         "<div><a name=\"top\">Anchor</a><a href=\" javascript:run()\">Run</a>"
         "<a href=\"  http://z/\n\">Z</a></div>",
         "",
         {{"Z", "http://z/"}}},
        {"script text is no link name",
         "<div><a href=\"http://s/\"><script>var a = 1;</script>Shown</a></div>",
         "",
         {{"Shown", "http://s/"}}},
    };
    for (const Case& c : cases) {
        const LinkSet read = ExtractLinks(c.page, c.address);
        ASSERT_TRUE(read.ok()) << c.what;
        EXPECT_EQ(read.origin, Origin::WebPage) << c.what;
        // Stops before groups[0] is read from an empty list.
        ASSERT_EQ(read.groups.size(), 1u) << c.what;
        EXPECT_EQ(read.groups[0], OnShow(c.links)) << c.what;
    }
}

// A page without links is told from a failed read only by ok(), as the list of groups is empty in
// both cases.
TEST(WebPage, PageWithoutLinksGivesAnEmptyResult) {
    const LinkSet read = ExtractLinks(
        "<!DOCTYPE html><html><head><title>Plain</title></head>"
        "<body><p>No links here.</p></body></html>");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.origin, Origin::WebPage);
    EXPECT_TRUE(read.groups.empty());
}

// The order of precedence the cases pin down: a byte-order mark beats a meta, the first meta beats
// a later one, and without either the text is UTF-8 if its bytes are valid and Windows-1252 if
// not. A byte that does not fit must not lose the rest: 0x81 becomes U+0081 under Windows-1252,
// and 0xFF becomes U+FFFD under UTF-8.
TEST(Charset, DeclaredOrGuessedCharsetBecomesUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string name;
    };
    // Left open on purpose: each case adds the link text in its own charset and then the closing
    // tag.
    const std::string body = "<a href=\"http://x/\">";
    // A hex escape in C++ takes in every hex digit that follows it. That is why some letters are
    // written as \x65 or \x64, and why one expected name is split into two literals before "en";
    // joining them would change the bytes or fail to compile.
    const std::vector<Case> cases = {
        {"meta charset windows-1252, with a byte it leaves undefined",
         "<meta charset=\"windows-1252\"><title>t</title>" + body +
             "Caf\xE9 \x93quoted\x94 \x80 \x81</a>",
         "Café “quoted” € \xC2\x81"},
        {"Latin-1 label read as Windows-1252, as browsers do",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">" + body +
             "\x93r\xE9sum\xE9\x94</a>",
         "“résumé”"},
        {"KOI8-R, converted by libxml2",
         "<META HTTP-EQUIV='content-type' CONTENT='text/html;charset=koi8-r'><title>t</title>" +
             body + "\xF0\xD2\xC9\xD7\xC5\xD4</a>",
         "Привет"},
        {"ISO-8859-2, converted by libxml2",
         "<html><head><meta charset=iso-8859-2></head><body>" + body + "\xA3\xF3\x64\xBC</a>",
         "Łódź"},
        {"declared UTF-8 with a broken byte keeps the rest",
         "<meta charset=utf-8><title>t</title>" + body + "Gr\xC3\xBC\xFF\x65n</a>",
         "Grü\xEF\xBF\xBD"
         "en"},
        {"a later meta does not switch the charset back",
         "<meta charset=utf-8><title>t</title><meta charset=koi8-r>" + body + "Été</a>", "Été"},
        {"undeclared and valid UTF-8", "<title>t</title>" + body + "Été 😀</a>", "Été 😀"},
        {"undeclared and not UTF-8: Windows-1252", "<title>t</title>" + body + "\xC9t\xE9</a>",
         "Été"},
        {"UTF-8 byte-order mark over a Latin-1 meta",
         "\xEF\xBB\xBF<meta charset=iso-8859-1><title>t</title>" + body + "Été</a>", "Été"},
    };
    for (const Case& c : cases) {
        const LinkSet read = ExtractLinks(c.bytes);
        ASSERT_TRUE(read.ok()) << c.what;
        // Makes the direct access to the first link of the first group valid.
        ASSERT_EQ(read.LinkCount(), 1u) << c.what;
        EXPECT_EQ(read.groups[0].links[0].name, c.name) << c.what;
        EXPECT_TRUE(text::IsValidUtf8(read.groups[0].links[0].name)) << c.what;
    }
}

// Nearly every second byte of these pages is zero, yet they must be read as text, while NotText
// below expects zero bytes to mean binary. The byte-order mark therefore has to be considered
// before zero bytes are held against a file.
TEST(Charset, Utf16WithByteOrderMark) {
    const std::u16string page = u"<title>t</title><a href=\"http://u/\">Ünï 😀</a>";
    for (const bool little : {true, false}) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t unit : page) {
            // Splits the unit by value, so the result does not depend on the byte order of the
            // machine. For '<', 0x003C, low is 0x3C and high is 0, written as 3C 00 or 00 3C. The
            // emoji takes two units, and each is split on its own without changing their order.
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            // The braces build a string from two characters, so a zero byte is kept; going through
            // a C string would end at it.
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        const LinkSet read = ExtractLinks(bytes);
        ASSERT_TRUE(read.ok()) << little;
        ASSERT_EQ(read.LinkCount(), 1u) << little;
        EXPECT_EQ(read.groups[0].links[0], (Link{"Ünï 😀", "http://u/"})) << little;
    }
}

TEST(NotText, BinaryBytesAreReportedNotRead) {
    // A PNG signature, a run of zeros and then a readable link: the link must not be picked out of
    // the binary data.
    std::string image = "\x89PNG\r\n\x1A\n";
    image += std::string(64, '\0');
    image += "<a href=\"http://x/\">x</a>";
    std::string controls;
    // Runs through the values 1 to 8, so there is no zero byte, and none of tab, LF or CR, which
    // ordinary text contains. This input must be refused for its control characters alone.
    for (int i = 0; i < 2000; ++i) controls += static_cast<char>(1 + i % 8);
    for (const std::string& bytes : {image, std::string(4096, '\0'), controls}) {
        const LinkSet read = ExtractLinks(bytes);
        EXPECT_EQ(read.status, ReadStatus::NotText);
        // The caller gets a message along with the status, and no partial groups.
        EXPECT_FALSE(read.error.empty());
        EXPECT_TRUE(read.groups.empty());
    }
}

TEST(NotText, EmptyAndPlainTextAreTextWithoutLinks) {
    // The list holds C strings, so each round builds its own std::string. The last input is a
    // byte-order mark with nothing after it, which must count as empty text and not as binary.
    for (const std::string bytes : {"", "just some words\nand a line\n", "\xEF\xBB\xBF"}) {
        const LinkSet read = ExtractLinks(bytes);
        EXPECT_TRUE(read.ok());
        EXPECT_EQ(read.LinkCount(), 0u);
    }
}

}  // namespace
}  // namespace interchange
