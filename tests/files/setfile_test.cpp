/*
 * Checks writing, reading, importing and merging of set files against one global collection:
 * g_groups, g_bookmarks and g_currentGroup, with the flags g_setReadFailed and g_noStoredGroups.
 * Tests fill those globals, run the functions on files in a temporary folder, then compare the
 * globals, the bytes on disk and the boxes the headless host recorded. Since the state is global,
 * the fixture resets it around each test. The writer and the merger are also compared with
 * plain-scan versions of their rules on random collections, whose seeds are fixed so that a
 * failure repeats.
 */
#include "files/setfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/headless/headlesshost.h"
#include "platform/system/textfile.h"
#include "platform/ui/app.h"
#include "platform/ui/host.h"
#include "store/registrystore.h"
#include "support/events.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

// Expected when a read returns wrongFormat. A read that returns noGroup fails without a box.
const Box kWrongFormat{"stop", "Wrong file format."};

// Owns the host that the global pointer refers to. TearDown detaches it before the members are
// destroyed, so the pointer never outlives m_host.
class SetFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir.OpenToAll();
        SetHost(&m_host);
        ResetCollection();
        // The flags start as "no failure, no stored groups", so a successful read has to turn
        // g_noStoredGroups to 0 and a failed one has to turn g_setReadFailed to 1 for the checks
        // to pass.
        g_setReadFailed = 0;
        g_noStoredGroups = 1;
    }
    void TearDown() override {
        SetHost(nullptr);
        // Lifts the write limit a test may have set; the limit is not part of the fixture, so it
        // would otherwise reach the next test's writes.
        TextFileFailAfter(-1);
        ResetCollection();
    }

    std::string Path(const std::string& name) const { return m_dir.File(name); }
    // The counter gives in0.VLM, in1.VLM and so on, so a table of cases can build all its files
    // first and read them later without one overwriting another.
    std::string FileWith(const std::string& bytes) {
        const std::string path = Path("in" + std::to_string(m_files++) + ".VLM");
        WriteFileBytes(path, bytes);
        return path;
    }
    // Hands over the boxes since the previous call. The loops over cases depend on this: each
    // failing read expects exactly one box, not the sum of those before it.
    std::vector<Box> TakeBoxes() { return BoxesIn(m_host.TakeEvents()); }
    // A small collection that a failed read must leave exactly as it was.
    void SeedCollection() {
        // The second bookmark says "other" while its group is "Other", so a failed read that
        // tidied the spelling would be noticed as well as one that lost data.
        g_groups = {"Old", "Other"};
        g_bookmarks = {{"http://old.example/", "Old one", "Old"},
                       {"http://other.example/", "Other one", "other"}};
        g_currentGroup = "Other";
    }
    void ExpectSeedUnchanged() {
        EXPECT_EQ(g_groups, (CStringArray{"Old", "Other"}));
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"http://old.example/", "Old one", "Old"},
                                               {"http://other.example/", "Other one", "other"}}));
        EXPECT_EQ(g_currentGroup, "Other");
    }

    TempDir m_dir{"vm-setfile"};
    // Bound to m_dir's own path, so m_dir has to be declared first.
    const std::string& m_folder = m_dir.path();
    HeadlessHost m_host;
    int m_files = 0;
};

// The collection behind tests/data/setfile/written.VLM: groups equal ignoring case, a
// bookmark whose group differs in case, one whose group does not exist, a blank-edged name,
// a URL with "=" in it and a byte outside ASCII.
void FixtureCollection() {
    // "News" and "NEWS" both stay in the list. The writer matches bookmarks to groups ignoring
    // case, so the three news bookmarks belong under both headers.
    g_groups = {"News", "Dev Tools", "Empty", "NEWS"};
    g_bookmarks = {
        {"http://example.com/news", "Daily", "News"},
        {"https://git.example.org/search?q=a=b&x=1", "Search", "dev tools"},
        {"http://orphan.example/", "Orphan", "Nowhere"},
        {"http://example.com/world", "World", "NEWS"},
        {"ftp://files.example.net/", " Spaced ", "Dev Tools"},
        {"http://cafe.example/", "Caf\xe9", "news"},
    };
}

// Pins the exact format, line ends and the non-ASCII byte included. The round trip below could not
// notice a change made alike in writer and reader.
TEST_F(SetFileTest, WrittenFileMatchesTheFixtureByteForByte) {
    FixtureCollection();
    WriteSetFile(Path("out.VLM"));
    EXPECT_EQ(ReadFileBytes(Path("out.VLM")), ReadFileBytes(VM_TEST_DATA "/setfile/written.VLM"));
    EXPECT_TRUE(TakeBoxes().empty());
}

