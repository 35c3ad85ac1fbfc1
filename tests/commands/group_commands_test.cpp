// Add Group, Delete Group and Rename Group through the running program: the collection, the
// selector and list, the message boxes, the menu item and the store, also after a restart.

#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/dialogs.h"
#include "commands_fixture.h"
#include "res/ids.h"
#include "store/registrystore.h"

namespace commands_test {
namespace {

// Drives the three group commands inside a headless run. A test queues the answers to the dialogs
// and boxes it expects, sends the command, and then compares the globals g_groups, g_bookmarks and
// g_currentGroup with the selector, the rows and the store. The answers must come first, because
// the command has finished with its dialogs by the time it returns. TakeSeen empties the record of
// events, so a call before the command keeps earlier boxes out of the comparison. A second
// RunProgram on the same harness acts as a restart and shows what the store alone preserves.
const Box kUnique{"Each group must have the unique name. Please type in another.", "stop", "ok"};
const Box kUnstorable{
    "A group name must not be empty, contain a backslash or be longer than 225 characters.", "stop",
    "ok"};
const Box kDeleteGroupQuestion{"The currently selected group will be deleted...", "question",
                               "okcancel"};

// Two stored groups, News with two bookmarks and Work with one, written before any run so that the
// first start loads them. News comes first and is therefore the group on show, which Delete Group
// and Rename Group act on unless a test selects another.
class GroupCommandsTest : public CommandsTest {
  protected:
    void SetUp() override {
        Store("News", "Daily", "http://daily.example/");
        Store("News", "Weekly", "http://weekly.example/");
        Store("Work", "Wiki", "http://wiki.example/");
    }
};

// --- Add Group ------------------------------------------------------------------------------

TEST_F(GroupCommandsTest, AddGroupAppendsTheGroupAndShowsIt) {
    RunProgram([&] {
        TakeSeen();
        // Set by hand, although groups are stored, so that the 0 expected below must come from the
        // command.
        g_noStoredGroups = 1;
        // "Aardvark" sorts before "News", so its place tells appending from sorting: last in this
        // run, first after the restart.
        h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, "Aardvark"}}, true});
        h.Command(ids::kAddGroup);
        const Seen seen = TakeSeen();
        EXPECT_EQ(seen.dialogs, std::vector<int>{ids::kAddGroupDialog});
        EXPECT_TRUE(seen.boxes.empty());
        // At the end of the selector whatever its name, selected, with an empty list.
        EXPECT_EQ(g_groups, (Groups{"News", "Work", "Aardvark"}));
        EXPECT_EQ(g_currentGroup, "Aardvark");
        EXPECT_EQ(SelectorEntries(), (Groups{"News", "Work", "Aardvark"}));
        // Index 2 is the third entry, the one just added.
        EXPECT_EQ(g_groupCombo->GetCurSel(), 2);
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(g_noStoredGroups, 0);
        EXPECT_TRUE(h.Main().HasFocus());
        // The new group reaches the store when the command ends.
        EXPECT_TRUE(GroupStored("Aardvark"));
    });
    // Repeated after the program has ended: a group without bookmarks has nothing but its key to
    // keep it, and the exit must not lose that.
    EXPECT_TRUE(GroupStored("Aardvark"));
    // The groups now come back in name order, no longer in the order in which they were added.
    RunProgram([&] { EXPECT_EQ(g_groups, (Groups{"Aardvark", "News", "Work"})); });
}

TEST_F(GroupCommandsTest, AddGroupDialogStartsEmptyWithTheFocusInTheNameBox) {
    RunProgram([&] {
        CAddGroupDlg dialog;
        // The dialog is built by hand here, and its controls must exist before OnInitDialog and
        // GetDlgItem can reach them.
        dialog.CreateFromTemplate();
        // FALSE tells the framework that the handler has placed the focus itself; after TRUE the
        // framework would set it to the first control.
        EXPECT_EQ(dialog.OnInitDialog(), FALSE);
        CWnd* edit = dialog.GetDlgItem(ids::kNameEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->HasFocus());
        EXPECT_EQ(edit->GetWindowText(), "");
    });
}

