// Export, Import and Merge Set: the whole collection to or from a file the user chooses.

#include <string>

#include "app/bookmarkdlg.h"
#include "display/display.h"
#include "files/filechoice.h"
#include "files/setfile.h"
#include "model/collection.h"
#include "platform/ui/app.h"
#include "store/backups.h"
#include "store/pending.h"
#include "syncui/sync.h"

namespace {

constexpr const char* kSetFilter = "Vellumark Data Files|*.VLM||";
constexpr const char* kSetExtension = ".VLM";

// After a read that replaced or enlarged the collection: the store holds exactly the new
// collection and the settings at once, so a crash before exit loses nothing. A read that left
// the collection as it was has nothing to store.
void StoreAndShowReadCollection() {
    if (g_setReadChanged != 0) {
        // The collection that is replaced can be brought back with Restore From Backup.
        if (!MakeSafetyBackup()) ReportFailedBackup();
        // The whole tree is replaced: the sync folder, machine id and state go back with it.
        RememberSyncValues();
        PendWholeCollection(&SaveSettingsKeepingSync);
    }
    FillGroupSelector();
    SelectGroup(g_groups[0]);
    FillBookmarkList(g_currentGroup);
}

void ReadChosenSet(const char* title, SetReadResult (*read)(const std::string&)) {
    const auto path = ChooseFile(TRUE, title, kSetFilter, {}, kSetExtension);
    if (!path) return;
    const SetReadResult result = read(*path);
    // The chosen file was read and gave nothing: said here, since start-up reads its own
    // default set file without this box.
    if (result == SetReadResult::noGroup)
        AfxMessageBox(*path + " holds no groups.", MB_ICONINFORMATION);
    if (g_setReadFailed != 0) return;
    StoreAndShowReadCollection();
}

}  // namespace

void CBookmarkDlg::OnExportSet() {
    const auto path = ChooseFile(FALSE, "Export Set", kSetFilter, {}, kSetExtension);
    if (!path) return;
    WriteSetFile(*path);
}

void CBookmarkDlg::OnImportSet() {
    ReadChosenSet("Import Set", &ImportSetFile);
}

void CBookmarkDlg::OnMergeSet() {
    ReadChosenSet("Merge Set", &MergeSetFile);
}
