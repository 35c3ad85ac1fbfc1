// The new formats through the window: Extract Links on XBEL, Pocket and our JSON with their
// details, Import From Browser listing Firefox's backups, Falkon and KDE, and Export for
// Browsers writing XBEL or Vellumark JSON by the name's extension.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "details/details.h"
#include "interchange/vellumarkjson.h"
#include "interchangeui/browserfiles.h"
#include "interchangeui/browsers_test.h"
#include "interchangeui/exportkind.h"
#include "support/env.h"
#include "support/events.h"

namespace {

namespace fs = std::filesystem;
using Groups = std::vector<std::string>;

// Gives the path, not the content, because Extract takes a file's path; use ReadFileBytes on it
// where the bytes are needed.
std::string FormatFixture(const std::string& name) {
    return std::string(VM_TEST_DATA) + "/interchange/formats/" + name;
}

// A mozLz4 file of the text: its header, size and an LZ4 block of literals only.
std::string MozLz4(const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    // The length is given because the eighth byte is a zero, at which a plain C string would end.
    std::string out("mozLz40\0", 8);
    // The size before compression, lowest byte first: 300 is 0x012C and becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((size >> (8 * i)) & 0xFF);
    std::size_t length = text.size();
    // The upper four bits hold the number of literals and the lower four stay 0, as no match
    // follows. "[]" has two bytes and gives 0x20; from 15 on the field is full and more length
    // bytes follow.
    out += static_cast<char>(std::min<std::size_t>(length, 15) << 4);
    if (length >= 15) {
        // Bytes of 255 are added up until a smaller one ends the length. For 300 bytes the field
        // holds 15, then come 255 and 30. For 270 bytes they are 255 and 0: the closing byte is
        // needed even when nothing is left.
        for (length -= 15; length >= 255; length -= 255) out += static_cast<char>(255);
        out += static_cast<char>(length);
    }
    return out + text;
}

// Points HOME and both XDG folders into one temporary home, so that browser searches see only what
// a test puts there. m_home must stay the first member, because the others are built from its
// path.
class Formats : public BrowsersTest {
  protected:
    TempDir m_home{"vellumark-home"};
    ScopedEnv m_homeEnv{"HOME", m_home.path()};
    ScopedEnv m_configEnv{"XDG_CONFIG_HOME", m_home.path() + "/.config"};
    ScopedEnv m_dataEnv{"XDG_DATA_HOME", m_home.path() + "/.local/share"};
};

// Extracts two formats one after the other into a collection that has one empty group, then looks
// at the groups, at some details and at the questions asked.
TEST_F(Formats, ExtractLinksTakesXbelAndPocketWithTheirDetails) {
    Store("News", {});
    Run([&] {
        Extract(FormatFixture("konqueror-bookmarks.xml"));
        Extract(FormatFixture("pocket.csv"));
        // The stored News stays apart from "Bookmarks Toolbar / News": groups are matched by their
        // whole name, not by the last part. New groups are appended in the order they arrive.
        EXPECT_EQ(g_groups,
                  (Groups{"News", "Bookmarks", "Bookmarks Toolbar", "Bookmarks Toolbar / News",
                          "Pocket / Unread", "Pocket / Archive"}));
        // Four links from the XBEL file and three from Pocket. Indexes 0 to 3 are thus Konqueror's
        // and index 4 is Pocket's first.
        ASSERT_EQ(g_bookmarks.size(), 7u);
        const CBookmark& konqueror = g_bookmarks[2];
        EXPECT_EQ(konqueror.m_name, "Konqueror Home");
        EXPECT_EQ(konqueror.m_details->tags, (std::vector<std::string>{"kde", "Browsers"}));
        EXPECT_EQ(konqueror.m_details->note, "The file manager & web browser.");
        EXPECT_EQ(konqueror.m_details->added, 1709285400);
        EXPECT_EQ(g_bookmarks[4].m_details->tags, (std::vector<std::string>{"news", "long reads"}));
    });
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"question", "Add 4 links in 3 groups?"},
                                {"question", "Add 3 links in 2 groups?"}}));
}

