#include "window/session.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/filereader.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/ui/app.h"
#include "platform/ui/worker.h"
#include "res/apptexts.h"
#include "res/storetexts.h"
#include "store/backups.h"
#include "store/detailsstore.h"
#include "store/pending.h"
#include "store/recovery.h"
#include "store/registrystore.h"
#include "store/siteicons.h"
#include "window/mainwindow.h"

namespace {

constexpr const char* kSettings = "Settings";

constexpr const char* kLastGroupFile = "last-group";
// At most this long a group name in the state file.
constexpr std::size_t kLastGroupBytes = 4096;

std::uint64_t g_reloadCount = 0;
KeptStoreValues g_kept;

}  // namespace

namespace {

// The read of the rest of the collection on a worker, while it runs or until it is taken in.
WorkerHandle g_restRead;
// The store's integrity check on a worker, the same.
WorkerHandle g_check;

void TakeInCheck(FileCheck found) {
    if (RegistryStoreCheckPending()) {
        if (found == FileCheck::Intact)
            RegistryStoreCheckPassed();
        else
            // The window's own connection decides: a store is never set aside on a worker's
            // word alone, nor taken as sound when the worker could not tell.
            RegistryCheckStoreNow();
    }
    if (!RegistryStoreFoundDamaged()) {
        StartDailyBackup();
        return;
    }
    const StoreOpening opening = RecoverDamagedOpenStore();
    if (!opening.opened) {
        AfxMessageBox(opening.notice, MB_ICONSTOP);
        // Nothing was written since the start, so nothing is lost by ending here.
        std::_Exit(1);
    }
    if (!opening.notice.empty()) AfxMessageBox(opening.notice, MB_ICONEXCLAMATION);
    ReloadFromStore();
    StartDailyBackup();
}

}  // namespace

bool RestOfCollectionFits(const CStringArray& groups, const CBookmarkArray& whole) {
    if (whole.size() < g_bookmarks.size() || groups != g_groups || groups.empty()) return false;
    std::size_t firstCount = 0;
    while (firstCount < whole.size() && EqualNoCase(whole[firstCount].m_group, groups.front()))
        ++firstCount;
    // The whole collection comes without details (they are read beside it once it is taken
    // in): the first group's bookmarks are the same by their names, addresses and groups.
    const auto same = [](const CBookmark& partial, const CBookmark& read) {
        return partial.m_name == read.m_name && partial.m_url == read.m_url &&
               partial.m_group == read.m_group;
    };
    return firstCount == g_bookmarks.size() &&
           std::equal(g_bookmarks.begin(), g_bookmarks.end(), whole.begin(), same);
}

namespace {

// The whole collection read by the worker takes the partial one's place.
void TakeInRest(LoadedCollection&& loaded) {
    // Stopped by the exit, which did not need it: the collection stays partial, and whatever
    // needs it after all reads it then.
    if (!g_collectionPartial || loaded.stopped) return;
    if (loaded.read && RestOfCollectionFits(loaded.groups, loaded.bookmarks)) {
        g_groups = std::move(loaded.groups);
        g_bookmarks = std::move(loaded.bookmarks);
        g_collectionPartial = false;
        // The details beside them, by the window's connection: one look at a key for a
        // collection without any.
        {
            RegistryTransaction txn;
            LoadStoredDetails(0);
            txn.Commit();
        }
        ShowCounts();
        return;
    }
    // Another running copy changed the store since the first group was read, or the file
    // could not be read so: the window's own read decides.
    ReadRestOfCollection();
}

}  // namespace

void StartCheckingStore() {
    if (!RegistryStoreCheckPending() || (g_check && !g_check->Finished())) return;
    const std::string file = RegistryStorePath();
    g_check = PostWork<FileCheck>([file](const WorkerJob&) { return RegistryFileCheck(file); },
                                  &TakeInCheck);
}

void StartReadingRestOfCollection() {
    if (!g_collectionPartial || (g_restRead && !g_restRead->Finished())) return;
    const std::string file = RegistryStorePath();
    // A store in memory has no file another connection could read.
    if (file.empty()) {
        ReadRestOfCollection();
        return;
    }
    g_restRead = PostWork<LoadedCollection>(
        [file](const WorkerJob& job) {
            return ReadCollectionFromFile(file, [&job] { return job.StopRequested(); });
        },
        &TakeInRest);
}

void ReadRestOfCollection() {
    // Nothing is written before the store's check has passed; everything that writes reads the
    // rest of the collection first.
    if (g_check && !g_check->Finished()) WaitForWork(g_check, res::apptext::kReadingCollection);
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
           WriteProfileInt(kSettings, "Delete Source", g_deleteSource) &&
           // Written once it was ever on, so that a store that never had it stays as it was.
           (g_showDetails == 0 && GetProfileInt(kSettings, kShowDetailsSetting, 0) == 0
                ? true
                : WriteProfileInt(kSettings, kShowDetailsSetting, g_showDetails));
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

bool StorePendingChangesOnWorker(const std::string& progress) {
    if (!HasPendingChanges()) return true;
    if (PendingChangesNeedTheWindow()) return StorePendingChanges();
    // The rows' icons are read from the store before it is lent, so a repaint needs nothing of it.
    SiteIconCount();
    bool stored = false;
    WaitForWork(PostWork<bool>([](const WorkerJob&) { return StorePendingChanges(); },
                               [&stored](bool&& done) { stored = done; }),
                progress);
    return stored;
}

void StoreCommandChangesOnWorker(const std::string& progress) {
    if (!HasPendingChanges()) return;
    if (StorePendingChangesOnWorker(progress)) {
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
    // A store is copied only once its check has passed (TakeInCheck starts it then).
    if (RegistryStoreCheckPending() || RegistryStoreFoundDamaged()) return;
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
    ForgetLoadedSiteIcons();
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

unsigned g_storeWatchMs = 0;

namespace {
// The group on show that the state folder holds, as this process last wrote it.
std::string g_rememberedGroup;
}  // namespace

void ResetStoreWatch() {
    g_storeWatchMs = 0;
    g_rememberedGroup.clear();
}

void WatchStore() {
    if (!IsModalUiOpen()) TakeInChangesElsewhere();
    RememberShownGroup();
}

void RememberShownGroup() {
    if (g_storeWatchMs == 0) return;
    std::string& remembered = g_rememberedGroup;
    if (g_currentGroup == remembered || g_currentGroup.empty()) return;
    const std::string folder = StateFolder();
    // Tried again at the next look when the folder cannot be written.
    if (!folder.empty() && WriteFileByRename(folder, kLastGroupFile, g_currentGroup))
        remembered = g_currentGroup;
}

std::string LastShownGroup() {
    const std::string folder = StateFolder();
    if (folder.empty()) return {};
    WholeFile file = ReadFolderFile(folder, kLastGroupFile, kLastGroupBytes);
    return file.status == WholeFile::Read ? std::move(file.bytes) : std::string();
}
