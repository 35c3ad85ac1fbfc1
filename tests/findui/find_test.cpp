// Find through the running program: the matches listed as the user types, and where OK, a
// double click and Cancel leave the window.

#include <string>
#include <vector>

#include "findui/finddialogs.h"
#include "findui_fixture.h"
#include "res/resources.h"
#include "res/shortcuts.h"

namespace findui_test {
namespace {

// Runs the program on a small stored collection, types queries into the Find dialog by script and
// checks the listed matches and the state of the window afterwards. SetUp fills the store before
// RunProgram loads it, and a test sets its answer before the command that opens the dialog. A
// ShowStep records the dialog as it stands at that moment in recorder.seen, while the effect of
// OK, a double click or Cancel is read from the window. The last test needs no running program and
// reads the menu and shortcut resources directly.
const std::string kMenuUrl = "https://menu.example.org/";
const std::string kCremeUrl = "https://cafe.example.com/";
const std::string kBbcUrl = "http://bbc.co.uk/";
const std::string kTramUrl = "https://tram.example.ch/";
const std::string kWikiUrl = "https://en.wikipedia.org/";
const std::string kPythonUrl = "https://docs.python.org/3/";
const std::string kNoirUrl = "https://noir.example.net/";

// The groups load in the store's order: Café, News, Reference.
class FindTest : public FindUiTest {
  protected:
    // The order within a group gives the row numbers expected below: Café Crème, BBC and
    // Straßenbahn Zürich are rows 0 to 2 of News, and Wikipedia, Python docs and the Noir café
    // rows 0 to 2 of Reference. The menu bookmark has "cafe" in neither name nor address, so it is
    // found through its group.
    void SetUp() override {
        Store("Café", "Menu", kMenuUrl);
        Store("News", "Café Crème", kCremeUrl);
        Store("News", "BBC", kBbcUrl);
        Store("News", "Straßenbahn Zürich", kTramUrl);
        Store("Reference", "Wikipedia", kWikiUrl);
        Store("Reference", "Python docs", kPythonUrl);
        // The lone byte E9 is not valid UTF-8. Matching reads it as "é", while the list must hand
        // back the name's bytes unchanged.
        Store("Reference", "Caf\xE9 Noir", kNoirUrl);  // from a set file written on Windows
    }

