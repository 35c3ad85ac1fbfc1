// The readers of other programs' bookmark formats: a table of files per reader (from each
// format's documentation and the programs' own files), with names, groups, tags, notes,
// keywords and dates checked, each read by its own reader and by Extract Links telling the
// format from the bytes; then the hostile inputs each must survive in bounded time.

#include "interchange/formats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/htmllinks.h"
#include "interchange/xbel.h"
#include "interchange_test.h"

namespace interchange {
namespace {

using interchange_test::DataPath;
using interchange_test::PeakMegabytes;
using interchange_test::ReadBytes;
using interchange_test::WithinSeconds;

// A link as the tables spell it.
struct Expected {
    std::string name;
    std::string address;
    CDetails details{};
};
struct ExpectedGroup {
    std::string name;
    std::vector<Expected> links;
};

CDetails Details(std::vector<std::string> tags, std::string note, std::string keyword,
                 std::int64_t added, std::int64_t changed) {
    return CDetails{std::move(tags), std::move(note), std::move(keyword), added, changed};
}

void ExpectGroups(const LinkSet& read, const std::vector<ExpectedGroup>& expected) {
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.groups.size(), expected.size());
    for (std::size_t g = 0; g < expected.size(); ++g) {
        const LinkGroup& group = read.groups[g];
        EXPECT_EQ(group.name, expected[g].name);
        ASSERT_EQ(group.links.size(), expected[g].links.size()) << group.name;
        for (std::size_t l = 0; l < group.links.size(); ++l) {
            const Link& link = group.links[l];
            const Expected& want = expected[g].links[l];
            EXPECT_EQ(link.name, want.name);
            EXPECT_EQ(link.address, want.address);
            const CDetails& got = link.details.Get();
            EXPECT_EQ(got.tags, want.details.tags) << link.name;
            EXPECT_EQ(got.note, want.details.note) << link.name;
            EXPECT_EQ(got.keyword, want.details.keyword) << link.name;
            EXPECT_EQ(got.added, want.details.added) << link.name;
            EXPECT_EQ(got.changed, want.details.changed) << link.name;
        }
    }
}

// A mozLz4 file of the text: its header, its size and an LZ4 block of literals only, which
// every LZ4 decoder reads (a block may end in a run of literals).
std::string MozLz4(const std::string& text, std::int64_t declared = -1) {
    const auto size = static_cast<std::uint32_t>(declared < 0 ? text.size() : declared);
    std::string out("mozLz40\0", 8);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((size >> (8 * i)) & 0xFF);
    std::size_t length = text.size();
    out += static_cast<char>(std::min<std::size_t>(length, 15) << 4);
    if (length >= 15) {
        length -= 15;
        while (length >= 255) {
            out += static_cast<char>(255);
            length -= 255;
        }
        out += static_cast<char>(length);
    }
    return out + text;
}

struct FileCase {
    const char* file;
    Origin origin;
    LinkSet (*read)(std::string_view);
    std::vector<ExpectedGroup> groups;
};

const std::vector<FileCase>& FileCases() {
    static const std::vector<FileCase> cases = {
        {"konqueror-bookmarks.xml",
         Origin::Xbel,
         &ReadXbel,
         {{"Bookmarks",
           {{"KDE - Experience Freedom!", "https://kde.org/"},
            {"https://example.org/untitled", "https://example.org/untitled"}}},
          {"Bookmarks Toolbar",
           {{"Konqueror Home", "https://apps.kde.org/konqueror/",
             Details({"kde", "Browsers"}, "The file manager & web browser.", "", 1709285400,
                     1709370000)}}},
          {"Bookmarks Toolbar / News", {{"LWN.net", "https://lwn.net/?a=1&b=2"}}}}},
        {"firefox-backup.json",
         Origin::FirefoxBackup,
         &ReadFirefoxBackup,
         {{"Bookmarks Menu",
           {{"Mozilla", "https://www.mozilla.org/",
             Details({"browser", "Mozilla"}, "Makers of Firefox", "moz", 1704067200, 1704153600)}}},
          {"Docs",
           {{"MDN", "https://developer.mozilla.org/",
             Details({}, "", "", 1704067200, 1704067200)}}},
          {"Bookmarks Toolbar",
           {{"Getting Started", "https://www.mozilla.org/firefox/central/",
             Details({}, "", "", 1704067200, 1704067200)}}},
          {"Other Bookmarks", {{"Unfiled one", "https://unfiled.example/"}}}}},
        {"falkon-bookmarks.json",
         Origin::Falkon,
         &ReadFalkonBookmarks,
         {{"Bookmarks Menu", {{"KDE", "https://kde.org/"}}},
          {"Bookmarks Toolbar", {{"Falkon", "https://www.falkon.org/"}}},
          {"Bookmarks Toolbar / Dev",
           {{"Qt", "https://doc.qt.io/", Details({}, "Qt's docs", "qt", 0, 0)}}},
          {"Other Bookmarks", {{"https://unsorted.example/", "https://unsorted.example/"}}}}},
        {"pinboard.json",
         Origin::Pinboard,
         &ReadPinboardJson,
         {{"Pinboard",
           {{"Pinboard", "https://pinboard.in/",
             Details({"bookmarks", "social"}, "Social bookmarking\nfor introverts.", "", 1589725800,
                     1589725800)},
            {"https://example.com/read", "https://example.com/read",
             Details({}, "", "", 1609459200, 1609459200)}}}}},
        {"pocket.csv",
         Origin::Pocket,
         &ReadPocketCsv,
         {{"Pocket / Unread",
           {{"Read \"this\", later", "https://getpocket.com/a",
             Details({"news", "long reads"}, "", "", 1700000000, 1700000000)},
            {"https://getpocket.com/c", "https://getpocket.com/c"}}},
          {"Pocket / Archive",
           {{"Two lines", "https://getpocket.com/b",
             Details({}, "", "", 1600000000, 1600000000)}}}}},
        {"raindrop.csv",
         Origin::Raindrop,
         &ReadRaindropCsv,
         {{"Work / Tools",
           {{"Raindrop.io", "https://raindrop.io/",
             Details({"tools", "bookmarks"}, "My own note, with a comma", "", 1688212800,
                     1688212800)}}},
          {"Raindrop",
           {{"Only an excerpt", "https://example.net/",
             Details({}, "Excerpt \"quoted\"\non two lines", "", 1641092645, 1641092645)}}}}},
    };
    return cases;
}

TEST(FormatReaders, ReadEachFileOfTheTableWithItsDetails) {
    for (const FileCase& c : FileCases()) {
        SCOPED_TRACE(c.file);
        const std::string bytes = ReadBytes(DataPath(std::string("interchange/formats/") + c.file));
        const LinkSet own = c.read(bytes);
        EXPECT_EQ(own.origin, c.origin);
        ExpectGroups(own, c.groups);
        // Extract Links tells the format from the bytes alone.
        const LinkSet told = ReadLinksFile(bytes, "file:///home/u/export");
        EXPECT_EQ(told.origin, c.origin);
        ExpectGroups(told, c.groups);
    }
}

TEST(FormatReaders, FirefoxsCompressedBackupReadsAsItsJson) {
    const std::string json = ReadBytes(DataPath("interchange/formats/firefox-backup.json"));
    const LinkSet plain = ReadFirefoxBackup(json);
    const std::string packed = MozLz4(json);
    EXPECT_TRUE(IsMozLz4(packed));
    const LinkSet unpacked = ReadLinksFile(packed);
    EXPECT_EQ(unpacked.origin, Origin::FirefoxBackup);
    ASSERT_TRUE(unpacked.ok()) << unpacked.error;
    EXPECT_EQ(unpacked.groups, plain.groups);
}

TEST(FormatReaders, OtherFilesStillReadAsBefore) {
    // HTML goes to the HTML reader as it did; Chromium's file reads as Chromium's.
    const std::string html = ReadBytes(DataPath("interchange/firefox-export.html"));
    EXPECT_EQ(ReadLinksFile(html).groups, ExtractLinks(html).groups);
    EXPECT_EQ(ReadLinksFile(html).origin, Origin::BookmarkFile);
    EXPECT_EQ(ReadLinksFile("Just words, url, and nothing else\n").origin, Origin::WebPage);
    const LinkSet chromium = ReadLinksFile(
        R"({"roots":{"bookmark_bar":{"children":[{"type":"url","name":"A","url":"https://a.example/"}],"name":"Bookmarks bar","type":"folder"}},"version":1})");
    EXPECT_EQ(chromium.origin, Origin::Chromium);
    ASSERT_EQ(chromium.LinkCount(), 1u);
}

TEST(FormatReaders, EmptyFilesAreToldFromMalformedOnes) {
    struct Case {
        const char* what;
        std::string bytes;
        ReadStatus status;
        std::size_t links;
    };
    const std::vector<Case> cases = {
        {"Pinboard without posts", "[]", ReadStatus::Ok, 0},
        {"XBEL without bookmarks", "<?xml version=\"1.0\"?><xbel version=\"1.0\"></xbel>",
         ReadStatus::Ok, 0},
        {"Pocket header only", "title,url,time_added,tags,status\n", ReadStatus::Ok, 0},
        // An address of control characters names nothing (it left a link without a name).
        {"Pocket row of a control-character address", "title,url,time_added\n,\x01\x7F,1\n",
         ReadStatus::Ok, 0},
        {"Firefox backup of empty roots",
         R"({"guid":"root________","typeCode":2,"children":[{"guid":"menu________","typeCode":2}]})",
         ReadStatus::Ok, 0},
        {"XBEL cut short", "<?xml version=\"1.0\"?><xbel><folder><title>A</title>",
         ReadStatus::Malformed, 0},
        {"XBEL of bad XML", "<xbel><bookmark href=\"x\"></folder></xbel>", ReadStatus::Malformed,
         0},
        {"JSON of no known shape", R"({"hello":"world"})", ReadStatus::Malformed, 0},
        {"JSON array of numbers", "[1, 2, 3]", ReadStatus::Malformed, 0},
        {"Pocket with a quote never closed",
         "title,url,time_added,tags,status\n\"Open,https://a.example/,1,,unread\n",
         ReadStatus::Malformed, 0},
        {"mozLz4 header only", std::string("mozLz40\0", 8), ReadStatus::Malformed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LinkSet read = ReadLinksFile(c.bytes);
        EXPECT_EQ(read.status, c.status) << read.error;
        EXPECT_EQ(read.LinkCount(), c.links);
        EXPECT_EQ(read.error.empty(), c.status == ReadStatus::Ok);
    }
    // Each reader on its own says the same of a file that is not its format.
    EXPECT_EQ(ReadXbel("<html><body>no</body></html>").status, ReadStatus::Malformed);
    EXPECT_EQ(ReadFirefoxBackup("[]").status, ReadStatus::Malformed);
    EXPECT_EQ(ReadFalkonBookmarks(R"({"roots":{}})").status, ReadStatus::Malformed);
    EXPECT_EQ(ReadPinboardJson(R"({"href":"x"})").status, ReadStatus::Malformed);
    EXPECT_EQ(ReadPocketCsv("name,address\nA,B\n").status, ReadStatus::Malformed);
    EXPECT_EQ(ReadRaindropCsv("title,url\nA,https://a.example/\n").status, ReadStatus::Malformed);
}

// ---- Hostile inputs ----

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// The "billion laughs": ten levels of ten references, a few hundred bytes that would expand
// to gigabytes, and entities naming a file and an address.
std::string Laughs(const std::string& doctype) {
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE xbel" + doctype + " [\n";
    laughs += "<!ENTITY lol \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        laughs +=
            "<!ENTITY lol" + std::to_string(level) + " \"" +
            Repeat("&lol" + (level == 1 ? std::string() : std::to_string(level - 1)) + ";", 10) +
            "\">\n";
    }
    return laughs +
           "<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n"
           "<!ENTITY remote SYSTEM \"http://127.0.0.1:9/x\">\n]>\n"
           "<xbel><folder><title>F&lol9;</title>"
           "<bookmark href=\"https://a.example/\"><title>&lol9;&secret;&remote;</title>"
           "<desc>&lol9;</desc></bookmark></folder></xbel>\n";
}

TEST(FormatReaders, XbelExpandsNoEntityAndLoadsNothing) {
    // With a DTD of its own named, the file's entities are left out where they are used
    // (XML lets a reader that loads no DTD do so): the bookmark reads without them.
    const std::string withDtd = Laughs(
        " PUBLIC \"+//IDN python.org//DTD XML Bookmark Exchange Language 1.0//EN//XML\" "
        "\"http://127.0.0.1:9/xbel.dtd\"");
    const LinkSet read = WithinSeconds(
        10, [&] { return ReadXbel(withDtd); }, "billion laughs");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.groups.size(), 1u);
    EXPECT_EQ(read.groups[0].name, "F");
    ASSERT_EQ(read.groups[0].links.size(), 1u);
    // Nothing of an entity comes in: the name falls back to the address.
    EXPECT_EQ(read.groups[0].links[0].name, "https://a.example/");
    EXPECT_FALSE(read.groups[0].links[0].details.HasAny());
    // Without one, a reference to an entity not kept makes the file not well-formed.
    const LinkSet alone = WithinSeconds(
        10, [&] { return ReadXbel(Laughs("")); }, "laughs");
    EXPECT_EQ(alone.status, ReadStatus::Malformed);
    EXPECT_LT(PeakMegabytes(), 1024);
}

TEST(FormatReaders, DeepNestingAndCrowdedTagsEndQuickly) {
    const std::string deepXbel = "<xbel>" + Repeat("<folder><title>F</title>", 200'000) + "</xbel>";
    EXPECT_EQ(WithinSeconds(
                  10, [&] { return ReadXbel(deepXbel); }, "deep XBEL")
                  .status,
              ReadStatus::Malformed);
    // Nesting up to libxml2's bound reads, its paths cut as the browsers' are.
    const std::string nested = "<xbel>" + Repeat("<folder><title>Folder</title>", 200) +
                               "<bookmark href=\"https://deep.example/\"/>" +
                               Repeat("</folder>", 200) + "</xbel>";
    const LinkSet read = ReadXbel(nested);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.LinkCount(), 1u);
    EXPECT_LE(read.groups[0].name.size(), 256u);

    std::string crowded = "<xbel><bookmark href=\"https://a.example/\"";
    for (int i = 0; i < 200'000; ++i) crowded += " a" + std::to_string(i) + "=\"\"";
    crowded += "/></xbel>";
    EXPECT_EQ(WithinSeconds(
                  10, [&] { return ReadXbel(crowded); }, "crowded tag")
                  .status,
              ReadStatus::Malformed);

    for (const std::string& json : {Repeat("[", 2'000'000), Repeat("{\"a\":", 2'000'000)}) {
        const LinkSet deep = WithinSeconds(
            10, [&] { return ReadLinksFile(json); }, "deep JSON");
        EXPECT_EQ(deep.status, ReadStatus::Malformed);
        EXPECT_EQ(ReadPinboardJson(json).status, ReadStatus::Malformed);
        EXPECT_EQ(ReadFirefoxBackup(MozLz4(json)).status, ReadStatus::Malformed);
    }
    // A list of more tiny values than any bookmark file holds would cost memory some thirty
    // times its size once parsed: refused before parsing.
    const std::string tiny =
        "[{\"href\":\"https://a.example/\"}," + Repeat("{},", kMaxJsonValues) + "{}]";
    const LinkSet many = WithinSeconds(
        10, [&] { return ReadLinksFile(tiny); }, "many values");
    EXPECT_EQ(many.status, ReadStatus::Malformed);
    EXPECT_EQ(ReadPinboardJson(tiny).status, ReadStatus::Malformed);
    EXPECT_LT(PeakMegabytes(), 1024);
}

TEST(FormatReaders, AnLz4SizeThatLiesIsMalformed) {
    const std::string json = ReadBytes(DataPath("interchange/formats/firefox-backup.json"));
    const std::int64_t size = static_cast<std::int64_t>(json.size());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string cut = MozLz4(json);
    cut.resize(cut.size() - 100);
    const std::vector<Case> cases = {
        {"larger than it unpacks to", MozLz4(json, size + 1)},
        {"smaller than it unpacks to", MozLz4(json, size - 1)},
        {"zero", MozLz4(json, 0)},
        {"four gigabytes", MozLz4(json, 0xFFFFFFFF)},
        {"more than the bound", MozLz4(json, static_cast<std::int64_t>(kMaxUnpackedBytes) + 1)},
        {"a block cut short", cut},
        {"a block of noise", std::string("mozLz40\0\x00\x10\x00\x00", 12) + Repeat("\xFF", 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LinkSet read = ReadFirefoxBackup(c.bytes);
        EXPECT_EQ(read.status, ReadStatus::Malformed);
        EXPECT_EQ(read.LinkCount(), 0u);
    }
    EXPECT_LT(PeakMegabytes(), 1024);
}

TEST(FormatReaders, CsvQuotesAcrossLinesAndAByteOrderMark) {
    // The BOM does not hide the header's first name; quoted fields hold commas, quotes and
    // line breaks of both kinds; blank lines are no rows.
    const std::string csv =
        "\xEF\xBB\xBFtitle,url,time_added,tags,status\r\n"
        "\r\n"
        "\"A, \"\"quoted\"\"\nname\",https://a.example/,5,\"x|y\",unread\n"
        "B,\"https://b.example/?q=1,2\",6,,archive";
    const LinkSet read = ReadLinksFile(csv);
    ASSERT_EQ(read.origin, Origin::Pocket);
    ExpectGroups(
        read,
        {{"Pocket / Unread",
          {{"A, \"quoted\" name", "https://a.example/", Details({"x", "y"}, "", "", 5, 5)}}},
         {"Pocket / Archive", {{"B", "https://b.example/?q=1,2", Details({}, "", "", 6, 6)}}}});
    // A quote opened and never closed, a megabyte long: told malformed, quickly.
    const std::string open =
        "title,url,time_added,tags,status\n\"" + Repeat("line\n", 200'000) + "";
    EXPECT_EQ(WithinSeconds(
                  10, [&] { return ReadPocketCsv(open); }, "open quote")
                  .status,
              ReadStatus::Malformed);
    // A tag cut at its bound leaves no blank at its end (one did, found by the fuzz target).
    const LinkSet cut = ReadPocketCsv("title,url,time_added,tags\nA,https://a.example/,1," +
                                      std::string(255, 'x') + "  y\n");
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.groups.at(0).links.at(0).details->tags,
              std::vector<std::string>{std::string(255, 'x')});
    // Text that is not UTF-8 is read as Windows-1252.
    const LinkSet latin = ReadRaindropCsv("title,url,folder\nCaf\xE9,https://c.example/,\n");
    ASSERT_TRUE(latin.ok());
    EXPECT_EQ(latin.groups.at(0).links.at(0).name, "Caf\xC3\xA9");
}

}  // namespace
}  // namespace interchange