// Six bookmarks go out and eight come back. The three news ones are written under "News" and again
// under "NEWS", which makes six, and the two of "Dev Tools" follow their group. "Orphan" is lost
// because no header matches "Nowhere". Each bookmark returns with the header's spelling of its
// group, so "dev tools" becomes "Dev Tools".
TEST_F(SetFileTest, WriteThenReadGivesTheGroupsBackWithTheirBookmarksInOrder) {
    FixtureCollection();
    WriteSetFile(Path("out.VLM"));
    ResetCollection();
    // Set after the reset, because the reader is expected to leave the current group alone.
    g_currentGroup = "Dev Tools";
    ReadSetFile(Path("out.VLM"));
    EXPECT_EQ(g_setReadFailed, 0);
    EXPECT_EQ(g_noStoredGroups, 0);
    EXPECT_EQ(g_groups, (CStringArray{"News", "Dev Tools", "Empty", "NEWS"}));
    EXPECT_EQ(g_bookmarks, (CBookmarkArray{
                               {"http://example.com/news", "Daily", "News"},
                               {"http://example.com/world", "World", "News"},
                               {"http://cafe.example/", "Caf\xe9", "News"},
                               {"https://git.example.org/search?q=a=b&x=1", "Search", "Dev Tools"},
                               {"ftp://files.example.net/", " Spaced ", "Dev Tools"},
                               {"http://example.com/news", "Daily", "NEWS"},
                               {"http://example.com/world", "World", "NEWS"},
                               {"http://cafe.example/", "Caf\xe9", "NEWS"},
                           }));
    EXPECT_EQ(g_currentGroup, "Dev Tools");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(SetFileTest, NamesTheFormatCannotCarryComeBackChanged) {
    g_groups = {"G"};
    g_bookmarks = {{"http://a/", "a=b", "G"}, {"http://c/", "[c", "G"}, {"http://e/", "", "G"}};
    WriteSetFile(Path("out.VLM"));
    EXPECT_EQ(ReadFileBytes(Path("out.VLM")),
              "[G]\r\na=b=http://a/\r\n[c=http://c/\r\n=http://e/\r\n");
    ReadSetFile(Path("out.VLM"));
    EXPECT_EQ(g_groups, (CStringArray{"G", "c=http://c"}));
    EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"b=http://a/", "a", "G"}}));
}

