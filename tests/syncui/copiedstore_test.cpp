// A store copied to a second computer shares the first one's id: the copy that finds its own
// file holding what it did not write takes a new id, and both keep their changes. Machines
// that were never copied keep their ids, even when their file lags behind their store.

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "store/pending.h"
#include "support/harness.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

const std::string kDesk = "aaaaaaaaaaaaaaaa";
const std::string kLaptop = "bbbbbbbbbbbbbbbb";
const std::string kCopy = "copy-of-desk";  // the store's file name; its id is the desk's
const std::vector<Entry> kNews = {{"News", "BBC", "http://bbc.co.uk/"},
                                  {"News", "Daily", "http://daily.example/"}};

class CopiedStore : public SyncTest {
  protected:
    std::string Value(const std::string& store, const std::string& name) {
        Harness h(Store(store));
        for (const auto& [value, data] : h.Values(HKEY_CURRENT_USER, kSyncKey)) {
            if (value == name) return data;
        }
        return "(none)";
    }
    std::string IdOf(const std::string& store) { return Value(store, "Machine"); }

    // The data folder taken along as it is: the store file and whatever SQLite keeps beside it.
    void CopyStore(const std::string& from, const std::string& to) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::string source = Store(from) + suffix;
            if (std::filesystem::exists(source))
                std::filesystem::copy_file(source, Store(to) + suffix,
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }

    // A run that adds a bookmark to News and syncs.
    std::set<Entry> AddAndSync(const std::string& store, const std::string& name) {
        return RunOn(store, [&](Harness& h) {
            g_bookmarks.push_back({"https://" + name + ".example/", name, "News"});
            PendStoredBookmark(g_bookmarks.back());
            h.Command(ids::kSyncNow);
        });
    }
};

TEST_F(CopiedStore, BothCopiesKeepTheirChangesAndEndWithTwoIds) {
    // Whichever copy syncs first after the copying keeps the id; the other takes a new one.
    for (const bool originalFirst : {true, false}) {
        SCOPED_TRACE(originalFirst ? "the original syncs first" : "the copy syncs first");
        RemoveTree(shared());
        std::filesystem::create_directory(shared());
        for (const std::string& store : {kDesk, kCopy, kLaptop}) {
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(Store(store) + suffix);
        }
        MakeMachine(kDesk, "desk", kNews);
        MakeMachine(kLaptop, "laptop", {{"Work", "Docs", "https://docs.example/"}});
        SyncOn(kDesk);
        SyncOn(kLaptop);
        SyncOn(kDesk);
        CopyStore(kDesk, kCopy);
        ASSERT_EQ(IdOf(kCopy), kDesk);

        const std::string first = originalFirst ? kDesk : kCopy;
        const std::string second = originalFirst ? kCopy : kDesk;
        AddAndSync(first, "First");
        AddAndSync(second, "Second");
        EXPECT_EQ(IdOf(first), kDesk);
        EXPECT_NE(IdOf(second), kDesk);
        EXPECT_EQ(IdOf(second).size(), 16u);

        SyncOn(first);
        SyncOn(kLaptop);
        const std::set<Entry> one = SyncOn(first);
        const std::set<Entry> other = SyncOn(second);
        const std::set<Entry> laptop = SyncOn(kLaptop);
        EXPECT_EQ(one, other);
        EXPECT_EQ(one, laptop);
        EXPECT_TRUE(one.contains({"News", "First", "https://First.example/"}));
        EXPECT_TRUE(one.contains({"News", "Second", "https://Second.example/"}));
        EXPECT_EQ(one.size(), 5u);
        EXPECT_TRUE(lastMessages.empty());
        // Three machines, three files, each written by its own store only.
        std::vector<std::string> files = {vmsync::MachineFileName(kDesk),
                                          vmsync::MachineFileName(IdOf(second)),
                                          vmsync::MachineFileName(kLaptop)};
        std::sort(files.begin(), files.end());
        EXPECT_EQ(FilesIn(shared()), files);
        EXPECT_EQ(ReadFileBytes(FileOf(IdOf(first))), Value(first, "State"));
        EXPECT_EQ(ReadFileBytes(FileOf(IdOf(second))), Value(second, "State"));
        // Once apart they stay apart.
        const std::string secondId = IdOf(second);
        AddAndSync(second, "Third");
        AddAndSync(first, "Fourth");
        EXPECT_EQ(IdOf(first), kDesk);
        EXPECT_EQ(IdOf(second), secondId);
        EXPECT_EQ(SyncOn(second), SyncOn(first));
    }
}

TEST_F(CopiedStore, AMachineWhoseFileLagsBehindItsStoreKeepsItsId) {
    MakeMachine(kDesk, "desk", kNews);
    MakeMachine(kLaptop, "laptop", {});
    SyncOn(kDesk);
    SyncOn(kLaptop);
    RunOn(kDesk, [&](Harness& h) {
        g_bookmarks.push_back({"https://new.example/", "New", "News"});
        PendStoredBookmark(g_bookmarks.back());
        RegistryFailWritesAfter(0, SQLITE_FULL);
        h.Command(ids::kSyncNow);
        RegistryFailWritesAfter(-1, 0);
        // Another command's end stores the sync's state; the file still holds the one before.
        ASSERT_TRUE(StorePendingChanges());
        EXPECT_EQ(ReadFileBytes(FileOf(kDesk)).find("new.example"), std::string::npos);
        h.Command(ids::kSyncNow);
        EXPECT_NE(ReadFileBytes(FileOf(kDesk)).find("new.example"), std::string::npos);
    });
    SyncOn(kLaptop);
    SyncOn(kDesk);
    EXPECT_EQ(IdOf(kDesk), kDesk);
    EXPECT_EQ(IdOf(kLaptop), kLaptop);
    EXPECT_EQ(FilesIn(shared()), (std::vector<std::string>{vmsync::MachineFileName(kDesk),
                                                           vmsync::MachineFileName(kLaptop)}));
    EXPECT_EQ(SyncOn(kLaptop).size(), 3u);
}

TEST_F(CopiedStore, TheFirstSyncAfterTurningSyncOnStoresItsState) {
    MakeMachine(kDesk, "desk", kNews);
    SyncOn(kDesk);
    MakeMachine(kLaptop, "laptop", {}, false);
    RunOn(kLaptop, [&](Harness& h) {
        h.host.AnswerDialog({.id = static_cast<UINT>(ids::kSyncSettingsDialog),
                             .fields = {{ids::kSyncFolderEdit, shared()}},
                             .ok = true});
        h.Command(ids::kSyncSettings);
        h.Command(ids::kSyncNow);
        EXPECT_EQ(Collection().size(), 2u);
        // The state of the merge is the store's, so the next sync takes nothing for new here.
        const auto values = h.Values(HKEY_CURRENT_USER, kSyncKey);
        const auto state = std::find_if(values.begin(), values.end(),
                                        [](const auto& v) { return v.first == "State"; });
        ASSERT_NE(state, values.end());
        EXPECT_EQ(state->second, ReadFileBytes(FileOf(kLaptop)));
    });
    // The desk's bookmarks keep the stamps the desk gave them.
    EXPECT_EQ(ReadFileBytes(FileOf(kLaptop)).find(",\"" + kLaptop + "\"]"), std::string::npos);
}

}  // namespace
}  // namespace syncui_test
