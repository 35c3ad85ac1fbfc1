// Add URL and Edit through the running program: the collection, the list, the message boxes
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

// Checks adding and editing bookmarks by driving the program as its user would. A test queues the
// answer for a dialog or message box, sends the command, then compares g_bookmarks, the visible
// rows and the stored values. A second RunProgram in a test starts from what the first left in the
// store, so it shows what was really saved. An edit passes through the g_edit globals: the command
// fills them, the dialog reads them, and two flags tell which parts changed. EditUrlTest adds near
// copies of one bookmark to tell exact matches from loose ones.
const Box kNoGroups{"There are no groups.", "stop", "ok"};

// --- Add URL --------------------------------------------------------------------------------

TEST_F(BookmarkCommandsTest, AddUrlDialogStartsWithAnEmptyFocusedNameAndHttp) {
    RunProgram([&] {
        CAddUrlDlg dialog;
        dialog.CreateFromTemplate();
        // FALSE tells the framework that the dialog has set the focus itself; after TRUE the
        // system would set it.
        EXPECT_EQ(dialog.OnInitDialog(), FALSE);
        EXPECT_EQ(dialog.GetDlgItem(ids::kNameEdit)->GetWindowText(), "");
        EXPECT_TRUE(dialog.GetDlgItem(ids::kNameEdit)->HasFocus());
        EXPECT_EQ(dialog.GetDlgItem(ids::kUrlEdit)->GetWindowText(), "http://");
    });
}

TEST_F(BookmarkCommandsTest, AddUrlAppendsToTheCurrentGroupAndStoresItAtOnce) {
    RunProgram([&] {
        // Drops whatever the start of the program recorded, so the checks below see this command
        // alone.
        TakeSeen();
        h.host.AnswerDialog(
            {ids::kAddUrlDialog,
             {{ids::kNameEdit, "Herald"}, {ids::kUrlEdit, "http://herald.example/"}},
             true});
        h.Command(ids::kAddUrl);
        const Seen seen = TakeSeen();
        EXPECT_EQ(seen.dialogs, std::vector<int>{ids::kAddUrlDialog});
        EXPECT_TRUE(seen.boxes.empty());
        // Bookmark takes URL, name and group, while the pairs from Rows() hold the name first.
        EXPECT_EQ(g_bookmarks.back(), Bookmark("http://herald.example/", "Herald", "News"));
        EXPECT_EQ(
            Rows(),
            (Pairs{{"Daily", kDaily}, {"Weekly", kWeekly}, {"Herald", "http://herald.example/"}}));
        // SetUp stored two values in News, so three means the new one was written while the
        // program still ran.
        EXPECT_EQ(Stored("News").size(), 3u);
    });
    RunProgram([&] {
        EXPECT_EQ(Rows().back(),
                  (std::pair<std::string, std::string>{"Herald", "http://herald.example/"}));
    });
}

TEST_F(BookmarkCommandsTest, AddUrlTakesAnyTextAsItIsAndKeepsDuplicates) {
    RunProgram([&] {
        h.host.AnswerDialog({ids::kAddUrlDialog, {}, true});
        h.Command(ids::kAddUrl);
        EXPECT_EQ(g_bookmarks.back(), Bookmark("http://", "", "News"));
        // This copy has the stored Daily's address too, so it keeps the plain name and both rows
        // are listed.
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, "Daily"}, {ids::kUrlEdit, kDaily}}, true});
        h.Command(ids::kAddUrl);
        EXPECT_EQ(
            Rows(),
            (Pairs{{"Daily", kDaily}, {"Weekly", kWeekly}, {"", "http://"}, {"Daily", kDaily}}));
    });
}

TEST_F(BookmarkCommandsTest, AddUrlKeepsLongTextsWhole) {
    // The name has 300 characters and the URL 19 + 400 = 419, so a buffer of 256 anywhere on the
    // way would show up as a cut text.
    const std::string name(300, 'n');
    const std::string url = "http://example.com/" + std::string(400, 'p');
    RunProgram([&] {
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, name}, {ids::kUrlEdit, url}}, true});
        h.Command(ids::kAddUrl);
        EXPECT_EQ(g_bookmarks.back(), Bookmark(url, name, "News"));
        EXPECT_EQ(Rows().back(), (std::pair<std::string, std::string>{name, url}));
    });
    RunProgram([&] {
        EXPECT_EQ(InGroup("News").back(), (std::pair<std::string, std::string>{name, url}));
    });
}