// The rules behind the table: a line starting with "[" is a group named by what remains without
// its first and last characters; otherwise a line with "=" after its first character is a bookmark
// split at the first "="; other lines are ignored. So "[x] " loses the bracket and the trailing
// blank and leaves "x]", and "[" alone gives an empty name.
TEST_F(SetFileTest, ReaderClassifiesEachLine) {
    struct Case {
        const char* what;
        std::string bytes;
        CStringArray groups;
        CBookmarkArray bookmarks;
    };
    const Case cases[] = {
        {"group and bookmark",
         "[News]\nDaily=http://a/\n",
         {"News"},
         {{"http://a/", "Daily", "News"}}},
        {"CR LF ends", "[News]\r\nDaily=http://a/\r\n", {"News"}, {{"http://a/", "Daily", "News"}}},
        {"last line without an end",
         "[News]\nDaily=http://a/",
         {"News"},
         {{"http://a/", "Daily", "News"}}},
        {"\"[\" alone", "[\n", {""}, {}},
        {"\"[]\"", "[]\n", {""}, {}},
        {"blank after the bracket", "[x] \n", {"x]"}, {}},
        {"last character dropped whatever it is", "[abc\n", {"ab"}, {}},
        {"\"=\" inside the URL",
         "[G]\nq=http://a/?x=1&y=2\n",
         {"G"},
         {{"http://a/?x=1&y=2", "q", "G"}}},
        {"empty URL", "[G]\nname=\n", {"G"}, {{"", "name", "G"}}},
        {"blanks belong to name and URL", "[G]\n a = b \n", {"G"}, {{" b ", " a ", "G"}}},
        {"line beginning with \"=\"", "[G]\n=http://a/\n", {"G"}, {}},
        {"line without \"=\"", "[G]\nhttp://a/\n", {"G"}, {}},
        {"empty lines", "[G]\n\n\r\n\n", {"G"}, {}},
        {"\"[\" starting a would-be bookmark",
         "[G]\n[Name]=http://a/\n",
         {"G", "Name]=http://a"},
         {}},
        {"ignored lines before the first group", "\nnote\n=x\n[G]\n", {"G"}, {}},
        {"repeated group", "[A]\nx=1\n[A]\ny=2\n", {"A", "A"}, {{"1", "x", "A"}, {"2", "y", "A"}}},
        {"each bookmark in the nearest group above",
         "[A]\nx=1\n[B]\ny=2\nz=3\n",
         {"A", "B"},
         {{"1", "x", "A"}, {"2", "y", "B"}, {"3", "z", "B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a filled collection shows that a read replaces the old groups and
        // bookmarks rather than adding to them.
        SeedCollection();
        // Starts from a failed state, so the read itself has to clear the flag.
        g_setReadFailed = 1;
        g_noStoredGroups = 1;
        ReadSetFile(FileWith(c.bytes));
        EXPECT_EQ(g_groups, c.groups);
        EXPECT_EQ(g_bookmarks, c.bookmarks);
        EXPECT_EQ(g_setReadFailed, 0);
        EXPECT_EQ(g_noStoredGroups, 0);
        // Still the seeded value, although none of these files has a group "Other": reading does
        // not check the current group against the new list.
        EXPECT_EQ(g_currentGroup, "Other");
        EXPECT_TRUE(TakeBoxes().empty());
    }
}

// Two kinds of failure are told apart. A bookmark line ahead of any group line, or a path that
// cannot be read as a file, gives wrongFormat and a box; readable content without a group line
// gives noGroup silently. In "note\n=x\n\n" the "=x" line is ignored for its empty name, so it
// does not count as a misplaced bookmark.
TEST_F(SetFileTest, FailedReadsReportAndChangeNothing) {
    fs::create_directory(Path("folder.VLM"));
    struct Case {
        const char* what;
        std::string path;
        bool box;
    };
    const Case cases[] = {
        {"bookmark line before the first group line", FileWith("x=http://a/\n[A]\ny=2\n"), true},
        {"missing file", Path("missing.VLM"), true},
        {"folder in place of a file", Path("folder.VLM"), true},
        {"empty file", FileWith(""), false},
        {"no group line", FileWith("note\n=x\n\n"), false},
        {"binary zeros", FileWith(std::string(4096, '\0')), false},
    };
    // One function pointer type for all three, so the same cases bind them to the same results,
    // flags and untouched collection.
    const std::pair<const char*, SetReadResult (*)(const std::string&)> readers[] = {
        {"ReadSetFile", ReadSetFile},
        {"ImportSetFile", ImportSetFile},
        {"MergeSetFile", MergeSetFile}};
    for (const auto& [reader, read] : readers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader) + ": " + c.what);
            SeedCollection();
            // Cleared per case so that the 1 expected below comes from this read. g_noStoredGroups
            // needs no such step: no read here succeeds, so it keeps the 1 from SetUp.
            g_setReadFailed = 0;
            EXPECT_EQ(read(c.path), c.box ? SetReadResult::wrongFormat : SetReadResult::noGroup);
            EXPECT_EQ(g_setReadFailed, 1);
            EXPECT_EQ(g_noStoredGroups, 1);
            ExpectSeedUnchanged();
            EXPECT_EQ(TakeBoxes(), c.box ? std::vector<Box>{kWrongFormat} : std::vector<Box>{});
        }
    }
}

// The flag describes the latest read, whichever function did it: a merge clears the failure left
// by ReadSetFile. A lone group line is enough for success. Of the two failures only the missing
// file shows a box, hence one box at the end.
TEST_F(SetFileTest, NextSuccessfulReadClearsTheFailure) {
    ReadSetFile(FileWith("no group here\n"));
    EXPECT_EQ(g_setReadFailed, 1);
    MergeSetFile(FileWith("[A]\n"));
    EXPECT_EQ(g_setReadFailed, 0);
    ReadSetFile(Path("missing.VLM"));
    EXPECT_EQ(g_setReadFailed, 1);
    ReadSetFile(FileWith("[B]\n"));
    EXPECT_EQ(g_setReadFailed, 0);
    EXPECT_EQ(g_groups, (CStringArray{"B"}));
    EXPECT_EQ(TakeBoxes(), std::vector<Box>{kWrongFormat});
}