// One row of the tables for Add Group and Rename Group: the typed name and the box that must
// refuse it, which also tells which of the two rules was applied.
struct RefusedName {
    const char* why;
    std::string name;
    Box box;
};

// Each refused name keeps the dialog open with its text: a second OK without typing is
// refused the same way, and the Cancel that follows changes nothing.
TEST_F(GroupCommandsTest, AddGroupRefusesDuplicatesAndNamesTheStoreCannotHold) {
    // "news" is refused because Add Group compares names without regard to case. 226 characters is
    // one more than the limit named in the box.
    const std::vector<RefusedName> cases = {
        {"another capitalisation of a group", "news", kUnique},
        {"the same name", "Work", kUnique},
        {"empty", "", kUnstorable},
        {"a backslash", "Old\\News", kUnstorable},
        {"226 characters", std::string(226, 'g'), kUnstorable},
    };
    for (const RefusedName& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own run. A refusal leaves the store as it was, so each starts from
        // the same two groups.
        RunProgram([&] {
            TakeSeen();
            h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, c.name}}, true});
            h.host.AnswerDialog({ids::kAddGroupDialog, {}, true});
            h.host.AnswerDialog({ids::kAddGroupDialog, {}, false});
            h.Command(ids::kAddGroup);
            const Seen seen = TakeSeen();
            // Three answers but one dialog event: the dialog stays open after a refusal and is not
            // opened anew.
            EXPECT_EQ(seen.dialogs, std::vector<int>{ids::kAddGroupDialog});
            EXPECT_EQ(seen.boxes, (std::vector<Box>{c.box, c.box}));
            EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
            EXPECT_EQ(g_currentGroup, "News");
            EXPECT_EQ(SelectorEntries(), (Groups{"News", "Work"}));
        });
        // Read after the run has ended, so a save at exit must not have added the refused name
        // either.
        EXPECT_EQ(StoredGroups(), (Groups{"News", "Work"}));
    }
}

TEST_F(GroupCommandsTest, AddGroupAcceptsTheLongestStorableName) {
    // Taken from the constant, so the accepted length follows the store's limit. Together with the
    // 226 characters refused above it checks both sides of the boundary.
    const std::string longest(kMaxGroupName, 'g');
    RunProgram([&] {
        h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, longest}}, true});
        h.Command(ids::kAddGroup);
        EXPECT_EQ(g_groups.back(), longest);
        EXPECT_EQ(g_currentGroup, longest);
    });
    RunProgram([&] { EXPECT_EQ(g_groups, (Groups{longest, "News", "Work"})); });
}

TEST_F(GroupCommandsTest, AddGroupTestsUniquenessBeforeTheStoreRule) {
    RunProgram([&] {
        // A name the store cannot hold can still be in memory (a set file may bring one).
        g_groups.push_back("Old\\News");
        TakeSeen();
        // Breaks both rules: it has a backslash, and apart from case it equals the entry just
        // pushed. Getting kUnique alone shows which test comes first.
        h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, "OLD\\news"}}, true});
        h.Command(ids::kAddGroup);
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kUnique});
        // Takes the unstorable name out again before the run goes on to its end.
        g_groups.pop_back();
    });
}

TEST_F(GroupCommandsTest, CancelInAddGroupChangesNothing) {
    RunProgram([&] {
        TakeSeen();
        // A valid name is typed but the dialog is cancelled, so the text must not get beyond the
        // dialog.
        h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, "Aardvark"}}, false});
        h.Command(ids::kAddGroup);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(Rows(), (Pairs{{"Daily", "http://daily.example/"},
                                 {"Weekly", "http://weekly.example/"}}));
    });
    EXPECT_EQ(StoredGroups(), (Groups{"News", "Work"}));
}

// --- Delete Group ---------------------------------------------------------------------------