    // Types query into the box, looks at the dialog, and leaves it as ok says.
    DialogSeen Search(const std::string& query, bool ok = false) {
        // The ShowStep follows the typing, so what it records already holds the matches for query.
        Answer(ids::kFindDialog, {TypeStep(ids::kFindQuery, query), ShowStep()}, ok);
        h.Command(ids::kFind);
        // A test may search several times and the records pile up, so the last one belongs to this
        // call. With no record an empty DialogSeen is returned, because back() on an empty vector
        // is undefined.
        return recorder.seen.empty() ? DialogSeen{} : recorder.seen.back();
    }
};

struct QueryCase {
    const char* name;
    std::string query;
    // Name and group column of each listed match, in order.
    Pairs listed;
    // Empty for a query without words, but "No match" when there are words and no bookmark has
    // them all.
    std::string count;
};

class FindQueries : public FindTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(FindQueries, ListTheMatchesInGroupOrderAndCountThem) {
    const QueryCase& c = GetParam();
    RunProgram([&] {
        const DialogSeen seen = Search(c.query);
        // Stops here if no dialog was recorded: the empty DialogSeen would make texts.at throw
        // further down.
        ASSERT_EQ(seen.id, ids::kFindDialog);
        EXPECT_EQ(seen.columns, (std::vector<std::string>{"Name", "Group", "Address"}));
        Pairs listed;
        for (const auto& row : seen.rows) listed.emplace_back(row[0], row[1]);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(seen.texts.at(ids::kMatchCount), c.count);
        // Typing selects no row by itself. OK still has a target then, the first match, as
        // FindGoes shows.
        EXPECT_EQ(seen.selected, -1);
    });
}

// The words of a query may be found in different fields: in "ZURICH tram.example" the first is in
// the name, with case and accent folded, and the second in the address. The three "cafe" matches
// come in the order of their groups, Café, News and Reference.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindQueries,
    ::testing::Values(
        QueryCase{"AccentsAndCaseInNamesAddressesAndGroups",
                  "cafe",
                  {{"Menu", "Café"}, {"Café Crème", "News"}, {"Caf\xE9 Noir", "Reference"}},
                  "3 matches"},
        QueryCase{"AnAccentedCapitalQuery",
                  "CAFÉ",
                  {{"Menu", "Café"}, {"Café Crème", "News"}, {"Caf\xE9 Noir", "Reference"}},
                  "3 matches"},
        QueryCase{"SharpSAsSs", "strasse", {{"Straßenbahn Zürich", "News"}}, "1 match"},
        QueryCase{"EveryWordInAnyField",
                  "ZURICH tram.example",
                  {{"Straßenbahn Zürich", "News"}},
                  "1 match"},
        QueryCase{"ANameWordAndAnAddressWord", "wiki org", {{"Wikipedia", "Reference"}}, "1 match"},
        QueryCase{
            "AWordOfTheGroupName", "python reference", {{"Python docs", "Reference"}}, "1 match"},
        QueryCase{"AGroupNameAlone",
                  "news",
                  {{"Café Crème", "News"}, {"BBC", "News"}, {"Straßenbahn Zürich", "News"}},
                  "3 matches"},
        QueryCase{"PartOfAnAddress", "bbc.co", {{"BBC", "News"}}, "1 match"},
        QueryCase{"OneWordMissing", "python nothing", {}, "No match"},
        QueryCase{"AnEmptyBox", "", {}, ""}, QueryCase{"OnlyBlanks", "  \t ", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindTest, EveryChangeOfTheBoxListsAnew) {
    RunProgram([&] {
        // All steps happen in one opening of the dialog. Its five ShowSteps record the untouched
        // box, "c", "caf", "ca" and the emptied box, and the last must clear the rows and the
        // count again.
        Answer(ids::kFindDialog,
               {ShowStep(), TypeStep(ids::kFindQuery, "c"), ShowStep(),
                TypeStep(ids::kFindQuery, "caf"), ShowStep(), TypeStep(ids::kFindQuery, "ca"),
                ShowStep(), TypeStep(ids::kFindQuery, ""), ShowStep()},
               false);
        h.Command(ids::kFind);
    });
    ASSERT_EQ(recorder.seen.size(), 5u);
    std::vector<std::size_t> rows;
    std::vector<std::string> counts;
    for (const DialogSeen& seen : recorder.seen) {
        rows.push_back(seen.rows.size());
        counts.push_back(seen.texts.at(ids::kMatchCount));
    }
    // Every bookmark has a "c" in a field of its own or in its group's name; "ca" only the cafés.
    EXPECT_EQ(rows, (std::vector<std::size_t>{0, 7, 3, 3, 0}));
    EXPECT_EQ(counts, (std::vector<std::string>{"", "7 matches", "3 matches", "3 matches", ""}));
}

struct GoCase {
    const char* name;
    std::vector<DialogStep> steps;
    std::string group;
    // The row in the group's own list, not in the dialog: Café Crème is match 1 of "cafe" but row
    // 0 of News.
    int row;
    std::string address;
};

class FindGoes : public FindTest, public ::testing::WithParamInterface<GoCase> {};

TEST_P(FindGoes, ToTheMatchItsGroupRowAndAddress) {
    const GoCase& c = GetParam();
    RunProgram([&] {
        Answer(ids::kFindDialog, c.steps, true);
        h.Command(ids::kFind);
        EXPECT_EQ(g_currentGroup, c.group);
        EXPECT_EQ(h.SelectorText(), c.group);
        EXPECT_EQ(SelectedRow(), c.row);
        EXPECT_EQ(g_listView->EnsuredVisible(), c.row);
        EXPECT_EQ(g_listView->GetItemText(c.row, 1), c.address);
        EXPECT_EQ(g_addressEdit->GetWindowText(), c.address);
        EXPECT_TRUE(g_listView->HasFocus());
    });
    EXPECT_EQ(DialogsShown(), (std::vector<int>{ids::kFindDialog}));
}

// "cafe" lists Menu, Café Crème and Café Noir as matches 0, 1 and 2. SelectStep(2) therefore leads
// to Café Noir, row 2 of Reference, and DoubleClickStep(1) to row 0 of News. "zurich" has one
// match, the last row of its group.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindGoes,
    ::testing::Values(
        GoCase{"OkWithoutASelectionTakesTheFirst",
               {TypeStep(ids::kFindQuery, "cafe")},
               "Café",
               0,
               kMenuUrl},
        GoCase{"OkTakesTheSelectedMatch",
               {TypeStep(ids::kFindQuery, "cafe"), SelectStep(2)},
               "Reference",
               2,
               kNoirUrl},
        GoCase{"ADoubleClickTakesItsRow",
               {TypeStep(ids::kFindQuery, "cafe"), DoubleClickStep(1)},
               "News",
               0,
               kCremeUrl},
        GoCase{"TheLastOfAGroup", {TypeStep(ids::kFindQuery, "zurich")}, "News", 2, kTramUrl}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindTest, CancelLeavesTheWindowAsItWas) {
    RunProgram([&] {
        h.SelectGroupInSelector("Reference");
        h.ClickRow(1);
        Answer(ids::kFindDialog, {TypeStep(ids::kFindQuery, "cafe"), SelectStep(0)}, false);
        h.Command(ids::kFind);
        EXPECT_EQ(g_currentGroup, "Reference");
        EXPECT_EQ(h.SelectorText(), "Reference");
        EXPECT_EQ(SelectedRow(), 1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), kPythonUrl);
    });
}

TEST_F(FindTest, OkWithNoMatchBeepsAndKeepsTheDialogOpen) {
    RunProgram([&] {
        // Two answers for one dialog: OK is refused and the dialog stays open, so the second
        // answer goes to the same dialog, records it and cancels. That is why DialogsShown holds a
        // single entry, and why the recorded box still says "nowhere".
        Answer(ids::kFindDialog, {TypeStep(ids::kFindQuery, "nowhere")}, true);
        Answer(ids::kFindDialog, {ShowStep()}, false);
        h.Command(ids::kFind);
        EXPECT_EQ(g_currentGroup, "Café");
        EXPECT_EQ(SelectedRow(), -1);
    });
    EXPECT_EQ(DialogsShown(), (std::vector<int>{ids::kFindDialog}));
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].texts.at(ids::kFindQuery), "nowhere");
    EXPECT_EQ(recorder.seen[0].texts.at(ids::kMatchCount), "No match");
    EXPECT_EQ(h.host.Beeps(), (std::vector<UINT>{MB_OK}));
}

