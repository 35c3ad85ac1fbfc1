// Stores whose clocks are years off, and a file of the year 9999 in the folder, synced by the
// program's own runs: the same collection everywhere, the next real change wins, and no
// deletion is forgotten early.

#include <string>

#include "support/harness.h"
#include "sync/merge.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

// Two stores take turns syncing through one shared folder under a faked clock, and the tests
// compare the collections each run returns as well as the text of the files written. The first
// test shifts only the laptop's clock and passes a deletion and two edits back and forth; the
// second plants a hand-built machine file with a far-future stamp. Both depend on the order of
// runs, since a store learns of a change only when it syncs after the other one has written.
class SyncClocks : public SyncTest {};

constexpr std::time_t kYear = 365 * kDay;
const std::string kDesk = "aaaaaaaaaaaaaaaa", kLaptop = "bbbbbbbbbbbbbbbb";
const std::vector<Entry> kBoth = {{"News", "BBC", "http://bbc.co.uk/"},
                                  {"News", "Daily", "http://daily.example/"}};

// The returned step outlives this call, so it captures both strings by value. It matches on name
// alone, in whatever group, and pends each bookmark it changes.
std::function<void(Harness&)> SetUrl(const std::string& name, const std::string& url) {
    return [name, url](Harness&) {
        for (CBookmark& b : g_bookmarks) {
            if (b.m_name == name) {
                b.m_url = url;
                PendStoredBookmark(b);
            }
        }
    };
}

// Searches the raw text, so it tells that some entry is marked deleted but not which one.
bool HasTombstone(const std::string& file) {
    return ReadFileBytes(file).find("\"deleted\":true") != std::string::npos;
}

struct Offset {
    const char* what;
    std::time_t laptop;  // how far the laptop's clock is off
};

class ClockYearsOff : public SyncClocks, public testing::WithParamInterface<Offset> {};

TEST_P(ClockYearsOff, ConvergesAndForgetsNoDeletionEarly) {
    MakeMachine(kDesk, "desk", kBoth);
    MakeMachine(kLaptop, "laptop", kBoth);
    const auto onLaptop = [&](const std::function<void(Harness&)>& steps = {}) {
        // The clock is global to the test, so it is shifted for this run only and set back to
        // kStart + 600 before the desk runs again.
        SetCurrentTimeForTests(kStart + GetParam().laptop + 600);
        const std::set<Entry> shown = RunOn(kLaptop, steps);
        SetCurrentTimeForTests(kStart + 600);
        return shown;
    };
    SyncOn(kDesk);
    onLaptop();
    RunOn(kDesk, [](Harness& h) {
        // Row 1 is Daily, so the laptop's coming edit of BBC touches a different bookmark and both
        // changes must survive.
        h.SelectRow(1);
        h.Command(ids::kDeleteUrl);
    });
    onLaptop(SetUrl("BBC", "https://laptop.example/"));
    const std::set<Entry> desk = SyncOn(kDesk);
    EXPECT_EQ(onLaptop(), desk);
    EXPECT_EQ(desk, (std::set<Entry>{{"News", "BBC", "https://laptop.example/"}}));
    // The desk's change after seeing the laptop's wins, whichever clock is ahead.
    RunOn(kDesk, SetUrl("BBC", "https://desk.example/"));
    EXPECT_EQ(onLaptop(), (std::set<Entry>{{"News", "BBC", "https://desk.example/"}}));
    EXPECT_EQ(SyncOn(kDesk), (std::set<Entry>{{"News", "BBC", "https://desk.example/"}}));
    EXPECT_TRUE(HasTombstone(FileOf(kDesk)));
    EXPECT_TRUE(HasTombstone(FileOf(kLaptop)));
}

INSTANTIATE_TEST_SUITE_P(Sync, ClockYearsOff,
                         testing::Values(Offset{"Ahead", 3 * kYear}, Offset{"Behind", -3 * kYear}),
                         [](const testing::TestParamInfo<Offset>& info) {
                             // GoogleTest builds the test name from this, so each label must be
                             // unique and alphanumeric.
                             return std::string(info.param.what);
                         });

TEST_F(SyncClocks, AFileOfTheYear9999LosesToTheNextChange) {
    MakeMachine(kDesk, "desk", kBoth);
    SyncOn(kDesk);
    vmsync::MachineState future;
    future.machine = "ffffffffffffffff";
    future.label = "broken";
    future.groups = {{"News", {}, false}};
    // The stamp is in milliseconds, far beyond what the desk's clock reads.
    future.bookmarks = {{"News",
                         "BBC",
                         "https://future.example/",
                         {253'402'214'400'000, 0, future.machine},
                         {vmsync::GenesisStamp("http://bbc.co.uk/")},
                         {},
                         false}};
    WriteFileBytes(FileOf(future.machine), vmsync::WriteMachineFile(future));
    EXPECT_TRUE(SyncOn(kDesk).contains({"News", "BBC", "https://future.example/"}));
    RunOn(kDesk, SetUrl("BBC", "https://real.example/"));
    EXPECT_TRUE(SyncOn(kDesk).contains({"News", "BBC", "https://real.example/"}));
    // The desk's other changes keep its own time.
    RunOn(kDesk, SetUrl("Daily", "https://daily2.example/"));
    const std::string file = ReadFileBytes(FileOf(kDesk));
    // If Daily were missing, find would give npos and substr would throw, failing the test.
    const std::string daily = file.substr(file.find("\"name\":\"Daily\""));
    // The planted stamp begins with 2534, so those digits in Daily's line would mean the future
    // time had spread to it.
    EXPECT_EQ(daily.substr(0, daily.find('\n')).find("[2534"), std::string::npos) << daily;
}

}  // namespace
}  // namespace syncui_test