// Tries three ways to end without a change: a file that cannot be parsed, a valid file without
// links, and a question that is not accepted.
TEST_F(Formats, AMalformedFileOrCancelChangesNothing) {
    Store("News", {{"Daily", "https://news.example.com/"}});
    // Neither the folder nor the xbel element is closed, so the reader must refuse the whole file
    // and not take what came before the break.
    const std::string broken = Write("broken.xbel", "<?xml version=\"1.0\"?><xbel><folder>");
    const std::string empty = Write("empty.json", "[]");
    Run([&] {
        Extract(broken);
        Extract(empty);
        // With false the question still appears, as the boxes below show, but its two links are
        // not added.
        Extract(FormatFixture("raindrop.csv"), false);
        EXPECT_EQ(g_groups, (Groups{"News"}));
        EXPECT_EQ(g_bookmarks.size(), 1u);
    });
    // Each outcome has its own kind of box: "stop" with the reader's reason for a broken file,
    // "information" for an empty one, "question" for links that could be added.
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{
                  {"stop", "No links were read from " + broken + ". The file is not an XBEL file."},
                  {"information", empty + " holds no links."},
                  {"question", "Add 2 links in 2 groups?"}}));
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(Formats, ExportWritesTheKindOfItsExtension) {
    // The extension is compared without regard to case, and .xml counts as XBEL like .xbel.
    EXPECT_EQ(ExportKindOf("/a/b.XBEL"), ExportKind::Xbel);
    EXPECT_EQ(ExportKindOf("/a/b.xml"), ExportKind::Xbel);
    EXPECT_EQ(ExportKindOf("/a/b.Json"), ExportKind::Json);
    // The dot belongs to the folder, so the file itself has no extension. Such names get HTML.
    EXPECT_EQ(ExportKindOf("/a.json/b"), ExportKind::Html);
    EXPECT_EQ(ExportKindOf("/a/b.htm"), ExportKind::Html);
    Store("Work", {{"Docs", "https://d.example/"}});
    // Names in the collection hold the accented letter as the single byte E9, so both a group and
    // a link check the conversion on the way out.
    Store("Caf\xE9", {{"Caf\xE9", "https://c.example/"}});
    std::string json;
    Run([&] {
        // Store takes only names and addresses, so details are set here, before the exports. The
        // line break in the note must not become a raw extra line end in the JSON.
        g_bookmarks[0].m_details =
            CDetailsRef(CDetails{{"ref"}, "A note\nof two lines", "docs", 1700000000, 1700000001});
        // The answer has to be waiting before the command runs, because the command asks for the
        // file name while it is being carried out.
        h.host.AnswerFile(dir.File("all.json"));
        h.Command(ids::kExportForBrowsers);
        h.host.AnswerFile(dir.File("all.xbel"));
        h.Command(ids::kExportForBrowsers);
        // Built while the collection is loaded, from the same globals that the command exported,
        // and compared after the run.
        json = interchange::WriteVellumarkJson(g_groups, g_bookmarks);
    });
    // Byte for byte, lines ended by "\n" alone.
    EXPECT_EQ(ReadFileBytes(dir.File("all.json")), json);
    // The XML declaration is 38 characters long and the line end makes 39, so this also shows that
    // no "\r" comes before the "\n".
    EXPECT_EQ(ReadFileBytes(dir.File("all.xbel")).substr(0, 39),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Exactly the two exports may be in the folder; a temporary file left by the writing would
    // show up here.
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"all.json", "all.xbel"}));
}

// Exports through the window and reads the file back with the JSON reader directly, so that no
// merging or stamping of the import can hide a loss.
TEST_F(Formats, OursToJsonToOursIsTheSameCollection) {
    Store("Work", {{"Docs", "https://d.example/"}, {"Blog", "https://b.example/"}});
    // No link mentions this group, so it survives only if the file lists groups for themselves.
    Store("Empty", {});
    Store("Caf\xE9", {{"Caf\xE9", "https://caf\xE9.example/"}});
    std::vector<std::string> groups;
    std::vector<CBookmark> bookmarks;
    Run([&] {
        // Blog, the second link of Work, gets every kind of detail; the other links keep what they
        // had, and that must come back unchanged as well.
        g_bookmarks[1].m_details = CDetailsRef(CDetails{{"a", "b"}, "n", "k", 5, 6});
        // Copies for the comparison after the run, when the file is read back.
        groups = g_groups;
        bookmarks = g_bookmarks;
        h.host.AnswerFile(dir.File("all.json"));
        h.Command(ids::kExportForBrowsers);
    });
    const std::string written = ReadFileBytes(dir.File("all.json"));
    const interchange::VellumarkCollection read = interchange::ReadVellumarkJson(written);
    // Stops here with the reader's message; comparing the contents of a failed read would tell
    // nothing.
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.groups, groups);
    EXPECT_EQ(read.bookmarks, bookmarks);
}