TEST_F(GroupCommandsTest, DeleteGroupRemovesTheGroupItsBookmarksAndItsKey) {
    RunProgram([&] {
        TakeSeen();
        // Nothing has been deleted in this run yet; the same item must be enabled after the
        // command.
        EXPECT_TRUE(RestoreItemGrayed());
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kDeleteGroupQuestion});
        EXPECT_EQ(g_groups, Groups{"Work"});
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{Bookmark("http://wiki.example/", "Wiki", "Work")}));
        // The list held Daily before Weekly, and the deleted ones arrive the other way round.
        EXPECT_EQ(g_deletedBookmarks,
                  (CBookmarkArray{Bookmark("http://weekly.example/", "Weekly", "News"),
                                  Bookmark("http://daily.example/", "Daily", "News")}));
        EXPECT_FALSE(RestoreItemGrayed());
        // The first remaining group is shown.
        EXPECT_EQ(g_currentGroup, "Work");
        EXPECT_EQ(SelectorEntries(), Groups{"Work"});
        EXPECT_EQ(h.SelectorText(), "Work");
        EXPECT_EQ(Rows(), (Pairs{{"Wiki", "http://wiki.example/"}}));
        // The key goes at once.
        EXPECT_FALSE(GroupStored("News"));
    });
    RunProgram([&] {
        // The group was removed from the store and not merely from memory, so the restart does not
        // bring it back.
        EXPECT_EQ(g_groups, Groups{"Work"});
        EXPECT_EQ(g_bookmarks.size(), 1u);
    });
}

TEST_F(GroupCommandsTest, DeleteGroupTakesEverySpellingAndHandsOverInReverseOrder) {
    RunProgram([&] {
        // "NEWS" and "news" stand next to each other on purpose: a loop that steps on after
        // erasing one entry would skip the other.
        g_groups = {"Alpha", "News", "Beta", "NEWS", "news"};
        // "nEwS" on the last bookmark matches none of the group entries exactly, so it goes only
        // if the comparison ignores case.
        g_bookmarks = {
            Bookmark("u0", "a0", "Alpha"), Bookmark("u1", "b1", "Beta"),
            Bookmark("u2", "n2", "News"),  Bookmark("u3", "a3", "Alpha"),
            Bookmark("u4", "b4", "Beta"),  Bookmark("u5", "n5", "NEWS"),
            Bookmark("u6", "a6", "Alpha"), Bookmark("u7", "n7", "nEwS"),
        };
        // The store holds what the window does, each spelling under the one key of its name.
        ASSERT_TRUE(ReplaceStoredCollection());
        // The globals were changed behind the window's back, so the controls are refilled by hand:
        // the selector first, because SelectGroup needs its entries, then the list for the current
        // group.
        FillGroupSelector();
        SelectGroup("News");
        FillBookmarkList(g_currentGroup);
        // n2, n5 and n7: the list already treats the three spellings as one group, as the command
        // must.
        ASSERT_EQ(Rows().size(), 3u);
        TakeSeen();
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);
        EXPECT_EQ(g_groups, (Groups{"Alpha", "Beta"}));
        // The matches stand at positions 2, 5 and 7 of g_bookmarks and are handed over as 7, 5, 2,
        // each with its own spelling of the group.
        EXPECT_EQ(g_deletedBookmarks,
                  (CBookmarkArray{Bookmark("u7", "n7", "nEwS"), Bookmark("u5", "n5", "NEWS"),
                                  Bookmark("u2", "n2", "News")}));
        // The bookmarks that stay, at positions 0, 1, 3, 4 and 6, keep their order.
        EXPECT_EQ(g_bookmarks,
                  (CBookmarkArray{Bookmark("u0", "a0", "Alpha"), Bookmark("u1", "b1", "Beta"),
                                  Bookmark("u3", "a3", "Alpha"), Bookmark("u4", "b4", "Beta"),
                                  Bookmark("u6", "a6", "Alpha")}));
        EXPECT_EQ(g_currentGroup, "Alpha");
        EXPECT_EQ(Rows(), (Pairs{{"a0", "u0"}, {"a3", "u3"}, {"a6", "u6"}}));
        EXPECT_FALSE(GroupStored("News"));
    });
}