// Bookmarks are known by URL, ignoring case and across all groups, so "b2" is dropped although it
// sits under another group. Of the seven in the file, "a", "b2" and "d again" are known and four
// are added, making six. An added bookmark keeps the group text of its header in the file, so "c"
// is stored under "news" while the group list still says "News".
TEST_F(SetFileTest, MergeAddsOnlyWhatIsNew) {
    // Only g_currentGroup survives from the seed; the next lines replace the groups and bookmarks.
    SeedCollection();
    g_groups = {"News", "Tools"};
    g_bookmarks = {{"http://a.example/", "A", "News"}, {"http://b.example/", "B", "Tools"}};
    MergeSetFile(
        FileWith("[news]\n"                     // the group exists in other case
                 "a=HTTP://A.EXAMPLE/\n"        // its URL is there, in other case
                 "c=http://c.example/\n"        // new: keeps the file's group text
                 "[Fresh]\n"                    // new group
                 "b2=http://b.example/\n"       // URL held by another group
                 "d=http://d.example/\n"        // new
                 "d again=http://D.example/\n"  // added a moment ago in this merge
                 "c=http://c2.example/\n"       // same name, other URL: new
                 "[FRESH]\n"                    // added a moment ago, in other case
                 "e=http://e.example/\n"        // new, under the file's "FRESH"
                 "[Fresh]\n"));                 // named twice in the file
    EXPECT_EQ(g_setReadFailed, 0);
    EXPECT_EQ(g_noStoredGroups, 0);
    EXPECT_EQ(g_groups, (CStringArray{"News", "Tools", "Fresh"}));
    EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"http://a.example/", "A", "News"},
                                           {"http://b.example/", "B", "Tools"},
                                           {"http://c.example/", "c", "news"},
                                           {"http://d.example/", "d", "Fresh"},
                                           {"http://c2.example/", "c", "Fresh"},
                                           {"http://e.example/", "e", "FRESH"}}));
    EXPECT_EQ(g_currentGroup, "Other");
    EXPECT_TRUE(TakeBoxes().empty());
}

// Groups are merged on their own, not as a by-product of added bookmarks: "Elsewhere" joins the
// list although its only bookmark is dropped for its known URL.
TEST_F(SetFileTest, MergeOfKnownBookmarksStillAddsTheirNewGroups) {
    g_groups = {"News"};
    g_bookmarks = {{"http://a.example/", "A", "News"}};
    MergeSetFile(FileWith("[Elsewhere]\r\nAnother name=http://a.example/\r\n"));
    EXPECT_EQ(g_groups, (CStringArray{"News", "Elsewhere"}));
    EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"http://a.example/", "A", "News"}}));
    EXPECT_EQ(g_setReadFailed, 0);
}

// The one-by-one rules, written out as plain scans, against the real writer and merger on
// collections full of names equal ignoring case.
std::string WriteOneByOne() {
    // Scans all bookmarks for each group, so a group listed twice in different case repeats its
    // bookmarks, and a bookmark without a matching group is left out.
    std::string text;
    for (const std::string& group : g_groups) {
        text += "[" + group + "]\r\n";
        for (const CBookmark& bookmark : g_bookmarks) {
            if (EqualNoCase(bookmark.m_group, group)) {
                text += bookmark.m_name + "=" + bookmark.m_url + "\r\n";
            }
        }
    }
    return text;
}

// Works straight on the globals, so anything added earlier in the same merge counts as present for
// what follows. Groups go first and do not depend on the bookmarks.
void MergeOneByOne(const CStringArray& groups, const CBookmarkArray& bookmarks) {
    for (const std::string& group : groups) {
        bool present = false;
        for (int i = 0; i <= GetUpperBound(g_groups); ++i) {
            present = present || EqualNoCase(g_groups[i], group);
        }
        if (!present) g_groups.push_back(group);
    }
    for (const CBookmark& bookmark : bookmarks) {
        bool present = false;
        for (int i = 0; i <= GetUpperBound(g_bookmarks); ++i) {
            present = present || EqualNoCase(g_bookmarks[i].m_url, bookmark.m_url);
        }
        if (present) continue;
        // A name the group holds with another address is taken: the newcomer is numbered.
        std::string name = bookmark.m_name;
        // With "n1" taken in the group by another URL, the loop tries "n1 (2)", then "n1 (3)",
        // until a name is free. Each try starts from the original name, so suffixes do not pile
        // up. Names and groups are compared ignoring case, but the same name in a different group
        // is no conflict.
        for (int n = 2;; ++n) {
            const CBookmark* first = nullptr;
            for (const CBookmark& other : g_bookmarks) {
                if (EqualNoCase(other.m_group, bookmark.m_group) &&
                    EqualNoCase(other.m_name, name)) {
                    first = &other;
                    break;
                }
            }
            if (first == nullptr || first->m_url == bookmark.m_url) break;
            name = bookmark.m_name + " (" + std::to_string(n) + ")";
        }
        g_bookmarks.push_back({bookmark.m_url, name, bookmark.m_group});
    }
}

