// Restore Deleted Items through the running program: what comes back, in which order, which
// groups are recreated and announced, what is shown, and when the store sees it.

#include <algorithm>
#include <string>
#include <vector>

#include "commands_fixture.h"
#include "res/ids.h"

namespace commands_test {
namespace {

// Expected first whenever the tests check the boxes of a restore that brings something back. The
// boxes for recreated groups follow it, and a restore with nothing deleted shows no box at all.
const Box kRestoring{"Restoring items...", "information", "ok"};
// Builds the box expected once for each group the restore has to recreate. A group that still
// exists gets none, so bringing Wiki back into an existing Work shows kRestoring alone.
Box RestoringGroup(const std::string& group) {
    return {"Restoring group: " + group + "...", "information", "ok"};
}

// Works on its own copy, so the caller's order survives. Sorting drops only the order from a
// comparison: a pair that occurs twice still has to occur twice on the other side.
Pairs Sorted(Pairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Starts each test from five stored bookmarks, three in News and two in Work. A test deletes and
// restores inside one RunProgram and often reads the result back in a second one, which sees only
// what reached the store. The order in which SetUp stores the rows matters, because the expected
// lists are derived from it.
class RestoreTest : public CommandsTest {
  protected:
    void SetUp() override {
        Store("News", "Daily", "http://daily.example/");
        Store("News", "Weekly", "http://weekly.example/");
        Store("News", "Monthly", "http://monthly.example/");
        Store("Work", "Wiki", "http://wiki.example/");
        Store("Work", "Tools", "http://tools.example/");
    }
    // The command works on the current group, so the group is selected first. The OK has to be
    // waiting before the command runs, because the question comes up during it. One answer is
    // enough here, as neither News nor Work has subgroups.
    void DeleteGroup(const std::string& group) {
        h.SelectGroupInSelector(group);
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);
    }
    // Finds the row by name in the list as shown once the group is selected. The name should occur
    // exactly once in the group: with no match this helper selects nothing before the command
    // runs, and with two the loop carries on to the later one.
    void DeleteRow(const std::string& group, const std::string& name) {
        h.SelectGroupInSelector(group);
        const Pairs rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].first == name) h.SelectRow(static_cast<int>(i));
        }
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteUrl);
    }
};

TEST_F(RestoreTest, WithNothingDeletedNothingHappens) {
    RunProgram([&] {
        // Called ahead of the command so that the check below covers only what the command itself
        // shows.
        TakeSeen();
        // Full copies, so a change of order or content would show as well as a change in size.
        const CStringArray groups = g_groups;
        const CBookmarkArray bookmarks = g_bookmarks;
        h.Command(ids::kRestoreDeleted);
        EXPECT_TRUE(h.host.TakeEvents().empty());
        EXPECT_EQ(g_groups, groups);
        EXPECT_EQ(g_bookmarks, bookmarks);
        EXPECT_TRUE(RestoreItemGrayed());
    });
}

// News is appended behind Work although it came first before. Its rows were Daily, Weekly, Monthly
// and return as Monthly, Weekly, Daily. Work is both the current and the first group here, so this
// test alone can't tell whether the restore moves the view; the next one can.
TEST_F(RestoreTest, ADeletedGroupComesBackAtTheEndWithItsBookmarksReversed) {
    RunProgram([&] {
        DeleteGroup("News");
        TakeSeen();
        h.Command(ids::kRestoreDeleted);
        EXPECT_EQ(TakeBoxes(), (std::vector<Box>{kRestoring, RestoringGroup("News")}));
        EXPECT_EQ(g_groups, (Groups{"Work", "News"}));
        EXPECT_EQ(SelectorEntries(), (Groups{"Work", "News"}));
        EXPECT_EQ(g_currentGroup, "Work");
        EXPECT_EQ(h.SelectorText(), "Work");
        EXPECT_EQ(Rows(),
                  (Pairs{{"Wiki", "http://wiki.example/"}, {"Tools", "http://tools.example/"}}));
        EXPECT_TRUE(g_deletedBookmarks.empty());
        EXPECT_TRUE(RestoreItemGrayed());
        h.SelectGroupInSelector("News");
        EXPECT_EQ(Rows(), (Pairs{{"Monthly", "http://monthly.example/"},
                                 {"Weekly", "http://weekly.example/"},
                                 {"Daily", "http://daily.example/"}}));
        // Restored items reach the store when the command ends.
        EXPECT_TRUE(GroupStored("News"));
    });
    // The second start takes its groups from the store, which lists News before Work, so the
    // appended position lasts only for the session. The three rows are those of News, shown as the
    // first group.
    RunProgram([&] {
        EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
        EXPECT_EQ(Rows().size(), 3u);
    });
}

