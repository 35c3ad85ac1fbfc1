// Sync Settings' checks, Sync Now without a folder, the automatic syncs (start, exit, the
// folder watch, postponed while a dialog is open), a store that refuses the sync's write, and
// Import Set keeping the sync values.

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "res/synctexts.h"
#include "store/pending.h"
#include "support/harness.h"
#include "support/unprivileged.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

// Tests that work through the Sync Settings dialog. Each queues its answers on the host before
// sending the command, because the dialog takes them while the command is still running.
class SyncSettings : public SyncTest {};

// Builds one scripted answer for the Sync Settings dialog: the text goes into the folder field,
// and ok false closes the dialog with Cancel instead of OK.
DialogAnswer Folder(const std::string& text, bool ok = true) {
    return {.id = static_cast<UINT>(ids::kSyncSettingsDialog),
            .fields = {{ids::kSyncFolderEdit, text}},
            .ok = ok};
}

// Reads the folder from the store, not from the window. "(none)" means the value does not exist,
// which keeps that case apart from an empty value, the stored form of sync turned off.
std::string StoredFolder(Harness& h) {
    for (const auto& [name, data] : h.Values(HKEY_CURRENT_USER, kSettingsKey)) {
        if (name == "Sync Folder") return data;
    }
    return "(none)";
}

// One command uses up all three answers: each refusal shows a box and leaves the dialog open for
// the next answer. The exact comparison of the boxes also shows that the third folder was accepted
// without one.
TEST_F(SyncSettings, EachRefusedFolderHasItsOwnBoxAndTheDialogStaysOpen) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}}, false);
    const std::string missing = dir.File("no-such-folder");
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        h.host.AnswerDialog(Folder(missing));
        h.host.AnswerDialog(Folder(dir.path()));  // the store's own folder
        h.host.AnswerDialog(Folder(shared()));
        h.Command(ids::kSyncSettings);
        EXPECT_EQ(h.MessageTexts(),
                  (std::vector<std::string>{res::synctext::FolderDoesNotExist(missing),
                                            res::synctext::FolderIsStoreFolder(dir.path())}));
        EXPECT_EQ(StoredFolder(h), shared());
        // Turning sync on syncs at once and watches the folder.
        EXPECT_EQ(h.host.WatchedFolder(h.Main()), shared());
        // The first sync does not run inside the command; it is due at once but waits for the
        // clock, so advancing by zero is enough to run it.
        h.host.AdvanceTime(0);
        EXPECT_TRUE(FileExists(FileOf("aaaaaaaaaaaaaaaa")));
    });
}

// The stamps depend on when sync was turned on, not on when the first sync ran. BBC was there
// before and gets time 0, so a real change on any machine wins over it. New is added between the
// command and the first sync and must get a real time; if the starting point were taken at that
// sync, it would get 0 as well.
TEST_F(SyncSettings, WhatIsThereWhenSyncIsTurnedOnIsOlderThanAnyChangeAfter) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}}, false);
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        h.host.AnswerDialog(Folder(shared()));
        h.Command(ids::kSyncSettings);
        // A change made before the first sync ran is a change, not part of the start.
        g_bookmarks.push_back({"https://new.example/", "New", "News"});
        PendStoredBookmark(g_bookmarks.back());
        h.host.AdvanceTime(0);
    });
    const std::string file = ReadFileBytes(FileOf("aaaaaaaaaaaaaaaa"));
    // A stamp ends with a machine's id. The pattern stops before it, so only the two leading zeros
    // are checked.
    EXPECT_NE(file.find("\"url\":\"http://bbc.co.uk/\",\"changed\":[0,0,"), std::string::npos)
        << file;
    EXPECT_NE(file.find("\"url\":\"https://new.example/\",\"changed\":[1766400000000,"),
              std::string::npos)
        << file;
}