// The bookmarks a set file written from the collection holds, in file order, before any rule
// of the reader applies.
CBookmarkArray AsWritten() {
    // Built from the globals instead of by reading the file, so names stay as written and any
    // numbering is left to the merge. The group is the header's spelling, as it would stand in the
    // file.
    CBookmarkArray written;
    for (const std::string& group : g_groups) {
        for (const CBookmark& bookmark : g_bookmarks) {
            if (EqualNoCase(bookmark.m_group, group))
                written.push_back({bookmark.m_url, bookmark.m_name, group});
        }
    }
    return written;
}

// Appends a number below variants and raises about half the letters at random: "group" with 12
// variants may give "GrOup7". Few variants mean many names that are equal only when case is
// ignored, which is where the rules differ from plain comparison.
std::string Scramble(std::mt19937& random, const char* base, int variants) {
    std::string text = std::string(base) + std::to_string(random() % variants);
    for (char& c : text) {
        // toupper is undefined for negative values other than EOF, so a plain char has to pass
        // through unsigned char.
        if (random() % 2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Bookmarks draw their group from 15 numbers and the group list from 12, so "group12" to "group14"
// never match and orphans occur. Braced initialisers are evaluated left to right, which keeps the
// order of draws, and so the data, the same for every compiler.
void RandomCollection(std::mt19937& random, int groups, int bookmarks) {
    ResetCollection();
    for (int i = 0; i < groups; ++i) g_groups.push_back(Scramble(random, "group", 12));
    for (int i = 0; i < bookmarks; ++i) {
        g_bookmarks.push_back({Scramble(random, "http://site/", 60), Scramble(random, "n", 9),
                               Scramble(random, "group", 15)});
    }
}

TEST_F(SetFileTest, WriterAndMergerKeepTheOneByOneRules) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RandomCollection(random, 10, 150);
        WriteSetFile(Path("out.VLM"));
        // Stops the test on a mismatch, since the merge below takes its input from the same
        // writer.
        ASSERT_EQ(ReadFileBytes(Path("out.VLM")), WriteOneByOne());

        RandomCollection(random, 8, 80);
        WriteSetFile(Path("merge.VLM"));
        // Has to be taken before the next random collection replaces the one just written.
        const CBookmarkArray fileBookmarks = AsWritten();
        RandomCollection(random, 6, 40);
        // Both merges must start from the same collection, so it is kept here and put back for the
        // plain scans.
        const CStringArray before = g_groups;
        const CBookmarkArray beforeBookmarks = g_bookmarks;
        MergeSetFile(Path("merge.VLM"));
        const CStringArray merged = g_groups;
        const CBookmarkArray mergedBookmarks = g_bookmarks;

        // The same file read into a list, merged by plain scans.
        ReadSetFile(Path("merge.VLM"));
        // Only the groups of this read are used. Its bookmarks are ignored in favour of
        // fileBookmarks, whose names no reader has touched.
        const CStringArray fileGroups = g_groups;
        g_groups = before;
        g_bookmarks = beforeBookmarks;
        MergeOneByOne(fileGroups, fileBookmarks);
        EXPECT_EQ(merged, g_groups);
        EXPECT_EQ(mergedBookmarks, g_bookmarks);
    }
}

// ImportSetFile has to give the names that a single NameSlots gives when it is asked for each
// bookmark in file order. The collection is not reset between rounds, so equality also requires
// each import to replace the bookmarks of the one before.
TEST_F(SetFileTest, ImportNamesEveryBookmarkAsOneClaimAfterAnother) {
    std::mt19937 random(4711);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Groups repeated in the file and in other cases, names taken twice with other
        // addresses, and exact copies; read back by one set of slots for the whole file.
        std::string text;
        CBookmarkArray expected;
        NameSlots slots;
        std::string group;
        for (int line = 0; line < 200; ++line) {
            if (line % 15 == 0) {
                group = Scramble(random, "group", 4);
                text += "[" + group + "]\r\n";
            }
            const std::string name = Scramble(random, "n", 6);
            const std::string url = "http://site/" + std::to_string(random() % 30);
            text += name + "=" + url + "\r\n";
            // The order of claims matters, since each one can decide whether a later name in the
            // same group is still free. Six name numbers against thirty addresses make clashes
            // frequent.
            expected.push_back({url, slots.Claim(group, name, url), group});
        }
        ImportSetFile(FileWith(text));
        EXPECT_EQ(g_bookmarks, expected);
    }
}