TEST_F(BookmarkCommandsTest, CancelInAddUrlChangesNothing) {
    RunProgram([&] {
        // The closing false means Cancel, pressed after both fields were filled in.
        h.host.AnswerDialog(
            {ids::kAddUrlDialog,
             {{ids::kNameEdit, "Herald"}, {ids::kUrlEdit, "http://herald.example/"}},
             false});
        h.Command(ids::kAddUrl);
        EXPECT_EQ(g_bookmarks.size(), 3u);
        EXPECT_EQ(Rows().size(), 2u);
    });
    RunProgram([&] { EXPECT_EQ(g_bookmarks.size(), 3u); });
}

TEST_F(BookmarkCommandsTest, AddUrlWithNoGroupLeftKeepsTheBookmarkUnshown) {
    RunProgram([&] {
        // The two rounds delete News and then Work, and the three stored bookmarks go with them.
        // Each delete asks first, so each needs its own IDOK queued before the command.
        for (int i = 0; i < 2; ++i) {
            h.host.AnswerMessage(IDOK);
            h.Command(ids::kDeleteGroup);
        }
        // Without this the delete questions would be counted along with the box that Add URL
        // raises.
        TakeSeen();
        h.host.AnswerDialog({ids::kAddUrlDialog,
                             {{ids::kNameEdit, "Lost"}, {ids::kUrlEdit, "http://lost.example/"}},
                             true});
        h.Command(ids::kAddUrl);
        EXPECT_EQ(TakeBoxes(), std::vector<Box>{kNoGroups});
        // The bookmark is filed under Work although that group has just been deleted: the name of
        // the last current group is still used. No group is left to show it, so the list stays
        // empty.
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{Bookmark("http://lost.example/", "Lost", "Work")}));
        EXPECT_TRUE(Rows().empty());
    });
}

// --- Edit -----------------------------------------------------------------------------------

TEST_F(BookmarkCommandsTest, EachRowCommandRefusesWhenNothingIsSelected) {
    struct Case {
        UINT command;
        Box box;
    };
    const std::vector<Case> cases = {
        {ids::kEditUrl, {"Nothing is selected -- nothing to edit!", "stop", "ok"}},
        {ids::kMoveTo, {"Nothing is selected -- nothing to move!", "stop", "ok"}},
        {ids::kDeleteUrl, {"Nothing is selected -- nothing to delete!", "stop", "ok"}},
    };
    RunProgram([&] {
        for (const Case& c : cases) {
            // Empties the record on each pass, so a box is credited to the command that raised it.
            TakeSeen();
            h.Command(c.command);
            const Seen seen = TakeSeen();
            EXPECT_EQ(seen.boxes, std::vector<Box>{c.box});
            // The refusal has to come before any dialog opens; no answer is queued for one here.
            EXPECT_TRUE(seen.dialogs.empty());
            EXPECT_EQ(g_bookmarks.size(), 3u);
            EXPECT_TRUE(g_deletedBookmarks.empty());
            EXPECT_TRUE(RestoreItemGrayed());
        }
    });
}

