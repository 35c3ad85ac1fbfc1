// A real Syncthing conflict of one machine's file: two versions of it changed while the folder
// was paused on one side. Syncthing keeps the newer under the name and sets the other aside as
// its conflict copy; the machine merges the copy, writes its file and removes the copy, and
// the removal reaches the other side.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "support/files.h"
#include "support/scenario.h"
#include "support/syncthing.h"
#include "syncthing/scripts.h"

namespace {

using json = nlohmann::json;
using namespace syncthing_test;

std::set<Entry> RunOn(const Sandbox& box, const std::string& script) {
    const ToolResult result = box.Run(script, {"--store", box.StorePath()});
    EXPECT_EQ(0, result.status) << result.err;
    std::set<Entry> shown;
    for (const std::string& line : result.lines) {
        if (line.rfind("{\"state\":", 0) != 0) continue;
        const json state = json::parse(line)["state"];
        for (const json& b : state["bookmarks"]) shown.emplace(b["group"], b["name"], b["url"]);
    }
    return shown;
}

// The folder's entries that hold the text; Syncthing's own hidden files (a copy on its way in
// is ".syncthing.NAME.tmp") are none of them.
std::set<std::string> NamesWith(const std::string& folder, const std::string& part) {
    std::set<std::string> names;
    for (const std::string& name : FilesIn(folder)) {
        if (name[0] != '.' && name.find(part) != std::string::npos) names.insert(name);
    }
    return names;
}

}  // namespace

TEST(SyncthingConflictCopy, IsMergedByItsMachineAndRemovedEverywhere) {
    const Clock::time_point deadline = Clock::now() + kTestLimit;
    SyncthingPair pair;
    const std::string why = pair.Start(deadline);
    if (!why.empty()) GTEST_SKIP() << "Syncthing cannot run here, so this test did not: " << why;
    ASSERT_EQ("", pair.WaitConnected(deadline));
    const std::string folderA = pair.Folder(SyncthingPair::A);
    const std::string folderB = pair.Folder(SyncthingPair::B);

    Sandbox a;
    RunOn(a, "start\nanswer dialog 131 1007=\"News\" ok\ncommand 32774\n" +
                 AddBookmark("Daily", "http://daily.example/") + "answer dialog 151 1000=" +
                 Text(folderA) + " ok\ncommand 32816\ncommand 32815\nclose\n");
    const std::set<std::string> files = NamesWith(folderA, kSuffix);
    ASSERT_EQ(1u, files.size());
    const std::string file = *files.begin();
    const std::string id = file.substr(0, file.size() - std::string(kSuffix).size());
    const std::string bytes = ReadFileBytes(folderA + "/" + file);
    ASSERT_EQ("", pair.Rescan(SyncthingPair::A));
    ASSERT_EQ("", pair.WaitForFile(SyncthingPair::B, file, bytes, deadline));

    // While B's side is paused, a version of the file with one more bookmark of this machine
    // is put there (as a second store under the same id would write it), then A changes its
    // own: A's is the newer and keeps the name.
    ASSERT_EQ("", pair.PauseFolder(SyncthingPair::B, true));
    const std::string head = "\"bookmarks\": [\n";
    std::string other = bytes;
    other.insert(other.find(head) + head.size(),
                 "  {\"group\":\"News\",\"name\":\"Radio\",\"url\":\"https://radio.example/\","
                 "\"changed\":[1766400000000,0,\"" +
                     id + "\"]},\n");
    ASSERT_TRUE(WriteFileBytes(folderB + "/.incoming", other));
    std::filesystem::rename(folderB + "/.incoming", folderB + "/" + file);
    std::this_thread::sleep_for(50ms);
    RunOn(a, "start\n" + AddBookmark("BBC", "http://bbc.co.uk/") + "command 32815\nclose\n");
    ASSERT_EQ("", pair.PauseFolder(SyncthingPair::B, false));
    ASSERT_EQ("", pair.Rescan(SyncthingPair::B));
    ASSERT_EQ("", pair.Rescan(SyncthingPair::A));

    // Syncthing's conflict copy reaches A under its own name.
    const std::string stem = id + ".vellumark.sync-conflict-";
    std::set<std::string> copies;
    while (Clock::now() < deadline) {
        copies = NamesWith(folderA, stem);
        if (!copies.empty()) break;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(1u, copies.size()) << "no conflict copy reached A";
    const std::string copy = *copies.begin();
    EXPECT_TRUE(std::regex_match(
        copy, std::regex(std::string(R"(^[0-9a-f]{16}\.vellumark)") +
                         R"(\.sync-conflict-[0-9]{8}-[0-9]{6}-)" + R"([A-Z0-9]{7}\.json$)")))
        << copy;
    ASSERT_EQ("", pair.WaitForFile(SyncthingPair::A, copy, other, deadline));

    // A merges it and removes it; the removal reaches B.
    const std::set<Entry> merged = RunOn(a, "start\ncommand 32815\ndump\nclose\n");
    EXPECT_EQ((std::set<Entry>{{"News", "Daily", "http://daily.example/"},
                               {"News", "BBC", "http://bbc.co.uk/"},
                               {"News", "Radio", "https://radio.example/"}}),
              merged);
    EXPECT_FALSE(std::filesystem::exists(folderA + "/" + copy));
    EXPECT_NE(std::string::npos, ReadFileBytes(folderA + "/" + file).find("radio.example"));
    ASSERT_EQ("", pair.Rescan(SyncthingPair::A));
    EXPECT_EQ("", pair.WaitForNoFile(SyncthingPair::B, copy, deadline));
}