TEST_F(Formats, OurJsonExtractedIntoAnEmptyCollectionGivesItBack) {
    // Covers an empty group, an accented name and a name that contains the " / " separator, which
    // must come back as one group.
    const Groups groups = {"Work", "Empty", "Caf\xE9", "Reading / Later"};
    // The two links of Work are kept apart by one of another group on purpose. The file is read
    // group by group, so the order after extraction is Docs, Blog, the accented one, Later.
    std::vector<CBookmark> bookmarks = {
        {"https://d.example/", "Docs", "Work"},
        {"https://caf\xE9.example/", "Caf\xE9", "Caf\xE9"},
        {"https://b.example/", "Blog", "Work"},
        {"https://l.example/", "Later", "Reading / Later"},
    };
    bookmarks[2].m_details = CDetailsRef(CDetails{{"a", "b"}, "n", "k", 5, 6});
    const std::string file = Write("all.json", interchange::WriteVellumarkJson(groups, bookmarks));
    // Links from elsewhere are stamped as made now; ours keep what the file says, unknown
    // dates unknown.
    vmdetails::SetClock([] { return std::int64_t{1'800'000'000}; });
    // Three of our links have no dates. If the import stamped them with the clock's 1800000000,
    // the comparison with the originals below would fail.
    Run([&] {
        Extract(file);
        Extract(FormatFixture("raindrop.csv"));
        vmdetails::SetClock([] { return std::int64_t{0}; });
        // The last link is Raindrop's. Its date matches neither value given to the clock, so it
        // was taken from the file.
        EXPECT_EQ(g_bookmarks.back().m_details->added, 1641092645);
        // Cuts off the two links and two groups that Raindrop added, leaving the four of each that
        // came from our JSON.
        g_bookmarks.resize(4);
        g_groups.resize(4);
        EXPECT_EQ(g_groups, groups);
        // In the file's order within each group, the groups in theirs.
        EXPECT_EQ(g_bookmarks,
                  (std::vector<CBookmark>{bookmarks[0], bookmarks[2], bookmarks[1], bookmarks[3]}));
    });
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"question", "Add 4 links in 4 groups?"},
                                {"question", "Add 2 links in 2 groups?"}}));
}

