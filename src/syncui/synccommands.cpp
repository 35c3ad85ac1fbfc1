// Sync Now and Sync Settings (dialog 151), and the main window's timer and folder watch.

#include <string>

#include "commands/dialogs.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/filedialog.h"
#include "res/ids.h"
#include "res/synctexts.h"
#include "store/pending.h"
#include "syncui/sync.h"
#include "syncui/syncsettings.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace {

// The folder the store file lies in; empty for a store in memory.
std::string StoreFolder() {
    // The path is cut at its last slash: "/data/set.reg" gives "/data". For a file directly under
    // the root the slash is at 0 and the cut would be empty, so "/" is passed instead.
    const std::string store = RegistryStorePath();
    const std::size_t slash = store.rfind('/');
    if (slash == std::string::npos) return {};
    return RealFolderPath(slash == 0 ? "/" : store.substr(0, slash));
}

}  // namespace

BOOL CSyncSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(ids::kSyncFolderEdit)->SetWindowText(m_folder);
    return TRUE;
}

// Takes only a click on Browse; false tells the caller that the command was not handled here.
bool CSyncSettingsDlg::DispatchCommand(UINT id, int code) {
    if (id != static_cast<UINT>(ids::kSyncBrowse) || code != BN_CLICKED) return false;
    // Starts from the text now in the edit, and the choice goes back there only: m_folder stays as
    // it was until OnOK has checked it.
    CFileDialog dialog(TRUE, nullptr, GetDlgItem(ids::kSyncFolderEdit)->GetWindowText(), 0);
    dialog.m_title = res::synctext::kFolderDialogTitle;
    dialog.m_folder = true;
    if (dialog.DoModal() == IDOK)
        GetDlgItem(ids::kSyncFolderEdit)->SetWindowText(dialog.GetPathName());
    return true;
}

void CSyncSettingsDlg::OnOK() {
    const std::string typed = GetDlgItem(ids::kSyncFolderEdit)->GetWindowText();
    // Blank or only spaces and tabs turns sync off: the empty folder is a valid answer and skips
    // the checks below.
    if (typed.find_first_not_of(" \t") == std::string::npos) {
        m_folder.clear();
        EndDialog(IDOK);
        return;
    }
    // From here each failed check returns without EndDialog, so the dialog stays open with the
    // typed text and m_folder unchanged.
    const std::string folder = RealFolderPath(typed);
    if (folder.empty()) {
        AfxMessageBox(res::synctext::FolderDoesNotExist(typed), MB_ICONSTOP);
        return;
    }
    if (!CanWriteInFolder(folder)) {
        AfxMessageBox(res::synctext::FolderNotWritable(typed), MB_ICONSTOP);
        return;
    }
    // Both sides went through RealFolderPath, so two spellings of one folder compare equal.
    if (const std::string store = StoreFolder(); !store.empty() && store == folder) {
        AfxMessageBox(res::synctext::FolderIsStoreFolder(typed), MB_ICONSTOP);
        return;
    }
    m_folder = folder;
    EndDialog(IDOK);
}

void CBookmarkDlg::OnSyncSettings() {
    CSyncSettingsDlg dialog(SyncFolder());
    if (dialog.DoModal() != IDOK) return;
    if (dialog.Folder() == SyncFolder()) return;
    // Pended before the calls below, as SyncFolder() answers with the pended folder from now on.
    PendSyncFolder(dialog.Folder());
    // Stored with the command's end, which says once if the store refuses.
    if (!dialog.Folder().empty()) PrepareSyncState();
    // The watch and a first sync follow the new folder at once.
    StartAutomaticSync(*this);
    // With sync off, a sync still due on the timer must not fire.
    if (dialog.Folder().empty()) KillTimer(ids::kSyncTimer);
}

void CBookmarkDlg::OnSyncNow() {
    RunSync(SyncTrigger::command);
}

void CBookmarkDlg::OnTimer(UINT id) {
    if (id == ids::kSyncTimer) OnSyncTimer(*this);
    if (id == ids::kStoreWatchTimer) WatchStore();
}

void CBookmarkDlg::OnFolderChanged() {
    OnSyncFolderChanged(*this);
}
