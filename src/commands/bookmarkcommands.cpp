// Add URL, Edit, Move To and Delete. The last three find their bookmarks by the texts of the
// selected row, in every group, and keep the store in step with what they change.

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "commands/dialogs.h"
#include "display/display.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/registry/registry.h"
#include "platform/ui/app.h"
#include "res/commandtexts.h"
#include "res/ids.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "window/mainwindow.h"

namespace {

int SelectedRow() {
    return g_listView->GetNextItem(-1, LVNI_SELECTED);
}

// The changed bookmarks of (bookmark, how it was) pairs.
std::vector<CBookmark*> Changed(const std::vector<std::pair<CBookmark*, CBookmark>>& pairs) {
    std::vector<CBookmark*> changed;
    changed.reserve(pairs.size());
    for (const auto& pair : pairs) changed.push_back(pair.first);
    return changed;
}

}  // namespace

// --- Add URL --------------------------------------------------------------------------------

BOOL CAddUrlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(ids::kNameEdit)->SetFocus();
    GetDlgItem(ids::kUrlEdit)
        ->SetWindowText(m_filledIn ? m_startUrl : std::string(res::commandtext::kNewAddress));
    if (m_filledIn) GetDlgItem(ids::kNameEdit)->SetWindowText(m_startName);
    return FALSE;
}

void CAddUrlDlg::OnOK() {
    const std::string name = GetDlgItem(ids::kNameEdit)->GetWindowText();
    const std::string url = GetDlgItem(ids::kUrlEdit)->GetWindowText();
    g_bookmarks.push_back(
        CBookmark{url, FreeBookmarkName(g_currentGroup, name, url), g_currentGroup});
    PendAddedBookmark(g_bookmarks.back());
    CDialog::OnOK();
}

void CBookmarkDlg::OnAddUrl() {
    CAddUrlDlg dialog;
    if (dialog.DoModal() == IDOK) FillBookmarkList(g_currentGroup);
}

// --- Edit -----------------------------------------------------------------------------------

BOOL CEditUrlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(ids::kNameEdit)->SetWindowText(g_editName);
    GetDlgItem(ids::kUrlEdit)->SetWindowText(g_editUrl);
    GetDlgItem(ids::kNameEdit)->SetFocus();
    return FALSE;
}

void CEditUrlDlg::OnOK() {
    const std::string name = GetDlgItem(ids::kNameEdit)->GetWindowText();
    const std::string url = GetDlgItem(ids::kUrlEdit)->GetWindowText();
    if (!EqualNoCase(name, g_editName)) {
        g_editName = name;
        g_editNameChanged = 1;
    }
    if (!EqualNoCase(url, g_editUrl)) {
        g_editUrl = url;
        g_editUrlChanged = 1;
    }
    CDialog::OnOK();
}

void CBookmarkDlg::OnEditUrl() {
    const int row = SelectedRow();
    if (row == -1) {
        AfxMessageBox(res::commandtext::kNothingToEdit, MB_ICONSTOP);
        return;
    }
    const std::string oldUrl = g_listView->GetItemText(row, 1);
    g_editName = g_listView->GetItemText(row, 0);
    g_editOldName = g_editName;
    g_editUrl = oldUrl;
    g_editNameChanged = 0;
    g_editUrlChanged = 0;

    CEditUrlDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    if (!g_editNameChanged && !g_editUrlChanged) return;

    // A new name goes to every bookmark with exactly the old name; a new URL to every
    // bookmark that showed exactly the row's name and URL before the edit.
    std::vector<std::pair<CBookmark*, CBookmark>> edited;  // each with how it was
    for (CBookmark& bookmark : g_bookmarks) {
        const bool renamed = g_editNameChanged && bookmark.m_name == g_editOldName;
        const bool readdressed =
            g_editUrlChanged && bookmark.m_name == g_editOldName && bookmark.m_url == oldUrl;
        if (!renamed && !readdressed) continue;
        edited.emplace_back(&bookmark, bookmark);
        if (renamed) bookmark.m_name = g_editName;
        if (readdressed) bookmark.m_url = g_editUrl;
    }
    // Checked once every edit is made, so edited copies of one bookmark stay one bookmark.
    ClaimFreeNames(Changed(edited));
    FillBookmarkList(g_currentGroup);
    for (const auto& [bookmark, before] : edited) PendChangedBookmark(before, *bookmark);
}

