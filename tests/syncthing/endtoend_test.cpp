// Sync Now end to end: two stores, each run by the real vellumark-scenario with its Sync Folder
// in one of two real Syncthing instances' folders. Syncthing carries each machine's file to
// the other; additions, a deletion and a concurrent change of one bookmark reach both sides.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"
#include "support/syncthing.h"
#include "syncthing/scripts.h"

namespace {

using json = nlohmann::json;
using namespace syncthing_test;

std::string EditAddress(int row, const std::string& url) {
    return "select-group \"News\"\nselect-row " + std::to_string(row) +
           "\nanswer dialog 143 1012=" + Text(url) + " ok\ncommand 32792\n";
}

// One store, one Sandbox: each Run is one process of the program on that store.
struct Machine {
    Sandbox box;
    std::string folder;

    // The script's state dump: its bookmarks and the groups the selector offers.
    struct Shown {
        std::set<Entry> bookmarks;
        std::vector<std::string> groups;
        std::vector<std::string> rows;  // the names the list shows, in its order
    };

    Shown Run(const std::string& script) const {
        const ToolResult result = box.Run(script, {"--store", box.StorePath()});
        EXPECT_EQ(0, result.status) << result.err;
        EXPECT_EQ("", result.err);
        Shown shown;
        for (const std::string& line : result.lines) {
            if (line.rfind("{\"state\":", 0) != 0) continue;
            const json state = json::parse(line)["state"];
            for (const json& b : state["bookmarks"])
                shown.bookmarks.emplace(b["group"], b["name"], b["url"]);
            shown.groups = state["selector"]["entries"].get<std::vector<std::string>>();
            for (const json& row : state["list"]["rows"]) shown.rows.push_back(row["name"]);
        }
        return shown;
    }
};

// The machine files in a folder, by name; Syncthing's own hidden files are none of them.
std::set<std::string> MachineFiles(const std::string& folder) {
    std::set<std::string> names;
    for (const std::string& name : FilesIn(folder)) {
        if (name.size() > std::string(kSuffix).size() && name[0] != '.' &&
            name.compare(name.size() - std::string(kSuffix).size(), std::string::npos, kSuffix) ==
                0) {
            names.insert(name);
        }
    }
    return names;
}

std::string OnlyNewFile(const std::string& folder, const std::set<std::string>& before) {
    std::string found;
    for (const std::string& name : MachineFiles(folder)) {
        if (!before.contains(name)) {
            EXPECT_EQ("", found) << "a second new machine file: " << name;
            found = name;
        }
    }
    return found;
}

}  // namespace

class SyncNowThroughSyncthing : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string why = pair.Start(deadline);
        if (!why.empty())
            GTEST_SKIP() << "Syncthing cannot run here, so this test did not: " << why;
        ASSERT_EQ("", pair.WaitConnected(deadline));
        a.folder = pair.Folder(SyncthingPair::A);
        b.folder = pair.Folder(SyncthingPair::B);
    }

    // Syncthing takes the side's machine file as it is now to the other side; says why not.
    std::string Carry(int from, const std::string& name) {
        const auto start = Clock::now();
        const std::string bytes = ReadFileBytes(pair.Folder(from) + "/" + name);
        if (bytes.empty()) return name + " is missing or empty on the side it should leave";
        std::string why = pair.Rescan(from);
        if (why.empty()) why = pair.WaitForFile(1 - from, name, bytes, deadline);
        lastCarryMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        return why;
    }

    long long lastCarryMs = 0;
    const Clock::time_point begin = Clock::now();
    const Clock::time_point deadline = begin + kTestLimit;
    SyncthingPair pair;
    Machine a, b;
};

