#pragma once
// Machines of the sync tests: each a store file of its own with a fixed id and label, all
// syncing through one real folder, run one after another through the harness.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/collection.h"
#include "platform/system/files.h"
#include "res/ids.h"
#include "store/pending.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/harness.h"
#include "sync/machinefile.h"
#include "syncui/sync.h"

namespace syncui_test {

inline const std::string kSyncKey = "Software\\Tarvossen\\Vellumark\\Sync";
inline const std::string kSettingsKey = "Software\\Tarvossen\\Vellumark\\Settings";
inline const std::string kUrlsKey = "Software\\Tarvossen\\Vellumark\\URLs";
// 2026-12-22 in seconds.
inline constexpr std::time_t kStart = 1'766'400'000;
inline constexpr std::time_t kDay = 24 * 60 * 60;

using Entry = std::tuple<std::string, std::string, std::string>;  // group, name, url

// count bookmarks "Site N" of distinct addresses in one group.
inline std::vector<Entry> Many(const std::string& group, int count) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.emplace_back(group, "Site " + std::to_string(i),
                             "https://site" + std::to_string(i) + ".example/");
    return entries;
}

inline std::set<Entry> Collection() {
    std::set<Entry> entries;
    for (const CBookmark& b : g_bookmarks) entries.emplace(b.m_group, b.m_name, b.m_url);
    return entries;
}

class SyncTest : public ::testing::Test {
  protected:
    void SetUp() override { SetCurrentTimeForTests(kStart); }
    void TearDown() override {
        SetCurrentTimeForTests(0);
        SetSyncReadHookForTests({});
    }

    std::string Store(const std::string& id) const { return dir.File(id + ".sqlite3"); }
    std::string FileOf(const std::string& id) const {
        return shared() + "/" + vmsync::MachineFileName(id);
    }
    const std::string& shared() const { return m_shared; }

    // A machine's store with its id, label, folder and groups; no run yet.
    void MakeMachine(const std::string& id, const std::string& label,
                     const std::vector<Entry>& bookmarks, bool syncOn = true) {
        Harness h(Store(id));
        h.SetString(HKEY_CURRENT_USER, kSyncKey, "Machine", id);
        h.SetString(HKEY_CURRENT_USER, kSyncKey, "Label", label);
        if (syncOn) h.SetString(HKEY_CURRENT_USER, kSettingsKey, "Sync Folder", shared());
        for (const auto& [group, name, url] : bookmarks)
            h.SetString(HKEY_CURRENT_USER, kUrlsKey + "\\" + group, name, url);
    }

    // One process run of a machine; the run's start syncs by itself. Returns the collection
    // as it was when the window closed (after the exit sync).
    std::set<Entry> RunOn(const std::string& id, const std::function<void(Harness&)>& steps = {},
                          const std::function<void(Harness&)>& before = {}) {
        Harness h(Store(id));
        if (before) before(h);
        h.Run([&] {
            if (steps) steps(h);
        });
        lastMessages = h.MessageTexts();
        return Collection();
    }
    // A run that only syncs: the start's sync and the exit's.
    std::set<Entry> SyncOn(const std::string& id) { return RunOn(id); }

    TempDir dir{"vellumark-syncui"};
    std::vector<std::string> lastMessages;

  private:
    std::string m_shared = MakeTempFolder("shared", dir.path());
};

}  // namespace syncui_test