TEST_F(RestoreTest, ABookmarkOfAnExistingGroupReturnsAtTheEndAndTheFirstGroupIsShown) {
    RunProgram([&] {
        DeleteRow("Work", "Wiki");
        // Guards the premise: only if Work is current before the restore does finding News current
        // afterwards prove a switch to the first group.
        ASSERT_EQ(g_currentGroup, "Work");
        TakeSeen();
        h.Command(ids::kRestoreDeleted);
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kRestoring});
        EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(h.SelectorText(), "News");
        h.SelectGroupInSelector("Work");
        EXPECT_EQ(Rows(),
                  (Pairs{{"Tools", "http://tools.example/"}, {"Wiki", "http://wiki.example/"}}));
    });
    RunProgram([&] {
        h.SelectGroupInSelector("Work");
        EXPECT_EQ(Rows().size(), 2u);
    });
}

// Lost stays ahead of the restored bookmarks and belongs to Work, so Work is recreated first
// although News was deleted first. In Work, Lost keeps the top row and the restored Tools and Wiki
// follow in reverse.
TEST_F(RestoreTest, EveryBookmarkGetsItsGroupBackInTheOrderTheScanMeetsIt) {
    RunProgram([&] {
        DeleteGroup("News");
        DeleteGroup("Work");
        ASSERT_TRUE(g_groups.empty());
        // Never deleted: added while its group no longer existed.
        h.host.AnswerDialog({ids::kAddUrlDialog,
                             {{ids::kNameEdit, "Lost"}, {ids::kUrlEdit, "http://lost.example/"}},
                             true});
        // The new bookmark gets Work as its group, as the rows below show, even though g_groups is
        // empty at this point.
        h.Command(ids::kAddUrl);
        TakeSeen();
        h.Command(ids::kRestoreDeleted);
        EXPECT_EQ(TakeBoxes(),
                  (std::vector<Box>{kRestoring, RestoringGroup("Work"), RestoringGroup("News")}));
        EXPECT_EQ(g_groups, (Groups{"Work", "News"}));
        EXPECT_EQ(g_currentGroup, "Work");
        EXPECT_EQ(Rows(), (Pairs{{"Lost", "http://lost.example/"},
                                 {"Tools", "http://tools.example/"},
                                 {"Wiki", "http://wiki.example/"}}));
    });
    // Six are the five of SetUp plus Lost, so the bookmark that had no listed group is stored too.
    RunProgram([&] {
        EXPECT_EQ(g_groups, (Groups{"News", "Work"}));
        EXPECT_EQ(g_bookmarks.size(), 6u);
    });
}

// A deleted bookmark keeps the group name it had when it was deleted, and the rename doesn't reach
// it. Press therefore keeps Weekly and Monthly, while News is recreated at the end with Daily
// alone.
TEST_F(RestoreTest, BookmarksOfARenamedGroupReturnUnderTheOldName) {
    RunProgram([&] {
        DeleteRow("News", "Daily");
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Press"}}, true});
        h.Command(ids::kRenameGroup);
        TakeSeen();
        h.Command(ids::kRestoreDeleted);
        EXPECT_EQ(TakeBoxes(), (std::vector<Box>{kRestoring, RestoringGroup("News")}));
        EXPECT_EQ(g_groups, (Groups{"Press", "Work", "News"}));
        h.SelectGroupInSelector("News");
        EXPECT_EQ(Rows(), (Pairs{{"Daily", "http://daily.example/"}}));
    });
}

