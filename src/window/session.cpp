#include "window/session.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/ui/app.h"
#include "platform/ui/worker.h"
#include "res/apptexts.h"
#include "res/storetexts.h"
#include "store/backups.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "window/mainwindow.h"

namespace {

constexpr const char* kSettings = "Settings";

std::uint64_t g_reloadCount = 0;
KeptStoreValues g_kept;

}  // namespace

namespace {

// The read of the rest of the collection on a worker, while it runs or until it is taken in.
WorkerHandle g_restRead;

// The first group's bookmarks as the start-up read them (g_bookmarks while partial) are still
// the first group's in the whole collection, the groups the same: nothing changed between.
bool RestFits(const CStringArray& groups, const CBookmarkArray& whole) {
    if (whole.size() < g_bookmarks.size() || groups != g_groups || groups.empty()) return false;
    std::size_t firstCount = 0;
    while (firstCount < whole.size() && EqualNoCase(whole[firstCount].m_group, groups.front()))
        ++firstCount;
    return firstCount == g_bookmarks.size() &&
           std::equal(g_bookmarks.begin(), g_bookmarks.end(), whole.begin());
}

// The whole collection read by the worker takes the partial one's place.
void TakeInRest(LoadedCollection&& loaded) {
    if (!g_collectionPartial) return;
    if (loaded.read && RestFits(loaded.groups, loaded.bookmarks)) {
        g_groups = std::move(loaded.groups);
        g_bookmarks = std::move(loaded.bookmarks);
        g_collectionPartial = false;
        ShowCounts();
        return;
    }
    // Another running copy changed the store since the first group was read, or the file
    // could not be read so: the window's own read decides.
    ReadRestOfCollection();
}

}  // namespace

void StartReadingRestOfCollection() {
    if (!g_collectionPartial || (g_restRead && !g_restRead->Finished())) return;
    const std::string file = RegistryStorePath();
    // A store in memory has no file another connection could read.
    if (file.empty()) {
        ReadRestOfCollection();
        return;
    }
    g_restRead = PostWork<LoadedCollection>(
        [file](const WorkerJob&) { return ReadCollectionFromFile(file); }, &TakeInRest);
}

void ReadRestOfCollection() {
    if (g_restRead && !g_restRead->Finished()) {
        WaitForWork(g_restRead, res::apptext::kReadingCollection);
        if (!g_restRead->Finished()) return;
    }
    if (!g_collectionPartial) return;
    const CStringArray groups = std::move(g_groups);
    const CBookmarkArray first = std::move(g_bookmarks);
    const std::string shown = g_currentGroup;
    g_groups.clear();
    g_bookmarks.clear();
    g_collectionPartial = false;
    LoadAllGroups();
    const auto firstShown = [&] {
        const std::vector<BookmarkRun>& runs = BookmarksOfGroup(g_groups.front());
        return runs.size() == 1 && runs[0].first == 0 && runs[0].count == first.size() &&
               std::equal(first.begin(), first.end(), g_bookmarks.begin());
    };
    // Another running copy may have changed the store since the first group was read.
    if (g_groups == groups && !g_groups.empty() && firstShown())
        ShowCounts();
    else {
        g_currentGroup = shown;
        ReloadFromStore();
    }
}

bool SaveSettings() {
    const LONG style = GetWindowLongA(g_listView, GWL_STYLE);
    return WriteProfileInt(kSettings, "View Mode", static_cast<int>(style & LVS_TYPEMASK)) &&
           WriteProfileInt(kSettings, "Icon Style", g_iconStyle) &&
           WriteProfileInt(kSettings, "Auto Export", g_autoExport) &&
           WriteProfileInt(kSettings, "Delete Source", g_deleteSource);
}

bool RefuseChangeOfReadOnlyStore() {
    if (!RegistryStoreReadOnly()) return false;
    AfxMessageBox(res::storetext::ChangeRefused(RegistryProblemText(RegistryReadOnlyCause())),
                  MB_ICONEXCLAMATION);
    return true;
}

void StoreCommandChanges() {
    if (!HasPendingChanges()) return;
    if (StorePendingChanges()) {
        // The change was made against the store as it is; what another copy stored meanwhile
        // is shown with it.
        TakeInChangesElsewhere();
        return;
    }
    AfxMessageBox(res::apptext::ChangeNotStored(StoreFailureText()), MB_ICONEXCLAMATION);
}

void TakeInChangesElsewhere() {
    // Changes of this copy that are not stored yet would be lost by a reload; they go first.
    if (HasPendingChanges() || !RegistryChangedElsewhere()) return;
    ReloadFromStore();
}

void StartDailyBackup() {
    PostWork<bool>([work = DailyBackupWorkNow()](const WorkerJob&) { return work(); },
                   [](bool&& made) {
                       if (!made) ReportFailedBackup();
                   });
}

void ReportFailedBackup() {
    static bool told = false;
    if (told) return;
    told = true;
    AfxMessageBox(res::apptext::BackupFailed(BackupFolder()), MB_ICONEXCLAMATION);
}

void ReloadFromStore() {
    ++g_reloadCount;
    const ShownPlace before = PlaceOnShow();
    g_groups.clear();
    g_bookmarks.clear();
    g_currentGroup.clear();
    g_collectionPartial = false;
    LoadAllGroups();
    ShowCollectionAgain(before);
}

std::uint64_t StoreReloadCount() {
    return g_reloadCount;
}

void KeepStoreValuesAcrossReplacement(KeptStoreValues kept) {
    g_kept = kept;
}

void RememberKeptStoreValues() {
    if (g_kept.remember != nullptr) g_kept.remember();
}

bool SaveSettingsWithKeptValues() {
    return SaveSettings() && WriteKeptStoreValues();
}

bool WriteKeptStoreValues() {
    return g_kept.writeBack == nullptr || g_kept.writeBack();
}
