// The other machines' files as the folder holds them: deletions over the failsafe's limit, bad
// files, bytes that are no UTF-8, a sync engine's conflict copy, a file replaced while the
// sync reads the folder.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ground/utf8.h"
#include "store/backups.h"
#include "support/harness.h"
#include "sync/merge.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

class SyncFiles : public SyncTest {};

// The laptop deletes 30 of the desk's 40 bookmarks; the desk's next sync asks.
class Failsafe : public SyncFiles, public ::testing::WithParamInterface<bool> {};

TEST_P(Failsafe, AsksBeforeAFileDeletesMoreThanTheLimit) {
    const bool ok = GetParam();
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", Many("News", 40));
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {});
    SyncOn("aaaaaaaaaaaaaaaa");
    SyncOn("bbbbbbbbbbbbbbbb");
    RunOn("bbbbbbbbbbbbbbbb", [](Harness&) {
        for (int i = 0; i < 30; ++i) {
            PendDeletedValue("News", g_bookmarks.back().m_name);
            g_bookmarks.pop_back();
        }
    });
    const std::size_t backupsBefore =
        ListBackupsIn(BackupFolderOf(Store("aaaaaaaaaaaaaaaa"))).size();
    const std::set<Entry> desk = RunOn("aaaaaaaaaaaaaaaa", {}, [&](Harness& h) {
        // The start's sync asks, and on Cancel the exit's asks again.
        h.host.AnswerMessage(ok ? IDOK : IDCANCEL);
        h.host.AnswerMessage(IDCANCEL);
    });
    ASSERT_FALSE(lastMessages.empty());
    EXPECT_NE(lastMessages[0].find(FileOf("bbbbbbbbbbbbbbbb")), std::string::npos)
        << lastMessages[0];
    EXPECT_NE(lastMessages[0].find("(from laptop) deletes 30 of your bookmarks"), std::string::npos)
        << lastMessages[0];
    const std::size_t backupsAfter =
        ListBackupsIn(BackupFolderOf(Store("aaaaaaaaaaaaaaaa"))).size();
    if (ok) {
        EXPECT_EQ(desk.size(), 10u);
        EXPECT_EQ(backupsAfter, backupsBefore + 1);
    } else {
        EXPECT_EQ(desk.size(), 40u);
        ASSERT_EQ(lastMessages.size(), 2u);
        EXPECT_EQ(backupsAfter, backupsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, Failsafe, ::testing::Bool());

TEST_F(SyncFiles, BadFilesAreLeftOutWithOneBoxAndTheRestSyncs) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn("bbbbbbbbbbbbbbbb");
    const std::string good = ReadFileBytes(FileOf("bbbbbbbbbbbbbbbb"));
    WriteFileBytes(shared() + "/broken.vellumark.json", "{\"format\": \"vellumark-sync\", [");
    WriteFileBytes(shared() + "/empty.vellumark.json", "");
    WriteFileBytes(shared() + "/truncated.vellumark.json", good.substr(0, good.size() / 2));
    std::string newer = good;
    newer.replace(newer.find("\"version\": 1"), 12, "\"version\": 9");
    WriteFileBytes(shared() + "/newer.vellumark.json", newer);
    // A file over the size limit is not read at all: a sparse file of 101 MB.
    {
        std::FILE* big = std::fopen((shared() + "/huge.vellumark.json").c_str(), "w");
        ASSERT_NE(big, nullptr);
        ASSERT_EQ(::ftruncate(fileno(big), 101L * 1024 * 1024), 0);
        std::fclose(big);
    }
    const std::set<Entry> desk = RunOn("aaaaaaaaaaaaaaaa", [](Harness& h) {
        // The automatic syncs said it once; Sync Now says it again.
        h.host.TakeEvents();
        h.Command(ids::kSyncNow);
        ASSERT_EQ(h.MessageTexts().size(), 1u);
    });
    EXPECT_TRUE(desk.contains({"Work", "Docs", "https://docs.example/"}));
    // Sync Now's box; the exit's sync finds the same files and says nothing again.
    ASSERT_EQ(lastMessages.size(), 1u);
    const std::string& box = lastMessages[0];
    for (const char* name : {"broken", "empty", "truncated", "newer", "huge"})
        EXPECT_NE(box.find(std::string(name) + ".vellumark.json: "), std::string::npos) << name;
    EXPECT_NE(box.find("newer.vellumark.json: written by a newer Vellumark"), std::string::npos);
    EXPECT_NE(box.find("huge.vellumark.json: larger than 100 MB"), std::string::npos);
    EXPECT_NE(box.find("empty.vellumark.json: empty"), std::string::npos);
    // Nothing was deleted because of them, and none of them was touched.
    EXPECT_TRUE(desk.contains({"News", "BBC", "http://bbc.co.uk/"}));
    EXPECT_EQ(ReadFileBytes(shared() + "/empty.vellumark.json"), "");
}

TEST_F(SyncFiles, BytesThatAreNoUtf8ComeBackAsTheyWere) {
    const std::string name = "Caf\xE9 \x80\xFF";
    const std::string group = "M\xFCnchen";
    const std::string url = "http://example.com/\xE9t\xE9";
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{group, name, url}});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {});
    SyncOn("aaaaaaaaaaaaaaaa");
    EXPECT_EQ(SyncOn("bbbbbbbbbbbbbbbb"), (std::set<Entry>{{group, name, url}}));
    // The file stays valid UTF-8 JSON.
    EXPECT_TRUE(IsValidUtf8(ReadFileBytes(FileOf("aaaaaaaaaaaaaaaa"))));
    // And the store holds the same bytes.
    Harness h(Store("bbbbbbbbbbbbbbbb"));
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kUrlsKey + "\\" + group),
              (std::vector<std::pair<std::string, std::string>>{{name, url}}));
}

