// Vellumark JSON and XBEL as written by Export for Browsers: ours → JSON → ours byte for byte,
// ours → XBEL → ours with folders, toolbar, tags, notes and dates kept.

#include "interchange/vellumarkjson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/formats.h"
#include "interchange/xbel.h"
#include "interchange_test.h"

namespace interchange {
namespace {

// The details default to an empty CDetails, so a test names them only where it needs them. In the
// initialisers below they stand in the order tags, note, keyword, added, changed.
CBookmark Bookmark(std::string url, std::string name, std::string group, CDetails details = {}) {
    CBookmark bookmark{url, name, group};
    bookmark.m_details = CDetailsRef(std::move(details));
    return bookmark;
}

// A collection with everything a file must carry: names and addresses that are not UTF-8
// (a set file written on Windows), quotes, backslashes and control characters, an empty
// group, bookmarks of groups interleaved, one of no listed group, and every detail.
struct Collection {
    // Only the groups listed here count as listed; a bookmark may still name another one, and the
    // order of both lists is part of what a round trip must keep.
    std::vector<std::string> groups;
    std::vector<CBookmark> bookmarks;
};
// \xE9 on its own is not valid UTF-8, while \xC3\xA9 is, so both ways of writing text are used.
// The two bookmarks of "Work" stand at 0 and 3 with others between them, "Gone" is in no list, and
// the dates include a negative one and a changed date without an added one.
Collection Hard() {
    return {{"Work", "Caf\xE9 \"Noir\"", "Empty", "Reading / Later", "back\\slash\ttab"},
            {Bookmark(
                 "https://a.example/", "A \"quoted\" name", "Work",
                 CDetails{
                     {"alpha", "B\xC3\xA9ta"}, "line one\nline two", "wk", 1700000000, 1700000500}),
             Bookmark("https://caf\xE9.example/", "Caf\xE9", "Caf\xE9 \"Noir\""),
             Bookmark("https://later.example/\x01", "", "Reading / Later",
                      CDetails{{"t\xFF"}, "n\xFE", "k\xFD", -5, 0}),
             Bookmark("https://b.example/", "B", "Work"),
             Bookmark("https://orphan.example/", "Orphan", "Gone"),
             Bookmark("https://c.example/", "C \xF0\x9F\x93\x9A", "back\\slash\ttab",
                      CDetails{{}, "", "", 0, 1})}};
}

// Goes through the file and back, then writes again. The first half shows that nothing is lost,
// the second that one collection has one written form.
TEST(VellumarkJson, ReadsBackTheSameCollectionByteForByte) {
    const Collection hard = Hard();
    const std::string written = WriteVellumarkJson(hard.groups, hard.bookmarks);
    const VellumarkCollection read = ReadVellumarkJson(written);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.groups, hard.groups);
    // The sizes must agree before the loop, which indexes both lists by the same i.
    ASSERT_EQ(read.bookmarks.size(), hard.bookmarks.size());
    for (std::size_t i = 0; i < read.bookmarks.size(); ++i) {
        EXPECT_EQ(read.bookmarks[i], hard.bookmarks[i]) << i;
    }
    // Comparing the bytes also catches a difference that the comparison of bookmarks might not
    // look at.
    EXPECT_EQ(WriteVellumarkJson(read.groups, read.bookmarks), written);
    // The empty collection too.
    const std::string none = WriteVellumarkJson({}, {});
    const VellumarkCollection empty = ReadVellumarkJson(none);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.groups.empty() && empty.bookmarks.empty());
    EXPECT_EQ(WriteVellumarkJson(empty.groups, empty.bookmarks), none);
}