TEST_F(GroupCommandsTest, CancelInDeleteGroupChangesNothing) {
    RunProgram([&] {
        TakeSeen();
        h.host.AnswerMessage(IDCANCEL);
        h.Command(ids::kDeleteGroup);
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kDeleteGroupQuestion});
        EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
        // Two bookmarks of News and one of Work, all still there.
        EXPECT_EQ(g_bookmarks.size(), 3u);
        EXPECT_TRUE(g_deletedBookmarks.empty());
        EXPECT_TRUE(RestoreItemGrayed());
        EXPECT_TRUE(GroupStored("News"));
    });
}

TEST_F(GroupCommandsTest, DeletingTheLastGroupLeavesAnEmptyWindowAndTheName) {
    RunProgram([&] {
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);  // News
        // Drops the question asked for News, so that the comparison below sees just the one for
        // Work.
        TakeSeen();
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);  // Work
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kDeleteGroupQuestion});
        EXPECT_TRUE(g_groups.empty());
        EXPECT_TRUE(g_bookmarks.empty());
        // Two from News and one from Work: the second delete adds to the deleted bookmarks and
        // does not replace them.
        EXPECT_EQ(g_deletedBookmarks.size(), 3u);
        EXPECT_TRUE(SelectorEntries().empty());
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(g_rowCount, 0);
        // The name stays although its group is gone. Code that reads g_currentGroup must therefore
        // not take it as proof that such a group exists.
        EXPECT_EQ(g_currentGroup, "Work");
        EXPECT_FALSE(RestoreItemGrayed());
        // Stays 0 even though the store now has no group left.
        EXPECT_EQ(g_noStoredGroups, 0);
        EXPECT_TRUE(StoredGroups().empty());

        // With no group left there is nothing to ask about.
        h.Command(ids::kDeleteGroup);
        // No answer was queued for this command, and none is needed, because it ends without a
        // question.
        EXPECT_TRUE(TakeSeen().boxes.empty());
        EXPECT_EQ(g_currentGroup, "Work");

        // A new group fills the empty window again.
        h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, "Fresh"}}, true});
        h.Command(ids::kAddGroup);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(SelectorEntries(), Groups{"Fresh"});
        EXPECT_EQ(h.SelectorText(), "Fresh");
        EXPECT_EQ(g_currentGroup, "Fresh");
    });
}

TEST_F(GroupCommandsTest, DeletingAGroupWithoutBookmarksStillEnablesRestore) {
    RunProgram([&] {
        h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, "Empty"}}, true});
        h.Command(ids::kAddGroup);
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);
        EXPECT_TRUE(g_deletedBookmarks.empty());
        // Enabled although g_deletedBookmarks is empty, so the menu item cannot depend on that
        // array alone.
        EXPECT_FALSE(RestoreItemGrayed());
        EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
        EXPECT_EQ(g_currentGroup, "News");
    });
}

// --- Rename Group ---------------------------------------------------------------------------

TEST_F(GroupCommandsTest, RenameGroupRenamesEverySpellingAndMovesTheKeyAtOnce) {
    RunProgram([&] {
        // A spelling that g_groups does not list. The rename has to find it by comparing without
        // regard to case, or the bookmark would stay behind under the old name.
        g_bookmarks.push_back(Bookmark("http://extra.example/", "Extra", "NEWS"));
        ASSERT_TRUE(ReplaceStoredCollection());
        TakeSeen();
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Press"}}, true});
        h.Command(ids::kRenameGroup);
        const Seen seen = TakeSeen();
        EXPECT_EQ(seen.dialogs, std::vector<int>{ids::kRenameGroupDialog});
        EXPECT_TRUE(seen.boxes.empty());
        EXPECT_EQ(g_groups, (Groups{"Press", "Work"}));
        // The name before the change is kept here after the command has ended.
        EXPECT_EQ(g_oldGroupName, "News");
        EXPECT_EQ(g_currentGroup, "Press");
        EXPECT_EQ(SelectorEntries(), (Groups{"Press", "Work"}));
        EXPECT_EQ(h.SelectorText(), "Press");
        // Wiki is the only bookmark outside the renamed group. All others must have the new name,
        // including Extra, which came in as "NEWS".
        for (const CBookmark& b : g_bookmarks) {
            EXPECT_EQ(b.m_group, b.m_name == "Wiki" ? "Work" : "Press") << b.m_name;
        }
        EXPECT_EQ(Rows(), (Pairs{{"Daily", "http://daily.example/"},
                                 {"Weekly", "http://weekly.example/"},
                                 {"Extra", "http://extra.example/"}}));
        // Without waiting for the save: the old key is gone and the new one holds the group.
        EXPECT_FALSE(GroupStored("News"));
        // Read while the program is still running: the new key holds all three bookmarks in the
        // order of the list.
        EXPECT_EQ(Stored("Press"), (Pairs{{"Daily", "http://daily.example/"},
                                          {"Weekly", "http://weekly.example/"},
                                          {"Extra", "http://extra.example/"}}));
    });
    RunProgram([&] {
        EXPECT_EQ(g_groups, (Groups{"Press", "Work"}));
        EXPECT_EQ(Rows().size(), 3u);
    });
}