TEST_F(FindTest, ARowDeepInALongGroupIsSelectedAndScrolledTo) {
    // Names run from "Item 100" to "Item 159" and addresses from 0 to 59, so "147" occurs in one
    // bookmark. It is the item with i = 47, and the three bookmarks before the items make that row
    // 50.
    for (int i = 0; i < 60; ++i) {
        Store("Reference", "Item " + std::to_string(100 + i),
              "https://items.example/" + std::to_string(i));
    }
    RunProgram([&] {
        Answer(ids::kFindDialog, {TypeStep(ids::kFindQuery, "item 147")}, true);
        h.Command(ids::kFind);
        // Wikipedia, Python docs and the café come before the items.
        EXPECT_EQ(SelectedRow(), 50);
        EXPECT_EQ(g_listView->EnsuredVisible(), 50);
        EXPECT_EQ(g_listView->GetItemText(50, 0), "Item 147");
    });
}

TEST_F(FindTest, EachOpeningFindsTheCollectionAsItIsThen) {
    RunProgram([&] {
        // Searching before any change makes sure an index has been used once, so that one left
        // over from this opening would show in the searches below.
        EXPECT_EQ(Search("python").rows.size(), 1u);
        h.SelectGroupInSelector("Reference");
        h.SelectRow(1);
        // Answers the message that Delete URL puts up, and so has to be set before the command.
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteUrl);
        EXPECT_EQ(Search("python").texts.at(ids::kMatchCount), "No match");
        h.host.AnswerDialog(
            {ids::kAddUrlDialog,
             {{ids::kNameEdit, "Pythonista"}, {ids::kUrlEdit, "https://p.example/"}},
             true});
        h.Command(ids::kAddUrl);
        const DialogSeen seen = Search("python");
        ASSERT_EQ(seen.rows.size(), 1u);
        EXPECT_EQ(seen.rows[0][0], "Pythonista");
    });
}