// Fixes the exact text, since a round trip alone would still pass if writer and reader changed
// together and could no longer read older files.
TEST(VellumarkJson, WritesTheDocumentedShape) {
    const std::vector<std::string> groups = {"Work", "Caf\xE9"};
    const std::vector<CBookmark> bookmarks = {
        Bookmark("https://d.example/", "Docs", "Work",
                 CDetails{{"ref", "daily"}, "Read \"first\"", "docs", 1766400000, 1766400500}),
        Bookmark("https://e.example/", "caf\xE9", "Caf\xE9")};
    // Text that is not UTF-8 goes into a field ending in 64 as Base64. "Caf\xE9" is the bytes 43
    // 61 66 E9: the first three give "Q2Fm" and the last gives "6Q==". The second bookmark has no
    // details, so its line leaves those fields out instead of writing them empty.
    EXPECT_EQ(WriteVellumarkJson(groups, bookmarks),
              "{\n"
              "\"format\":\"vellumark-bookmarks\",\n"
              "\"version\":1,\n"
              "\"groups\":[\n"
              "{\"name\":\"Work\"},\n"
              "{\"name64\":\"Q2Fm6Q==\"}\n"
              "],\n"
              "\"bookmarks\":[\n"
              "{\"group\":\"Work\",\"name\":\"Docs\",\"url\":\"https://d.example/\","
              "\"tags\":[\"ref\",\"daily\"],\"note\":\"Read \\\"first\\\"\",\"keyword\":\"docs\","
              "\"added\":1766400000,\"changed\":1766400500},\n"
              "{\"group64\":\"Q2Fm6Q==\",\"name64\":\"Y2Fm6Q==\",\"url\":\"https://e.example/\"}\n"
              "]\n"
              "}\n");
}

// The same bytes go through the general reader, which is given no file name and so has to tell the
// format from the content.
TEST(VellumarkJson, ExtractLinksTakesItsGroupsAndDetails) {
    const Collection hard = Hard();
    const LinkSet read = ReadLinksFile(WriteVellumarkJson(hard.groups, hard.bookmarks));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.origin, Origin::Vellumark);
    std::vector<std::string> names;
    for (const LinkGroup& group : read.groups) names.push_back(group.name);
    // Empty groups too; the bookmark of no listed group in a group of its own, last.
    EXPECT_EQ(names, (std::vector<std::string>{"Work", "Caf\xE9 \"Noir\"", "Empty",
                                               "Reading / Later", "back\\slash\ttab", "Gone"}));
    // The bookmarks at 0 and 3 of the collection are gathered into one group in their own order.
    // The size is asserted first because both links are indexed below.
    ASSERT_EQ(read.groups[0].links.size(), 2u);
    EXPECT_EQ(read.groups[0].links[0].details, hard.bookmarks[0].m_details);
    EXPECT_EQ(read.groups[0].links[1].name, "B");
}

// Each input must be refused whole: a status, a message, and no groups or bookmarks from the part
// that was readable.
TEST(VellumarkJson, AFileThatIsNotWholeIsMalformed) {
    // A correct beginning, so that each case built on it is wrong only in what follows.
    const std::string head = "{\"format\":\"vellumark-bookmarks\",\"version\":1,";
    // The first three have another format name, another version and no version. The rest lack a
    // required list or field, have a value of the wrong type, give name and name64 together, or
    // break off. "QQ==" is the byte 41; "QQ=" lacks padding, and "QR==" would give the same byte
    // with leftover bits that are not zero, so accepting it would allow two spellings of one text.
    const std::vector<std::string> bad = {
        "{\"format\":\"vellumark-sync\",\"version\":1,\"groups\":[],\"bookmarks\":[]}",
        "{\"format\":\"vellumark-bookmarks\",\"version\":2,\"groups\":[],\"bookmarks\":[]}",
        "{\"format\":\"vellumark-bookmarks\",\"groups\":[],\"bookmarks\":[]}",
        head + "\"groups\":[]}",
        head + "\"groups\":[{\"name\":1}],\"bookmarks\":[]}",
        head + "\"groups\":[{\"name\":\"A\",\"name64\":\"QQ==\"}],\"bookmarks\":[]}",
        head + "\"groups\":[{\"name64\":\"QQ=\"}],\"bookmarks\":[]}",
        head + "\"groups\":[{\"name64\":\"QR==\"}],\"bookmarks\":[]}",
        head + "\"groups\":[],\"bookmarks\":[{\"group\":\"A\",\"name\":\"N\"}]}",
        head + "\"groups\":[],\"bookmarks\":[{\"name\":\"N\",\"url\":\"u\"}]}",
        head + "\"groups\":[],\"bookmarks\":[{\"group\":\"A\",\"url\":\"u\",\"tags\":\"x\"}]}",
        head + "\"groups\":[],\"bookmarks\":[{\"group\":\"A\",\"url\":\"u\",\"added\":1.5}]}",
        head + "\"groups\":[],\"bookmarks\":[{\"group\":\"A\",\"url\":\"u\",\"tags64\":[\"*\"]}]}",
        head + "\"groups\":[],\"bookmarks\":[",
    };
    for (const std::string& bytes : bad) {
        // Adds the input to each failure message of this round, as the checks themselves do not
        // say which one was read.
        SCOPED_TRACE(bytes);
        const VellumarkCollection read = ReadVellumarkJson(bytes);
        EXPECT_EQ(read.status, ReadStatus::Malformed);
        EXPECT_FALSE(read.error.empty());
        EXPECT_TRUE(read.groups.empty() && read.bookmarks.empty());
    }
    // Unknown fields are passed over, fields come in any order.
    const VellumarkCollection read = ReadVellumarkJson(
        "{\"extra\":[1,{\"a\":2}],\"bookmarks\":[{\"url\":\"u\",\"future\":true,\"group\":\"A\"}],"
        "\"groups\":[{\"name\":\"A\"}],\"version\":1,\"format\":\"vellumark-bookmarks\"}");
    // The bookmark names group "A" before the groups are listed, and the format comes last, so the
    // reader cannot depend on having seen either first. The bookmark has no name either, which is
    // allowed, unlike a missing url or group.
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bookmarks.at(0).m_url, "u");
}

