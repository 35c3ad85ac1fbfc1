// The merge converges: machines making random changes and syncing in random orders, with
// clocks off by hours, show the same collection once each has synced twice more.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/folders.h"
#include "sync/merge.h"
#include "syncmachine.h"

namespace {

using namespace synctest;

// Few names, cases and addresses, so that machines often change the same bookmark.
const std::vector<std::string> kNames = {"Docs", "docs", "Mail", "News", "News (2)", "Wiki"};
const std::vector<std::string> kGroups = {"Work", "work", "Home", "Music"};
const std::vector<std::string> kUrls = {"https://a.example", "https://b.example",
                                        "https://c.example", "https://d.example"};

std::string Fold(const std::string& s) {
    return vmsync::FoldName(s);
}

// Tells whether a bookmark other than self has this group and name once both are folded. self is
// left out by its address, so it must point into the same list; the default null leaves out
// nothing.
bool HasKey(const CBookmarkArray& bookmarks, const std::string& group, const std::string& name,
            const CBookmark* self = nullptr) {
    return std::any_of(bookmarks.begin(), bookmarks.end(), [&](const CBookmark& b) {
        return &b != self && Fold(b.m_group) == Fold(group) && Fold(b.m_name) == Fold(name);
    });
}

// One random edit of the kind the program's commands make (names unique in a group).
void Edit(SyncMachine& m, std::mt19937& random) {
    // Returns a copy, not a reference, so a picked group stays valid when the lists change
    // afterwards. The list must not be empty, as its size is the divisor.
    auto pick = [&](const auto& list) { return list[random() % list.size()]; };
    CBookmarkArray& bookmarks = m.bookmarks;
    // Of eight equally likely draws two add a bookmark, two change an address, and one each
    // renames, deletes, adds a group and removes a group.
    switch (random() % 8) {
        case 0:
        case 1: {
            if (m.groups.empty()) m.groups.push_back(pick(kGroups));
            const std::string group = pick(m.groups), name = pick(kNames);
            // A name already taken in the group makes the step do nothing, which keeps names
            // unique as ExpectUniqueNames demands later.
            if (!HasKey(bookmarks, group, name)) bookmarks.push_back({pick(kUrls), name, group});
            break;
        }
        case 2:
        case 3:
            if (!bookmarks.empty()) bookmarks[random() % bookmarks.size()].m_url = pick(kUrls);
            break;
        case 4:
            if (!bookmarks.empty()) {
                CBookmark& b = bookmarks[random() % bookmarks.size()];
                const std::string name = pick(kNames);
                // b itself is left out of the search, so "Docs" may become "docs" on the same
                // bookmark, while a name held by another bookmark of the group is refused.
                if (!HasKey(bookmarks, b.m_group, name, &b) || Fold(name) == Fold(b.m_name)) {
                    b.m_name = name;
                }
            }
            break;
        case 5:
            if (!bookmarks.empty())
                bookmarks.erase(bookmarks.begin() + random() % bookmarks.size());
            break;
        case 6: {
            const std::string group = pick(kGroups);
            if (std::none_of(m.groups.begin(), m.groups.end(),
                             [&](const std::string& g) { return Fold(g) == Fold(group); })) {
                m.groups.push_back(group);
            }
            break;
        }
        case 7:
            if (!m.groups.empty()) {
                // A copy is needed: std::erase compares with its argument while it moves elements,
                // so a reference into m.groups could change under it.
                const std::string group = m.groups[random() % m.groups.size()];
                std::erase(m.groups, group);
                std::erase_if(bookmarks, [&](const CBookmark& b) { return b.m_group == group; });
            }
            break;
    }
}

// The plan's change lists, applied to the collection before the merge, give its collection.
void ExpectChangesMakeTheCollection(const CBookmarkArray& before, const vmsync::MergePlan& plan) {
    CBookmarkArray applied = before;
    // Deletions come first and additions last, so an added bookmark cannot be taken for one to
    // delete or update.
    for (const CBookmark& gone : plan.deleted) {
        const auto it = std::find(applied.begin(), applied.end(), gone);
        // ASSERT leaves only this helper, before end() is erased; the caller goes on, and the
        // failure stays recorded for HasFailure.
        ASSERT_NE(it, applied.end());
        applied.erase(it);
    }
    for (const vmsync::BookmarkUpdate& update : plan.updated) {
        const auto it = std::find(applied.begin(), applied.end(), update.before);
        ASSERT_NE(it, applied.end());
        *it = update.after;
    }
    applied.insert(applied.end(), plan.added.begin(), plan.added.end());
    // Multisets ignore the order of the bookmarks but count equal ones. Only group, name and
    // address are compared, not the details.
    std::multiset<std::tuple<std::string, std::string, std::string>> a, b;
    for (const CBookmark& x : applied) a.insert({x.m_group, x.m_name, x.m_url});
    for (const CBookmark& x : plan.bookmarks) b.insert({x.m_group, x.m_name, x.m_url});
    EXPECT_EQ(a, b);
}

void ExpectUniqueNames(const SyncMachine& m) {
    std::set<std::string> keys;
    for (const CBookmark& b : m.bookmarks) {
        // The zero byte between the parts keeps group "ab" with name "c" apart from group "a" with
        // name "bc".
        EXPECT_TRUE(keys.insert(Fold(b.m_group) + '\0' + Fold(b.m_name)).second)
            << m.id() << " shows " << b.m_group << "/" << b.m_name << " twice";
    }
}

// Plays one scenario: machines with collections of their own edit and sync at random through one
// folder, each sync is checked, and two last rounds without edits must leave them all showing the
// same. The choices come from one generator, so the traced seed replays a failure, and a draw
// added or moved changes the scenario from there on.
void RunScenario(std::uint32_t seed, int machineCount, int steps, std::int64_t farOffsetMs = 0) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TempDir folder{"vellumark-sync"};
    std::vector<SyncMachine> machines;
    for (int i = 0; i < machineCount; ++i) {
        // Each starts with its own collection, as before sync was turned on.
        SyncMachine m("m" + std::to_string(i) + "00000000000000", "machine " + std::to_string(i));
        // This machine only gathers the edits; its groups and bookmarks are then handed to the
        // constructor of the one that takes part.
        for (int k = 0; k < 3; ++k) Edit(m, random);
        machines.emplace_back(SyncMachine("m" + std::to_string(i) + "00000000000000",
                                          "machine " + std::to_string(i), m.groups, m.bookmarks));
        // Gives -3600000 to 3599999 ms, an hour either way: a draw of 0 ends at -3600000. The cast
        // comes before the subtraction because the draw is unsigned and would wrap below zero.
        machines.back().clockOffsetMs = std::int64_t(random() % 7200000) - 3600000;
    }
    // One machine's clock years off.
    machines.back().clockOffsetMs += farOffsetMs;
    std::int64_t now = kStartMs;
    auto sync = [&](SyncMachine& m) {
        const CBookmarkArray before = m.bookmarks;
        // Time moves on by 1 to 60000 ms, so no two syncs share a moment of the common clock that
        // the offsets are measured from.
        const vmsync::MergePlan plan = m.Sync(folder.path(), now += 1 + random() % 60000);
        // Setting DUMP to anything prints the groups at each sync. Times are cut to their last six
        // digits here: 1700000123456 prints as 123456.
        if (getenv("DUMP")) {
            printf("SYNC %s:", m.id().c_str());
            for (const auto& g : plan.state.groups)
                printf(" %s@%lld.%u.%s%s", g.name.c_str(), (long long)g.changed.wallMs % 1000000,
                       g.changed.counter, g.changed.machine.substr(0, 2).c_str(),
                       g.deleted ? "X" : "");
            printf(" | shows");
            for (const auto& g : plan.groups) printf(" %s", g.c_str());
            printf("\n");
        }
        ExpectChangesMakeTheCollection(before, plan);
        ExpectUniqueNames(m);
    };
    for (int step = 0; step < steps; ++step) {
        SyncMachine& m = machines[random() % machines.size()];
        // About a third of the steps sync, so edits on several machines pile up unseen by the
        // others and conflict.
        if (random() % 3 == 0) {
            sync(m);
        } else {
            Edit(m, random);
        }
        // Now and then a clock is set back by a day.
        if (random() % 40 == 0) m.clockOffsetMs -= kDayMs;
    }
    if (getenv("DUMP")) printf("FINAL\n");
    // One round is not enough: the machine that goes first cannot yet see unsynced edits of those
    // after it. In the second round each of them has written its file.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::size_t> order(machines.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (std::size_t i : order) sync(machines[i]);
    }
    if (getenv("DUMP"))
        for (const SyncMachine& m : machines) {
            for (const auto& g : m.previous().groups)
                printf("%s group %s %lld.%u.%s %d\n", m.id().c_str(), g.name.c_str(),
                       (long long)g.changed.wallMs, g.changed.counter, g.changed.machine.c_str(),
                       g.deleted);
            for (const auto& g : m.groups) printf("%s shows %s\n", m.id().c_str(), g.c_str());
        }
    for (const SyncMachine& m : machines) {
        EXPECT_EQ(ShownBy(m), ShownBy(machines[0]))
            << m.id() << " differs from " << machines[0].id();
    }
}

