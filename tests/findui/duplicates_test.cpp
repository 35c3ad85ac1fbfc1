// Find Duplicates through the running program: the sets it lists, what OK deletes, and the
// store after OK, after a restart and after Restore Deleted Items.

#include <string>
#include <vector>

#include "details/details.h"
#include "findui/finddialogs.h"
#include "findui_fixture.h"

namespace findui_test {
namespace {

const std::string kBbc = "http://bbc.co.uk/";
// Differs from kBbc only in the case of scheme and host and in port 80, the default for http, so
// both count as one address.
const std::string kBbcHome = "HTTP://BBC.co.uk:80/";
const std::string kReuters = "https://www.reuters.com/world";
// Differs from kReuters in the case of the host, a slash at the end and the fragment, none of
// which keeps the two apart.
const std::string kReutersWorld = "https://WWW.REUTERS.COM/world/#latest";
const std::string kWiki = "https://en.wikipedia.org/";
const std::string kMonde = "https://www.lemonde.fr/";

// Two sets: BBC with BBC home, Reuters with Reuters World.
class DuplicatesTest : public FindUiTest {
  protected:
    // Fills the store before any program runs, so each test starts the program itself and loads
    // these six. News is loaded first, which makes BBC and Reuters the first of their sets.
    // Wikipedia and Le Monde have no copy and must survive every test.
    void SetUp() override {
        Store("News", "BBC", kBbc);
        Store("News", "Reuters", kReuters);
        Store("Reference", "BBC home", kBbcHome);
        Store("Reference", "Wikipedia", kWiki);
        Store("World", "Reuters World", kReutersWorld);
        Store("World", "Le Monde", kMonde);
    }
    // The dialog runs inside the command, so its answer has to be queued first. The steps are
    // carried out in the open dialog, which then closes with OK or, if ok is false, with Cancel.
    void Dedupe(std::vector<DialogStep> steps, bool ok) {
        Answer(ids::kDuplicatesDialog, std::move(steps), ok);
        h.Command(ids::kFindDuplicates);
    }
    // Compares the order within each group as well, so a bookmark deleted and put back at the end
    // would not pass.
    void ExpectStoreAsLoaded() {
        EXPECT_EQ(Stored("News"), (Pairs{{"BBC", kBbc}, {"Reuters", kReuters}}));
        EXPECT_EQ(Stored("Reference"), (Pairs{{"BBC home", kBbcHome}, {"Wikipedia", kWiki}}));
        EXPECT_EQ(Stored("World"), (Pairs{{"Reuters World", kReutersWorld}, {"Le Monde", kMonde}}));
    }
};

TEST_F(DuplicatesTest, EachSetIsListedWithItsFirstKeptAndTheOthersChecked) {
    // ShowStep records what the dialog holds, and Cancel then closes it without deleting.
    RunProgram([&] { Dedupe({ShowStep()}, false); });
    ASSERT_EQ(recorder.seen.size(), 1u);
    const DialogSeen& seen = recorder.seen[0];
    EXPECT_EQ(seen.id, ids::kDuplicatesDialog);
    EXPECT_EQ(seen.columns, (std::vector<std::string>{"Name", "Group", "Address", "Set"}));
    // Rows are grouped by set, numbered from 1, and follow the collection within a set. The row
    // number is what CheckStep takes in the tests below.
    EXPECT_EQ(seen.rows, (std::vector<std::vector<std::string>>{
                             {"BBC", "News", kBbc, "1"},
                             {"BBC home", "Reference", kBbcHome, "1"},
                             {"Reuters", "News", kReuters, "2"},
                             {"Reuters World", "World", kReutersWorld, "2"},
                         }));
    // A check marks a bookmark for deletion, so the first row of each set, 0 and 2, starts without
    // one.
    EXPECT_EQ(seen.checked, (std::vector<bool>{false, true, false, true}));
}

TEST_F(DuplicatesTest, OkDeletesTheCheckedIntoTheDeletedItemsAndTheStoreForGood) {
    RunProgram([&] {
        // Selects BBC, which stays. The checks for row -1 and an empty address further down thus
        // show that OK clears the selection even when the selected bookmark is not deleted.
        h.ClickRow(0);
        // Without steps the dialog's own checks stand, so rows 1 and 3 are deleted.
        Dedupe({}, true);
        EXPECT_EQ(Collection(g_bookmarks), (Pairs{{"News", "BBC"},
                                                  {"News", "Reuters"},
                                                  {"Reference", "Wikipedia"},
                                                  {"World", "Le Monde"}}));
        EXPECT_EQ(Collection(g_deletedBookmarks),
                  (Pairs{{"Reference", "BBC home"}, {"World", "Reuters World"}}));
        EXPECT_FALSE(RestoreItemGrayed());
        EXPECT_EQ(h.Rows(), (Pairs{{"BBC", kBbc}, {"Reuters", kReuters}}));
        EXPECT_EQ(SelectedRow(), -1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "");
        // Stored when the command ended, not at exit.
        EXPECT_EQ(Stored("Reference"), (Pairs{{"Wikipedia", kWiki}}));
        EXPECT_EQ(Stored("World"), (Pairs{{"Le Monde", kMonde}}));
        EXPECT_EQ(Stored("News"), (Pairs{{"BBC", kBbc}, {"Reuters", kReuters}}));
    });
    // A second run loads from the store alone. The deleted copies stay away, and the list of
    // deleted items starts empty, so they can be restored only in the run that deleted them.
    RunProgram([&] {
        EXPECT_EQ(Collection(g_bookmarks), (Pairs{{"News", "BBC"},
                                                  {"News", "Reuters"},
                                                  {"Reference", "Wikipedia"},
                                                  {"World", "Le Monde"}}));
        EXPECT_TRUE(g_deletedBookmarks.empty());
    });
}

TEST_F(DuplicatesTest, TheUsersChecksDecide) {
    RunProgram([&] {
        // Turns the checks from off, on, off, on into on, off, off, off. Only BBC goes, although
        // it is the first of its set, and the second set keeps both members.
        Dedupe({CheckStep(0, true), CheckStep(1, false), CheckStep(3, false)}, true);
    });
    EXPECT_EQ(Stored("News"), (Pairs{{"Reuters", kReuters}}));
    EXPECT_EQ(Stored("Reference"), (Pairs{{"BBC home", kBbcHome}, {"Wikipedia", kWiki}}));
    EXPECT_EQ(Stored("World"), (Pairs{{"Reuters World", kReutersWorld}, {"Le Monde", kMonde}}));
    RunProgram([&] {
        EXPECT_EQ(Collection(g_bookmarks), (Pairs{{"News", "Reuters"},
                                                  {"Reference", "BBC home"},
                                                  {"Reference", "Wikipedia"},
                                                  {"World", "Reuters World"},
                                                  {"World", "Le Monde"}}));
    });
}

TEST_F(DuplicatesTest, NothingCheckedDeletesNothing) {
    RunProgram([&] {
        // Takes away both checks the dialog sets itself, so OK has nothing to delete and Restore
        // Deleted Items stays grayed.
        Dedupe({CheckStep(1, false), CheckStep(3, false)}, true);
        EXPECT_EQ(g_bookmarks.size(), 6u);
        EXPECT_TRUE(g_deletedBookmarks.empty());
        EXPECT_TRUE(RestoreItemGrayed());
    });
    ExpectStoreAsLoaded();
}

TEST_F(DuplicatesTest, CancelChangesNothing) {
    RunProgram([&] {
        h.ClickRow(1);
        // Row 0 is checked on top of rows 1 and 3, so Cancel has three deletions to drop. Unlike
        // OK, it also leaves the selected row and its address alone.
        Dedupe({CheckStep(0, true)}, false);
        EXPECT_EQ(g_bookmarks.size(), 6u);
        EXPECT_TRUE(g_deletedBookmarks.empty());
        EXPECT_TRUE(RestoreItemGrayed());
        EXPECT_EQ(SelectedRow(), 1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), kReuters);
    });
    ExpectStoreAsLoaded();
}

TEST_F(DuplicatesTest, RestoreDeletedItemsBringsThemBackIntoTheStoreToo) {
    RunProgram([&] {
        Dedupe({}, true);
        h.host.AnswerMessage(IDOK);  // "Restoring items..."
        h.Command(ids::kRestoreDeleted);
        EXPECT_EQ(g_bookmarks.size(), 6u);
        EXPECT_TRUE(g_deletedBookmarks.empty());
        EXPECT_TRUE(RestoreItemGrayed());
    });
    // Restored bookmarks go to the end of their group: BBC home now follows Wikipedia, and Reuters
    // World follows Le Monde. ExpectStoreAsLoaded would therefore fail here.
    EXPECT_EQ(Stored("Reference"), (Pairs{{"Wikipedia", kWiki}, {"BBC home", kBbcHome}}));
    EXPECT_EQ(Stored("World"), (Pairs{{"Le Monde", kMonde}, {"Reuters World", kReutersWorld}}));
    RunProgram([&] { EXPECT_EQ(g_bookmarks.size(), 6u); });
}

TEST_F(DuplicatesTest, TheDeletedCopiesKeepTheirDetailsAndTakeThemBack) {
    const CDetails details{{"world"}, "kept", "bh", 100, 200};
    // Details are stored apart from the addresses, under a key of their own with the same group
    // and name. The address is encoded along with them.
    h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\Details\\Reference", "BBC home",
                vmdetails::EncodeDetails(details, kBbcHome));
    const auto bbcHome = [] {
        for (const CBookmark& b : g_bookmarks)
            if (b.m_name == "BBC home") return b.m_details.Get();
        // Stands for a bookmark that is not there. It differs from the details expected, so a lost
        // bookmark fails the comparison instead of passing unseen.
        return CDetails{{"missing"}, "", "", 0, 0};
    };
    RunProgram([&] {
        EXPECT_EQ(bbcHome(), details);
        Dedupe({}, true);
        ASSERT_EQ(g_deletedBookmarks.size(), 2u);
        h.host.AnswerMessage(IDOK);  // "Restoring items..."
        h.Command(ids::kRestoreDeleted);
        EXPECT_EQ(bbcHome(), details);
    });
    // The restart shows that restoring also wrote the details back to the store, not just into
    // memory.
    RunProgram([&] { EXPECT_EQ(bbcHome(), details); });
}