TEST_F(BookmarkCommandsTest, EditDialogShowsTheRowAndFocusesTheName) {
    RunProgram([&] {
        SelectNamed("Weekly");
        // The dialog reads what the command put into the globals.
        h.host.onEvent = [&](const HeadlessEvent& e) {
            // Other events may come before the globals are filled; by the time of the dialog event
            // they must be ready.
            if (e.kind != "dialog") return;
            EXPECT_EQ(g_editName, "Weekly");
            EXPECT_EQ(g_editOldName, "Weekly");
            EXPECT_EQ(g_editUrl, kWeekly);
            EXPECT_EQ(g_editNameChanged, 0);
            EXPECT_EQ(g_editUrlChanged, 0);
        };
        h.Command(ids::kEditUrl);
        h.host.onEvent = nullptr;

        // This dialog is built by hand and reads the globals the command left behind, so the
        // command has to run first.
        CEditUrlDlg dialog;
        dialog.CreateFromTemplate();
        EXPECT_EQ(dialog.OnInitDialog(), FALSE);
        EXPECT_EQ(dialog.GetDlgItem(ids::kNameEdit)->GetWindowText(), "Weekly");
        EXPECT_EQ(dialog.GetDlgItem(ids::kUrlEdit)->GetWindowText(), kWeekly);
        EXPECT_TRUE(dialog.GetDlgItem(ids::kNameEdit)->HasFocus());
    });
}

TEST_F(BookmarkCommandsTest, EditRenamesEveryBookmarkWithExactlyTheOldName) {
    // Work holds the exact name with another address and is renamed; Misc differs in letter case
    // and is not.
    Store("Work", "Daily", "http://office-daily.example/");
    Store("Misc", "daily", "http://misc.example/");
    RunProgram([&] {
        // After a load the collection has Misc ahead of News, so the test picks News instead of
        // relying on the starting group.
        h.SelectGroupInSelector("News");
        SelectNamed("Daily");
        TakeSeen();
        // The URL field is left out, so it keeps the row's address and the URL flag stays 0.
        h.host.AnswerDialog({ids::kEditUrlDialog, {{ids::kNameEdit, "Digest"}}, true});
        h.Command(ids::kEditUrl);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(g_editNameChanged, 1);
        EXPECT_EQ(g_editUrlChanged, 0);
        EXPECT_EQ(InGroup("News"), (Pairs{{"Digest", kDaily}, {"Weekly", kWeekly}}));
        // A renamed bookmark keeps its place in the collection, here behind Wiki. Stored values
        // are sorted before comparing, so a rewrite may change their order.
        EXPECT_EQ(InGroup("Work"),
                  (Pairs{{"Wiki", kWiki}, {"Digest", "http://office-daily.example/"}}));
        EXPECT_EQ(InGroup("Misc"), (Pairs{{"daily", "http://misc.example/"}}));
        EXPECT_EQ(Rows(), (Pairs{{"Digest", kDaily}, {"Weekly", kWeekly}}));
        // Every affected group's key changes at once; the other spelling keeps its value.
        EXPECT_EQ(Sorted(Stored("News")), (Pairs{{"Digest", kDaily}, {"Weekly", kWeekly}}));
        EXPECT_EQ(Sorted(Stored("Work")),
                  (Pairs{{"Digest", "http://office-daily.example/"}, {"Wiki", kWiki}}));
        EXPECT_EQ(Stored("Misc"), (Pairs{{"daily", "http://misc.example/"}}));
    });
    RunProgram([&] {
        EXPECT_EQ(Sorted(InGroup("News")), (Pairs{{"Digest", kDaily}, {"Weekly", kWeekly}}));
        EXPECT_EQ(Sorted(InGroup("Work")),
                  (Pairs{{"Digest", "http://office-daily.example/"}, {"Wiki", kWiki}}));
        EXPECT_EQ(InGroup("Misc"), (Pairs{{"daily", "http://misc.example/"}}));
    });
}

