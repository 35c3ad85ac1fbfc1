// Add URL, Edit, Move To and Delete. The last three find their bookmarks by the texts of the
// selected row, in every group, and keep the store in step with what they change.

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "commands/dialogs.h"
#include "details/details.h"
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

// --- The details' fields --------------------------------------------------------------------

namespace {

std::string DateText(std::int64_t when) {
    return when == 0 ? std::string(res::commandtext::kUnknownDate) : vmdetails::ShownDate(when);
}

}  // namespace

void FillDetailsFields(CDialog& dialog, const CDetailsRef& details, bool showDates) {
    if (auto* tags = dynamic_cast<CEdit*>(dialog.GetDlgItem(ids::kTagsEdit))) {
        tags->SetWindowText(vmdetails::FormatTags(details->tags));
        tags->SetCompletions(vmdetails::TagsInUse(g_bookmarks), ',');
    }
    if (CWnd* keyword = dialog.GetDlgItem(ids::kKeywordEdit))
        keyword->SetWindowText(details->keyword);
    if (CWnd* note = dialog.GetDlgItem(ids::kNoteEdit)) note->SetWindowText(details->note);
    if (CWnd* dates = dialog.GetDlgItem(ids::kDatesLine)) {
        dates->SetWindowText(showDates ? res::commandtext::DatesLine(DateText(details->added),
                                                                     DateText(details->changed))
                                       : std::string());
    }
}

bool ReadDetailsFields(CDialog& dialog, const CDetailsRef& before, const CBookmark* self,
                       CDetailsRef& out) {
    const auto text = [&](int id) {
        CWnd* control = dialog.GetDlgItem(id);
        return control ? control->GetWindowText() : std::string();
    };
    const std::string keyword = vmdetails::CleanKeyword(text(ids::kKeywordEdit));
    CWnd* keywordBox = dialog.GetDlgItem(ids::kKeywordEdit);
    if (!vmdetails::IsOneWord(keyword)) {
        AfxMessageBox(res::commandtext::kKeywordOneWord, MB_ICONSTOP);
        if (keywordBox) keywordBox->SetFocus();
        return false;
    }
    if (const CBookmark* owner = vmdetails::KeywordOwner(g_bookmarks, keyword, self)) {
        AfxMessageBox(res::commandtext::KeywordTaken(keyword, owner->m_name, owner->m_group),
                      MB_ICONSTOP);
        if (keywordBox) keywordBox->SetFocus();
        return false;
    }
    std::string note = text(ids::kNoteEdit);
    // A note typed in the window may end its lines as the desktop does.
    std::erase(note, '\r');
    out = vmdetails::WithFields(before, vmdetails::ParseTags(text(ids::kTagsEdit)), keyword, note);
    return true;
}

// --- Add URL --------------------------------------------------------------------------------

BOOL CAddUrlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(ids::kNameEdit)->SetFocus();
    GetDlgItem(ids::kUrlEdit)
        ->SetWindowText(m_filledIn ? m_startUrl : std::string(res::commandtext::kNewAddress));
    if (m_filledIn) GetDlgItem(ids::kNameEdit)->SetWindowText(m_startName);
    FillDetailsFields(*this, {}, false);
    return FALSE;
}

void CAddUrlDlg::OnOK() {
    const std::string name = GetDlgItem(ids::kNameEdit)->GetWindowText();
    const std::string url = GetDlgItem(ids::kUrlEdit)->GetWindowText();
    CDetailsRef details;
    if (!ReadDetailsFields(*this, {}, nullptr, details)) return;
    g_bookmarks.push_back(CBookmark{url, FreeBookmarkName(g_currentGroup, name, url),
                                    g_currentGroup, std::move(details)});
    vmdetails::StampMade(g_bookmarks.back());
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
    FillDetailsFields(*this, m_bookmark ? m_bookmark->m_details : CDetailsRef{}, true);
    return FALSE;
}

void CEditUrlDlg::OnOK() {
    const std::string name = GetDlgItem(ids::kNameEdit)->GetWindowText();
    const std::string url = GetDlgItem(ids::kUrlEdit)->GetWindowText();
    const CDetailsRef before = m_bookmark ? m_bookmark->m_details : CDetailsRef{};
    CDetailsRef details;
    if (!ReadDetailsFields(*this, before, m_bookmark, details)) return;
    m_detailsChanged = m_bookmark != nullptr && !(details == before);
    m_details = std::move(details);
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
    // The row's own bookmark: the first of the group on show with exactly its name and address.
    for (const CBookmark& bookmark : g_bookmarks) {
        if (EqualNoCase(bookmark.m_group, g_currentGroup) && bookmark.m_name == g_editName &&
            bookmark.m_url == oldUrl) {
            dialog.m_bookmark = &bookmark;
            break;
        }
    }
    if (dialog.DoModal() != IDOK) return;
    const bool detailsChanged = dialog.m_detailsChanged;
    if (!g_editNameChanged && !g_editUrlChanged && !detailsChanged) return;

    // A new name goes to every bookmark with exactly the old name; a new URL to every
    // bookmark that showed exactly the row's name and URL before the edit.
    std::vector<std::pair<CBookmark*, CBookmark>> edited;  // each with how it was
    for (CBookmark& bookmark : g_bookmarks) {
        const bool renamed = g_editNameChanged && bookmark.m_name == g_editOldName;
        const bool readdressed =
            g_editUrlChanged && bookmark.m_name == g_editOldName && bookmark.m_url == oldUrl;
        // The details typed are the row's own bookmark's.
        const bool detailed = detailsChanged && &bookmark == dialog.m_bookmark;
        if (!renamed && !readdressed && !detailed) continue;
        edited.emplace_back(&bookmark, bookmark);
        if (renamed) bookmark.m_name = g_editName;
        if (readdressed) bookmark.m_url = g_editUrl;
        if (detailed) bookmark.m_details = dialog.m_details;
        vmdetails::StampChanged(bookmark);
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
    choice->SetTreeSeparator(kGroupPathSeparator);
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
        vmdetails::StampChanged(bookmark);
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
