// Add Group, Delete Group and Rename Group, and the state every editing command starts with.

#include <algorithm>
#include <iterator>
#include <string>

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

std::string g_oldGroupName;
std::string g_moveTarget;
std::string g_editName;
std::string g_editUrl;
std::string g_editOldName;
int g_editNameChanged = 0;
int g_editUrlChanged = 0;
int g_sortAscendingName = 1;
int g_sortAscendingOther = 1;

void ResetCommandState() {
    g_oldGroupName.clear();
    g_moveTarget.clear();
    g_editName.clear();
    g_editUrl.clear();
    g_editOldName.clear();
    g_editNameChanged = 0;
    g_editUrlChanged = 0;
    g_sortAscendingName = 1;
    g_sortAscendingOther = 1;
}

CCommandDlg::~CCommandDlg() {
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main != this) main->SetFocus();
}

namespace {

// A name the store could not keep as one key would be lost, or split, at the next save.
bool RefuseUnstorable(const std::string& name) {
    if (IsStorableGroupName(name)) return false;
    AfxMessageBox(kUnstorableGroupText, MB_ICONSTOP);
    return true;
}

}  // namespace

// --- Add Group ------------------------------------------------------------------------------

BOOL CAddGroupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(ids::kNameEdit)->SetFocus();
    return FALSE;
}

void CAddGroupDlg::OnOK() {
    const std::string name = GetDlgItem(ids::kNameEdit)->GetWindowText();
    for (const std::string& group : g_groups) {
        if (EqualNoCase(group, name)) {
            AfxMessageBox(kUniqueGroupText, MB_ICONSTOP);
            return;
        }
    }
    if (RefuseUnstorable(name)) return;
    g_groups.push_back(name);
    PendStoredGroup(name);
    CDialog::OnOK();
}

void CBookmarkDlg::OnAddGroup() {
    CAddGroupDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    g_noStoredGroups = 0;
    SelectGroup(g_groups.back());
    FillBookmarkList(g_currentGroup);
    // The selector did not hold the name yet when SelectGroup looked for it.
    g_groupCombo->AddString(g_currentGroup);
    g_groupCombo->SetCurSel(g_groupCombo->FindStringExact(-1, g_currentGroup));
}

// --- Delete Group ---------------------------------------------------------------------------

void CBookmarkDlg::OnDeleteGroup() {
    if (g_groups.empty()) return;
    try {
        if (AfxMessageBox(res::commandtext::kDeleteGroup, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            return;
        }
        std::erase_if(g_groups,
                      [](const std::string& group) { return EqualNoCase(group, g_currentGroup); });

        // The group's bookmarks go to the deleted ones from the last upwards, and leave the
        // collection in one pass rather than one shift of the array per bookmark. Everything
        // that can run out of memory happens before the collection changes, so a failure
        // never leaves a bookmark both in the collection and among the deleted ones.
        const auto inGroup = [](const CBookmark& b) {
            return EqualNoCase(b.m_group, g_currentGroup);
        };
        CBookmarkArray removed;
        for (auto it = g_bookmarks.rbegin(); it != g_bookmarks.rend(); ++it) {
            if (inGroup(*it)) removed.push_back(*it);
        }
        g_deletedBookmarks.reserve(g_deletedBookmarks.size() + removed.size());
        PendRemovedGroup(g_currentGroup, removed);
        std::erase_if(g_bookmarks, inGroup);
        g_deletedBookmarks.insert(g_deletedBookmarks.end(),
                                  std::make_move_iterator(removed.begin()),
                                  std::make_move_iterator(removed.end()));

        if (CMenu* menu = GetMenu()) menu->EnableMenuItem(ids::kRestoreDeleted, MF_ENABLED);
        g_groups.shrink_to_fit();
        g_bookmarks.shrink_to_fit();
    } catch (...) {
        AfxMessageBox(res::commandtext::kNoGroupToDelete, MB_ICONSTOP);
        return;
    }

    try {
        FillGroupSelector();
        if (!g_groups.empty()) {
            SelectGroup(g_groups[0]);
            FillBookmarkList(g_currentGroup);
            return;
        }
    } catch (...) {
    }
    g_listView->DeleteAllItems();
    g_rowCount = 0;
}

// --- Rename Group ---------------------------------------------------------------------------

BOOL CRenameGroupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* edit = static_cast<CEdit*>(GetDlgItem(ids::kNameEdit));
    edit->SetWindowText(g_currentGroup);
    edit->SetSel(0, edit->GetWindowTextLength(), TRUE);
    edit->SetFocus();
    return FALSE;
}

void CRenameGroupDlg::OnOK() {
    const std::string name = GetDlgItem(ids::kNameEdit)->GetWindowText();
    for (const std::string& group : g_groups) {
        if (CompareExact(group, name) == 0) {
            AfxMessageBox(kUniqueGroupText, MB_ICONSTOP);
            return;
        }
    }
    if (RefuseUnstorable(name)) return;
    for (std::string& group : g_groups) {
        if (EqualNoCase(group, g_currentGroup)) group = name;
    }
    for (CBookmark& bookmark : g_bookmarks) {
        if (EqualNoCase(bookmark.m_group, g_currentGroup)) bookmark.m_group = name;
    }
    g_oldGroupName = g_currentGroup;
    FillGroupSelector();
    SelectGroup(name);
    CDialog::OnOK();
}

void CBookmarkDlg::OnRenameGroup() {
    CRenameGroupDlg dialog;
    if (dialog.DoModal() != IDOK) return;
    FillBookmarkList(g_currentGroup);

    // The key itself is renamed in the store, with whatever it holds then: bookmarks another
    // running copy added meanwhile go with it. A name that is no group (the last group was
    // deleted) gets no key, as the save would give it none.
    if (std::find(g_groups.begin(), g_groups.end(), g_currentGroup) != g_groups.end()) {
        PendRenamedGroup(g_oldGroupName, g_currentGroup);
    } else {
        PendDeletedGroup(g_oldGroupName);
    }
}