TEST_F(FindUiTest, NoDuplicatesSaysSoAndOpensNoDialog) {
    // One name in two groups and addresses that differ only where it matters are no copies.
    Store("News", "BBC", kBbc);
    // Differs from kBbc in the scheme alone; the next one differs in the path.
    Store("Reference", "BBC", "https://bbc.co.uk/");
    Store("Reference", "BBC news", "http://bbc.co.uk/news");
    RunProgram([&] {
        // Queued although no dialog should open: if one did, it would be answered and show up in
        // DialogsShown.
        Answer(ids::kDuplicatesDialog, {}, true);
        h.Command(ids::kFindDuplicates);
        EXPECT_EQ(g_bookmarks.size(), 3u);
    });
    EXPECT_EQ(BoxesIn(h.host.Events()), (std::vector<Box>{{"information", kNoDuplicatesText}}));
    EXPECT_TRUE(DialogsShown().empty());
}

// An exact copy in its own group shares the one value the store keeps for both: deleting
// the copy must leave the value of the bookmark that stays.
struct CopyCase {
    const char* name;
    std::string copyName;
};

class DuplicateCopies : public FindUiTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(DuplicateCopies, LeaveTheStoredValueOfTheOneKept) {
    Store("News", "BBC", kBbc);
    RunProgram([&] {
        // The copy is added through the program because the store cannot hold it beside the
        // original: names of registry values ignore case, so BBC and bbc are the same value.
        h.host.AnswerDialog(
            {ids::kAddUrlDialog, {{ids::kNameEdit, GetParam().copyName}, {ids::kUrlEdit, kBbc}}});
        h.Command(ids::kAddUrl);
        ASSERT_EQ(g_bookmarks.size(), 2u);
        Answer(ids::kDuplicatesDialog, {}, true);
        h.Command(ids::kFindDuplicates);
        // The copy was added last, so it is the checked one. The capital letters of the name left
        // show that the original was kept.
        EXPECT_EQ(Collection(g_bookmarks), (Pairs{{"News", "BBC"}}));
        EXPECT_EQ(Stored("News"), (Pairs{{"BBC", kBbc}}));
    });
    // Loading again would come up empty if deleting the copy had removed the shared value.
    RunProgram([&] { EXPECT_EQ(Collection(g_bookmarks), (Pairs{{"News", "BBC"}})); });
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateCopies,
                         ::testing::Values(CopyCase{"SameName", "BBC"},
                                           CopyCase{"NameInOtherCase", "bbc"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace findui_test
