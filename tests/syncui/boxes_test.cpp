// What the boxes of a sync ask and tell: the failsafe of a mass addition, a write of the own
// file that fails, files left out in plain words.

#include <filesystem>
#include <string>
#include <vector>

#include "res/synctexts.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

class SyncBoxes : public SyncTest {};

// The laptop brings 1,001 bookmarks to a desk of 10: the desk's sync asks before it takes them.
class AdditionFailsafe : public SyncBoxes, public ::testing::WithParamInterface<bool> {};

TEST_P(AdditionFailsafe, AsksBeforeAFileAddsMoreThanTheLimit) {
    const bool ok = GetParam();
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", Many("Home", 10));
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", Many("News", 1001));
    SyncOn("bbbbbbbbbbbbbbbb");
    const std::set<Entry> desk = RunOn("aaaaaaaaaaaaaaaa", {}, [&](Harness& h) {
        // The start's sync asks, and on Cancel the exit's asks again.
        h.host.AnswerMessage(ok ? IDOK : IDCANCEL);
        h.host.AnswerMessage(IDCANCEL);
    });
    ASSERT_FALSE(lastMessages.empty());
    EXPECT_EQ(lastMessages[0],
              res::synctext::ConfirmAdditions(FileOf("bbbbbbbbbbbbbbbb"), "laptop", 1001));
    EXPECT_NE(lastMessages[0].find("(from laptop) adds 1001 bookmarks"), std::string::npos);
    if (ok) {
        EXPECT_EQ(desk.size(), 1011u);
        EXPECT_EQ(lastMessages.size(), 1u);
    } else {
        // Nothing from that file; the desk's own file still tells the laptop of the desk's.
        EXPECT_EQ(desk.size(), 10u);
        EXPECT_EQ(lastMessages.size(), 2u);
        EXPECT_EQ(SyncOn("bbbbbbbbbbbbbbbb").size(), 1011u);
    }
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, AdditionFailsafe, ::testing::Bool());

TEST_F(SyncBoxes, AWriteOfTheOwnFileThatFailsIsToldOnceByTheAutomaticSyncs) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    // A folder in the own file's place: every write of it fails.
    std::filesystem::create_directory(FileOf("aaaaaaaaaaaaaaaa"));
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        h.host.FolderChanged();
        h.host.AdvanceTime(kSyncDelayMs);
        h.Command(ids::kSyncNow);
        h.host.FolderChanged();
        h.host.AdvanceTime(kSyncDelayMs);
    });
    // The start's sync and Sync Now; neither the later automatic ones nor the exit's.
    ASSERT_EQ(lastMessages.size(), 2u);
    for (const std::string& box : lastMessages)
        EXPECT_EQ(box.rfind("Vellumark could not write " + FileOf("aaaaaaaaaaaaaaaa") + ":", 0), 0u)
            << box;
    // Once written, a new failure is told again.
    std::filesystem::remove(FileOf("aaaaaaaaaaaaaaaa"));
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        h.Command(ids::kSyncNow);
        std::filesystem::remove(FileOf("aaaaaaaaaaaaaaaa"));
        std::filesystem::create_directory(FileOf("aaaaaaaaaaaaaaaa"));
        g_bookmarks.push_back({"https://wiki.example/", "Wiki", "Work"});
        PendStoredBookmark(g_bookmarks.back());
        h.host.FolderChanged();
        h.host.AdvanceTime(kSyncDelayMs);
    });
    EXPECT_EQ(lastMessages.size(), 1u);
}

TEST_F(SyncBoxes, FilesLeftOutAreToldInPlainWordsAndByTheirMachinesLabel) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn("bbbbbbbbbbbbbbbb");
    const std::string good = ReadFileBytes(FileOf("bbbbbbbbbbbbbbbb"));
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        // The start's sync read the laptop's file; now the engine leaves it cut short.
        WriteFileBytes(FileOf("bbbbbbbbbbbbbbbb"), good.substr(0, good.size() / 2));
        WriteFileBytes(shared() + "/cccccccccccccccc.vellumark.json", "{\"format\": ]");
        h.Command(ids::kSyncNow);
    });
    ASSERT_EQ(lastMessages.size(), 1u);
    EXPECT_EQ(lastMessages[0],
              res::synctext::SkippedFiles(
                  "bbbbbbbbbbbbbbbb.vellumark.json (from laptop): not valid JSON (it was cut "
                  "short)\n"
                  "cccccccccccccccc.vellumark.json: not valid JSON (its contents are damaged)"));
}

}  // namespace
}  // namespace syncui_test
