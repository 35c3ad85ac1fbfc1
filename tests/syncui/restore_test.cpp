// Restore From Backup while sync is on: the restore is a change made now. What it brings back
// wins over the other machines' older deletions of it, what it removes is deleted everywhere,
// and the sync's folder, id and state stay as they were before the restore.

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"
#include "res/ids.h"
#include "res/synctexts.h"
#include "store/backups.h"
#include "support/harness.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

const std::string kDesk = "aaaaaaaaaaaaaaaa";
const std::string kLaptop = "bbbbbbbbbbbbbbbb";

class RestoreSync : public SyncTest {
  protected:
    // Inside a run: Restore From Backup of the oldest backup, answered OK. The machines' stores
    // share one folder of backups; the desk runs first each day, so the oldest is the desk's.
    static void RestoreOldestBackup(Harness& h) {
        const std::vector<StoreBackup> backups = ListBackups();
        ASSERT_FALSE(backups.empty());
        h.host.AnswerDialog({ids::kRestoreBackupDialog,
                             {{ids::kBackupChoice, DescribeBackup(backups.back())}},
                             true});
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kRestoreFromBackup);
    }
    static bool Asked(const std::vector<std::string>& messages, const std::string& start) {
        for (const std::string& text : messages)
            if (text.rfind(start, 0) == 0) return true;
        return false;
    }
};

TEST_F(RestoreSync, AGroupBroughtBackByARestoreComesBackEverywhereAndStays) {
    MakeMachine(kDesk, "desk",
                {{"News", "BBC", "http://bbc.co.uk/"}, {"Work", "Docs", "https://docs.example/"}});
    MakeMachine(kLaptop, "laptop", {});
    SyncOn(kDesk);  // the day's backup holds both groups
    SyncOn(kLaptop);

    SetCurrentTimeForTests(kStart + kDay);
    RunOn(kLaptop, [](Harness& h) {
        h.SelectGroupInSelector("News");
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);
    });
    ASSERT_FALSE(SyncOn(kDesk).contains({"News", "BBC", "http://bbc.co.uk/"}));

    SetCurrentTimeForTests(kStart + 2 * kDay);
    const std::set<Entry> restored = RunOn(kDesk, [](Harness& h) {
        RestoreOldestBackup(h);
        EXPECT_EQ(g_groups, (std::vector<std::string>{"News", "Work"}));
    });
    EXPECT_TRUE(restored.contains({"News", "BBC", "http://bbc.co.uk/"}));
    EXPECT_FALSE(Asked(lastMessages, "The sync file"));
    SetCurrentTimeForTests(kStart + 2 * kDay + 60);
    EXPECT_EQ(SyncOn(kLaptop), restored);
    EXPECT_EQ(SyncOn(kDesk), restored);
    EXPECT_EQ(SyncOn(kLaptop), restored);
}

// A bookmark added since the backup (on the other machine) is gone after the restore, on both;
// a restore that deletes many of them asks on the other machine, naming this one.
TEST_F(RestoreSync, WhatARestoreRemovesIsDeletedEverywhere) {
    struct Case {
        int addedSinceBackup;
        bool laptopAsks;
    };
    for (const Case c : {Case{1, false}, Case{30, true}}) {
        SCOPED_TRACE(c.addedSinceBackup);
        for (const std::string& id : {kDesk, kLaptop}) {
            std::filesystem::remove_all(dir.File("backups"));
            std::filesystem::remove(Store(id));
            std::filesystem::remove(FileOf(id));
        }
        SetCurrentTimeForTests(kStart);
        MakeMachine(kDesk, "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
        MakeMachine(kLaptop, "laptop", {});
        SyncOn(kDesk);
        SyncOn(kLaptop);

        SetCurrentTimeForTests(kStart + kDay);
        RunOn(kLaptop, {}, [&](Harness& h) {
            for (int i = 0; i < c.addedSinceBackup; ++i)
                h.SetString(HKEY_CURRENT_USER, kUrlsKey + "\\News", "Late " + std::to_string(i),
                            "https://late.example/" + std::to_string(i));
        });
        ASSERT_EQ(SyncOn(kDesk).size(), 1u + c.addedSinceBackup);

        SetCurrentTimeForTests(kStart + 2 * kDay);
        const std::set<Entry> restored = RunOn(kDesk, RestoreOldestBackup);
        EXPECT_EQ(restored, (std::set<Entry>{{"News", "BBC", "http://bbc.co.uk/"}}));
        EXPECT_FALSE(Asked(lastMessages, "The sync file"));

        SetCurrentTimeForTests(kStart + 2 * kDay + 60);
        EXPECT_EQ(SyncOn(kLaptop), restored);
        EXPECT_EQ(Asked(lastMessages,
                        res::synctext::ConfirmDeletions(
                            FileOf(kDesk), "desk", static_cast<std::size_t>(c.addedSinceBackup))),
                  c.laptopAsks);
        EXPECT_EQ(SyncOn(kDesk), restored);
    }
}

// The sync's folder is the machine's, not the backup's: a restore neither turns sync off nor
// on again.
TEST_F(RestoreSync, TheSyncFolderStaysAsItWasBeforeTheRestore) {
    for (const bool onInBackup : {false, true}) {
        SCOPED_TRACE(onInBackup ? "on in the backup" : "off in the backup");
        std::filesystem::remove_all(dir.File("backups"));
        std::filesystem::remove(Store(kDesk));
        SetCurrentTimeForTests(kStart);
        MakeMachine(kDesk, "desk", {{"News", "BBC", "http://bbc.co.uk/"}}, onInBackup);
        SyncOn(kDesk);
        SetCurrentTimeForTests(kStart + kDay);
        const std::string now = onInBackup ? std::string() : shared();
        RunOn(
            kDesk,
            [&](Harness& h) {
                RestoreOldestBackup(h);
                EXPECT_EQ(SyncFolder(), now);
            },
            [&](Harness& h) { h.SetString(HKEY_CURRENT_USER, kSettingsKey, "Sync Folder", now); });
        // And so the store keeps it (no value is sync off too).
        Harness h(Store(kDesk));
        std::string stored;
        for (const auto& [name, data] : h.Values(HKEY_CURRENT_USER, kSettingsKey))
            if (name == "Sync Folder") stored = data;
        EXPECT_EQ(stored, now);
    }
}

// A store that keeps no sync values (sync never turned on) takes none from the backup either.
TEST_F(RestoreSync, ABackupsSyncValuesDoNotComeToAStoreWithoutThem) {
    MakeMachine(kDesk, "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    SyncOn(kDesk);
    SetCurrentTimeForTests(kStart + kDay);
    RunOn(kDesk, RestoreOldestBackup, [](Harness& h) {
        h.SetString(HKEY_CURRENT_USER, kSettingsKey, "Sync Folder", "");
        ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kSyncKey), ERROR_SUCCESS);
    });
    Harness h(Store(kDesk));
    EXPECT_FALSE(h.KeyExists(HKEY_CURRENT_USER, kSyncKey));
}

}  // namespace
}  // namespace syncui_test
