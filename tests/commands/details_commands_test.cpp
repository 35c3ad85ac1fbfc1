// The details of a bookmark through the commands: typed into Add URL and Edit (with the keyword
// refused when another bookmark has it), kept by Edit's rename, Move To, Rename Group, Delete
// and Restore Deleted Items, Delete Group and its restore, and by the next start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details/details.h"
#include "display/display.h"
#include "model/collection.h"
#include "platform/ui/listctrl.h"
#include "res/commandtexts.h"
#include "res/ids.h"
#include "store/registrystore.h"
#include "support/harness.h"

namespace {

// Follows the tags, keyword, note and times of a bookmark through whole commands: dialog and
// message answers are queued first, the command consumes them, and g_bookmarks is read afterwards.
// Find returns the first bookmark of that name or nullptr, and its pointer leads into g_bookmarks,
// so the tests look the bookmark up again after each command. The fixture stores two bookmarks and
// sets the clock before any run, and AddTagged adds a third with every field filled. Each test
// calls h.Run again on the same harness, so the later run works from what the earlier one stored.
const CBookmark* Find(std::string_view name) {
    for (const CBookmark& b : g_bookmarks)
        if (b.m_name == name) return &b;
    return nullptr;
}

class DetailsCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        h.SetString(HKEY_CURRENT_USER, GroupKeyPath("News"), "Daily", "http://daily.example/");
        h.SetString(HKEY_CURRENT_USER, GroupKeyPath("Work"), "Wiki", "http://wiki.example/");
        // The lambda reads now at each call, so a test moves the program's clock by changing the
        // member.
        vmdetails::SetClock([this] { return now; });
    }
    void TearDown() override {
        // Replaces the clock that captured this, which would otherwise outlive the fixture it
        // points to.
        vmdetails::SetClock([] { return std::int64_t{0}; });
    }
    // Adds "Tagged" to News with tags, keyword and note typed in Add URL.
    void AddTagged() {
        // The input is untidy on purpose: blanks around "Café" and the keyword, "NEWS" repeating
        // "news" in capitals, and a CR LF in the note. kTyped shows what must be left of it.
        h.host.AnswerDialog({ids::kAddUrlDialog,
                             {{ids::kNameEdit, "Tagged"},
                              {ids::kUrlEdit, "http://tagged.example/"},
                              {ids::kTagsEdit, "news, Café , NEWS,daily"},
                              {ids::kKeywordEdit, " tg "},
                              {ids::kNoteEdit, "one\r\ntwo"}},
                             true});
        h.Command(ids::kAddUrl);
    }
    // Searches only the rows on show, with the name in column 0, and gives -1 when the list has no
    // such row.
    int RowOf(std::string_view name) {
        for (int i = 0; i < g_listView->GetItemCount(); ++i)
            if (g_listView->GetItemText(i, 0) == name) return i;
        return -1;
    }
    Harness h;
    std::int64_t now = 1'700'000'000;
    // The tags "news, Café , NEWS,daily" become three: blanks are trimmed and the second spelling
    // of news is dropped. " tg " becomes "tg", and the note keeps a bare line feed. Both times
    // equal the starting value of now, so this holds for a bookmark added before a test moves the
    // clock.
    const CDetails kTyped{
        {"news", "Café", "daily"}, "one\ntwo", "tg", 1'700'000'000, 1'700'000'000};
};

TEST_F(DetailsCommands, AddUrlTakesTheFieldsAndTheNextStartHasThem) {
    h.Run([&] {
        AddTagged();
        ASSERT_NE(Find("Tagged"), nullptr);
        EXPECT_EQ(Find("Tagged")->m_details.Get(), kTyped);
    });
    // This run has no AddTagged, so the details can only come from the store.
    h.Run([&] { EXPECT_EQ(Find("Tagged")->m_details.Get(), kTyped); });
}