// --- Move To --------------------------------------------------------------------------------

BOOL CMoveToDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* choice = static_cast<CComboBox*>(GetDlgItem(ids::kGroupChoice));
    choice->SetFocus();
    for (const std::string& group : g_groups) choice->AddString(group);
    // The height is the extent of the open list.
    CRect rect;
    choice->GetWindowRect(&rect);
    choice->MoveWindow(10, 10, rect.Width(), 175);
    choice->SetCurSel(0);
    choice->SetExtendedUI(TRUE);
    return FALSE;
}

void CMoveToDlg::OnOK() {
    auto* choice = static_cast<CComboBox*>(GetDlgItem(ids::kGroupChoice));
    const int index = choice->GetCurSel();
    // With no group to choose there is nowhere to move to; an earlier target must not be used.
    if (index == CB_ERR) {
        CDialog::OnCancel();
        return;
    }
    choice->GetLBText(index, g_moveTarget);
    CDialog::OnOK();
}

void CBookmarkDlg::OnMoveTo() {
    const int row = SelectedRow();
    if (row == -1) {
        AfxMessageBox(res::commandtext::kNothingToMove, MB_ICONSTOP);
        return;
    }
    CMoveToDlg dialog;
    if (dialog.DoModal() != IDOK) return;

    const std::string url = g_listView->GetItemText(row, 1);
    const std::string name = g_listView->GetItemText(row, 0);
    std::vector<std::pair<CBookmark*, CBookmark>> moved;  // each with how it was
    for (CBookmark& bookmark : g_bookmarks) {
        if (!EqualNoCase(bookmark.m_url, url) || !EqualNoCase(bookmark.m_name, name)) continue;
        moved.emplace_back(&bookmark, bookmark);
        bookmark.m_group = g_moveTarget;
    }
    ClaimFreeNames(Changed(moved));
    for (const auto& [bookmark, before] : moved) PendChangedBookmark(before, *bookmark);
    SelectGroup(g_moveTarget);
    FillBookmarkList(g_currentGroup);
}

// --- Delete ---------------------------------------------------------------------------------

void CBookmarkDlg::OnDeleteUrl() {
    const int row = SelectedRow();
    if (row == -1) {
        AfxMessageBox(res::commandtext::kNothingToDelete, MB_ICONSTOP);
        return;
    }
    if (AfxMessageBox(res::commandtext::kDeleteBookmark, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        return;
    }
    const std::string url = g_listView->GetItemText(row, 1);
    const std::string name = g_listView->GetItemText(row, 0);

    // Every bookmark with the URL goes, in array order; copies are taken before the
    // collection changes, and the array closes up in one pass.
    const auto sameUrl = [&url](const CBookmark& b) { return EqualNoCase(b.m_url, url); };
    CBookmarkArray removed;
    for (const CBookmark& bookmark : g_bookmarks) {
        if (sameUrl(bookmark)) removed.push_back(bookmark);
    }
    g_deletedBookmarks.reserve(g_deletedBookmarks.size() + removed.size());
    std::erase_if(g_bookmarks, sameUrl);
    for (const CBookmark& bookmark : removed) PendRemovedBookmark(bookmark);
    g_deletedBookmarks.insert(g_deletedBookmarks.end(), std::make_move_iterator(removed.begin()),
                              std::make_move_iterator(removed.end()));

    if (CMenu* menu = GetMenu()) menu->EnableMenuItem(ids::kRestoreDeleted, MF_ENABLED);
    FillBookmarkList(g_currentGroup);
}