TEST(Convergence, TwoMachinesInRandomOrders) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RunScenario(seed, 2, 40);
        // Stops at the first failing seed, so the output is about one scenario.
        if (HasFailure()) return;
    }
}

TEST(Convergence, ThreeMachinesInRandomOrders) {
    for (std::uint32_t seed = 1001; seed <= 1300; ++seed) {
        RunScenario(seed, 3, 60);
        if (HasFailure()) return;
    }
}

TEST(Convergence, FiveMachinesLongRuns) {
    for (std::uint32_t seed = 5001; seed <= 5040; ++seed) {
        RunScenario(seed, 5, 200);
        if (HasFailure()) return;
    }
}

// A clock years ahead or behind converges like the others.
TEST(Convergence, AMachineYearsOffConvergesLikeTheOthers) {
    constexpr std::int64_t kYearMs = 365 * kDayMs;
    for (const std::int64_t offset : {3 * kYearMs, -3 * kYearMs}) {
        // Each offset runs seeds 7001 to 7100 with two machines and 8001 to 8100 with three, 400
        // scenarios in all.
        for (std::uint32_t seed = 7001; seed <= 7100; ++seed) {
            RunScenario(seed, 2, 40, offset);
            RunScenario(seed + 1000, 3, 60, offset);
            if (HasFailure()) return;
        }
    }
}