TEST_F(DetailsCommands, EditFillsChangesAndRefusesAKeywordTakenByAnother) {
    h.Run([&] {
        AddTagged();
        // Sets the time of the edits apart from the time of adding, so that the checks on changed
        // can tell them apart.
        now += 60;
        // Edit of Daily: a keyword that Tagged carries (case apart) is refused, the dialog
        // stays open and takes the next answer.
        h.SelectRow(RowOf("Daily"));
        // Both answers serve the single command below: the first is refused, and the second goes
        // to the same dialog, still open.
        h.host.AnswerDialog({ids::kEditUrlDialog, {{ids::kKeywordEdit, "TG"}}, true});
        h.host.AnswerDialog(
            {ids::kEditUrlDialog, {{ids::kKeywordEdit, "dn"}, {ids::kTagsEdit, "x"}}, true});
        h.Command(ids::kEditUrl);
        const std::vector<std::string> boxes = h.MessageTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), res::commandtext::KeywordTaken("TG", "Tagged", "News"));
        const CDetails daily = Find("Daily")->m_details.Get();
        EXPECT_EQ(daily.keyword, "dn");
        EXPECT_EQ(daily.tags, std::vector<std::string>{"x"});
        EXPECT_EQ(daily.added, 0);  // made before the details were kept
        EXPECT_EQ(daily.changed, now);
        // Edit of Tagged shows its fields; a rename keeps the details.
        h.SelectRow(RowOf("Tagged"));
        std::string tagsShown;
        std::string datesShown;
        // Runs at the Show step queued below, while the dialog is open, because its controls can
        // be read only then.
        h.host.onShowDialog = [&](const CDialog& shown) {
            auto& dialog = const_cast<CDialog&>(shown);
            if (CWnd* tags = dialog.GetDlgItem(ids::kTagsEdit)) tagsShown = tags->GetWindowText();
            if (CWnd* dates = dialog.GetDlgItem(ids::kDatesLine))
                datesShown = dates->GetWindowText();
        };
        // Only the name is typed. The other fields go back as the dialog filled them, which is why
        // the tags must survive the OK.
        h.host.AnswerDialog({ids::kEditUrlDialog,
                             {{ids::kNameEdit, "Renamed"}},
                             true,
                             {DialogStep{DialogStep::Show}}});
        h.Command(ids::kEditUrl);
        // The hook holds references to the two local strings, so it is removed before they go out
        // of scope.
        h.host.onShowDialog = {};
        EXPECT_EQ(tagsShown, "news, Café, daily");
        EXPECT_NE(datesShown.find("Added: 20"), std::string::npos) << datesShown;
        ASSERT_NE(Find("Renamed"), nullptr);
        EXPECT_EQ(Find("Renamed")->m_details->tags, kTyped.tags);
        EXPECT_EQ(Find("Renamed")->m_details->changed, now);
    });
    h.Run([&] {
        EXPECT_EQ(Find("Renamed")->m_details->keyword, "tg");
        EXPECT_EQ(Find("Daily")->m_details->keyword, "dn");
    });
}

TEST_F(DetailsCommands, MoveRenameGroupDeleteAndRestoreKeepThem) {
    h.Run([&] {
        AddTagged();
        h.SelectRow(RowOf("Tagged"));
        h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, "Work"}}, true});
        h.Command(ids::kMoveTo);
        ASSERT_EQ(Find("Tagged")->m_group, "Work");
        EXPECT_EQ(Find("Tagged")->m_details->tags, kTyped.tags);
        // Renames the group on show. Tagged is found in Jobs after the restart, so Move To must
        // have left Work as the current group.
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, "Jobs"}}, true});
        h.Command(ids::kRenameGroup);
    });
    h.Run([&] {
        ASSERT_NE(Find("Tagged"), nullptr);
        EXPECT_EQ(Find("Tagged")->m_group, "Jobs");
        EXPECT_EQ(Find("Tagged")->m_details->note, "one\ntwo");
        // Delete, then Restore Deleted Items.
        h.SelectGroupInSelector("Jobs");
        h.SelectRow(RowOf("Tagged"));
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteUrl);
        EXPECT_EQ(Find("Tagged"), nullptr);
        // Restore Deleted Items asks as well, so its answer is queued before the command like the
        // one for the delete.
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kRestoreDeleted);
        EXPECT_EQ(Find("Tagged")->m_details->keyword, "tg");
        // Delete Group, then its restore.
        h.SelectGroupInSelector("Jobs");
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);
        EXPECT_EQ(Find("Tagged"), nullptr);
        h.host.AnswerMessage(IDOK);
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kRestoreDeleted);
    });
    h.Run([&] {
        ASSERT_NE(Find("Tagged"), nullptr);
        // Compares all the details at once, after the move, the rename and both restores, and as
        // read back from the store.
        EXPECT_EQ(Find("Tagged")->m_details.Get(), kTyped);
    });
}

}  // namespace
