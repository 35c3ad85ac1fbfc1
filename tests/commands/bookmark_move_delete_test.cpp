// Move To and Delete through the running program: the collection, the list, the message boxes
// and the store at once and after a restart.

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bookmark_commands_fixture.h"
#include "commands/commands.h"
#include "commands/dialogs.h"
#include "commands_fixture.h"
#include "res/ids.h"

namespace commands_test {
namespace {

// Checks moving and deleting bookmarks by queuing an answer, sending the command and comparing the
// collection, the list and the store. Move To takes every bookmark whose name and URL match the
// row apart from letter case, changes its group in place and shows the target group. Delete goes
// by the URL alone, across all groups, and puts what it removed into g_deletedBookmarks, which
// also enables the restore item. Where a second RunProgram follows, it loads what the first one
// stored.
const Box kDeleteQuestion{"The currently selected URL will be deleted...", "question", "okcancel"};

// --- Move To --------------------------------------------------------------------------------

TEST_F(BookmarkCommandsTest, MoveToDialogListsEveryGroupSortedWithTheFirstChosen) {
    RunProgram([&] {
        // The lowercase "news" tells the sort orders apart: ignoring case it falls between Alpha
        // and Work, by character codes it would come last.
        g_groups = {"Work", "news", "Alpha"};
        CMoveToDlg dialog;
        dialog.CreateFromTemplate();
        auto* choice = static_cast<CComboBox*>(dialog.GetDlgItem(ids::kGroupChoice));
        // Leaves the lambda on a null pointer, since the lines below use choice directly.
        ASSERT_NE(choice, nullptr);
        // Read before OnInitDialog, which moves and resizes the box but must keep this width.
        const int width = choice->WindowRectInParent().Width();
        EXPECT_EQ(dialog.OnInitDialog(), FALSE);
        EXPECT_EQ(choice->Entries(), (Groups{"Alpha", "news", "Work"}));
        EXPECT_EQ(choice->GetCurSel(), 0);
        EXPECT_TRUE(choice->GetExtendedUI());
        EXPECT_TRUE(choice->HasFocus());
        // The height of 175 includes the drop-down list, as is usual for a combo box rectangle.
        EXPECT_EQ(choice->WindowRectInParent(), (CRect{10, 10, 10 + width, 10 + 175}));
        // Puts the real groups back before the program ends with the made-up ones.
        g_groups = {"News", "Work"};
    });
}

TEST_F(BookmarkCommandsTest, MoveToMovesEveryMatchingBookmarkAndShowsTheTarget) {
    // DAILY matches the row apart from letter case and moves along. Daily2 shares the address but
    // not the name, so it stays in Misc.
    Store("Misc", "DAILY", "HTTP://DAILY.EXAMPLE/");
    Store("Misc", "Daily2", kDaily);
    RunProgram([&] {
        h.SelectGroupInSelector("News");
        SelectNamed("Daily");
        TakeSeen();
        h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "Work"}}, true});
        h.Command(ids::kMoveTo);
        const Seen seen = TakeSeen();
        EXPECT_EQ(seen.dialogs, std::vector<int>{ids::kMoveToDialog});
        EXPECT_TRUE(seen.boxes.empty());
        EXPECT_EQ(g_moveTarget, "Work");
        // Name and URL alike apart from letter case; the bookmarks keep their places. The two
        // moved ones hold "Daily" with two addresses, so the later in the collection is
        // numbered.
        EXPECT_EQ(g_bookmarks,
                  (CBookmarkArray{
                      Bookmark("HTTP://DAILY.EXAMPLE/", "DAILY", "Work"),
                      Bookmark(kDaily, "Daily2", "Misc"), Bookmark(kDaily, "Daily (2)", "Work"),
                      Bookmark(kWeekly, "Weekly", "News"), Bookmark(kWiki, "Wiki", "Work")}));
        // The current group, the selector and the rows must all switch to the target together.
        EXPECT_EQ(g_currentGroup, "Work");
        EXPECT_EQ(h.SelectorText(), "Work");
        EXPECT_EQ(
            Rows(),
            (Pairs{{"DAILY", "HTTP://DAILY.EXAMPLE/"}, {"Daily (2)", kDaily}, {"Wiki", kWiki}}));
        // The store follows at once: out of both old keys, into the target's, both kept.
        EXPECT_EQ(Stored("News"), (Pairs{{"Weekly", kWeekly}}));
        EXPECT_EQ(Stored("Misc"), (Pairs{{"Daily2", kDaily}}));
        EXPECT_EQ(
            Sorted(Stored("Work")),
            (Pairs{{"DAILY", "HTTP://DAILY.EXAMPLE/"}, {"Daily (2)", kDaily}, {"Wiki", kWiki}}));
    });
    RunProgram([&] {
        EXPECT_EQ(InGroup("News"), (Pairs{{"Weekly", kWeekly}}));
        EXPECT_EQ(InGroup("Misc"), (Pairs{{"Daily2", kDaily}}));
        EXPECT_EQ(InGroup("Work").size(), 3u);
    });
}

