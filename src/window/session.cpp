#include "window/session.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/ui/app.h"
#include "res/apptexts.h"
#include "res/storetexts.h"
#include "store/backups.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "window/mainwindow.h"

namespace {

constexpr const char* kSettings = "Settings";

constexpr const char* kLastGroupFile = "last-group";
// At most this long a group name in the state file.
constexpr std::size_t kLastGroupBytes = 4096;

std::uint64_t g_reloadCount = 0;
KeptStoreValues g_kept;

}  // namespace

void ReadRestOfCollection() {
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