// Builds a home with Firefox backups, Falkon and KDE but no Firefox database, checks the labels
// offered and then imports three of them through the dialog.
TEST_F(Formats, ImportFromBrowserListsBackupsFalkonAndKde) {
    const fs::path home(m_home.path());
    const fs::path firefox = home / ".mozilla/firefox";
    fs::create_directories(firefox / "p1.default/bookmarkbackups");
    fs::create_directories(firefox / "p2.broken/bookmarkbackups");
    WriteFileBytes(firefox / "profiles.ini",
                   "[Profile0]\nName=default\nIsRelative=1\nPath=p1.default\n\n"
                   "[Profile1]\nName=broken\nIsRelative=1\nPath=p2.broken\n");
    const std::string backup = ReadFileBytes(FormatFixture("firefox-backup.json"));
    // The older of two backups, and an empty one. The newest date in the file names must win: if
    // this one were taken, the label would say 2026-12-01 and there would be no links to add.
    WriteFileBytes(firefox / "p1.default/bookmarkbackups/bookmarks-2026-12-01_5_aaaa.jsonlz4",
                   MozLz4("[]"));
    WriteFileBytes(firefox / "p1.default/bookmarkbackups/bookmarks-2026-12-30_9_bbbb.jsonlz4",
                   MozLz4(backup));
    // Lies among the backups but does not have the name of one, so it must not be offered.
    WriteFileBytes(firefox / "p1.default/bookmarkbackups/notes.txt", "not a backup");
    // A backup without compression is accepted too. This profile has no other, so its older date
    // does not matter.
    WriteFileBytes(firefox / "p2.broken/bookmarkbackups/bookmarks-2025-01-02.json", backup);
    fs::create_directories(home / ".config/falkon/profiles/default");
    WriteFileBytes(home / ".config/falkon/profiles/default/bookmarks.json",
                   ReadFileBytes(FormatFixture("falkon-bookmarks.json")));
    // Falkon's file lies under the folder XDG_CONFIG_HOME names and Konqueror's under the one
    // XDG_DATA_HOME names; the fixture sets both variables to these places.
    fs::create_directories(home / ".local/share/konqueror");
    WriteFileBytes(home / ".local/share/konqueror/bookmarks.xml",
                   ReadFileBytes(FormatFixture("konqueror-bookmarks.xml")));

    std::vector<std::string> labels;
    for (const auto& profile : interchange::FindBrowserProfiles(m_home.path()))
        labels.push_back(profile.label);
    // No places.sqlite in either profile: only their backups are listed.
    EXPECT_EQ(labels, (Groups{"Firefox (default), backup of 2026-12-30",
                              "Firefox (broken), backup of 2025-01-02", "Falkon (default)",
                              "KDE (Konqueror)"}));
    Store("News", {});
    Run([&] {
        for (const char* label :
             {"Firefox (default), backup of 2026-12-30", "Falkon (default)", "KDE (Konqueror)"}) {
            // Both answers are queued before the command: first the profile chosen in the dialog,
            // then OK for the question that follows the reading.
            h.host.AnswerDialog({ids::kImportBrowserDialog, {{ids::kProfileChoice, label}}, true});
            h.host.AnswerMessage(IDOK);
            h.Command(ids::kImportFromBrowser);
        }
        const auto mozilla = std::find_if(g_bookmarks.begin(), g_bookmarks.end(),
                                          [](const CBookmark& b) { return b.m_name == "Mozilla"; });
        // Ends the block if the link is missing, before the iterator is used.
        ASSERT_NE(mozilla, g_bookmarks.end());
        EXPECT_EQ(mozilla->m_details->keyword, "moz");
        EXPECT_EQ(mozilla->m_details->added, 1704067200);
    });
    // One question for each import. The backup's four links come with four new groups, because the
    // stored News has a different full name from any of them.
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{{"question", "Add 4 links in 4 groups?"},
                                {"question", "Add 4 links in 4 groups?"},
                                {"question", "Add 4 links in 3 groups?"}}));
}

}  // namespace

namespace {

// Every format's details, extracted, are in the store whole: the next start has them as the
// reader gave them.
TEST_F(Formats, DetailsOfEveryFormatArriveWholeInTheStore) {
    // The fixture is plain JSON and is wrapped here, so this run goes through the compressed form
    // of the backup.
    const std::string backup =
        Write("backup.jsonlz4", MozLz4(ReadFileBytes(FormatFixture("firefox-backup.json"))));
    // The accented tag is two bytes of UTF-8, unlike the single E9 byte used for group names and
    // titles in the tests above. The note's line break has to survive the store as well.
    const std::vector<CBookmark> ours = {
        {"https://ours.example/", "Ours", "Ours",
         CDetailsRef(
             CDetails{{"mine", "Caf\xC3\xA9"}, "Two\nlines", "ours", 1600000000, 1600000100})}};
    const std::string json = Write("ours.json", interchange::WriteVellumarkJson({"Ours"}, ours));
    std::vector<CBookmark> first;
    Run([&] {
        // Seven files go into one collection that starts empty, so the links of all of them lie
        // together in the store at the end.
        for (const std::string& file :
             {FormatFixture("konqueror-bookmarks.xml"), backup,
              FormatFixture("falkon-bookmarks.json"), FormatFixture("pinboard.json"),
              FormatFixture("pocket.csv"), FormatFixture("raindrop.csv"), json}) {
            Extract(file);
        }
        // Keeps the state of the first run, since the second run loads the globals again from the
        // store.
        first = g_bookmarks;
    });
    // The questions in the tests above account for 4 links from Konqueror, 4 from the backup, 4
    // from Falkon, 3 from Pocket and 2 from Raindrop. With our own that makes 18, which leaves 2
    // for Pinboard.
    ASSERT_EQ(first.size(), 20u);
    std::size_t withDetails = 0;
    // Counts bookmarks that have at least one tag; one with just a note or a keyword adds 0. This
    // makes sure the comparison below is not merely between empty details.
    for (const CBookmark& b : first) withDetails += b.m_details->tags.empty() ? 0 : 1;
    EXPECT_EQ(withDetails, 6u);
    Run([&] {
        ASSERT_EQ(g_bookmarks.size(), first.size());
        for (const CBookmark& b : first) {
            // Matches by address and not by position, so the order in which the store returns the
            // links does not matter. A fixture that repeats an address with other details would
            // break this.
            const auto found = std::find_if(g_bookmarks.begin(), g_bookmarks.end(),
                                            [&](const CBookmark& s) { return s.m_url == b.m_url; });
            ASSERT_NE(found, g_bookmarks.end()) << b.m_url;
            EXPECT_EQ(found->m_details.Get(), b.m_details.Get()) << b.m_url;
        }
        const auto mine = std::find_if(g_bookmarks.begin(), g_bookmarks.end(),
                                       [](const CBookmark& s) { return s.m_name == "Ours"; });
        ASSERT_NE(mine, g_bookmarks.end());
        // Compares with the details as written above, not with the first run: a loss during
        // extraction would be the same in both runs and go unnoticed.
        EXPECT_EQ(mine->m_details, ours[0].m_details);
    });
}

}  // namespace