// Unlike the JSON, XBEL does not give back everything: an empty group is lost and missing dates
// are filled in, so the test compares the parts that must survive.
TEST(Xbel, OursToXbelToOursKeepsFoldersAndDetails) {
    // The names hold what XML would take for markup, & and < and >, and the separator " / " that
    // must come back as part of the same group name.
    const std::vector<std::string> groups = {"Bookmarks Toolbar", "Work", "Work / Docs",
                                             "R&D <lab>", "Empty"};
    // The bookmarks cover both dates, no dates, and an added date alone, so that each way of
    // filling in a date is met.
    const std::vector<CBookmark> bookmarks = {
        Bookmark("https://t.example/?a=1&b=\"2\"", "Tool <b> & \"bar\"", "Bookmarks Toolbar",
                 CDetails{{"one", "Two"}, "A note\nof two lines", "", 1700000000, 1700000600}),
        Bookmark("https://w.example/", "Work site", "Work"),
        Bookmark("https://d.example/", "Docs", "Work / Docs",
                 CDetails{{"ref"}, "", "", 1600000000, 0}),
        Bookmark("https://lab.example/", "Lab \xE9t\xE9", "R&D <lab>"),
    };
    // The export's time is passed in rather than taken from the clock, so the dates below can be
    // compared with fixed numbers.
    const std::string xbel = WriteXbel(groups, bookmarks, 1800000000);
    // 1800000000 seconds is 2027-01-15 08:00:00 UTC. The toolbar is marked by an attribute, not
    // just by its folder's name.
    EXPECT_NE(xbel.find("<folder added=\"2027-01-15T08:00:00Z\" toolbar=\"yes\""),
              std::string::npos);
    const LinkSet read = ReadLinksFile(xbel);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.origin, Origin::Xbel);
    // The empty group has no bookmarks to bring back; every other group comes back.
    ASSERT_EQ(read.groups.size(), 4u);
    EXPECT_EQ(read.groups[0].name, "Bookmarks Toolbar");
    EXPECT_EQ(read.groups[1].name, "Work");
    EXPECT_EQ(read.groups[2].name, "Work / Docs");
    EXPECT_EQ(read.groups[3].name, "R&D <lab>");
    const Link& tool = read.groups[0].links.at(0);
    EXPECT_EQ(tool.name, "Tool <b> & \"bar\"");
    EXPECT_EQ(tool.address, "https://t.example/?a=1&b=\"2\"");
    // The details can be compared whole here because this bookmark has both dates, so nothing was
    // filled in.
    EXPECT_EQ(tool.details, bookmarks[0].m_details);
    // A bookmark without dates takes the export's time, as the HTML export does.
    EXPECT_EQ(read.groups[1].links.at(0).details->added, 1800000000);
    EXPECT_EQ(read.groups[2].links.at(0).details->tags, std::vector<std::string>{"ref"});
    EXPECT_EQ(read.groups[2].links.at(0).details->added, 1600000000);
    // This bookmark had an added date and 0 for changed. Its own date is kept, and only the
    // missing one takes the export's time.
    EXPECT_EQ(read.groups[2].links.at(0).details->changed, 1800000000);
    // Windows-1252 text as the window shows it.
    EXPECT_EQ(read.groups[3].links.at(0).name, "Lab \xC3\xA9t\xC3\xA9");
}

}  // namespace
}  // namespace interchange