// A new URL reaches every bookmark that showed exactly the row's name and URL, in any group,
// and the list shows it; the others keep theirs.
class EditUrlTest : public BookmarkCommandsTest {
  protected:
    void SetUp() override {
        // The override replaces the base version, so the base must be called for the three usual
        // bookmarks. Then News and Work hold exact copies of Daily, Misc has its address in
        // capitals and Other a different address.
        BookmarkCommandsTest::SetUp();
        Store("Work", "Daily", kDaily);
        Store("Misc", "Daily", "HTTP://DAILY.EXAMPLE/");
        Store("Other", "Daily", "http://other.example/");
    }
    // Accepts the Edit dialog for Daily in News with both fields filled in. The answer is queued
    // first because the dialog opens and closes inside the command. To leave a field unchanged,
    // pass the row's own text.
    void Edit(const std::string& name, const std::string& url) {
        h.SelectGroupInSelector("News");
        SelectNamed("Daily");
        h.host.AnswerDialog(
            {ids::kEditUrlDialog, {{ids::kNameEdit, name}, {ids::kUrlEdit, url}}, true});
        h.Command(ids::kEditUrl);
    }
    // (name, url) of the Daily-like bookmark of each group, from the collection and the store.
    void ExpectEverywhere(const Pairs& news, const Pairs& work) {
        // Pass news in collection order and work sorted by name. Misc and Other are fixed at their
        // starting values, so this check does not suit an edit that renames them.
        EXPECT_EQ(InGroup("News"), news);
        EXPECT_EQ(Sorted(InGroup("Work")), work);
        EXPECT_EQ(InGroup("Misc"), (Pairs{{"Daily", "HTTP://DAILY.EXAMPLE/"}}));
        EXPECT_EQ(InGroup("Other"), (Pairs{{"Daily", "http://other.example/"}}));
    }
    // Here news may come in any order, but work must already be sorted, since just the stored side
    // of it is.
    void ExpectStored(const Pairs& news, const Pairs& work) {
        EXPECT_EQ(Sorted(Stored("News")), Sorted(news));
        EXPECT_EQ(Sorted(Stored("Work")), work);
        EXPECT_EQ(Stored("Misc"), (Pairs{{"Daily", "HTTP://DAILY.EXAMPLE/"}}));
        EXPECT_EQ(Stored("Other"), (Pairs{{"Daily", "http://other.example/"}}));
    }
};

TEST_F(EditUrlTest, NewUrlReachesEveryExactCopyAndTheList) {
    const Pairs news{{"Daily", "http://new.example/"}, {"Weekly", kWeekly}};
    const Pairs work{{"Daily", "http://new.example/"}, {"Wiki", kWiki}};
    RunProgram([&] {
        Edit("Daily", "http://new.example/");
        EXPECT_EQ(g_editNameChanged, 0);
        EXPECT_EQ(g_editUrlChanged, 1);
        ExpectEverywhere(news, work);
        EXPECT_EQ(Rows(), news);
        ExpectStored(news, work);
    });
    RunProgram([&] {
        EXPECT_EQ(Sorted(InGroup("News")), news);
        EXPECT_EQ(Sorted(InGroup("Work")), work);
    });
}

TEST_F(EditUrlTest, NewNameAndUrlTogether) {
    // Same-named bookmarks with other URLs take only the name.
    RunProgram([&] {
        // The two halves of the edit match differently: the address goes where both old name and
        // old address match, the name to every Daily. So Misc and Other become Digest but keep
        // their own addresses.
        Edit("Digest", "http://new.example/");
        const Pairs news{{"Digest", "http://new.example/"}, {"Weekly", kWeekly}};
        const Pairs work{{"Digest", "http://new.example/"}, {"Wiki", kWiki}};
        EXPECT_EQ(InGroup("News"), news);
        EXPECT_EQ(Sorted(InGroup("Work")), work);
        EXPECT_EQ(InGroup("Misc"), (Pairs{{"Digest", "HTTP://DAILY.EXAMPLE/"}}));
        EXPECT_EQ(InGroup("Other"), (Pairs{{"Digest", "http://other.example/"}}));
        EXPECT_EQ(Rows(), news);
        EXPECT_EQ(Sorted(Stored("News")), news);
        EXPECT_EQ(Sorted(Stored("Work")), work);
        // Comparing the whole group also shows that no value named Daily was left beside the new
        // one.
        EXPECT_EQ(Stored("Misc"), (Pairs{{"Digest", "HTTP://DAILY.EXAMPLE/"}}));
        EXPECT_EQ(Stored("Other"), (Pairs{{"Digest", "http://other.example/"}}));
    });
    RunProgram([&] {
        EXPECT_EQ(InGroup("Misc"), (Pairs{{"Digest", "HTTP://DAILY.EXAMPLE/"}}));
        EXPECT_EQ(Sorted(InGroup("News")),
                  (Pairs{{"Digest", "http://new.example/"}, {"Weekly", kWeekly}}));
    });
}

