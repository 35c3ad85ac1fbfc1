// A change is stamped when its command ran, not when the window next synced: a deletion made
// with the window open loses to a later edit of the same bookmark made elsewhere meanwhile.

#include <string>

#include "support/harness.h"
#include "sync/merge.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

class SyncCommandTime : public SyncTest {};

const std::string kDesk = "aaaaaaaaaaaaaaaa", kLaptop = "bbbbbbbbbbbbbbbb";
const std::vector<Entry> kBoth = {{"Work", "Docs", "https://docs.example/"},
                                  {"Work", "Mail", "https://mail.example/"}};

// The laptop's edit of Docs at atSeconds, written into the folder as the laptop's run would.
void LaptopEditsDocs(const std::string& file, std::time_t atSeconds) {
    vmsync::ReadResult read = vmsync::ReadMachineFile(ReadFileBytes(file));
    ASSERT_TRUE(read.ok());
    vmsync::HybridClock clock(kLaptop);
    const vmsync::MachineState edited = vmsync::Observe(
        *read.state, {"Work"},
        {{"https://docs2.example/", "Docs", "Work"}, {"https://mail.example/", "Mail", "Work"}},
        clock, std::int64_t{atSeconds} * 1000);
    ASSERT_TRUE(WriteFileBytes(file, vmsync::WriteMachineFile(edited)));
}

TEST_F(SyncCommandTime, ADeletionMadeBeforeAnEditElsewhereLosesToIt) {
    MakeMachine(kDesk, "desk", kBoth);
    MakeMachine(kLaptop, "laptop", kBoth);
    SyncOn(kDesk);
    SyncOn(kLaptop);
    // 09:00 the desk deletes Docs and leaves the window open; 10:00 the laptop edits Docs and
    // quits; 10:00:03 the desk syncs.
    const std::set<Entry> desk = RunOn(kDesk, [&](Harness& h) {
        SetCurrentTimeForTests(kStart + 9 * 3600);
        h.SelectRow(0);
        h.Command(ids::kDeleteUrl);
        LaptopEditsDocs(FileOf(kLaptop), kStart + 10 * 3600);
        SetCurrentTimeForTests(kStart + 10 * 3600 + 3);
    });
    EXPECT_TRUE(desk.contains({"Work", "Docs", "https://docs2.example/"}));
    EXPECT_EQ(SyncOn(kLaptop), desk);
}

TEST_F(SyncCommandTime, ADeletionMadeAfterTheEditElsewhereWins) {
    MakeMachine(kDesk, "desk", kBoth);
    MakeMachine(kLaptop, "laptop", kBoth);
    SyncOn(kDesk);
    SyncOn(kLaptop);
    const std::set<Entry> desk = RunOn(kDesk, [&](Harness& h) {
        LaptopEditsDocs(FileOf(kLaptop), kStart + 9 * 3600);
        SetCurrentTimeForTests(kStart + 10 * 3600);
        h.SelectRow(0);
        h.Command(ids::kDeleteUrl);
        SetCurrentTimeForTests(kStart + 11 * 3600);
    });
    EXPECT_EQ(desk, (std::set<Entry>{{"Work", "Mail", "https://mail.example/"}}));
    EXPECT_EQ(SyncOn(kLaptop), desk);
}

}  // namespace
}  // namespace syncui_test

namespace syncui_test {
namespace {

// A rename in the window is one change: the laptop's edit of the address made meanwhile follows
// the bookmark to its new name.
TEST_F(SyncCommandTime, AnEditElsewhereFollowsARename) {
    MakeMachine(kDesk, "desk", kBoth);
    MakeMachine(kLaptop, "laptop", kBoth);
    SyncOn(kDesk);
    SyncOn(kLaptop);
    const std::set<Entry> desk = RunOn(kDesk, [&](Harness& h) {
        LaptopEditsDocs(FileOf(kLaptop), kStart + 3600);
        SetCurrentTimeForTests(kStart + 2 * 3600);
        h.SelectRow(0);
        h.host.AnswerDialog(
            {ids::kEditUrlDialog,
             {{ids::kNameEdit, "Manuals"}, {ids::kUrlEdit, "https://docs.example/"}},
             true});
        h.Command(ids::kEditUrl);
    });
    EXPECT_EQ(desk, (std::set<Entry>{{"Work", "Manuals", "https://docs2.example/"},
                                     {"Work", "Mail", "https://mail.example/"}}));
    EXPECT_EQ(SyncOn(kLaptop), desk);
}

}  // namespace
}  // namespace syncui_test