// Hand-made orders of three machines with one conflict in each.
TEST(Convergence, ThreeWayConflictSettlesTheSameInEveryOrder) {
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2},
                                                  {1, 2, 0}, {0, 2, 1}, {2, 0, 1}};
    std::vector<Shown> results;
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        TempDir folder{"vellumark-sync"};
        std::vector<SyncMachine> m;
        for (const char* id : {"m0", "m1", "m2"}) {
            m.emplace_back(id, id, CStringArray{"Work"},
                           CBookmarkArray{{"https://old.example", "Docs", "Work"}});
        }
        std::int64_t now = kStartMs;
        for (int i : order) m[i].Sync(folder.path(), now += 1000);
        for (int i = 0; i < 3; ++i) Find(m[i].bookmarks, "Work", "Docs")->m_url = kUrls[i];
        for (int round = 0; round < 3; ++round) {
            for (int i : order) m[i].Sync(folder.path(), now += 1000);
        }
        for (int i = 1; i < 3; ++i) EXPECT_EQ(ShownBy(m[i]), ShownBy(m[0]));
        // One address keeps the name and the other two become bookmarks of their own, so three is
        // the count when no change is lost.
        ASSERT_EQ(m[0].bookmarks.size(), 3u) << testing::PrintToString(ShownBy(m[0]));
        results.push_back(ShownBy(m[0]));
    }
    // Which address keeps the name depends on the stamps (the order), but all three survive.
    for (const Shown& shown : results) {
        std::set<std::string> urls;
        for (const CBookmark& b : shown.bookmarks) urls.insert(b.m_url);
        EXPECT_EQ(urls, (std::set<std::string>{kUrls[0], kUrls[1], kUrls[2]}));
    }
}

}  // namespace