TEST_F(SyncFiles, ASyncEnginesConflictCopyIsMergedLikeAnyFile) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn("bbbbbbbbbbbbbbbb");
    // Syncthing kept the laptop's older file as a conflict copy beside a newer one.
    std::filesystem::rename(FileOf("bbbbbbbbbbbbbbbb"),
                            shared() +
                                "/bbbbbbbbbbbbbbbb.sync-conflict-20261222-101500-ABCDEFG"
                                ".vellumark.json");
    RunOn("bbbbbbbbbbbbbbbb", [](Harness&) {
        g_bookmarks.push_back({"https://wiki.example/", "Wiki", "Work"});
        PendStoredBookmark(g_bookmarks.back());
    });
    const std::set<Entry> desk = SyncOn("aaaaaaaaaaaaaaaa");
    EXPECT_EQ(desk.size(), 3u);
    EXPECT_TRUE(desk.contains({"Work", "Wiki", "https://wiki.example/"}));
}

TEST_F(SyncFiles, AFileReplacedOrRemovedWhileTheFolderIsReadIsTakenAsItIsThen) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    MakeMachine("cccccccccccccccc", "phone", {{"Home", "Recipes", "https://food.example/"}});
    SyncOn("cccccccccccccccc");
    SyncOn("bbbbbbbbbbbbbbbb");
    const std::string older = ReadFileBytes(FileOf("bbbbbbbbbbbbbbbb"));
    RunOn("bbbbbbbbbbbbbbbb", [](Harness&) {
        g_bookmarks.push_back({"https://wiki.example/", "Wiki", "Work"});
        PendStoredBookmark(g_bookmarks.back());
    });
    const std::string newer = ReadFileBytes(FileOf("bbbbbbbbbbbbbbbb"));
    WriteFileBytes(FileOf("bbbbbbbbbbbbbbbb"), older);
    // Between the listing and the read the engine puts the newer file in place (by rename, as
    // engines do) and takes the phone's away.
    SetSyncReadHookForTests([&](const std::string& path) {
        if (path == FileOf("bbbbbbbbbbbbbbbb")) {
            WriteFileBytes(shared() + "/.incoming", newer);
            std::filesystem::rename(shared() + "/.incoming", path);
            std::filesystem::remove(FileOf("cccccccccccccccc"));
        }
    });
    const std::set<Entry> desk = RunOn("aaaaaaaaaaaaaaaa");
    // The newer file was read whole (the laptop had the phone's bookmark by then too).
    EXPECT_EQ(desk, (std::set<Entry>{{"News", "BBC", "http://bbc.co.uk/"},
                                     {"Home", "Recipes", "https://food.example/"},
                                     {"Work", "Docs", "https://docs.example/"},
                                     {"Work", "Wiki", "https://wiki.example/"}}));
    // A file that went is no error and deletes nothing.
    EXPECT_TRUE(lastMessages.empty()) << lastMessages[0];
}

TEST_F(SyncFiles, ALinkInTheFolderIsNeverFollowed) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn("bbbbbbbbbbbbbbbb");
    // Links to a file that is no sync file (its bytes must not show in a box) and to a valid
    // machine file outside the folder: neither is read.
    TempDir outside;
    WriteFileBytes(outside.File("secret"), "Secret");
    std::filesystem::rename(FileOf("bbbbbbbbbbbbbbbb"), outside.File("laptop.json"));
    std::filesystem::create_symlink(outside.File("secret"), shared() + "/secret.vellumark.json");
    std::filesystem::create_symlink(outside.File("laptop.json"), FileOf("bbbbbbbbbbbbbbbb"));
    const std::set<Entry> desk = RunOn("aaaaaaaaaaaaaaaa", [](Harness& h) {
        h.host.TakeEvents();
        h.Command(ids::kSyncNow);
    });
    // Named in the box of the files left out, without anything behind them.
    ASSERT_EQ(lastMessages.size(), 1u);
    const std::string& box = lastMessages[0];
    const std::string why = ": a symbolic link (sync reads no file through a link)";
    EXPECT_NE(box.find("secret.vellumark.json" + why), std::string::npos) << box;
    EXPECT_NE(box.find("bbbbbbbbbbbbbbbb.vellumark.json" + why), std::string::npos) << box;
    EXPECT_EQ(box.find("'S'"), std::string::npos) << box;
    EXPECT_EQ(desk, (std::set<Entry>{{"News", "BBC", "http://bbc.co.uk/"}}));
    EXPECT_EQ(ReadFileBytes(outside.File("secret")), "Secret");
}

TEST_F(SyncFiles, AnEntryNamedLikeATemporaryFileDoesNotBlockTheOwnFile) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    std::filesystem::create_directory(shared() + "/.aaaaaaaaaaaaaaaa.vellumark.json.tmp");
    SyncOn("aaaaaaaaaaaaaaaa");
    EXPECT_TRUE(lastMessages.empty()) << lastMessages[0];
    EXPECT_NE(ReadFileBytes(FileOf("aaaaaaaaaaaaaaaa")).find("http://bbc.co.uk/"),
              std::string::npos);
}

}  // namespace
}  // namespace syncui_test
