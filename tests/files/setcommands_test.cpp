// Export, Import and Merge Set through their commands: the file, the collection, the display
// and the store afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "display/display.h"
#include "files/filetest.h"
#include "model/collection.h"
#include "res/ids.h"
#include "store/registrystore.h"
#include "window/mainwindow.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

constexpr UINT kExportSet = ids::kExportSet;
constexpr UINT kImportSet = ids::kImportSet;
constexpr UINT kMergeSet = ids::kMergeSet;
// Each group is a subkey of this key, and each of its bookmarks is a string value there, with the
// bookmark's name as value name and its address as data.
const std::string kGroupsKey = "Software\\Tarvossen\\Vellumark\\URLs";
const std::string kSettingsKey = "Software\\Tarvossen\\Vellumark\\Settings";

// Gives the number's bytes as they lie in memory. Values hands back raw data, so a stored 1 has to
// be compared as four bytes and not as the text "1".
std::string DwordBytes(DWORD value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Drops the data and sorts the names, so a comparison does not depend on the order in which the
// store lists its values. The expected list must therefore be alphabetical.
std::vector<std::string> Names(const Values& values) {
    std::vector<std::string> names;
    for (const auto& [name, data] : values) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

class SetCommands : public FilesTest {
  protected:
    // News (two bookmarks) and Tools (one), and one setting that is not at its default.
    void StoreTwoGroups() {
        h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Site", "http://example.com/");
        // The address has equals signs of its own, which have to come through a read or write of
        // "name=address" lines unchanged.
        h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Mail",
                    "http://mail.example.com/?a=b=c");
        h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\Tools", "Search", "http://search.example/");
        // ExpectSettingsWritten looks for this same 1, so a setting lost or reset on the way would
        // show.
        h.SetDword(HKEY_CURRENT_USER, kSettingsKey, "Icon Style", 1);
    }

    // Compares the group subkeys in the order the store lists them, then the bookmarks of each
    // group by position. The groups of a merge are News, Tools, Extra in memory but must be given
    // here as Extra, News, Tools, with their values in that order as well.
    void ExpectStoreHolds(const std::vector<std::string>& groups,
                          const std::vector<Values>& values) {
        EXPECT_EQ(h.SubKeys(HKEY_CURRENT_USER, kGroupsKey), groups);
        // Stops at the shorter list, so a call with empty values checks the group names alone.
        for (std::size_t i = 0; i < groups.size() && i < values.size(); ++i) {
            EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\" + groups[i]), values[i])
                << groups[i];
        }
    }

    // StoreTwoGroups writes just Icon Style, so the other three names are present only once the
    // program has saved its settings. Their data is left unchecked.
    void ExpectSettingsWritten() {
        const Values settings = h.Values(HKEY_CURRENT_USER, kSettingsKey);
        EXPECT_EQ(Names(settings), (std::vector<std::string>{"Auto Export", "Delete Source",
                                                             "Icon Style", "View Mode"}));
        for (const auto& [name, data] : settings) {
            if (name == "Icon Style") {
                EXPECT_EQ(data, DwordBytes(1));
            }
        }
    }
};

TEST_F(SetCommands, ExportWritesEveryGroupWithItsBookmarks) {
    StoreTwoGroups();
    // The answer has no extension, yet the result is looked for as backup.VLM, so the command must
    // add it. The answer is queued before Run because the dialog opens while the command is
    // running.
    h.host.AnswerFile(dir.File("backup"));
    Run([&] { h.Command(kExportSet); });
    EXPECT_EQ(ReadFileBytes(dir.File("backup.VLM")), Expected("export.VLM"));
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
}

// Having no groups does not keep the file dialog from opening: it comes up once and is answered,
// and still no file appears in the folder.
TEST_F(SetCommands, ExportWithoutGroupsWritesNothing) {
    h.host.AnswerFile(dir.File("backup"));
    Run([&] {
        // A failed ASSERT returns from this lambda alone, not from the test.
        ASSERT_TRUE(g_groups.empty());
        h.Command(kExportSet);
    });
    EXPECT_EQ(EventsOfKind(h.host, "file-dialog").size(), 1u);
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(SetCommands, ImportReplacesCollectionDisplayAndStoreAtOnce) {
    StoreTwoGroups();
    WriteFileBytes(dir.File("in.VLM"), Expected("import.VLM"));
    h.host.AnswerFile(dir.File("in.VLM"));
    Run([&] {
        // Puts entry 1 on show first. Entry 0 and Alpha afterwards then prove that the import
        // moved the selection, not that it was there from the start.
        h.SelectGroupInSelector("Tools");
        h.Command(kImportSet);

        EXPECT_EQ(g_groups, (std::vector<std::string>{"Alpha", "Beta"}));
        // A bookmark is written as address, name, group, while the rows and stored values below
        // are name first, then address.
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"http://alpha.example/1", "First", "Alpha"},
                                               {"http://alpha.example/2", "Second", "Alpha"},
                                               {"http://beta.example/", "Third", "Beta"}}));
        EXPECT_EQ(g_currentGroup, "Alpha");
        EXPECT_EQ(g_groupCombo->Entries(), g_groups);
        EXPECT_EQ(g_groupCombo->GetCurSel(), 0);
        EXPECT_EQ(h.Rows(), (Values{{"First", "http://alpha.example/1"},
                                    {"Second", "http://alpha.example/2"}}));
        // Already in the store, before any save at exit.
        ExpectStoreHolds({"Alpha", "Beta"}, {{{"First", "http://alpha.example/1"},
                                              {"Second", "http://alpha.example/2"}},
                                             {{"Third", "http://beta.example/"}}});
        ExpectSettingsWritten();
    });
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());

    // The next start finds exactly the imported collection.
    Run([&] {
        EXPECT_EQ(g_groups, (std::vector<std::string>{"Alpha", "Beta"}));
        EXPECT_EQ(g_bookmarks.size(), 3u);
        EXPECT_EQ(g_iconStyle, 1);
    });
    // With no values given, this checks the group names alone, now that the second run has ended
    // too.
    ExpectStoreHolds({"Alpha", "Beta"}, {});
}