TEST_F(SyncNowThroughSyncthing, AdditionsADeletionAndAConcurrentChangeReachBothSides) {
    // A: a first start, a group and three bookmarks, the Sync Folder, Sync Now.
    const Machine::Shown aFirst = a.Run(
        "start\nanswer dialog 131 1007=\"News\" ok\ncommand 32774\n" +
        AddBookmark("Daily", "http://daily.example/") + AddBookmark("BBC", "http://bbc.co.uk/") +
        AddBookmark("Wiki", "https://wiki.example/") + "answer dialog 151 1000=" + Text(a.folder) +
        " ok\ncommand 32816\ncommand 32815\ndump\nclose\n");
    const std::set<Entry> added = {{"News", "Daily", "http://daily.example/"},
                                   {"News", "BBC", "http://bbc.co.uk/"},
                                   {"News", "Wiki", "https://wiki.example/"}};
    ASSERT_EQ(added, aFirst.bookmarks);
    const std::string fileA = OnlyNewFile(a.folder, {});
    ASSERT_NE("", fileA) << "A's Sync Now wrote no machine file";
    ASSERT_EQ("", Carry(SyncthingPair::A, fileA));
    const long long carryA = lastCarryMs;

    // B: a first start on an empty store; its Sync Folder and Sync Now bring A's bookmarks.
    const Machine::Shown bFirst = b.Run("start\nanswer dialog 151 1000=" + Text(b.folder) +
                                        " ok\ncommand 32816\ncommand 32815\ndump\nclose\n");
    EXPECT_EQ(added, bFirst.bookmarks);
    EXPECT_EQ(std::vector<std::string>{"News"}, bFirst.groups);
    EXPECT_EQ((std::vector<std::string>{"Daily", "BBC", "Wiki"}), bFirst.rows);
    const std::string fileB = OnlyNewFile(b.folder, {fileA});
    ASSERT_NE("", fileB) << "B's Sync Now wrote no machine file";
    ASSERT_EQ("", Carry(SyncthingPair::B, fileB));

    // B deletes BBC (the second row) and syncs; A syncs once Syncthing has carried that.
    const Machine::Shown bDeleted = b.Run(
        "start\nselect-group \"News\"\nselect-row 1\nanswer message ok\ncommand 32775\n"
        "command 32815\ndump\nclose\n");
    std::set<Entry> kept = added;
    kept.erase({"News", "BBC", "http://bbc.co.uk/"});
    EXPECT_EQ(kept, bDeleted.bookmarks);
    EXPECT_EQ((std::vector<std::string>{"Daily", "Wiki"}), bDeleted.rows);
    ASSERT_EQ("", Carry(SyncthingPair::B, fileB));
    const long long carryDeletion = lastCarryMs;
    const Machine::Shown aAfterDeletion = a.Run("start\ncommand 32815\ndump\nclose\n");
    EXPECT_EQ(kept, aAfterDeletion.bookmarks);

    // Both change Daily's address while Syncthing carries nothing, so neither sees the other's.
    ASSERT_EQ("", pair.PauseFolder(SyncthingPair::B, true));
    const Machine::Shown aEdited =
        a.Run("start\n" + EditAddress(0, "https://daily.example/from-a") +
              "command 32815\ndump\nclose\n");
    const Machine::Shown bEdited =
        b.Run("start\n" + EditAddress(0, "https://daily.example/from-b") +
              "command 32815\ndump\nclose\n");
    EXPECT_TRUE(aEdited.bookmarks.contains({"News", "Daily", "https://daily.example/from-a"}));
    EXPECT_TRUE(bEdited.bookmarks.contains({"News", "Daily", "https://daily.example/from-b"}));
    EXPECT_EQ(2u, aEdited.bookmarks.size());
    EXPECT_EQ(2u, bEdited.bookmarks.size());
    ASSERT_EQ("", pair.PauseFolder(SyncthingPair::B, false));
    ASSERT_EQ("", Carry(SyncthingPair::A, fileA));
    ASSERT_EQ("", Carry(SyncthingPair::B, fileB));
    const Machine::Shown aMerged = a.Run("start\ncommand 32815\ndump\nclose\n");
    ASSERT_EQ("", Carry(SyncthingPair::A, fileA));
    const Machine::Shown bMerged = b.Run("start\ncommand 32815\ndump\nclose\n");

    // One change keeps the name, the other is kept beside it; both sides hold the same.
    std::set<std::string> dailyAddresses;
    for (const auto& [group, name, url] : aMerged.bookmarks) {
        if (name == "Daily" || name == "Daily (2)") dailyAddresses.insert(url);
    }
    EXPECT_EQ(
        (std::set<std::string>{"https://daily.example/from-a", "https://daily.example/from-b"}),
        dailyAddresses);
    EXPECT_EQ(3u, aMerged.bookmarks.size());
    EXPECT_TRUE(aMerged.bookmarks.contains({"News", "Wiki", "https://wiki.example/"}));
    EXPECT_EQ(aMerged.bookmarks, bMerged.bookmarks);
    // Each side wrote only its own file: Syncthing saw no conflict between them.
    EXPECT_EQ((std::set<std::string>{fileA, fileB}), MachineFiles(a.folder));
    EXPECT_EQ((std::set<std::string>{fileA, fileB}), MachineFiles(b.folder));

    const long long totalMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
    EXPECT_LT(totalMs, std::chrono::milliseconds(kTestLimit).count());
    std::printf(
        "[ timing   ] A's file carried %lld ms, B's deletion carried %lld ms, whole test "
        "%lld ms\n",
        carryA, carryDeletion, totalMs);
    RecordProperty("carry_ms", std::to_string(carryA));
    RecordProperty("total_ms", std::to_string(totalMs));
}