TEST_F(GroupCommandsTest, RenameGroupDialogShowsTheWholeCurrentNameSelected) {
    RunProgram([&] {
        // Put back after the loop, since the names set in between stand for no group, or in the
        // second round for none that the store could hold.
        const std::string saved = g_currentGroup;
        // The second name is longer than any storable one and must still be shown whole, not cut
        // to the limit.
        for (const std::string& name : {std::string("News"), std::string(300, 'n')}) {
            g_currentGroup = name;
            CRenameGroupDlg dialog;
            dialog.CreateFromTemplate();
            EXPECT_EQ(dialog.OnInitDialog(), FALSE);
            auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(ids::kNameEdit));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->GetWindowText(), name);
            // Starts at -1, which no full selection gives, so a GetSel that wrote nothing would
            // fail the checks. For "News" the range is 0 to 4.
            int start = -1;
            int end = -1;
            edit->GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, static_cast<int>(name.size()));
            EXPECT_TRUE(edit->HasFocus());
        }
        g_currentGroup = saved;
    });
}

TEST_F(GroupCommandsTest, RenameGroupRefusesTheUnchangedNameAndUnstorableNames) {
    // Unlike in Add Group, the comparison for a rename is exact: "News" itself is refused as a
    // duplicate, while "news" for News is accepted in a later test.
    const std::vector<RefusedName> cases = {
        {"the unchanged name", "News", kUnique},
        {"another group's name", "Work", kUnique},
        {"empty", "", kUnstorable},
        {"a backslash", "News\\Old", kUnstorable},
        {"226 characters", std::string(226, 'n'), kUnstorable},
        {"longer than a row could hold", std::string(300, 'n'), kUnstorable},
    };
    for (const RefusedName& c : cases) {
        SCOPED_TRACE(c.why);
        RunProgram([&] {
            TakeSeen();
            h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, c.name}}, true});
            h.host.AnswerDialog({ids::kRenameGroupDialog, {}, true});
            // The last answer types a valid name and then cancels. "Press" must therefore appear
            // neither on the bookmarks nor in the store.
            h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Press"}}, false});
            h.Command(ids::kRenameGroup);
            const Seen seen = TakeSeen();
            EXPECT_EQ(seen.dialogs, std::vector<int>{ids::kRenameGroupDialog});
            EXPECT_EQ(seen.boxes, (std::vector<Box>{c.box, c.box}));
            EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
            EXPECT_EQ(g_currentGroup, "News");
            for (const CBookmark& b : g_bookmarks) EXPECT_NE(b.m_group, "Press");
            EXPECT_TRUE(GroupStored("News"));
            EXPECT_FALSE(GroupStored("Press"));
        });
    }
}