TEST_F(SyncSettings, AFolderTheStoreRefusedIsUsedUntilItIsStored) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}}, false);
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        h.host.AnswerDialog(Folder(shared()));
        RegistryFailWritesAfter(0, SQLITE_FULL);
        h.Command(ids::kSyncSettings);
        RegistryFailWritesAfter(-1, 0);
        EXPECT_EQ(h.MessageTexts().size(), 1u);
        EXPECT_EQ(StoredFolder(h), "(none)");
        EXPECT_EQ(h.host.WatchedFolder(h.Main()), shared());
        // The next command stores the folder with the first sync's state.
        h.Command(ids::kSyncNow);
        EXPECT_EQ(StoredFolder(h), shared());
        EXPECT_TRUE(FileExists(FileOf("aaaaaaaaaaaaaaaa")));
    });
}

// The folder exists but has no write bits, so it passes the check for a missing folder and must be
// stopped by the one for writing.
TEST_F(SyncSettings, AFolderTheUserCannotWriteInIsRefused) {
    const std::string locked = dir.File("locked");
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    // The unprivileged user has to get through the parent folder to reach the locked one.
    dir.OpenToAll();
    // Root writes anywhere: the dialog runs as a user whom the bits bind, on a store in memory.
    RunUnprivileged([&] {
        Harness h;
        h.SetString(HKEY_CURRENT_USER, kUrlsKey + "\\News", "BBC", "http://bbc.co.uk/");
        h.Run([&] {
            h.host.AnswerDialog(Folder(locked));
            // The refusal leaves the dialog open, so a second answer is needed to cancel it and
            // let the command return.
            h.host.AnswerDialog(Folder("", false));
            h.Command(ids::kSyncSettings);
            EXPECT_EQ(h.MessageTexts(),
                      std::vector<std::string>{res::synctext::FolderNotWritable(locked)});
        });
    });
}

TEST_F(SyncSettings, AnEmptyFolderTurnsSyncOffAndSyncNowSaysSo) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        EXPECT_EQ(h.host.WatchedFolder(h.Main()), shared());
        h.host.AnswerDialog(Folder(""));
        h.Command(ids::kSyncSettings);
        EXPECT_EQ(StoredFolder(h), "");
        EXPECT_EQ(h.host.WatchedFolder(h.Main()), "");
        // The start's sync wrote this file. With it gone, finding it again after the run would
        // mean that something synced although the folder is empty.
        std::filesystem::remove(FileOf("aaaaaaaaaaaaaaaa"));
        h.Command(ids::kSyncNow);
        EXPECT_EQ(h.MessageTexts(), std::vector<std::string>{res::synctext::kNoFolder});
    });
    // Neither a sync nor the exit wrote the file again.
    EXPECT_FALSE(FileExists(FileOf("aaaaaaaaaaaaaaaa")));
}

TEST_F(SyncSettings, BrowseAsksTheDesktopForAFolder) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {}, false);
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        h.host.AnswerFile(shared());
        // The answer fills in no field, so the folder that ends up stored can only have come from
        // Browse.
        h.host.AnswerDialog({.id = static_cast<UINT>(ids::kSyncSettingsDialog), .fields = {}});
        // Presses Browse while the dialog is up, before the queued OK closes it; the folder picker
        // then takes the answer queued by AnswerFile.
        h.host.onDialogShown = [&](CDialog& dialog) {
            Deliver([&] { dialog.OnCommand(ids::kSyncBrowse, BN_CLICKED); });
        };
        h.Command(ids::kSyncSettings);
        h.host.onDialogShown = {};
        EXPECT_EQ(StoredFolder(h), shared());
        bool asked = false;
        // Looks for a picker opened in folder mode, since one that asks for a file would not do.
        for (const HeadlessEvent& e : h.host.Events()) asked = asked || e.mode == "folder";
        EXPECT_TRUE(asked);
    });
}

class AutomaticSync : public SyncTest {};

// The body sends no command. A file seen inside it therefore comes from the start's sync, and
// Late, added afterwards, can reach the file only through the exit's sync, which is why it is
// looked for after the run.
TEST_F(AutomaticSync, RunsAfterTheStartAndBeforeTheExit) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness&) {
        EXPECT_TRUE(FileExists(FileOf("aaaaaaaaaaaaaaaa")));
        g_bookmarks.push_back({"https://late.example/", "Late", "News"});
        PendStoredBookmark(g_bookmarks.back());
    });
    EXPECT_NE(ReadFileBytes(FileOf("aaaaaaaaaaaaaaaa")).find("https://late.example/"),
              std::string::npos);
}