// Joined with a zero byte, group and name would read "a\0b\0c" for both bookmarks, so the second
// would look taken by another URL and be numbered. The s suffix keeps the whole literal; a
// conversion from const char* would end at the first zero.
TEST_F(SetFileTest, NamesOfTwoGroupsNeverMeetEvenWithAZeroByteInThem) {
    using namespace std::string_literals;
    // "b\0c" in group "a" and "c" in group "a\0b" once took the same slot.
    const std::string text = "[a]\r\nb\0c=http://one/\r\n[a\0b]\r\nc=http://two/\r\n"s;
    ImportSetFile(FileWith(text));
    EXPECT_EQ(g_bookmarks,
              (CBookmarkArray{{"http://one/", "b\0c"s, "a"}, {"http://two/", "c", "a\0b"s}}));
    // The merge must keep them apart as well. The first bookmark is already known by its URL, so
    // the last entry is the one newly added, still named plain "c".
    g_groups = {"a"};
    g_bookmarks = {{"http://one/", "b\0c"s, "a"}};
    MergeSetFile(FileWith(text));
    EXPECT_EQ(g_bookmarks.back(), (CBookmark{"http://two/", "c", "a\0b"s}));
}

// Without groups there is nothing to write, and the writer leaves the path alone in both
// situations: it neither creates a file nor empties an existing one.
TEST_F(SetFileTest, EmptyCollectionWritesNoFile) {
    g_bookmarks = {{"http://a/", "A", "Gone"}};  // a bookmark without any group
    WriteSetFile(Path("new.VLM"));
    EXPECT_FALSE(fs::exists(Path("new.VLM")));
    WriteFileBytes(Path("old.VLM"), "[Kept]\r\n");
    WriteSetFile(Path("old.VLM"));
    EXPECT_EQ(ReadFileBytes(Path("old.VLM")), "[Kept]\r\n");
    EXPECT_TRUE(TakeBoxes().empty());
}

// The old content must survive a write that breaks off midway, and no second entry may stay in the
// folder. The writer only throws; showing the error is left to its caller, hence no boxes.
TEST_F(SetFileTest, FailingWriteThrowsAndKeepsTheOldFile) {
    const std::string path = Path("set.VLM");
    WriteFileBytes(path, "[Old]\r\nx=http://old/\r\n");
    FixtureCollection();
    TextFileFailAfter(40);
    try {
        WriteSetFile(path);
        // Reached only when no exception came; without it a write that succeeded would skip the
        // catch block and its checks.
        ADD_FAILURE() << "the failing write did not throw";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_fileName, path);
    }
    EXPECT_EQ(ReadFileBytes(path), "[Old]\r\nx=http://old/\r\n");
    EXPECT_EQ(EntriesIn(m_folder), 1u) << "the unfinished file is gone";
    EXPECT_TRUE(TakeBoxes().empty()) << "the caller shows the file error";
}

// The file itself is made writable for everyone, so the refusal can come only from its folder,
// where mode 0555 forbids creating or replacing entries. Root passes such permission checks, so
// the write has to run unprivileged.
TEST_F(SetFileTest, WriteIntoReadOnlyFolderThrowsAndKeepsTheOldFile) {
    const std::string folder = Path("locked");
    const std::string path = folder + "/set.VLM";
    fs::create_directory(folder);
    WriteFileBytes(path, "[Old]\r\n");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    FixtureCollection();
    RunUnprivileged([&] {
        try {
            WriteSetFile(path);
            ADD_FAILURE() << "writing into a read-only folder did not throw";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::accessDenied);
            EXPECT_EQ(e.m_fileName, path);
        }
    });
    EXPECT_EQ(ReadFileBytes(path), "[Old]\r\n");
    EXPECT_EQ(EntriesIn(folder), 1u);
}

}  // namespace