// Copies of one bookmark whose names differ in letter case, moved into a group that holds
// their name with another address (added in this run, so it lies behind them in the
// collection): the one that was there keeps its name, the copies are numbered, and the next
// start lists what the window listed.
TEST_F(BookmarkCommandsTest, MoveToNumbersCopiesWhoseNameTheTargetHoldsWithAnotherAddress) {
    const std::string kDocs = "http://docs.example/";
    const std::string kOther = "http://other-docs.example/";
    Store("News", "Docs", kDocs);
    Store("Misc", "docs", kDocs);
    Pairs shown;
    RunProgram([&] {
        // Add URL files into the current group, so Work has to be selected first for the rival
        // Docs to land there.
        h.SelectGroupInSelector("Work");
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, "Docs"}, {ids::kUrlEdit, kOther}}, true});
        h.Command(ids::kAddUrl);
        h.SelectGroupInSelector("News");
        SelectNamed("Docs");
        h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "Work"}}, true});
        h.Command(ids::kMoveTo);
        shown = Rows();
        // Both copies carry the same address, so both get number 2 and each keeps its own
        // spelling. The sort puts capitals first, which is why "docs (2)" comes after Wiki.
        EXPECT_EQ(
            Sorted(shown),
            (Pairs{{"Docs", kOther}, {"Docs (2)", kDocs}, {"Wiki", kWiki}, {"docs (2)", kDocs}}));
        EXPECT_EQ(InGroup("News"), (Pairs{{"Daily", kDaily}, {"Weekly", kWeekly}}));
        EXPECT_TRUE(InGroup("Misc").empty());
    });
    RunProgram([&] {
        h.SelectGroupInSelector("Work");
        EXPECT_EQ(StoreSlots(Rows()), StoreSlots(shown));
        // Four rows become three: the names "Docs (2)" and "docs (2)" are one to the store, and
        // their address is the same.
        EXPECT_EQ(Rows().size(), 3u);
    });
}

TEST_F(BookmarkCommandsTest, MoveToTheCurrentGroupKeepsTheBookmarkStored) {
    RunProgram([&] {
        SelectNamed("Weekly");
        h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "News"}}, true});
        h.Command(ids::kMoveTo);
        // The bookmark must not collide with itself: it stays "Weekly", not "Weekly (2)".
        EXPECT_EQ(InGroup("News"), (Pairs{{"Daily", kDaily}, {"Weekly", kWeekly}}));
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(Rows(), (Pairs{{"Daily", kDaily}, {"Weekly", kWeekly}}));
        // Old and new place are the same stored value here, so removing the old one after writing
        // the new would lose the bookmark.
        EXPECT_EQ(Sorted(Stored("News")), (Pairs{{"Daily", kDaily}, {"Weekly", kWeekly}}));
    });
}

TEST_F(BookmarkCommandsTest, CancelInMoveToChangesNothing) {
    RunProgram([&] {
        SelectNamed("Weekly");
        // Work is chosen and then the dialog is cancelled, so the choice alone must not move
        // anything.
        h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "Work"}}, false});
        h.Command(ids::kMoveTo);
        EXPECT_EQ(InGroup("News"), (Pairs{{"Daily", kDaily}, {"Weekly", kWeekly}}));
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(Stored("News").size(), 2u);
    });
}

TEST_F(BookmarkCommandsTest, MoveToWithNoGroupToChooseMovesNothing) {
    RunProgram([&] {
        SelectNamed("Weekly");
        g_moveTarget = "Work";  // left from an earlier move
        // Copied before the list is cleared, so that the program gets its groups back before it
        // ends.
        const CStringArray groups = g_groups;
        g_groups.clear();
        // OK is pressed with an empty choice. The command must not fall back on the "Work" still
        // held in g_moveTarget.
        h.host.AnswerDialog({ids::kMoveToDialog, {}, true});
        h.Command(ids::kMoveTo);
        g_groups = groups;
        EXPECT_EQ(InGroup("News"), (Pairs{{"Daily", kDaily}, {"Weekly", kWeekly}}));
        EXPECT_EQ(g_currentGroup, "News");
        EXPECT_EQ(Stored("News").size(), 2u);
    });
}

TEST_F(BookmarkCommandsTest, MoveToFindsRowsWithLongTexts) {
    const std::string name(300, 'n');
    const std::string url = "http://example.com/" + std::string(400, 'p');
    RunProgram([&] {
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, name}, {ids::kUrlEdit, url}}, true});
        h.Command(ids::kAddUrl);
        SelectNamed(name);
        h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "Work"}}, true});
        h.Command(ids::kMoveTo);
        // The moved bookmark keeps its place in the collection, behind Wiki, so it is the last one
        // in Work.
        EXPECT_EQ(InGroup("Work").back(), (std::pair<std::string, std::string>{name, url}));
        EXPECT_EQ(Rows().back(), (std::pair<std::string, std::string>{name, url}));
    });
    RunProgram([&] {
        EXPECT_EQ(InGroup("Work").back(), (std::pair<std::string, std::string>{name, url}));
        EXPECT_EQ(InGroup("News").size(), 2u);
    });
}

