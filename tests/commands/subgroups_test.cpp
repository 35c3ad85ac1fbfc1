// Groups as a tree: Rename Group and Delete Group of a group with subgroups ("Work / Docs" under
// "Work") ask once and take the subgroups in the same transaction; Ctrl+Page Down and Up step
// through the groups as the selector draws them. Each checked again after a restart.

#include <string>
#include <vector>

#include "commands/dialogs.h"
#include "commands_fixture.h"
#include "model/collection.h"
#include "platform/ui/controls.h"
#include "platform/ui/treerows.h"
#include "res/ids.h"

namespace commands_test {
namespace {

// Three counts all levels below Work: "Work / Docs", "Work / Docs / Old" and "work / Misc", whose
// different case doesn't matter. Workshop isn't counted.
const Box kRenameThree{"Rename its 3 subgroups too?", "question", "okcancel"};
// Comes second, after the question about the group itself. Cancel here spares the subgroups but no
// longer saves the group.
const Box kDeleteThree{"Delete its 3 subgroups and their bookmarks too?", "question", "okcancel"};
const Box kDeleteGroupQuestion{"The currently selected group will be deleted...", "question",
                               "okcancel"};
// Also shown when the new name itself is free but one of the renamed subgroups would land on an
// existing group.
const Box kUnique{"Each group must have the unique name. Please type in another.", "stop", "ok"};

// Stores six groups with one bookmark each, so after a delete or restore the number of groups and
// of bookmarks should agree. Four of them form the tree under Work, two levels deep; Home and
// Workshop stand outside it and must survive whatever happens to Work.
class SubgroupsTest : public CommandsTest {
  protected:
    void SetUp() override {
        Store("Work", "Wiki", "http://wiki.example/");
        Store("Work / Docs", "Manual", "http://manual.example/");
        Store("Work / Docs / Old", "Archive", "http://archive.example/");
        // Written with a small w so that the tests notice a subgroup match that depends on case.
        Store("work / Misc", "Lunch", "http://lunch.example/");
        // A name that only starts like the group is no subgroup of it.
        Store("Workshop", "Tools", "http://tools.example/");
        Store("Home", "Garden", "http://garden.example/");
    }
    void ShowWork() { h.SelectGroupInSelector("Work"); }
};

struct Answered {
    // Given to the subgroup question only; the rename dialog itself is confirmed in both cases.
    int answer;
    Groups groups;  // after the rename, as the store and the next start hold them
};

// The whole prefix is replaced, so "work / Misc" becomes "Job / Misc" and its small w is gone.
const Answered kRenameOk{
    IDOK, {"Home", "Job", "Job / Docs", "Job / Docs / Old", "Job / Misc", "Workshop"}};
// Cancel declines only the subgroups. Work still becomes Job, and the old subgroups stay under a
// prefix that no longer has a group of its own.
const Answered kRenameCancel{
    IDCANCEL, {"Home", "Job", "Work / Docs", "Work / Docs / Old", "work / Misc", "Workshop"}};

class RenameSubgroupsTest : public SubgroupsTest, public ::testing::WithParamInterface<Answered> {};

// Queues the dialog's new name and then the answer to the question, in the order the command asks
// for them. The store is read before the program ends, so the rename has to be written by the
// command and not at exit.
TEST_P(RenameSubgroupsTest, RenameGroupAsksOnceAndRenamesTheSubgroupsInTheSameTransaction) {
    const Answered& c = GetParam();
    RunProgram([&] {
        ShowWork();
        TakeSeen();
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Job"}}, true});
        h.host.AnswerMessage(c.answer);
        h.Command(ids::kRenameGroup);
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kRenameThree});
        EXPECT_EQ(g_currentGroup, "Job");
        EXPECT_EQ(StoredGroups(), c.groups);
        // The store and g_groups could be right while bookmarks in memory still name the old
        // group. Lunch is the one to look at because its group also differs in case.
        for (const CBookmark& b : g_bookmarks) {
            if (b.m_name == "Lunch") {
                EXPECT_EQ(b.m_group, c.answer == IDOK ? "Job / Misc" : "work / Misc");
            }
        }
    });
    RunProgram([&] {
        EXPECT_EQ(g_groups, c.groups);
        // The deepest group is opened to show that a nested path keeps its tail and its bookmark:
        // "Work / Docs / Old" turns into "Job / Docs / Old".
        h.SelectGroupInSelector(c.answer == IDOK ? "Job / Docs / Old" : "Work / Docs / Old");
        EXPECT_EQ(Rows(), (Pairs{{"Archive", "http://archive.example/"}}));
    });
}

INSTANTIATE_TEST_SUITE_P(Answers, RenameSubgroupsTest, ::testing::Values(kRenameOk, kRenameCancel));

// Job itself is free, but "Work / Docs" would become the existing "Job / Docs". That one clash
// refuses the whole rename, so Work keeps its name as well.
TEST_F(SubgroupsTest, RenameGroupRefusesASubgroupNameThatIsTaken) {
    Store("Job / Docs", "Taken", "http://taken.example/");
    RunProgram([&] {
        ShowWork();
        TakeSeen();
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Job"}}, true});
        h.host.AnswerMessage(IDOK);
        // The dialog stays open; its Cancel leaves everything as it was.
        h.host.AnswerDialog({ids::kRenameGroupDialog, {}, false});
        h.Command(ids::kRenameGroup);
        // The question comes before the names are checked, so the user agrees to the subgroups
        // first and is refused afterwards.
        EXPECT_EQ(TakeBoxes(), (std::vector<Box>{kRenameThree, kUnique}));
        EXPECT_EQ(g_currentGroup, "Work");
        // These two checks rule out a rename that stopped halfway or merged Manual into the group
        // already there.
        EXPECT_TRUE(GroupStored("Work / Docs"));
        EXPECT_EQ(Stored("Job / Docs"), (Pairs{{"Taken", "http://taken.example/"}}));
    });
}

