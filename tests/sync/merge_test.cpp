// Merging machines through a folder: changes travel, concurrent changes keep both addresses,
// late clocks, tombstones kept for good, the failsafe, and files that must not hurt.

#include "sync/merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/folders.h"
#include "sync/machinefile.h"
#include "syncmachine.h"

namespace {

using namespace synctest;
using vmsync::FileChanges;
using vmsync::MergePlan;

// Nothing came from any file and no copy was kept.
bool NothingBrought(const MergePlan& plan) {
    // Compares each entry with one that has the same label and every count at zero. An empty
    // changesByFile passes too, since all_of is true of an empty range. Copies are checked apart
    // because changesByFile leaves them out.
    return plan.copies.empty() &&
           std::all_of(plan.changesByFile.begin(), plan.changesByFile.end(),
                       [](const FileChanges& file) { return file == FileChanges{file.from}; });
}

// Two machines that start with one collection and have synced once each.
class TwoMachines : public testing::Test {
  protected:
    // a needs the second sync because b's file does not exist during the first one. The assertion
    // is fatal, so a test body does not run on machines that already differ.
    void SetUp() override {
        a.Sync(folder.path(), now);
        b.Sync(folder.path(), Tick());
        a.Sync(folder.path(), Tick());
        ASSERT_EQ(ShownBy(a), ShownBy(b));
    }
    // Moves the shared time forward first and then returns it, so two syncs never get the same
    // time and the order of the calls is the order of the stamps.
    std::int64_t Tick(std::int64_t ms = 1000) { return now += ms; }
    // One sync each would not be enough: a's first sync cannot see what b writes after it, so a
    // goes again. The order also settles who wins: a stamps its pending changes first, so b's
    // pending changes are the newer ones.
    void SyncBoth() {
        a.Sync(folder.path(), Tick());
        b.Sync(folder.path(), Tick());
        a.Sync(folder.path(), Tick());
    }