namespace {

// What comes in keeps the details' rules: no keyword twice in the collection (the first
// bookmark to carry one keeps it), no two tags alike ignoring case and accents.
TEST_F(Formats, ImportedDetailsKeepTheCollectionsRules) {
    Store("News", {{"Daily", "https://news.example.com/"}});
    // Three tags, of which the second differs from the first only in case and accent. The spelling
    // that came first is kept, so the result is the accented one and Tea.
    const std::string xbel =
        Write("tags.xbel",
              "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">"
              "<bookmark href=\"https://t.example/\"><title>T</title><info><metadata owner=\"x\">"
              "<bookmark:groups><bookmark:group>Caf\xC3\xA9</bookmark:group>"
              "<bookmark:group>cafe</bookmark:group><bookmark:group>Tea</bookmark:group>"
              "</bookmark:groups></metadata></info></bookmark></xbel>");
    // The same keyword twice within one file, differing only in case. One comes first and keeps
    // it; Two is still added, with an empty keyword.
    const std::vector<CBookmark> twice = {
        {"https://one.example/", "One", "Ours", CDetailsRef(CDetails{{}, "", "same", 5, 5})},
        {"https://two.example/", "Two", "Ours", CDetailsRef(CDetails{{}, "", "SAME", 6, 6})}};
    const std::string json = Write("twice.json", interchange::WriteVellumarkJson({"Ours"}, twice));
    const auto find = [](std::string_view name) {
        return std::find_if(g_bookmarks.begin(), g_bookmarks.end(),
                            [&](const CBookmark& b) { return b.m_name == name; });
    };
    Run([&] {
        // Gives the stored bookmark the keyword that Mozilla brings in the backup, in capitals. It
        // has to be set before the extraction so that the incoming one is the second.
        g_bookmarks[0].m_details = CDetailsRef(CDetails{{}, "", "MOZ", 1, 1});
        Extract(FormatFixture("firefox-backup.json"));
        Extract(FormatFixture("falkon-bookmarks.json"));
        Extract(xbel);
        Extract(json);
        EXPECT_EQ(find("Mozilla")->m_details->keyword, "");
        // Only the keyword is dropped; the bookmark and the rest of its details arrive.
        EXPECT_EQ(find("Mozilla")->m_details->note, "Makers of Firefox");
        // No other bookmark carries this keyword, so it is left as it was.
        EXPECT_EQ(find("Qt")->m_details->keyword, "qt");
        EXPECT_EQ(find("T")->m_details->tags, (std::vector<std::string>{"Caf\xC3\xA9", "Tea"}));
        EXPECT_EQ(find("One")->m_details->keyword, "same");
        EXPECT_EQ(find("Two")->m_details->keyword, "");
    });
}

}  // namespace