TEST_F(EditUrlTest, AChangeOfLetterCaseAloneChangesAndDeletesNothing) {
    const Pairs news{{"Daily", kDaily}, {"Weekly", kWeekly}};
    const Pairs work{{"Daily", kDaily}, {"Wiki", kWiki}};
    RunProgram([&] {
        // Both flags compare without regard to letter case, so the old spelling stays. Store names
        // ignore case as well: writing DAILY and then removing Daily would hit the same value.
        Edit("DAILY", "HTTP://Daily.Example/");
        EXPECT_EQ(g_editNameChanged, 0);
        EXPECT_EQ(g_editUrlChanged, 0);
        ExpectEverywhere(news, work);
        ExpectStored(news, work);
    });
}

TEST_F(EditUrlTest, CancelAfterAChangedNameChangesNothing) {
    const Pairs news{{"Daily", kDaily}, {"Weekly", kWeekly}};
    const Pairs work{{"Daily", kDaily}, {"Wiki", kWiki}};
    RunProgram([&] {
        h.SelectGroupInSelector("News");
        SelectNamed("Daily");
        h.host.AnswerDialog({ids::kEditUrlDialog,
                             {{ids::kNameEdit, "Digest"}, {ids::kUrlEdit, "http://new.example/"}},
                             false});
        h.Command(ids::kEditUrl);
        ExpectEverywhere(news, work);
        EXPECT_EQ(Rows(), news);
        ExpectStored(news, work);
    });
}

// Two copies of one bookmark renamed to a name their group holds with another address: the
// one that was there keeps it, wherever it lies in the collection.
TEST_F(BookmarkCommandsTest, EditNumbersCopiesRenamedToANameTheGroupHoldsWithAnotherAddress) {
    const std::string kOther = "http://other-daily.example/";
    Pairs shown;
    RunProgram([&] {
        // Makes an exact copy of the stored Weekly. Digest is added after it, so the bookmark that
        // already holds the wanted name lies last.
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, "Weekly"}, {ids::kUrlEdit, kWeekly}}, true});
        h.Command(ids::kAddUrl);
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, "Digest"}, {ids::kUrlEdit, kOther}}, true});
        h.Command(ids::kAddUrl);
        SelectNamed("Weekly");
        h.host.AnswerDialog({ids::kEditUrlDialog, {{ids::kNameEdit, "Digest"}}, true});
        h.Command(ids::kEditUrl);
        shown = Rows();
        // The renamed copies share one address, so they also share the number 2 instead of
        // becoming (2) and (3).
        EXPECT_EQ(shown, (Pairs{{"Daily", kDaily},
                                {"Digest (2)", kWeekly},
                                {"Digest (2)", kWeekly},
                                {"Digest", kOther}}));
    });
    // Four rows fold into three slots, because the two copies of "Digest (2)" are one stored
    // value. Comparing slots allows for that and ignores order.
    RunProgram([&] { EXPECT_EQ(StoreSlots(Rows()), StoreSlots(shown)); });
}

TEST_F(BookmarkCommandsTest, EditFindsRowsWithLongTexts) {
    const std::string name(300, 'n');
    const std::string url = "http://example.com/" + std::string(400, 'p');
    RunProgram([&] {
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, name}, {ids::kUrlEdit, url}}, true});
        h.Command(ids::kAddUrl);
        SelectNamed(name);
        // The command must match the row's full name and URL in the collection; with a text cut on
        // the way, the old address would stay.
        h.host.AnswerDialog({ids::kEditUrlDialog, {{ids::kUrlEdit, url + "/new"}}, true});
        h.Command(ids::kEditUrl);
        EXPECT_EQ(InGroup("News").back(),
                  (std::pair<std::string, std::string>{name, url + "/new"}));
        EXPECT_EQ(Rows().back(), (std::pair<std::string, std::string>{name, url + "/new"}));
    });
    RunProgram([&] {
        EXPECT_EQ(InGroup("News").back(),
                  (std::pair<std::string, std::string>{name, url + "/new"}));
    });
}

}  // namespace
}  // namespace commands_test
