// The details of bookmarks in Netscape bookmark files: read by Extract Links (TAGS, ADD_DATE,
// LAST_MODIFIED, SHORTCUTURL, the <DD> note with the links inside it), written by Export for
// Browsers, and read back the same.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/bookmarkfile.h"
#include "interchange/browsers.h"
#include "interchange/htmllinks.h"

namespace {

using interchange::ExtractLinks;

// Follows a bookmark's details through the readers and the writer. Small bookmark files built from
// kHead, one item and kTail go through ExtractLinks, and the resulting CDetails is compared as a
// whole, so a value landing in the wrong field fails too. The export test goes the other way, from
// CDetails to text and back through the same reader, and the last test covers Chromium's JSON
// dates.
const std::string kHead =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
    "<DT><H3>News</H3>\n<DL><p>\n";
// Closes both lists that kHead opens, the News folder's and the outer one, so each item is read as
// the content of a single group.
const std::string kTail = "</DL><p>\n</DL><p>\n";

struct Case {
    const char* what;
    std::string item;  // the <DT> line(s) of one bookmark
    CDetails want;
};

TEST(DetailsInBookmarkFiles, EachAttributeAndTheNoteAreRead) {
    // Tags split at commas, lose outer blanks, and drop empty and repeated entries, so four parts
    // leave two tags. Dates too large for seconds are scaled down: 1700000000123 is divided by a
    // thousand and 1700000000123456 by a million, both giving 1700000000. Zero, negative and
    // non-numeric dates count as not given.
    const std::vector<Case> cases = {
        {"tags with spaces and accents",
         R"(<DT><A HREF="http://a/" TAGS=" café , two words,,café">A</A>)",
         {{"café", "two words"}, "", "", 0, 0}},
        {"dates in seconds",
         R"(<DT><A HREF="http://a/" ADD_DATE="1700000000" LAST_MODIFIED="1700000100">A</A>)",
         {{}, "", "", 1700000000, 1700000100}},
        {"dates of 0 and negative",
         R"(<DT><A HREF="http://a/" ADD_DATE="0" LAST_MODIFIED="-5">A</A>)",
         {}},
        {"dates in milliseconds and microseconds by mistake",
         R"(<DT><A HREF="http://a/" ADD_DATE="1700000000123" LAST_MODIFIED="1700000000123456">A</A>)",
         {{}, "", "", 1700000000, 1700000000}},
        {"a date that is no number", R"(<DT><A HREF="http://a/" ADD_DATE="soon">A</A>)", {}},
        {"a keyword", R"(<DT><A HREF="http://a/" SHORTCUTURL="dn">A</A>)", {{}, "", "dn", 0, 0}},
        {"a note with a link and entities",
         "<DT><A HREF=\"http://a/\">A</A>\n<DD>See <A HREF=\"http://b/\">the B page</A> &amp; "
         "more &lt;here&gt;\n",
         {{}, "See the B page & more <here>", "", 0, 0}},
    };
    for (const Case& c : cases) {
        const interchange::LinkSet set = ExtractLinks(kHead + c.item + "\n" + kTail);
        // These counts are asserted, not just expected, because the lines after them index into
        // the vectors.
        ASSERT_EQ(set.groups.size(), 1u) << c.what;
        // A link inside a note is never a bookmark of its own.
        ASSERT_EQ(set.groups[0].links.size(), 1u) << c.what;
        EXPECT_EQ(set.groups[0].links[0].address, "http://a/") << c.what;
        EXPECT_EQ(set.groups[0].links[0].details.Get(), c.want) << c.what;
    }
}

TEST(DetailsInBookmarkFiles, TheExportWritesThemAndReadsThemBack) {
    const CDetails d{{"news", "Ünï"}, "a \"note\" & <more>", "dn", 1600000000, 1700000000};
    const std::vector<CBookmark> bookmarks = {
        CBookmark{"http://a.example/", "A", "News", CDetailsRef(d)},
        CBookmark{"http://b.example/", "B", "News"},
    };
    // The export time 1234 differs from both dates in d, which shows where it is used: only for
    // the bookmark that has no date of its own.
    const std::string file = interchange::WriteBookmarkFile({"News"}, bookmarks, 1234);
    EXPECT_NE(
        file.find(
            R"(ADD_DATE="1600000000" LAST_MODIFIED="1700000000" SHORTCUTURL="dn" TAGS="news,Ünï">A</A>)"),
        std::string::npos)
        << file;
    EXPECT_NE(file.find("<DD>a &quot;note&quot; &amp; &lt;more&gt;\n"), std::string::npos) << file;
    // A bookmark without details is written as before: the export's time, nothing more.
    EXPECT_NE(file.find(R"(<A HREF="http://b.example/" ADD_DATE="1234">B</A>)"), std::string::npos);
    const interchange::LinkSet back = ExtractLinks(file);
    ASSERT_EQ(back.groups.size(), 1u);
    ASSERT_EQ(back.groups[0].links.size(), 2u);
    EXPECT_EQ(back.groups[0].links[0].details.Get(), d);
    // The one difference after a round trip: B had no details, but comes back with the export's
    // time as its added date.
    EXPECT_EQ(back.groups[0].links[1].details.Get(), (CDetails{{}, "", "", 1234, 0}));
}

TEST(DetailsFromChromium, DatesAreMicrosecondsSince1601) {
    // 13253760000000000 us since 1601 is 1609286400 s since 1970 (2020-12-30).
    const interchange::LinkSet set = interchange::ParseChromiumBookmarks(R"({"roots":{
        "bookmark_bar":{"name":"Bar","type":"folder","children":[
          {"type":"url","name":"A","url":"http://a/","date_added":"13253760000000000",
           "date_last_used":"13253760060000000"},
          {"type":"url","name":"B","url":"http://b/","date_added":"0","date_modified":"x"},
          {"type":"url","name":"C","url":"http://c/"}]}}})");
    ASSERT_TRUE(set.ok());
    ASSERT_EQ(set.groups.size(), 1u);
    ASSERT_EQ(set.groups[0].links.size(), 3u);
    // The second date is 60000000 microseconds after the first, so 60 seconds, and the time of
    // last use ends up as the changed date.
    EXPECT_EQ(set.groups[0].links[0].details.Get(), (CDetails{{}, "", "", 1609286400, 1609286460}));
    // A zero date and one that is no number leave no details at all, the same as C, which has no
    // dates.
    EXPECT_FALSE(set.groups[0].links[1].details);
    EXPECT_FALSE(set.groups[0].links[2].details);
}

}  // namespace