TEST_F(FindTest, ManyMatchesListTheFirstThousandAndCountThemAll) {
    // More matches than the dialog lists: the rows end at the limit, while the count goes on to
    // 1500.
    for (int i = 0; i < 1500; ++i) {
        Store("Many", "Entry " + std::to_string(i), "https://many.example/" + std::to_string(i));
    }
    RunProgram([&] {
        const DialogSeen seen = Search("entry");
        EXPECT_EQ(seen.rows.size(), kListedMatches);
        EXPECT_EQ(seen.texts.at(ids::kMatchCount), "1500 matches (the first 1000 are listed)");
        // Numbering starts at 0, so the thousandth row is "Entry 999".
        EXPECT_EQ(seen.rows.back()[0], "Entry 999");

        // The last listed row must still lead to its own bookmark, which is row 999 of Many as
        // well.
        Answer(ids::kFindDialog, {TypeStep(ids::kFindQuery, "entry"), SelectStep(999)}, true);
        h.Command(ids::kFind);
        EXPECT_EQ(g_currentGroup, "Many");
        EXPECT_EQ(SelectedRow(), 999);
    });
}

TEST_F(FindTest, ABookmarkNoGroupListsIsFoundButLeavesTheWindowAlone) {
    RunProgram([&] {
        // Put straight into memory with a group name that no group has. The store is left out,
        // since storing it would create the group.
        g_bookmarks.push_back({"https://orphan.example/", "Orphan", "Gone"});
        const DialogSeen seen = Search("orphan", true);
        ASSERT_EQ(seen.rows.size(), 1u);
        EXPECT_EQ(seen.rows[0],
                  (std::vector<std::string>{"Orphan", "Gone", "https://orphan.example/"}));
        // Even OK has no group to switch to, so the window stays as it started: first group, no
        // row selected, empty address box.
        EXPECT_EQ(g_currentGroup, "Café");
        EXPECT_EQ(SelectedRow(), -1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "");
    });
}

TEST(FindMenu, EditMenuHoldsFindFindDuplicatesAndCheckLinksAfterASeparatorAndCtrlFOpensFind) {
    const auto* menu = res::FindMenu(ids::kMainMenu);
    ASSERT_NE(menu, nullptr);
    const res::MenuTemplate& edit = (*menu)[1];
    ASSERT_EQ(edit.text, "&Edit");
    ASSERT_EQ(edit.items.size(), 6u);
    EXPECT_EQ(edit.items[0].id, ids::kRestoreDeleted);
    EXPECT_TRUE(edit.items[1].separator);
    EXPECT_EQ(edit.items[2].id, ids::kFind);
    EXPECT_EQ(edit.items[2].text, "&Find...");
    EXPECT_EQ(edit.items[3].id, ids::kFindDuplicates);
    EXPECT_EQ(edit.items[3].text, "Find D&uplicates...");
    EXPECT_EQ(edit.items[4].id, ids::kCheckLinks);
    EXPECT_EQ(edit.items[5].id, ids::kFetchIcons);
    EXPECT_EQ(res::ShortcutKeys(ids::kFind), std::vector<std::string>{"Ctrl+F"});
    EXPECT_TRUE(res::ShortcutKeys(ids::kFindDuplicates).empty());
}

}  // namespace
}  // namespace findui_test