TEST_F(SetCommands, MergeAddsWhatIsNewAndShowsTheFirstGroup) {
    StoreTwoGroups();
    WriteFileBytes(dir.File("more.VLM"), Expected("merge.VLM"));
    // The file is more.VLM but the answer is "more", so opening must supply the extension just as
    // saving does.
    h.host.AnswerFile(dir.File("more"));
    Run([&] {
        h.SelectGroupInSelector("Tools");
        h.Command(kMergeSet);

        // "news" is News; the address already held (in any letter case) is not added twice.
        EXPECT_EQ(g_groups, (std::vector<std::string>{"News", "Tools", "Extra"}));
        // Other keeps the file's spelling "news" as its group, yet it belongs to News: the rows
        // list it there and the store holds it under the News key. No fourth group appears.
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{{"http://example.com/", "Site", "News"},
                                               {"http://mail.example.com/?a=b=c", "Mail", "News"},
                                               {"http://search.example/", "Search", "Tools"},
                                               {"http://other.example/", "Other", "news"}}));
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(g_groupCombo->Entries(), g_groups);
        EXPECT_EQ(g_groupCombo->GetCurSel(), 0);
        EXPECT_EQ(h.Rows(), (Values{{"Site", "http://example.com/"},
                                    {"Mail", "http://mail.example.com/?a=b=c"},
                                    {"Other", "http://other.example/"}}));
        // Extra comes first in the store's order. It has no bookmarks, but its empty subkey must
        // still be written or the group would be gone at the next start.
        ExpectStoreHolds({"Extra", "News", "Tools"}, {{},
                                                      {{"Site", "http://example.com/"},
                                                       {"Mail", "http://mail.example.com/?a=b=c"},
                                                       {"Other", "http://other.example/"}},
                                                      {{"Search", "http://search.example/"}}});
        ExpectSettingsWritten();
    });
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
}

// The box a failed read ends in: a stop box about the format, or an information box that names the
// file.
enum class Said { wrongFormat, noGroups };

struct FailedReadCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* label;
    UINT command;
    const char* fixture;  // null: the chosen file does not exist
    Said said;
    // Lets GoogleTest print the label in place of the struct's raw bytes.
    friend void PrintTo(const FailedReadCase& c, std::ostream* out) { *out << c.label; }
};

class FailedRead : public SetCommands, public ::testing::WithParamInterface<FailedReadCase> {};