// No answer to a message is queued, because none should be asked for. Workshop shares its first
// letters with Work, and the Work tree has to stay as it is.
TEST_F(SubgroupsTest, AGroupWithoutSubgroupsIsRenamedWithoutTheQuestion) {
    RunProgram([&] {
        h.SelectGroupInSelector("Workshop");
        TakeSeen();
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Shed"}}, true});
        h.Command(ids::kRenameGroup);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_TRUE(GroupStored("Shed"));
        EXPECT_TRUE(GroupStored("Work / Docs"));
    });
}

// The parameter is the answer to the second question; the first one is answered with OK in both
// instances.
class DeleteSubgroupsTest : public SubgroupsTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeleteSubgroupsTest, DeleteGroupAsksWhetherTheSubgroupsGoToo) {
    const int answer = GetParam();
    RunProgram([&] {
        ShowWork();
        TakeSeen();
        h.host.AnswerMessage(IDOK);
        h.host.AnswerMessage(answer);
        h.Command(ids::kDeleteGroup);
        EXPECT_EQ(TakeBoxes(), (std::vector<Box>{kDeleteGroupQuestion, kDeleteThree}));
        // Work is gone in both lists, and the answer decides only about the three groups below it.
        const Groups left = answer == IDOK ? Groups{"Home", "Workshop"}
                                           : Groups{"Home", "Work / Docs", "Work / Docs / Old",
                                                    "work / Misc", "Workshop"};
        EXPECT_EQ(StoredGroups(), left);
        // Four are Wiki, Manual, Archive and Lunch. With Cancel only Wiki, the bookmark of Work
        // itself, is in the deleted list.
        EXPECT_EQ(g_deletedBookmarks.size(), answer == IDOK ? 4u : 1u);
    });
    RunProgram([&] {
        EXPECT_EQ(g_groups.size(), answer == IDOK ? 2u : 5u);
        EXPECT_EQ(g_bookmarks.size(), answer == IDOK ? 2u : 5u);
    });
}

// The first OK deletes Work and the second its subgroups, leaving two groups. Counting after a
// restart shows that the four restored groups and their bookmarks also reached the store.
TEST_F(SubgroupsTest, RestoreDeletedItemsBringsTheDeletedSubgroupsBack) {
    RunProgram([&] {
        ShowWork();
        h.host.AnswerMessage(IDOK);
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);
        h.Command(ids::kRestoreDeleted);
    });
    RunProgram([&] {
        EXPECT_EQ(g_groups.size(), 6u);
        EXPECT_EQ(g_bookmarks.size(), 6u);
    });
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteSubgroupsTest, ::testing::Values(IDOK, IDCANCEL));

// Six groups need five steps from Home to Workshop. The loop makes seven, so the last two show
// that the step doesn't wrap round to Home.
TEST_F(SubgroupsTest, PageKeysStepThroughTheGroupsAsTheTreeDrawsThem) {
    RunProgram([&] {
        h.SelectGroupInSelector("Home");
        std::vector<std::string> seen{g_currentGroup};
        for (int i = 0; i < 7; ++i) {
            h.Command(ids::kNextGroup);
            seen.push_back(g_currentGroup);
        }
        // "work / Misc" is drawn under "Work"; at the end the step goes nowhere.
        EXPECT_EQ(seen, (Groups{"Home", "Work", "Work / Docs", "Work / Docs / Old", "work / Misc",
                                "Workshop", "Workshop", "Workshop"}));
        EXPECT_EQ(Rows(), (Pairs{{"Tools", "http://tools.example/"}}));
        h.Command(ids::kPreviousGroup);
        EXPECT_EQ(g_currentGroup, "work / Misc");
        EXPECT_EQ(h.SelectorText(), "work / Misc");
        h.SelectGroupInSelector("Home");
        // The same limit at the other end: a step back from the first group stays there.
        h.Command(ids::kPreviousGroup);
        EXPECT_EQ(g_currentGroup, "Home");
    });
}

// Each entry is reduced to its depth and last part, so "Work / Docs / Old" reads "2 Old" and "work
// / Misc" reads "1 Misc", one level below Work despite the small w.
TEST_F(SubgroupsTest, MoveToListsItsTargetsAsTheSameTree) {
    RunProgram([&] {
        CMoveToDlg dialog;
        dialog.CreateFromTemplate();
        dialog.OnInitDialog();
        auto* choice = static_cast<CComboBox*>(dialog.GetDlgItem(ids::kGroupChoice));
        // Has to be an ASSERT, since the pointer is used on the next line.
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->TreeSeparator(), " / ");
        std::vector<std::string> drawn;
        // Rows are computed from the entries and separator the combo box itself holds, so a wrong
        // separator would leave the names whole and at depth 0.
        for (const TreeRow& row : TreeRows(choice->Entries(), choice->TreeSeparator()))
            drawn.push_back(std::to_string(row.depth) + " " + row.text);
        EXPECT_EQ(drawn, (Groups{"0 Home", "0 Work", "1 Docs", "2 Old", "1 Misc", "0 Workshop"}));
    });
}

}  // namespace
}  // namespace commands_test