// The laptop's file, written by its own run and then taken out of the folder.
std::string LaptopFileAside(SyncTest& test, const std::string& path) {
    (void)test;
    // The bytes are kept because the tests write them back later to play a file that arrives while
    // the window is open.
    const std::string bytes = ReadFileBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

// The wait counts from the last change. The second change comes 1 ms before the first one's wait
// would end; without a restart the sync would run 1 ms later, well before the last check for an
// empty list. The final 1 ms completes the second wait, and no timer may be left over from the
// first.
TEST_F(AutomaticSync, FollowsTheFolderAFewSecondsAfterAChange) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn("bbbbbbbbbbbbbbbb");
    const std::string laptop = LaptopFileAside(*this, FileOf("bbbbbbbbbbbbbbbb"));
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        EXPECT_TRUE(g_bookmarks.empty());
        // The laptop's file arrives while the window is open.
        WriteFileBytes(FileOf("bbbbbbbbbbbbbbbb"), laptop);
        h.host.FolderChanged();
        h.host.AdvanceTime(kSyncDelayMs - 1);
        EXPECT_TRUE(g_bookmarks.empty());
        // A second change starts the wait again.
        h.host.FolderChanged();
        h.host.AdvanceTime(kSyncDelayMs - 1);
        EXPECT_TRUE(g_bookmarks.empty());
        h.host.AdvanceTime(1);
        EXPECT_EQ(Collection(), (std::set<Entry>{{"Work", "Docs", "https://docs.example/"}}));
        EXPECT_TRUE(h.host.PendingTimers().empty());
    });
}

TEST_F(AutomaticSync, WaitsWhileADialogIsOpen) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn("bbbbbbbbbbbbbbbb");
    const std::string laptop = LaptopFileAside(*this, FileOf("bbbbbbbbbbbbbbbb"));
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        // Starts at 0, so the 1 expected below also proves that the hook ran.
        std::size_t inDialog = 0;
        // The laptop's file comes while the user is in Add Group, and long before they are done.
        h.host.onDialogShown = [&](CDialog&) {
            WriteFileBytes(FileOf("bbbbbbbbbbbbbbbb"), laptop);
            h.host.FolderChanged();
            // The sync comes due during this time but must not change the bookmarks under an open
            // dialog.
            h.host.AdvanceTime(10 * kSyncDelayMs);
            inDialog = g_bookmarks.size();
        };
        h.host.AnswerDialog(
            {.id = static_cast<UINT>(ids::kAddGroupDialog), .fields = {{ids::kNameEdit, "Later"}}});
        h.Command(ids::kAddGroup);
        h.host.onDialogShown = {};
        EXPECT_EQ(inDialog, 1u);
        EXPECT_EQ(g_bookmarks.size(), 1u);
        // Closing the dialog does not run the postponed sync by itself; it runs at its next retry,
        // at most one retry interval away.
        h.host.AdvanceTime(kSyncRetryMs);
        EXPECT_EQ(g_bookmarks.size(), 2u);
        EXPECT_TRUE(h.host.PendingTimers().empty());
    });
}

TEST_F(AutomaticSync, AMissingFolderIsToldAtEverySyncNowButOnceAutomatically) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    RemoveTree(shared());
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        // Gives an automatic sync a second chance to report the folder that the start's sync
        // already reported.
        h.host.FolderChanged();
        h.host.AdvanceTime(kSyncDelayMs);
        h.Command(ids::kSyncNow);
    });
    // The start's sync, Sync Now; neither the later automatic one nor the exit's.
    EXPECT_EQ(lastMessages, (std::vector<std::string>(2, res::synctext::FolderMissing(shared()))));
}