// Name and address both match, so neither row is numbered or dropped: the added Daily stands third
// and the restored one goes behind it. Numbering needs the same name with a different address.
TEST_F(RestoreTest, ADeletedBookmarkAddedAgainComesBackTwice) {
    RunProgram([&] {
        DeleteRow("News", "Daily");
        h.host.AnswerDialog({ids::kAddUrlDialog,
                             {{ids::kNameEdit, "Daily"}, {ids::kUrlEdit, "http://daily.example/"}},
                             true});
        h.Command(ids::kAddUrl);
        h.Command(ids::kRestoreDeleted);
        // Needs no selection first, since News is both the group worked on and the first group.
        EXPECT_EQ(Rows(), (Pairs{{"Weekly", "http://weekly.example/"},
                                 {"Monthly", "http://monthly.example/"},
                                 {"Daily", "http://daily.example/"},
                                 {"Daily", "http://daily.example/"}}));
    });
}

// The store keeps one address for each name of a group, so a restored bookmark whose name its
// group meanwhile holds with another address comes back numbered, and the next start lists
// what the window listed.
TEST_F(RestoreTest, ARestoredBookmarkWhoseNameWasTakenMeanwhileIsNumbered) {
    // Tells the newcomer from the original, as both are named Daily.
    const std::string kOther = "http://other.example/";
    struct Case {
        const char* what;
        bool deleteTheNewcomerToo;  // both come back from the deleted list
        Pairs rows;                 // of News after the restore, in list order
    };
    // The number goes to whichever Daily arrives second. In the first case the newcomer is already
    // listed, so the original becomes "Daily (2)". In the second both are deleted and return in
    // the order of their deletion, so the original keeps its name and the newcomer is numbered.
    const Case cases[] = {
        {"taken by a bookmark added meanwhile",
         false,
         {{"Weekly", "http://weekly.example/"},
          {"Monthly", "http://monthly.example/"},
          {"Daily", kOther},
          {"Daily (2)", "http://daily.example/"}}},
        {"taken by another restored bookmark",
         true,
         {{"Weekly", "http://weekly.example/"},
          {"Monthly", "http://monthly.example/"},
          {"Daily", "http://daily.example/"},
          {"Daily (2)", kOther}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside both runs so that the second can compare its list with what the first
        // one showed.
        Pairs shown;
        RunProgram([&] {
            DeleteRow("News", "Daily");
            h.host.AnswerDialog(
                {ids::kAddUrlDialog, {{ids::kNameEdit, "Daily"}, {ids::kUrlEdit, kOther}}, true});
            h.Command(ids::kAddUrl);
            // The original Daily is already gone, so the name matches only the newcomer.
            if (c.deleteTheNewcomerToo) DeleteRow("News", "Daily");
            h.Command(ids::kRestoreDeleted);
            h.SelectGroupInSelector("News");
            shown = Rows();
            EXPECT_EQ(shown, c.rows);
            // Checked while the program still runs, so the numbered name has to be in the store by
            // the end of the command. Both sides are sorted because only the content has to agree.
            EXPECT_EQ(Sorted(Stored("News")), Sorted(c.rows));
        });
        RunProgram([&] {
            h.SelectGroupInSelector("News");
            EXPECT_EQ(Sorted(Rows()), Sorted(shown));
        });
        // The next case starts from the stored News it began with.
        ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, KeyOf("News")), ERROR_SUCCESS);
        // Stored in the same order as in SetUp, because the expected rows start with Weekly before
        // Monthly.
        Store("News", "Daily", "http://daily.example/");
        Store("News", "Weekly", "http://weekly.example/");
        Store("News", "Monthly", "http://monthly.example/");
    }
}

}  // namespace
}  // namespace commands_test