// Takes a copy of the state after the start, runs the command and expects the same state again. A
// read must therefore have succeeded before the collection, the selection or the store is changed;
// clearing the groups first, for instance, would fail here.
TEST_P(FailedRead, TouchesNeitherCollectionNorDisplayNorStore) {
    const FailedReadCase& c = GetParam();
    StoreTwoGroups();
    if (c.fixture != nullptr) WriteFileBytes(dir.File("in.VLM"), Expected(c.fixture));
    h.host.AnswerFile(dir.File("in.VLM"));
    Run([&] {
        h.SelectGroupInSelector("Tools");
        // These are copies, not references, so a change to the globals by the command cannot
        // change what they are compared with.
        const auto groups = g_groups;
        const auto bookmarks = g_bookmarks;
        const auto rows = h.Rows();
        const Values settings = h.Values(HKEY_CURRENT_USER, kSettingsKey);
        // Empties the event log, so the box found after Run is one the command brought up and not
        // one from the start.
        h.host.TakeEvents();

        h.Command(c.command);

        EXPECT_EQ(g_groups, groups);
        EXPECT_EQ(g_bookmarks, bookmarks);
        EXPECT_EQ(g_currentGroup, "Tools");
        EXPECT_EQ(g_groupCombo->Entries(), groups);
        EXPECT_EQ(g_groupCombo->GetCurSel(), 1);
        EXPECT_EQ(h.Rows(), rows);
        ExpectStoreHolds({"News", "Tools"}, {{{"Site", "http://example.com/"},
                                              {"Mail", "http://mail.example.com/?a=b=c"}},
                                             {{"Search", "http://search.example/"}}});
        // Even the settings stay as they were, since a failed read must not lead to a save.
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kSettingsKey), settings);
    });
    // A file that does not exist gets the same words as a malformed one; just the box for no
    // groups gives the path.
    const Box expected = c.said == Said::wrongFormat
                             ? Box{"stop", "Wrong file format."}
                             : Box{"information", dir.File("in.VLM") + " holds no groups."};
    // Compares the whole list, so a second box would fail the test as well.
    EXPECT_EQ(BoxesIn(h.host.Events()), std::vector<Box>{expected});
}

// Runs the same five files through Import and Merge, since both commands must fail alike: no
// groups for the empty, nogroup and zeros files, wrong format for the malformed and the missing
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRead,
    ::testing::Values(
        FailedReadCase{"ImportEmpty", kImportSet, "empty.VLM", Said::noGroups},
        FailedReadCase{"ImportNoGroup", kImportSet, "nogroup.VLM", Said::noGroups},
        FailedReadCase{"ImportZeros", kImportSet, "zeros.VLM", Said::noGroups},
        FailedReadCase{"ImportMalformed", kImportSet, "malformed.VLM", Said::wrongFormat},
        FailedReadCase{"ImportMissing", kImportSet, nullptr, Said::wrongFormat},
        FailedReadCase{"MergeEmpty", kMergeSet, "empty.VLM", Said::noGroups},
        FailedReadCase{"MergeNoGroup", kMergeSet, "nogroup.VLM", Said::noGroups},
        FailedReadCase{"MergeZeros", kMergeSet, "zeros.VLM", Said::noGroups},
        FailedReadCase{"MergeMalformed", kMergeSet, "malformed.VLM", Said::wrongFormat},
        FailedReadCase{"MergeMissing", kMergeSet, nullptr, Said::wrongFormat}),
    [](const auto& info) { return std::string(info.param.label); });

struct UnstorableCase {
    const char* label;
    UINT command;
    friend void PrintTo(const UnstorableCase& c, std::ostream* out) { *out << c.label; }
};

class UnstorableGroups : public SetCommands, public ::testing::WithParamInterface<UnstorableCase> {
  protected:
    // Takes its argument by value, so sorting leaves the program's own list in its order.
    static CStringArray Sorted(CStringArray groups) {
        std::sort(groups.begin(), groups.end());
        return groups;
    }
    static CBookmarkArray Sorted(CBookmarkArray bookmarks) {
        std::sort(bookmarks.begin(), bookmarks.end(), [](const CBookmark& a, const CBookmark& b) {
            // Compares group, then name, then address, so bookmarks that differ in any of these
            // get a fixed place and two equal collections sort alike.
            return std::tie(a.m_group, a.m_name, a.m_url) < std::tie(b.m_group, b.m_name, b.m_url);
        });
        return bookmarks;
    }
};