// --- Delete ---------------------------------------------------------------------------------

TEST_F(BookmarkCommandsTest, DeleteRemovesEveryBookmarkWithTheUrlFromEveryGroupAndKey) {
    // Another name, another group and capitals in the address: Mirror is still deleted along with
    // Daily.
    Store("Work", "Mirror", "HTTP://DAILY.EXAMPLE/");
    RunProgram([&] {
        SelectNamed("Daily");
        TakeSeen();
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteUrl);
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kDeleteQuestion});
        // Removed bookmarks are kept in collection order, each with the group it came from.
        EXPECT_EQ(g_deletedBookmarks,
                  (CBookmarkArray{Bookmark(kDaily, "Daily", "News"),
                                  Bookmark("HTTP://DAILY.EXAMPLE/", "Mirror", "Work")}));
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{Bookmark(kWeekly, "Weekly", "News"),
                                               Bookmark(kWiki, "Wiki", "Work")}));
        EXPECT_FALSE(RestoreItemGrayed());
        // The list stays on News and just loses the row.
        EXPECT_EQ(Rows(), (Pairs{{"Weekly", kWeekly}}));
        EXPECT_EQ(Stored("News"), (Pairs{{"Weekly", kWeekly}}));
        EXPECT_EQ(Stored("Work"), (Pairs{{"Wiki", kWiki}}));
    });
    // Nothing comes back at the next start.
    RunProgram([&] {
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{Bookmark(kWeekly, "Weekly", "News"),
                                               Bookmark(kWiki, "Wiki", "Work")}));
    });
}

TEST_F(BookmarkCommandsTest, DeleteKeepsTheStoredValueOfAnotherBookmarkWithTheName) {
    RunProgram([&] {
        // Daily is taken with another address, so this one is added as "Daily (2)". Under the
        // plain name the two would share one stored value, and deleting the first would remove the
        // second's.
        h.host.AnswerDialog(
            {ids::kAddUrlDialog,
             {{ids::kNameEdit, "Daily"}, {ids::kUrlEdit, "http://evening.example/"}},
             true});
        h.Command(ids::kAddUrl);
        // Row 0 is the original Daily; the new bookmark lies behind Weekly.
        h.SelectRow(0);
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteUrl);
        // The newcomer took a name of its own, so it survives the delete of "Daily".
        EXPECT_EQ(InGroup("News"),
                  (Pairs{{"Weekly", kWeekly}, {"Daily (2)", "http://evening.example/"}}));
        EXPECT_EQ(Sorted(Stored("News")),
                  (Pairs{{"Daily (2)", "http://evening.example/"}, {"Weekly", kWeekly}}));
    });
    RunProgram([&] {
        EXPECT_EQ(Sorted(InGroup("News")),
                  (Pairs{{"Daily (2)", "http://evening.example/"}, {"Weekly", kWeekly}}));
    });
}

TEST_F(BookmarkCommandsTest, CancelInTheDeleteQuestionChangesNothing) {
    RunProgram([&] {
        SelectNamed("Daily");
        TakeSeen();
        h.host.AnswerMessage(IDCANCEL);
        h.Command(ids::kDeleteUrl);
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kDeleteQuestion});
        EXPECT_EQ(g_bookmarks.size(), 3u);
        // Nothing was removed, so there is nothing to restore and the menu item stays gray.
        EXPECT_TRUE(g_deletedBookmarks.empty());
        EXPECT_TRUE(RestoreItemGrayed());
        EXPECT_EQ(Stored("News").size(), 2u);
    });
}

TEST_F(BookmarkCommandsTest, DeleteFindsRowsWithLongTexts) {
    const std::string name(300, 'n');
    const std::string url = "http://example.com/" + std::string(400, 'p');
    RunProgram([&] {
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, name}, {ids::kUrlEdit, url}}, true});
        h.Command(ids::kAddUrl);
    });
    // The delete happens in a second run, so the long texts have been through the store before the
    // row is matched.
    RunProgram([&] {
        SelectNamed(name);
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteUrl);
        // The deleted entry must hold both texts in full, 300 and 419 characters.
        EXPECT_EQ(g_deletedBookmarks, (CBookmarkArray{Bookmark(url, name, "News")}));
        EXPECT_EQ(Stored("News").size(), 2u);
    });
    RunProgram([&] { EXPECT_EQ(InGroup("News").size(), 2u); });
}

}  // namespace
}  // namespace commands_test