TEST_F(GroupCommandsTest, RenameGroupAcceptsAnotherCapitalisationOfItsName) {
    RunProgram([&] {
        TakeSeen();
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "news"}}, true});
        h.Command(ids::kRenameGroup);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(g_groups, (Groups{"news", "Work"}));
        EXPECT_EQ(g_currentGroup, "news");
        // Both bookmarks are still on show, so they followed the change of spelling.
        EXPECT_EQ(Rows().size(), 2u);
        // The key itself takes the new spelling, although registry lookups do not tell the two
        // apart.
        EXPECT_EQ(StoredGroups(), (Groups{"news", "Work"}));
        // Old and new name mean the same key here, so removing the old one after writing the new
        // one would lose both bookmarks.
        EXPECT_EQ(Stored("news").size(), 2u);
    });
    RunProgram([&] { EXPECT_EQ(g_groups, (Groups{"news", "Work"})); });
}

TEST_F(GroupCommandsTest, RenamingAToBWhileBExistsListsBothEntriesWithAllBookmarks) {
    Store("A", "Apple", "http://apple.example/");
    Store("b", "Banana", "http://banana.example/");
    RunProgram([&] {
        h.SelectGroupInSelector("A");
        // "B" differs from the existing "b" in case only, which passes the exact comparison of a
        // rename; Add Group would refuse it.
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "B"}}, true});
        TakeSeen();
        h.Command(ids::kRenameGroup);
        EXPECT_TRUE(TakeBoxes().empty());
        // "B" takes the place of "A" at the front, and "b" stays as an entry of its own.
        EXPECT_EQ(g_groups, (Groups{"B", "b", "News", "Work"}));
        EXPECT_EQ(SelectorEntries(), (Groups{"B", "b", "News", "Work"}));
        // Both entries list the same two rows because the list ignores case. Apple comes first, in
        // the order of the collection in memory.
        const Pairs both{{"Apple", "http://apple.example/"}, {"Banana", "http://banana.example/"}};
        EXPECT_EQ(Rows(), both);
        h.SelectGroupInSelector("b");
        EXPECT_EQ(Rows(), both);
        // One key holds both, since the store does not tell B from b; its values keep the
        // order they were first written in.
        EXPECT_FALSE(GroupStored("A"));
        const Pairs stored{{"Banana", "http://banana.example/"},
                           {"Apple", "http://apple.example/"}};
        EXPECT_EQ(Stored("B"), stored);
    });
    // The two entries shared one key, so a restart finds a single group. It has the spelling "b"
    // of the key that was there first, and its rows follow the order of the stored values, Banana
    // before Apple.
    RunProgram([&] {
        EXPECT_EQ(g_groups, (Groups{"b", "News", "Work"}));
        EXPECT_EQ(g_currentGroup, "b");
        EXPECT_EQ(Rows(), (Pairs{{"Banana", "http://banana.example/"},
                                 {"Apple", "http://apple.example/"}}));
    });
}

TEST_F(GroupCommandsTest, RenamingWhenNoGroupIsLeftStoresNoKey) {
    RunProgram([&] {
        // Two rounds, one for News and one for Work, each with its own OK queued.
        for (int i = 0; i < 2; ++i) {
            h.host.AnswerMessage(IDOK);
            h.Command(ids::kDeleteGroup);
        }
        ASSERT_TRUE(g_groups.empty());
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Ghost"}}, true});
        h.Command(ids::kRenameGroup);
        // The current name changes although no entry in g_groups goes with it. A key written for
        // it would turn up as a group at the next start, so the store must stay empty.
        EXPECT_EQ(g_currentGroup, "Ghost");
        EXPECT_TRUE(g_groups.empty());
        EXPECT_TRUE(StoredGroups().empty());
    });
}

TEST_F(GroupCommandsTest, CancelInRenameGroupChangesNothing) {
    RunProgram([&] {
        TakeSeen();
        // Typed and then cancelled: neither the names in memory nor the key may change.
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Press"}}, false});
        h.Command(ids::kRenameGroup);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_TRUE(GroupStored("News"));
    });
    // A restart reads the old names, so the exit stored nothing of the cancelled rename.
    RunProgram([&] { EXPECT_EQ(g_groups, (Groups{"News", "Work"})); });
}

}  // namespace
}  // namespace commands_test
