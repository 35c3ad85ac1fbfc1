// Clocks that are off: machines years ahead or behind, and a file stamped in the year 9999,
// converge like the others, drag no clock along and expire nothing early; group names that
// differ only in case settle on one spelling and stamp nothing more.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/folders.h"
#include "sync/machinefile.h"
#include "sync/merge.h"
#include "syncmachine.h"

namespace {

using namespace synctest;

constexpr std::int64_t kYearMs = 365 * kDayMs;
// 9999-12-31.
constexpr std::int64_t kFarFutureMs = 253'402'214'400'000;

const CStringArray kGroups = {"Work", "Home"};
const CBookmarkArray kBookmarks = {{"https://docs.example", "Docs", "Work"},
                                   {"https://mail.example", "Mail", "Work"},
                                   {"https://news.example", "News", "Home"}};

std::size_t Tombstones(const SyncMachine& m) {
    return static_cast<std::size_t>(
        std::count_if(m.previous().bookmarks.begin(), m.previous().bookmarks.end(),
                      [](const vmsync::SyncedBookmark& x) { return x.deleted; }));
}

const vmsync::Stamp& StampOf(const SyncMachine& m, const std::string& name) {
    for (const vmsync::SyncedBookmark& x : m.previous().bookmarks) {
        if (x.name == name) return x.changed;
    }
    static const vmsync::Stamp none;
    return none;
}

struct OffClock {
    const char* what;
    int machines;
    std::int64_t offsetMs;  // of the last machine's clock
};

class ClockOff : public testing::TestWithParam<OffClock> {};

// A machine whose clock is years off: a change made after seeing another's wins, whichever
// clock is ahead; a deletion is kept on every machine while the off machine makes changes.
TEST_P(ClockOff, ConvergesAndKeepsDeletions) {
    TempDir folder{"vellumark-sync"};
    std::vector<SyncMachine> m;
    for (int i = 0; i < GetParam().machines; ++i) {
        m.emplace_back(std::string(1, char('a' + i)) + "000000000000000", "m", kGroups, kBookmarks);
    }
    SyncMachine& off = m.back();
    off.clockOffsetMs = GetParam().offsetMs;
    std::int64_t now = kStartMs;
    const auto all = [&] {
        for (int round = 0; round < 2; ++round) {
            for (SyncMachine& x : m) x.Sync(folder.path(), now += 1000);
        }
        for (const SyncMachine& x : m) EXPECT_EQ(ShownBy(x), ShownBy(m[0])) << x.id();
    };
    all();
    std::erase_if(m[0].bookmarks, [](const CBookmark& x) { return x.m_name == "News"; });
    Find(m[0].bookmarks, "Work", "Docs")->m_url = "https://first.example";
    all();
    Find(off.bookmarks, "Work", "Docs")->m_url = "https://second.example";
    off.bookmarks.push_back({"https://wiki.example", "Wiki", "Work"});
    all();
    EXPECT_EQ(UrlOf(m[0], "Work", "Docs"), "https://second.example");
    Find(m[0].bookmarks, "Work", "Docs")->m_url = "https://third.example";
    all();
    EXPECT_EQ(UrlOf(m[0], "Work", "Docs"), "https://third.example");
    EXPECT_EQ(UrlOf(m[0], "Home", "News"), "(none)");
    EXPECT_EQ(m[0].bookmarks.size(), 3u) << testing::PrintToString(ShownBy(m[0]));
    for (const SyncMachine& x : m) EXPECT_EQ(Tombstones(x), 1u) << x.id();
    // The other clocks stayed where they were: a change of another bookmark has their time.
    for (std::size_t i = 0; i + 1 < m.size(); ++i) {
        Find(m[i].bookmarks, "Work", "Mail")->m_url =
            "https://mail" + std::to_string(i) + ".example";
        m[i].Sync(folder.path(), now += 1000);
        EXPECT_EQ(StampOf(m[i], "Mail").machine, m[i].id());
        EXPECT_LT(StampOf(m[i], "Mail").wallMs, now + kDayMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Sync, ClockOff,
                         testing::Values(OffClock{"TwoYearsAhead", 2, 3 * kYearMs},
                                         OffClock{"TwoYearsBehind", 2, -3 * kYearMs},
                                         OffClock{"ThreeYearsAhead", 3, 3 * kYearMs},
                                         OffClock{"ThreeYearsBehind", 3, -3 * kYearMs}),
                         [](const testing::TestParamInfo<OffClock>& info) {
                             return std::string(info.param.what);
                         });

// A file stamped in the year 9999: machines with different clocks read it alike, their clocks
// stay theirs, the next real change wins over it, and it expires no deletion.
TEST(FarFutureFile, WinsNoLongerThanTheNextChangeAndDragsNoClock) {
    TempDir folder{"vellumark-sync"};
    SyncMachine a{"aaaa000000000000", "laptop", kGroups, kBookmarks};
    SyncMachine b{"bbbb000000000000", "desk", kGroups, kBookmarks};
    SyncMachine c{"cccc000000000000", "phone", kGroups, kBookmarks};
    b.clockOffsetMs = 2 * kYearMs;
    c.clockOffsetMs = -kYearMs;
    std::int64_t now = kStartMs;
    for (SyncMachine* x : {&a, &b, &c}) x->Sync(folder.path(), now += 1000);
    std::erase_if(a.bookmarks, [](const CBookmark& x) { return x.m_name == "News"; });
    a.Sync(folder.path(), now += 1000);

    vmsync::MachineState future;
    future.machine = "ffff000000000000";
    future.label = "broken";
    future.groups = {{"Work", {}, false}, {"Home", {}, false}};
    future.bookmarks = {{"Work",
                         "Docs",
                         "https://future.example",
                         {kFarFutureMs, 0, future.machine},
                         {vmsync::GenesisStamp("https://docs.example")},
                         {},
                         false}};
    WriteFileBytes(folder.path() + "/" + vmsync::MachineFileName(future.machine),
                   vmsync::WriteMachineFile(future));
    const auto all = [&] {
        for (int round = 0; round < 2; ++round) {
            for (SyncMachine* x : {&a, &b, &c}) x->Sync(folder.path(), now += 1000);
        }
        EXPECT_EQ(ShownBy(b), ShownBy(a));
        EXPECT_EQ(ShownBy(c), ShownBy(a));
    };
    all();
    EXPECT_EQ(UrlOf(a, "Work", "Docs"), "https://future.example");
    // Each machine's next change elsewhere is stamped by its own clock.
    Find(a.bookmarks, "Work", "Mail")->m_url = "https://mail-a.example";
    a.Sync(folder.path(), now += 1000);
    EXPECT_EQ(StampOf(a, "Mail").machine, a.id());
    EXPECT_LT(StampOf(a, "Mail").wallMs, now + kDayMs);
    // The next real change of the bookmark wins, on every machine.
    Find(c.bookmarks, "Work", "Docs")->m_url = "https://real.example";
    all();
    EXPECT_EQ(UrlOf(a, "Work", "Docs"), "https://real.example");
    EXPECT_EQ(a.bookmarks.size(), 2u) << testing::PrintToString(ShownBy(a));
    for (const SyncMachine* x : {&a, &b, &c}) EXPECT_EQ(Tombstones(*x), 1u) << x->id();
}

// Merge follows the files, not the caller's clock: any nowMs gives the same plan.
TEST(FarFutureFile, TheMergeIsTheSameWhateverTheWallClock) {
    vmsync::HybridClock clock("aaaa000000000000");
    vmsync::MachineState mine = vmsync::FirstState("aaaa000000000000", "a", kGroups, kBookmarks);
    CBookmarkArray edited = {kBookmarks[0], kBookmarks[1]};
    mine = vmsync::Observe(mine, kGroups, edited, clock, kStartMs);
    vmsync::MachineState other = vmsync::FirstState("ffff000000000000", "f", kGroups, kBookmarks);
    other.bookmarks[0].url = "https://future.example";
    other.bookmarks[0].changed = {kFarFutureMs, 0, other.machine};
    other.bookmarks[0].seen = {vmsync::GenesisStamp(kBookmarks[0].m_url)};
    const std::string expected = vmsync::WriteMachineFile(vmsync::Merge(mine, {other}, 0).state);
    for (const std::int64_t nowMs : {kStartMs, kStartMs + 10 * kYearMs, kFarFutureMs}) {
        const vmsync::MergePlan plan = vmsync::Merge(mine, {other}, nowMs);
        EXPECT_EQ(vmsync::WriteMachineFile(plan.state), expected);
        EXPECT_EQ(plan.bookmarks.size(), 2u);
    }
}

// "Docs" on one machine and "docs" on another: one spelling everywhere, the newer rename's,
// taken by the collection's bookmarks too, and nothing stamped again by syncs without edits.
TEST(GroupSpelling, SettlesOnOneAndStampsNothingMore) {
    TempDir folder{"vellumark-sync"};
    SyncMachine a{"aaaa000000000000", "laptop", {"Docs"}, {{"https://a.example", "A", "Docs"}}};
    SyncMachine b{"bbbb000000000000", "desk", {"docs"}, {{"https://b.example", "B", "docs"}}};
    std::int64_t now = kStartMs;
    for (int round = 0; round < 2; ++round) {
        a.Sync(folder.path(), now += 1000);
        b.Sync(folder.path(), now += 1000);
    }
    ASSERT_EQ(ShownBy(a), ShownBy(b));
    ASSERT_EQ(a.groups.size(), 1u);
    for (const CBookmark& x : a.bookmarks) EXPECT_EQ(x.m_group, a.groups[0]);
    const std::string settled = vmsync::WriteMachineFile(a.previous());
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(a.Sync(folder.path(), now += 1000).groupsRenamed.empty());
        b.Sync(folder.path(), now += 1000);
    }
    EXPECT_EQ(vmsync::WriteMachineFile(a.previous()), settled);
    // A rename of the spelling is a change of its own, and the newer one wins.
    const std::string spelled = a.groups[0];
    b.groups = {"DOCS"};
    for (CBookmark& x : b.bookmarks) x.m_group = "DOCS";
    b.Sync(folder.path(), now += 1000);
    const vmsync::MergePlan plan = a.Sync(folder.path(), now += 1000);
    EXPECT_EQ(a.groups, (CStringArray{"DOCS"}));
    for (const CBookmark& x : a.bookmarks) EXPECT_EQ(x.m_group, "DOCS");
    EXPECT_EQ(plan.groupsRenamed, (std::vector<vmsync::GroupRename>{{spelled, "DOCS"}}));
}

// A bookmark whose group the collection spells otherwise than its entry is no change of its own.
TEST(GroupSpelling, ObserveDoesNotStampABookmarkForItsGroupsSpelling) {
    vmsync::HybridClock clock("aaaa000000000000");
    vmsync::MachineState previous =
        vmsync::FirstState("aaaa000000000000", "a", {"docs"}, {{"https://a.example", "A", "Docs"}});
    const vmsync::MachineState mine =
        vmsync::Observe(previous, {"docs"}, {{"https://a.example", "A", "docs"}}, clock, kStartMs);
    EXPECT_EQ(mine, previous);
}

}  // namespace