// Group names the store cannot hold are changed while the file is read: a backslash becomes a
// slash, an empty name becomes "(no name)", and 300 bytes are cut to 225. Names that are then
// equal but for letter case are one group. Because the change is made in memory as well, the
// second run must load the same groups and bookmarks.
TEST_P(UnstorableGroups, AreMadeStorableAndTheNextStartShowsTheSame) {
    const bool merge = GetParam().command == kMergeSet;
    std::string euros;
    for (int i = 0; i < 100; ++i) euros += "\xE2\x82\xAC";
    const std::string ascii(225, 'x');
    // A euro sign takes three bytes in UTF-8, so 100 of them make 300 bytes, and the cut at 225
    // leaves 75 whole characters.
    const std::string eurosCut = euros.substr(0, 225);
    // A lone E9 byte is no complete UTF-8 character, so here the cut goes by bytes alone.
    const std::string latin(225, '\xE9');
    h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Site", "http://example.com/");
    if (merge) h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\x/y", "Kept", "http://kept/");
    // Each group line of the file with its one bookmark line.
    const std::vector<std::pair<std::string, std::string>> sections = {
        {"a\\b", "ab=http://ab/"},
        {"", "none=http://none/"},
        {std::string(300, 'x'), "long=http://long/"},
        {euros, "euro=http://euro/"},
        {std::string(300, '\xE9'), "latin=http://latin/"},
        {"A/B", "AB=http://ab2/"},  // the same group as a\b once that is made storable
        {"X\\Y", "xy=http://xy/"},  // for Merge, the stored x/y
    };
    std::string file;
    for (const auto& [group, line] : sections) file += "[" + group + "]\r\n" + line + "\r\n";
    WriteFileBytes(dir.File("in.VLM"), file);
    h.host.AnswerFile(dir.File("in.VLM"));
    // The spelling met first wins: Merge finds x/y in the store, while Import has just the file's
    // X\Y, which becomes X/Y.
    const std::string xy = merge ? "x/y" : "X/Y";
    // The groups stand in the order of their first appearance. A/B is missing because a/b already
    // holds its place.
    const CStringArray fileGroups = {"a/b", "(no name)", ascii, eurosCut, latin};
    CStringArray groups = merge ? CStringArray{"News", "x/y"} : CStringArray{};
    groups.insert(groups.end(), fileGroups.begin(), fileGroups.end());
    if (!merge) groups.push_back("X/Y");
    CBookmarkArray bookmarks;
    if (merge)
        bookmarks = {{"http://example.com/", "Site", "News"}, {"http://kept/", "Kept", "x/y"}};
    // "AB" and "ab" land in one group, where the store would take them for the same value name.
    // The addresses differ, so both are kept and the later one is renamed "AB (2)".
    const CBookmarkArray fromFile = {
        {"http://ab/", "ab", "a/b"},       {"http://none/", "none", "(no name)"},
        {"http://long/", "long", ascii},   {"http://euro/", "euro", eurosCut},
        {"http://latin/", "latin", latin}, {"http://ab2/", "AB (2)", "a/b"},
        {"http://xy/", "xy", xy}};
    bookmarks.insert(bookmarks.end(), fromFile.begin(), fromFile.end());

    Run([&] {
        h.Command(GetParam().command);
        EXPECT_EQ(g_groups, groups);
        EXPECT_EQ(g_bookmarks, bookmarks);
        EXPECT_EQ(g_groupCombo->Entries(), groups);
    });
    // The names are changed without a box.
    EXPECT_EQ(BoxesIn(h.host.Events()), std::vector<Box>{});

    Run([&] {
        // The store lists groups in its own order; the groups and bookmarks are the same.
        EXPECT_EQ(Sorted(g_groups), Sorted(groups));
        EXPECT_EQ(Sorted(g_bookmarks), Sorted(bookmarks));
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, UnstorableGroups,
                         ::testing::Values(UnstorableCase{"Import", kImportSet},
                                           UnstorableCase{"Merge", kMergeSet}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SetCommands, ASuccessfulImportAfterAFailedOneRefreshesAsUsual) {
    StoreTwoGroups();
    WriteFileBytes(dir.File("none.VLM"), Expected("nogroup.VLM"));
    WriteFileBytes(dir.File("good.VLM"), Expected("import.VLM"));
    // The answers are used in the order they are queued: the first command reads none.VLM, the
    // second good.VLM.
    h.host.AnswerFile(dir.File("none.VLM"));
    h.host.AnswerFile(dir.File("good.VLM"));
    Run([&] {
        h.Command(kImportSet);
        // The failed import leaves the group shown at the start in place.
        EXPECT_EQ(g_currentGroup, "News");
        h.Command(kImportSet);
        EXPECT_EQ(g_currentGroup, "Alpha");
        EXPECT_EQ(g_groupCombo->Entries(), (std::vector<std::string>{"Alpha", "Beta"}));
        EXPECT_EQ(h.Rows().size(), 2u);
    });
    ExpectStoreHolds({"Alpha", "Beta"}, {});
}

// With no group stored, drops are refused. An import stores groups, so it must lift that refusal
// within the same run, without a restart.
TEST_F(SetCommands, ImportOnAFirstRunLetsDropsAddBookmarks) {
    WriteFileBytes(dir.File("good.VLM"), Expected("import.VLM"));
    WriteFileBytes(dir.File("Dropped.url"), Expected("shortcut.URL"));
    h.host.AnswerFile(dir.File("good.VLM"));
    Run([&] {
        ASSERT_EQ(g_noStoredGroups, 1);
        h.Command(kImportSet);
        h.Drop({dir.File("Dropped.url")});
        // Calling back() on an empty vector is undefined, so the test has to stop here if the drop
        // added nothing.
        ASSERT_FALSE(g_bookmarks.empty());
        EXPECT_EQ(g_bookmarks.back(), (CBookmark{"http://example.com/", "Dropped", "Alpha"}));
    });
    EXPECT_TRUE(EventsOfKind(h.host, "message").empty());
}

}  // namespace