TEST_F(AutomaticSync, AnOwnFileThatCannotBeWrittenIsToldAndTheStoreStillHasTheSync) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn("bbbbbbbbbbbbbbbb");
    // A folder in the own file's place: the rename of the written file fails.
    std::filesystem::create_directory(FileOf("aaaaaaaaaaaaaaaa"));
    RunOn("aaaaaaaaaaaaaaaa", [&](Harness& h) {
        // Drops the box of the start's sync, so that the first message left is the one from Sync
        // Now.
        h.host.TakeEvents();
        h.Command(ids::kSyncNow);
    });
    ASSERT_FALSE(lastMessages.empty());
    EXPECT_EQ(
        lastMessages[0].rfind("Vellumark could not write " + FileOf("aaaaaaaaaaaaaaaa") + ":", 0),
        0u)
        << lastMessages[0];
    EXPECT_TRUE(std::filesystem::is_directory(FileOf("aaaaaaaaaaaaaaaa")));
    // The laptop's file and the folder in the way: the failed rename left no temporary file
    // behind.
    EXPECT_EQ(FilesIn(shared()).size(), 2u);
    Harness h(Store("aaaaaaaaaaaaaaaa"));
    EXPECT_EQ(
        h.Values(HKEY_CURRENT_USER, kUrlsKey + "\\Work"),
        (std::vector<std::pair<std::string, std::string>>{{"Docs", "https://docs.example/"}}));
}

TEST_F(AutomaticSync, AStoreThatRefusesKeepsTheChangeAndTheFileUnclaimed) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {{"Work", "Docs", "https://docs.example/"}});
    SyncOn("bbbbbbbbbbbbbbbb");
    // Does nothing if the file is not there; either way the check below starts without one.
    std::filesystem::remove(FileOf("aaaaaaaaaaaaaaaa"));
    Harness h(Store("aaaaaaaaaaaaaaaa"));
    // With no folder the start's sync merges nothing, so the first merge is the one that meets the
    // refusing store. The folder is put back once the window runs.
    h.SetString(HKEY_CURRENT_USER, kSettingsKey, "Sync Folder", "");
    h.Run([&] {
        h.SetString(HKEY_CURRENT_USER, kSettingsKey, "Sync Folder", shared());
        h.host.TakeEvents();
        // Refuses store writes from the very next one, as on a full disk, until the call with -1
        // ends it.
        RegistryFailWritesAfter(0, SQLITE_FULL);
        h.Command(ids::kSyncNow);
        RegistryFailWritesAfter(-1, 0);
        // One box, the window shows the merge, the file claims nothing the store lacks.
        const std::vector<std::string> boxes = h.MessageTexts();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("could not store"), std::string::npos) << boxes[0];
        EXPECT_TRUE(HasPendingChanges());
        EXPECT_EQ(Collection().size(), 2u);
        EXPECT_FALSE(FileExists(FileOf("aaaaaaaaaaaaaaaa")));
        // The next command stores it; the next sync writes the file.
        h.Command(ids::kSyncNow);
        EXPECT_FALSE(HasPendingChanges());
        EXPECT_TRUE(FileExists(FileOf("aaaaaaaaaaaaaaaa")));
    });
    EXPECT_EQ(
        h.Values(HKEY_CURRENT_USER, kUrlsKey + "\\Work"),
        (std::vector<std::pair<std::string, std::string>>{{"Docs", "https://docs.example/"}}));
}

TEST_F(AutomaticSync, ImportSetKeepsTheFolderTheIdAndTheState) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
    SyncOn("aaaaaaaaaaaaaaaa");
    const std::string set = dir.File("other.VLM");
    WriteFileBytes(set, "[Home]\r\nRecipes=https://food.example/\r\n");
    Harness h(Store("aaaaaaaaaaaaaaaa"));
    const auto before = h.Values(HKEY_CURRENT_USER, kSyncKey);
    h.Run([&] {
        h.host.AnswerFile(set);
        h.Command(ids::kImportSet);
        EXPECT_EQ(StoredFolder(h), shared());
        // Beside them, the import's time until a sync stamps it.
        auto values = h.Values(HKEY_CURRENT_USER, kSyncKey);
        ASSERT_EQ(values.size(), before.size() + 1);
        EXPECT_EQ(values.back().first, "Times");
        values.pop_back();
        EXPECT_EQ(values, before);
    });
    // The next sync tells the others that BBC went, as the import replaced it.
    const std::string file = ReadFileBytes(FileOf("aaaaaaaaaaaaaaaa"));
    EXPECT_NE(file.find("\"name\":\"BBC\""), std::string::npos);
    EXPECT_NE(file.find("\"deleted\":true"), std::string::npos);
    EXPECT_NE(file.find("Recipes"), std::string::npos);
}

}  // namespace
}  // namespace syncui_test