    TempDir folder{"vellumark-sync"};
    // The one time line for both machines. A machine with a wrong clock is made with its
    // clockOffsetMs, not by changing this.
    std::int64_t now = kStartMs;
    // Both machines get equal collections but different ids, as the id names the machine's file
    // and marks its stamps. Tests rely on this content: counts of 3 mean nothing was added or
    // lost, and Docs is the first record.
    SyncMachine a{"aaaa000000000000",
                  "laptop",
                  {"Work", "Home"},
                  {{"https://docs.example", "Docs", "Work"},
                   {"https://mail.example", "Mail", "Work"},
                   {"https://news.example", "News", "Home"}}};
    SyncMachine b{"bbbb000000000000",
                  "desk",
                  {"Work", "Home"},
                  {{"https://docs.example", "Docs", "Work"},
                   {"https://mail.example", "Mail", "Work"},
                   {"https://news.example", "News", "Home"}}};
};

// Makes one change of each kind on a, then checks them twice on b: in the collection b ends with
// and in the plan that b's sync returns.
TEST_F(TwoMachines, AddChangeAndDeleteTravel) {
    a.bookmarks.push_back({"https://wiki.example", "Wiki", "Work"});
    Find(a.bookmarks, "Work", "Mail")->m_url = "https://mail2.example";
    std::erase_if(a.bookmarks, [](const CBookmark& x) { return x.m_name == "News"; });
    a.groups.push_back("Music");
    a.Sync(folder.path(), Tick());
    const MergePlan plan = b.Sync(folder.path(), Tick());
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(UrlOf(b, "Work", "Mail"), "https://mail2.example");
    EXPECT_EQ(UrlOf(b, "Home", "News"), "(none)");
    EXPECT_EQ(plan.added, (CBookmarkArray{{"https://wiki.example", "Wiki", "Work"}}));
    ASSERT_EQ(plan.updated.size(), 1u);
    EXPECT_EQ(plan.updated[0].before.m_url, "https://mail.example");
    EXPECT_EQ(plan.deleted, (CBookmarkArray{{"https://news.example", "News", "Home"}}));
    EXPECT_EQ(plan.groupsAdded, (CStringArray{"Music"}));
    // The counts after the label match the edits above: one bookmark added, one changed, one
    // deleted and one group added. The last count stays 0 because no group was deleted.
    EXPECT_EQ(plan.changesByFile, (std::vector<FileChanges>{{"laptop", 1, 1, 1, 1, 0}}));
    // A second sync reads the same file again, so this fails if changes already taken were counted
    // anew.
    EXPECT_TRUE(NothingBrought(b.Sync(folder.path(), Tick())));
}

TEST_F(TwoMachines, ConcurrentAddressChangesKeepBothTheSameWayOnBothSides) {
    Find(a.bookmarks, "Work", "Docs")->m_url = "https://a.example";
    Tick();
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://b.example";  // the newer change
    const MergePlan first = a.Sync(folder.path(), Tick());  // a sees b's old file: no conflict yet
    EXPECT_TRUE(first.copies.empty());
    // b stamps its change in this sync, after a stamped its own, so b's address keeps the name and
    // a's moves to the copy. b is the first to see both versions, so the conflict is resolved
    // here.
    const MergePlan onB = b.Sync(folder.path(), Tick());
    const MergePlan onA = a.Sync(folder.path(), Tick());
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(UrlOf(a, "Work", "Docs"), "https://b.example");
    EXPECT_EQ(UrlOf(a, "Work", "Docs (2)"), "https://a.example");
    ASSERT_EQ(onB.copies.size(), 1u);
    // name is the bookmark the conflict was about, while bookmark is the copy under its new name.
    EXPECT_EQ(onB.copies[0].name, "Docs");
    EXPECT_EQ(onB.copies[0].bookmark.m_name, "Docs (2)");
    // The copy is this merge's, not a change the other file brought.
    EXPECT_EQ(onB.changesByFile, (std::vector<FileChanges>{{"laptop"}}));
    // a may make the copy in its own merge or take it as an addition from b's file, which already
    // holds it. Either is fine as long as it happens once and both sides show the same.
    EXPECT_TRUE(onA.copies.size() == 1u || onA.added.size() == 1u);
    // Settled: more syncs change nothing.
    EXPECT_TRUE(NothingBrought(b.Sync(folder.path(), Tick())));
    EXPECT_TRUE(NothingBrought(a.Sync(folder.path(), Tick())));
}

TEST_F(TwoMachines, ChangingTheKeptCopyOrDeletingItSticks) {
    Find(a.bookmarks, "Work", "Docs")->m_url = "https://a.example";
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://b.example";
    SyncBoth();
    ASSERT_EQ(UrlOf(a, "Work", "Docs (2)"), "https://a.example");
    // Both machines have the copy by now, so this is an ordinary change to a known bookmark. It
    // must not count as a new conflict, which would show up as "Docs (3)".
    Find(b.bookmarks, "Work", "Docs (2)")->m_url = "https://c.example";
    SyncBoth();
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(UrlOf(a, "Work", "Docs (2)"), "https://c.example");
    EXPECT_EQ(UrlOf(a, "Work", "Docs (3)"), "(none)");
    // The conflict that made the copy is still part of the bookmark's past. The deletion has to
    // hold against it: if a merge made the copy again, the count below would be 4 instead of Docs,
    // Mail and News.
    std::erase_if(a.bookmarks, [](const CBookmark& x) { return x.m_name == "Docs (2)"; });
    SyncBoth();
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(a.bookmarks.size(), 3u);
}

TEST_F(TwoMachines, AKeptCopyTakesTheFirstFreeName) {
    a.bookmarks.push_back({"https://taken.example", "Docs (2)", "Work"});
    // Both sides must know the taken name before the conflict starts, so that both skip "Docs (2)"
    // and arrive at "Docs (3)".
    SyncBoth();
    Find(a.bookmarks, "Work", "Docs")->m_url = "https://a.example";
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://b.example";
    SyncBoth();
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(UrlOf(a, "Work", "Docs (2)"), "https://taken.example");
    EXPECT_EQ(UrlOf(a, "Work", "Docs (3)"), "https://a.example");
}

TEST_F(TwoMachines, TheSameChangeOnBothIsNoConflict) {
    Find(a.bookmarks, "Work", "Docs")->m_url = "https://same.example";
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://same.example";
    Find(b.bookmarks, "Work", "Mail")->m_name = "mail";  // only the case of its name
    // Both machines changed Docs without having seen the other's change, but the addresses are
    // equal, so there is nothing to keep twice. Mail and mail are matched as one bookmark:
    // treating them as two would give 4 bookmarks instead of 3.
    SyncBoth();
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(a.bookmarks.size(), 3u);
    EXPECT_NE(Find(a.bookmarks, "Work", "mail"), nullptr);
}

TEST_F(TwoMachines, AChangeMadeAfterSeeingTheOtherIsNoConflict) {
    Find(a.bookmarks, "Work", "Docs")->m_url = "https://first.example";
    a.Sync(folder.path(), Tick());
    // This sync makes the difference from a conflict: b has taken a's change before it edits, so
    // its own change follows a's. Without it the same two edits would leave a copy, and the count
    // below would be 4.
    b.Sync(folder.path(), Tick());
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://second.example";
    SyncBoth();
    EXPECT_EQ(UrlOf(a, "Work", "Docs"), "https://second.example");
    EXPECT_EQ(a.bookmarks.size(), 3u);
}

TEST_F(TwoMachines, AClockSetBackStillStampsItsChangeNewer) {
    Find(a.bookmarks, "Work", "Docs")->m_url = "https://from-a.example";
    a.Sync(folder.path(), Tick());
    b.clockOffsetMs = -3 * kDayMs;  // b's clock now runs three days late
    b.Sync(folder.path(), Tick());
    ASSERT_EQ(UrlOf(b, "Work", "Docs"), "https://from-a.example");
    // By its own clock, b makes this change almost three days before the change from a that it
    // already holds. Stamped with that time alone it would lose to a's address, so the stamp has
    // to be set past what b has seen.
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://from-b.example";
    SyncBoth();
    EXPECT_EQ(UrlOf(a, "Work", "Docs"), "https://from-b.example");
    EXPECT_EQ(UrlOf(b, "Work", "Docs"), "https://from-b.example");
    EXPECT_EQ(a.bookmarks.size(), 3u);
    // The shown addresses could come out right by luck, so the stored record is checked as well:
    // the change is b's own, it lists the versions b had seen, and its stamp is greater than a's
    // in spite of the late clock.
    const auto& record = b.previous().bookmarks[0];
    EXPECT_EQ(record.changed.machine, b.id());
    ASSERT_EQ(record.seen.size(), 2u);  // the genesis version and a's change
    EXPECT_EQ(record.seen[1].machine, "aaaa000000000000");
    EXPECT_GT(record.changed, record.seen[1]);
}

// Changes are stamped when the machine syncs: the later sync holds the newer change.
TEST_F(TwoMachines, ANewerDeletionBeatsAChangeAndANewerChangeBeatsADeletion) {
    // Mail is changed on b and synced before a's deletion is stamped, so the deletion wins. Docs
    // goes the other way: a deletes it first, then b changes it without having seen that and
    // stamps it in the later sync, so the change wins.
    Find(b.bookmarks, "Work", "Mail")->m_url = "https://mail2.example";
    b.Sync(folder.path(), Tick());
    std::erase_if(a.bookmarks, [](const CBookmark& x) { return x.m_name == "Mail"; });
    std::erase_if(a.bookmarks, [](const CBookmark& x) { return x.m_name == "Docs"; });
    a.Sync(folder.path(), Tick());
    Find(b.bookmarks, "Work", "Docs")->m_url = "https://docs2.example";
    SyncBoth();
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(UrlOf(a, "Work", "Mail"), "(none)");
    EXPECT_EQ(UrlOf(a, "Work", "Docs"), "https://docs2.example");
    // Docs and News are left. Mail is gone, and the Docs that came back did so under its own name,
    // with no copy.
    EXPECT_EQ(a.bookmarks.size(), 2u);
}

// Deleted stays deleted: a tombstone is kept however old, as some file in the folder may still
// hold what it deleted.
TEST_F(TwoMachines, TombstonesStayForGood) {
    b.bookmarks.push_back({"https://wiki.example", "Wiki", "Work"});  // b has made changes too
    SyncBoth();
    std::erase_if(a.bookmarks, [](const CBookmark& x) { return x.m_name == "Docs"; });
    a.Sync(folder.path(), Tick());
    // Tombstones do not appear among the shown bookmarks, so they are counted in the state each
    // machine keeps from its last sync.
    auto tombstones = [](const SyncMachine& m) {
        return std::count_if(m.previous().bookmarks.begin(), m.previous().bookmarks.end(),
                             [](const auto& x) { return x.deleted; });
    };
    b.Sync(folder.path(), Tick(181 * kDayMs));
    // The edits on both sides after long gaps give each machine something new to write, so the
    // tombstone has to outlast real rewrites of the state and not just idle syncs.
    Find(a.bookmarks, "Work", "Mail")->m_url = "https://mail2.example";
    a.Sync(folder.path(), Tick(400 * kDayMs));
    Find(b.bookmarks, "Home", "News")->m_url = "https://news2.example";
    SyncBoth();
    EXPECT_EQ(tombstones(a), 1);
    EXPECT_EQ(tombstones(b), 1);
    EXPECT_EQ(UrlOf(b, "Work", "Docs"), "(none)");
    EXPECT_EQ(ShownBy(a), ShownBy(b));
}

// A machine away for over half a year (its file still holding the bookmark) takes the deletion
// when it is back, and brings nothing back.
TEST_F(TwoMachines, AMachineAwayForMonthsTakesTheDeletionsAndBringsNothingBack) {
    std::erase_if(a.bookmarks, [](const CBookmark& x) { return x.m_name == "Docs"; });
    a.Sync(folder.path(), Tick());
    // b is off; a goes on changing things for half a year.
    Find(a.bookmarks, "Work", "Mail")->m_url = "https://mail2.example";
    a.Sync(folder.path(), Tick(181 * kDayMs));
    // b returns 381 days after the deletion was synced, 181 and then 200. Its own store and file
    // still hold Docs, but the tombstone in a's file is newer than that version, so b deletes it.
    const vmsync::MergePlan plan = b.Sync(folder.path(), Tick(200 * kDayMs));
    EXPECT_EQ(plan.deleted.size(), 1u);
    EXPECT_EQ(UrlOf(b, "Work", "Docs"), "(none)");
    // a reads the file b has just written. Docs would return here if b had written its old version
    // back as something new.
    a.Sync(folder.path(), Tick());
    EXPECT_EQ(UrlOf(a, "Work", "Docs"), "(none)");
    EXPECT_EQ(ShownBy(a), ShownBy(b));
}

TEST_F(TwoMachines, GroupDeletedWhileABookmarkWasAddedToItComesBack) {
    // a empties the group and deletes it, while b, knowing nothing of this, adds a bookmark to it.
    // The group must return, or Late would have no group, but News has a deletion of its own and
    // stays gone.
    std::erase_if(a.bookmarks, [](const CBookmark& x) { return x.m_group == "Home"; });
    std::erase(a.groups, "Home");
    b.bookmarks.push_back({"https://late.example", "Late", "Home"});
    SyncBoth();
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    EXPECT_EQ(a.groups, (CStringArray{"Work", "Home"}));
    EXPECT_EQ(UrlOf(a, "Home", "Late"), "https://late.example");
    EXPECT_EQ(UrlOf(a, "Home", "News"), "(none)");
    // The group's deletion is still in the machines' history, so another round shows that it does
    // not take the group away again.
    SyncBoth();
    EXPECT_EQ(ShownBy(a), ShownBy(b));
}

TEST_F(TwoMachines, OrderIsMineWithNewcomersAppendedInTheOtherOrder) {
    b.groups = {"Zeta", "Home", "Alpha", "Work"};
    b.bookmarks.push_back({"https://z.example", "Z", "Work"});
    // Y goes in front and Z at the end, so b's list is Y, Docs, Mail, News, Z. a keeps Docs, Mail,
    // News as it has them and appends Y and Z in the order b lists them.
    b.bookmarks.insert(b.bookmarks.begin(), {"https://y.example", "Y", "Work"});
    b.Sync(folder.path(), Tick());
    a.Sync(folder.path(), Tick());
    // b's reordering of Work and Home is not taken over. Of Zeta, Home, Alpha, Work just Zeta and
    // Alpha are new to a, and they follow in that order.
    EXPECT_EQ(a.groups, (CStringArray{"Work", "Home", "Zeta", "Alpha"}));
    std::vector<std::string> names;
    for (const CBookmark& x : a.bookmarks) names.push_back(x.m_name);
    EXPECT_EQ(names, (std::vector<std::string>{"Docs", "Mail", "News", "Y", "Z"}));
}

TEST(FirstSync, WhatExistedBeforeIsOlderThanAnyChangeSince) {
    TempDir folder{"vellumark-sync"};
    SyncMachine a{"aaaa", "laptop", {"Work"}, {{"https://old.example", "Docs", "Work"}}};
    a.Sync(folder.path(), kStartMs);
    // b turns sync on a day later with its own older copy, then changes a bookmark a has.
    SyncMachine b{"bbbb",
                  "desk",
                  {"Work"},
                  {{"https://old.example", "Docs", "Work"}, {"https://b.example", "Only", "Work"}}};
    // At b's first sync, a day after a's, b's clock reads 29 days before a's first sync. What b
    // already had must count as old whatever its clock says.
    b.clockOffsetMs = -30 * kDayMs;
    b.Sync(folder.path(), kStartMs + kDayMs);
    Find(a.bookmarks, "Work", "Docs")->m_url = "https://new.example";
    a.Sync(folder.path(), kStartMs + 2 * kDayMs);
    b.Sync(folder.path(), kStartMs + 3 * kDayMs);
    // b's old address is the version a started from, not a rival change, so a's new one replaces
    // it.
    EXPECT_EQ(UrlOf(b, "Work", "Docs"), "https://new.example");
    EXPECT_EQ(UrlOf(a, "Work", "Only"), "https://b.example");
    a.Sync(folder.path(), kStartMs + 4 * kDayMs);
    EXPECT_EQ(ShownBy(a), ShownBy(b));
}

TEST(FirstSync, TwoOldAddressesUnderOneNameAreBothKept) {
    TempDir folder{"vellumark-sync"};
    SyncMachine a{"aaaa", "laptop", {"Work"}, {{"https://a.example", "Docs", "Work"}}};
    // Group and name differ from a's in case alone, so they are the same bookmark in the same
    // group. Neither address is newer by a real change and neither machine has seen the other's,
    // so both are kept: one group, two bookmarks.
    SyncMachine b{"bbbb", "desk", {"work"}, {{"https://b.example", "DOCS", "work"}}};
    a.Sync(folder.path(), kStartMs);
    b.Sync(folder.path(), kStartMs + 1);
    a.Sync(folder.path(), kStartMs + 2);
    EXPECT_EQ(ShownBy(a), ShownBy(b));
    ASSERT_EQ(a.bookmarks.size(), 2u);
    EXPECT_EQ(a.groups.size(), 1u);
}

// The failsafe: more than 25 and more than 10 % of the collection, from one file.
struct FailsafeCase {
    // A case asks for confirmation only if both limits are passed, and reaching a limit is not
    // passing it. deletedByOne must not be greater than collection, as it is used as an iterator
    // offset.
    int collection;
    int deletedByOne;
    bool confirm;
};

class Failsafe : public testing::TestWithParam<FailsafeCase> {};

TEST_P(Failsafe, CountsTheDeletionsOfEachFile) {
    const FailsafeCase& c = GetParam();
    TempDir folder{"vellumark-sync"};
    CBookmarkArray all;
    for (int i = 0; i < c.collection; ++i) {
        all.push_back({"https://e.example/" + std::to_string(i), "B" + std::to_string(i), "G"});
    }
    SyncMachine a{"aaaa", "laptop", {"G"}, all}, b{"bbbb", "desk", {"G"}, all},
        quiet{"cccc", "tablet", {"G"}, all};
    std::int64_t now = kStartMs;
    // a and b go twice so that they have read all three files before anything is deleted. The only
    // differences later are then b's tombstones.
    for (SyncMachine* m : {&a, &b, &quiet, &a, &b}) m->Sync(folder.path(), now += 1000);
    b.bookmarks.erase(b.bookmarks.begin(), b.bookmarks.begin() + c.deletedByOne);
    b.Sync(folder.path(), now += 1000);
    // From here a's sync is done by hand, up to the merge, so that the same state of a can be
    // merged with different sets of files. The clock carries a's id because Observe stamps a's own
    // changes with it.
    vmsync::HybridClock clock("aaaa");
    const vmsync::MachineState mine =
        vmsync::Observe(a.previous(), a.groups, a.bookmarks, clock, now);
    std::vector<vmsync::MachineState> others;
    // The order matters: deletionsByFile and FilesOverDeletionLimit refer to files by their place
    // in this list, so 0 is b and 1 is the quiet machine.
    for (const char* id : {"bbbb", "cccc"}) {
        others.push_back(
            *vmsync::ReadMachineFile(ReadFileBytes(folder.File(vmsync::MachineFileName(id))))
                 .state);
    }
    const MergePlan plan = vmsync::Merge(mine, others, now);
    ASSERT_EQ(plan.deletionsByFile.size(), 2u);
    EXPECT_EQ(plan.deletionsByFile[0].count, std::size_t(c.deletedByOne));
    EXPECT_EQ(plan.deletionsByFile[1].count, 0u);
    EXPECT_EQ(plan.NeedsConfirmation(), c.confirm);
    EXPECT_EQ(plan.FilesOverDeletionLimit(),
              c.confirm ? std::vector<std::size_t>{0} : std::vector<std::size_t>{});
    // The plan lists the deletions even when they are over the limit. Merge reports them and does
    // not hold them back, so the caller has to ask before applying the plan.
    EXPECT_EQ(plan.deleted.size(), std::size_t(c.deletedByOne));
    // Cancel: the same merge without that file deletes nothing.
    const MergePlan without = vmsync::Merge(mine, {others[1]}, now);
    EXPECT_TRUE(without.deleted.empty());
    EXPECT_FALSE(without.NeedsConfirmation());
}

// The rows with 100 bookmarks test the count, since 25 of 100 is well over 10 %. The rows with 300
// test the share, since 30 is over 25 but exactly 10 %, and one more passes both.
INSTANTIATE_TEST_SUITE_P(Sync, Failsafe,
                         testing::Values(FailsafeCase{100, 20, false},  // 20 %, but only 20
                                         FailsafeCase{100, 25, false},  // not more than 25
                                         FailsafeCase{100, 26, true},
                                         FailsafeCase{300, 30, false},  // 10 %, not more
                                         FailsafeCase{300, 31, true},
                                         FailsafeCase{1000, 90, false},  // 9 %
                                         FailsafeCase{40, 40, true}));   // everything

TEST(FailsafeCount, ATombstoneListedTwiceInOneFileIsOneDeletion) {
    const CStringArray groups{"G"};
    const CBookmarkArray bookmarks{{"https://a.example", "A", "G"},
                                   {"https://b.example", "B", "G"}};
    vmsync::HybridClock clock("mine");
    // Observing an unchanged collection gives a state with no changes of its own. The other state
    // is a copy of it, so the tombstone set below is the one difference between them.
    const vmsync::MachineState mine = vmsync::Observe(
        vmsync::FirstState("mine", "", groups, bookmarks), groups, bookmarks, clock, 1000);
    vmsync::MachineState other = mine;
    other.machine = "other";
    for (vmsync::SyncedBookmark& b : other.bookmarks) {
        if (b.name != "A") continue;
        b.deleted = true;
        // 2000 is later than the time 1000 at which this machine was observed, so the tombstone
        // wins the merge.
        b.changed = vmsync::Stamp{2000, 0, "other"};
    }
    // Loops over a temporary copy, because push_back on the vector being walked could reallocate
    // it and leave the loop's iterators dangling.
    for (const vmsync::SyncedBookmark& b : std::vector<vmsync::SyncedBookmark>(other.bookmarks)) {
        if (b.deleted) other.bookmarks.push_back(b);
    }
    const MergePlan plan = vmsync::Merge(mine, {other}, 3000);
    ASSERT_EQ(plan.deleted.size(), 1u);
    ASSERT_EQ(plan.deletionsByFile.size(), 1u);
    EXPECT_EQ(plan.deletionsByFile[0].count, 1u);
    // A file without a label is named by its machine id.
    EXPECT_EQ(plan.changesByFile, (std::vector<FileChanges>{{"other", 0, 0, 1, 0, 0}}));
}

// The failsafe of additions: more than 1,000 and more than 50 % of the collection, from one
// file; each file that holds them counts them.
struct AdditionCase {
    // As with deletions, both limits must be passed. added is what the big file holds beyond the
    // collection, which is also the base of the percentage.
    int collection;
    int added;
    bool confirm;
};

class AdditionFailsafe : public testing::TestWithParam<AdditionCase> {};

// Builds a state directly, without a sync, holding B<from> up to but not including B<to>. States
// with overlapping ranges agree on names and addresses there, so merging them gives neither
// conflicts nor copies.
vmsync::MachineState Holding(const std::string& machine, int from, int to) {
    vmsync::MachineState state{machine, machine + " label", {{"G", {}, false}}, {}};
    for (int i = from; i < to; ++i) {
        state.bookmarks.push_back({"G",
                                   "B" + std::to_string(i),
                                   "https://e.example/" + std::to_string(i),
                                   vmsync::Stamp{2000, 0, machine},
                                   {},
                                   {},
                                   false});
    }
    return state;
}

TEST_P(AdditionFailsafe, CountsTheAdditionsOfEachFile) {
    const AdditionCase& c = GetParam();
    const vmsync::MachineState mine = Holding("mine", 0, c.collection);
    // With a collection of 1000 and 1001 added, mine holds B0 to B999 and big holds B0 to B2000,
    // so B1000 to B2000 are the additions.
    const vmsync::MachineState big = Holding("bbbb", 0, c.collection + c.added);
    // A second file that took the same additions from the first, and one with a few of its own.
    vmsync::MachineState relay = big;
    // Only the machine id changes. The bookmarks keep the stamps of "bbbb", as they would on a
    // machine that took them over by syncing.
    relay.machine = "cccc";
    vmsync::MachineState few = Holding("dddd", 0, c.collection);
    few.bookmarks.push_back({"G", "Few", "https://few.example", {3000, 0, "dddd"}, {}, {}, false});
    const MergePlan plan = vmsync::Merge(mine, {big, relay, few}, 4000);
    ASSERT_EQ(plan.additionsByFile.size(), 3u);
    EXPECT_EQ(plan.additionsByFile[0].count, std::size_t(c.added));
    EXPECT_EQ(plan.additionsByFile[1].count, std::size_t(c.added));
    EXPECT_EQ(plan.additionsByFile[2].count, 1u);
    // Counting per file and adding are separate: big and relay each count the same 1001 bookmarks,
    // but these are added once, and Few makes it 1002.
    EXPECT_EQ(plan.added.size(), std::size_t(c.added) + 1);
    EXPECT_EQ(plan.NeedsConfirmation(), c.confirm);
    EXPECT_EQ(plan.FilesOverAdditionLimit(),
              (c.confirm ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{}));
    EXPECT_TRUE(plan.FilesOverDeletionLimit().empty());
    // Cancel: the same merge without those files adds only the other's.
    const MergePlan without = vmsync::Merge(mine, {few}, 4000);
    EXPECT_EQ(without.added.size(), 1u);
    EXPECT_FALSE(without.NeedsConfirmation());
}

// With 1001 added, the share decides: 1001 of 2002 is exactly 50 % and passes, while 1001 of 2001
// is just over and asks. For an empty collection the count alone decides.
INSTANTIATE_TEST_SUITE_P(Sync, AdditionFailsafe,
                         testing::Values(AdditionCase{0, 1000, false},  // not more than 1,000
                                         AdditionCase{0, 1001, true},
                                         AdditionCase{1000, 1001, true},
                                         AdditionCase{2002, 1001, false},  // 50 %, not more
                                         AdditionCase{2001, 1001, true},
                                         AdditionCase{10, 900, false}));  // 9,000 %, only 900

// Files that disappear, break or are emptied delete nothing: only tombstones delete.
class DamagedFile : public TwoMachines, public testing::WithParamInterface<std::string> {};

TEST_P(DamagedFile, DeletesNothing) {
    // The base fixture has already synced, so b's file exists and a has merged it. a therefore
    // knows these bookmarks and could mistake their absence for a deletion.
    const std::string path = folder.File(vmsync::MachineFileName(b.id()));
    const std::string& damage = GetParam();
    if (damage == "missing") {
        std::filesystem::remove(path);
    } else if (damage == "valid but empty") {
        // A well-formed file that lists no groups and no bookmarks. It is read like any other, so
        // what a keeps depends on absence not counting as deletion.
        vmsync::MachineState empty;
        empty.machine = b.id();
        ASSERT_TRUE(WriteFileBytes(path, vmsync::WriteMachineFile(empty)));
    } else if (damage == "truncated") {
        // Cuts the last ten bytes, as when a file has been transferred only in part.
        const std::string bytes = ReadFileBytes(path);
        ASSERT_TRUE(WriteFileBytes(path, bytes.substr(0, bytes.size() - 10)));
    } else {
        // Any other parameter is not a keyword but the new content of the file itself.
        ASSERT_TRUE(WriteFileBytes(path, damage));
    }
    const Shown before = ShownBy(a);
    const MergePlan plan = a.Sync(folder.path(), Tick());
    EXPECT_TRUE(plan.deleted.empty());
    EXPECT_TRUE(plan.groupsDeleted.empty());
    EXPECT_EQ(ShownBy(a), before);
    // A missing file cannot be reported and an empty but valid one is no error. The remaining
    // cases must be skipped and reported, with a message that starts with the file's name.
    if (damage != "missing" && damage != "valid but empty") {
        ASSERT_EQ(a.lastSkipped.size(), 1u);
        EXPECT_EQ(a.lastSkipped[0].rfind(vmsync::MachineFileName(b.id()), 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sync, DamagedFile,
    testing::Values("missing", "valid but empty", "truncated", "", "{not json",
                    "{\"format\": \"vellumark-sync\", \"version\": 9, \"groups\": [], "
                    "\"bookmarks\": []}",
                    "{\"format\": \"other\", \"version\": 1}"),
    [](const testing::TestParamInfo<std::string>& info) {
        // GoogleTest allows only letters, digits and underscores in these names and needs them to
        // be unique. The parameters hold spaces and braces, so the index is used.
        return "case" + std::to_string(info.index);
    });

TEST_F(TwoMachines, AConflictCopyOfAFileIsMergedLikeAnyOther) {
    // The sync engine kept b's older file as a conflict copy; its changes are merged too.
    b.bookmarks.push_back({"https://copy.example", "From copy", "Home"});
    b.Sync(folder.path(), Tick());
    const std::string own = folder.File(vmsync::MachineFileName(b.id()));
    std::filesystem::copy_file(own, folder.File(b.id() + ".sync-conflict-20261222-101010-ABCDEFG"
                                                         ".vellumark.json"));
    // This changes b's store alone. b's file in the folder still holds "From copy" until b syncs
    // again below, so c, which starts with nothing, takes it.
    b.bookmarks.pop_back();
    b.bookmarks.push_back({"https://later.example", "Later", "Home"});
    SyncMachine c{"cccc000000000000", "tablet"};
    c.Sync(folder.path(), Tick());
    EXPECT_EQ(UrlOf(c, "Home", "From copy"), "https://copy.example");
    // b's newer file deletes it where both are read; the copy's old version loses.
    b.Sync(folder.path(), Tick());
    a.Sync(folder.path(), Tick());
    EXPECT_EQ(UrlOf(a, "Home", "From copy"), "(none)");
    EXPECT_EQ(UrlOf(a, "Home", "Later"), "https://later.example");
}

// The engines set a version of a machine's file aside under their own names; what only that
// version holds is merged with the stamps it has, on other machines and on the machine itself.
class EnginesConflictCopy : public TwoMachines, public testing::WithParamInterface<const char*> {
  protected:
    // Puts the engine's mark between ".vellumark" and ".json", so the file no longer has the plain
    // name of a machine file but still ends in ".json".
    std::string CopyOf(const std::string& id) const {
        return folder.File(id + ".vellumark" + GetParam() + ".json");
    }
};

std::string EngineName(const testing::TestParamInfo<const char*>& info) {
    // Matched to the test values by index, so a new value needs its name here at the same
    // position. Without one the index would run past the array.
    const char* const names[] = {"Syncthing", "Nextcloud", "Dropbox"};
    return names[info.index];
}

TEST_P(EnginesConflictCopy, HoldsAChangeTheMainFileLacks) {
    const std::string main = folder.File(vmsync::MachineFileName(b.id()));
    // Has to be read before the twin syncs, because the twin has b's id and so writes to this same
    // file.
    const std::string older = ReadFileBytes(main);
    // A second store under b's id (its data folder taken along) adds a bookmark; the engine
    // keeps b's file as it was and sets the other's aside.
    SyncMachine twin{b.id(), "desk", b.groups, b.bookmarks};
    twin.bookmarks.push_back({"https://wiki.example", "Wiki", "Work"});
    twin.Sync(folder.path(), Tick());
    std::filesystem::rename(main, CopyOf(b.id()));
    ASSERT_TRUE(WriteFileBytes(main, older));
    // Wiki was added last, so its record is expected at the end, and the next line makes sure of
    // it.
    const vmsync::Stamp stamp = twin.previous().bookmarks.back().changed;
    ASSERT_EQ(twin.previous().bookmarks.back().name, "Wiki");

    // b first: the copy of its own file is the only one with the change.
    for (SyncMachine* machine : {&b, &a}) {
        const MergePlan plan = machine->Sync(folder.path(), Tick());
        EXPECT_EQ(UrlOf(*machine, "Work", "Wiki"), "https://wiki.example") << machine->id();
        const auto wiki =
            std::find_if(machine->previous().bookmarks.begin(), machine->previous().bookmarks.end(),
                         [](const vmsync::SyncedBookmark& entry) { return entry.name == "Wiki"; });
        ASSERT_NE(wiki, machine->previous().bookmarks.end());
        // The stamp must be the twin's own on both machines. A new stamp given on merging would
        // make an old change look recent and let it beat later ones.
        EXPECT_EQ(wiki->changed, stamp) << machine->id();
        // Brought by the copy, named by its label.
        EXPECT_EQ(plan.added.size(), 1u);
        // The plan has entries for other files too, and their order is not what is tested here, so
        // one matching entry is enough.
        EXPECT_TRUE(std::any_of(
            plan.changesByFile.begin(), plan.changesByFile.end(),
            [](const FileChanges& file) { return file == FileChanges{"desk", 1, 0, 0, 0, 0}; }))
            << machine->id();
    }
}

INSTANTIATE_TEST_SUITE_P(Sync, EnginesConflictCopy,
                         testing::Values(".sync-conflict-20261222-101010-ABCDEFG",
                                         " (conflicted copy 2026-12-22 101010)",
                                         " (Anna's conflicted copy 2026-12-22)"),
                         EngineName);

TEST(SyncBytes, NamesAndAddressesOfAnyBytesTravelUnchanged) {
    TempDir folder{"vellumark-sync"};
    CBookmarkArray bookmarks;
    // The first name is not valid UTF-8 and the second is, so text of both kinds has to pass
    // through the file.
    CStringArray groups = {"caf\xe9", "Gr\xc3\xbcn"};
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        // The number in front keeps the names distinct even where case is ignored: 65 gives "65A"
        // and 97 gives "97a".
        bookmarks.push_back({"http://x/" + one + "\x93q\x94", std::to_string(b) + one,
                             b % 2 ? groups[0] : groups[1]});
    }
    // Zero is left out of the loop and tested here. The lengths are given because a string built
    // from a plain literal would end at the first zero byte.
    bookmarks.push_back({std::string("nul\0byte", 8), std::string("\0", 1), groups[0]});
    SyncMachine a{"aaaa", "laptop", groups, bookmarks};
    SyncMachine b{"bbbb", "desk"};
    a.Sync(folder.path(), kStartMs);
    b.Sync(folder.path(), kStartMs + 1);
    EXPECT_EQ(b.groups, groups);
    // b started with nothing, so everything it has came from a's file. Comparing whole arrays
    // checks the order as well as the bytes.
    EXPECT_EQ(b.bookmarks, bookmarks);
}

}  // namespace
