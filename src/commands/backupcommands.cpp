// Restore From Backup: the collection and the store replaced by a backup, after a backup of
// what they hold now; what a feature keeps across a replacement (the sync's values) stays.

#include <string>
#include <vector>

#include "commands/dialogs.h"
#include "platform/registry/backup.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "res/commandtexts.h"
#include "store/backups.h"
#include "store/pending.h"
#include "window/mainwindow.h"
#include "window/session.h"

BOOL CRestoreBackupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* choice = static_cast<CComboBox*>(GetDlgItem(ids::kBackupChoice));
    for (const std::string& description : m_descriptions) choice->AddString(description);
    choice->SetCurSel(0);
    choice->SetFocus();
    // FALSE tells the dialog code that the focus was set here and must not be moved to the first
    // control.
    return FALSE;
}

void CRestoreBackupDlg::OnOK() {
    m_chosen = static_cast<CComboBox*>(GetDlgItem(ids::kBackupChoice))->GetCurSel();
    // GetCurSel gives -1 when nothing is chosen. Ending as a cancel means that after IDOK m_chosen
    // can be used as an index.
    if (m_chosen < 0) {
        CDialog::OnCancel();
        return;
    }
    CDialog::OnOK();
}

void CBookmarkDlg::OnRestoreFromBackup() {
    const std::vector<StoreBackup> backups = ListBackups();
    if (backups.empty()) {
        AfxMessageBox(res::commandtext::kNoBackupYet, MB_ICONINFORMATION);
        return;
    }
    std::vector<std::string> descriptions;
    for (const StoreBackup& backup : backups) descriptions.push_back(DescribeBackup(backup));
    CRestoreBackupDlg dialog(descriptions);
    if (dialog.DoModal() != IDOK) return;
    const std::string& chosen = descriptions[static_cast<std::size_t>(dialog.m_chosen)];
    if (AfxMessageBox(res::commandtext::AskRestoreBackup(chosen), MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK) {
        return;
    }
    // What this copy has not stored yet belongs in the backup of the present.
    StorePendingChanges();
    if (!MakeSafetyBackup()) {
        AfxMessageBox(res::commandtext::kSafetyBackupFailed, MB_ICONSTOP);
        return;
    }
    // The restore is a change made now, not a return to the past: the sync's folder, id and
    // last state stay this machine's, so the next sync tells the other machines what the
    // restore brought back and removed, newer than what they hold.
    RememberKeptStoreValues();
    if (!RegistryReplaceWith(backups[static_cast<std::size_t>(dialog.m_chosen)].path)) {
        AfxMessageBox(res::commandtext::BackupUnreadable(chosen), MB_ICONSTOP);
        return;
    }
    DiscardPendingChanges();
    // Stored at once; a store that refuses keeps it pending (the command's end says why).
    PendSettings(&WriteKeptStoreValues);
    StorePendingChanges();
    ReloadFromStore();
}
