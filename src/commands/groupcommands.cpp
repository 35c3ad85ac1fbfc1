// Add Group, Delete Group and Rename Group, and the state every editing command starts with.

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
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

// The groups under group in its tree ("A / B" and "A / B / C" under "A"), ignoring case like
// every match of a group.
std::vector<std::string> Subgroups(const std::string& group) {
    const std::string prefix = group + kGroupPathSeparator;
    std::vector<std::string> found;
    for (const std::string& other : g_groups) {
        if (other.size() > prefix.size() && EqualNoCase(other.substr(0, prefix.size()), prefix))
            found.push_back(other);
    }
    return found;
}

bool UnderGroup(const std::string& name, const std::string& group) {
    const std::size_t size = group.size() + std::string_view(kGroupPathSeparator).size();
    return name.size() > size && EqualNoCase(name.substr(0, size), group + kGroupPathSeparator);
}

// Renamed with the group, each with its new name, while Rename Group's dialog is answered.
std::vector<std::pair<std::string, std::string>> g_renamedSubgroups;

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
        std::vector<std::string> doomed{g_currentGroup};
        const std::vector<std::string> subgroups = Subgroups(g_currentGroup);
        if (!subgroups.empty() && AfxMessageBox(res::commandtext::DeleteSubgroups(subgroups.size()),
                                                MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            doomed.insert(doomed.end(), subgroups.begin(), subgroups.end());
        }
        for (const std::string& group : doomed) {
            std::erase_if(g_groups, [&](const std::string& g) { return EqualNoCase(g, group); });

            // The group's bookmarks go to the deleted ones from the last upwards, and leave the
            // collection in one pass rather than one shift of the array per bookmark.
            // Everything that can run out of memory happens before the collection changes, so
            // a failure never leaves a bookmark both in the collection and among the deleted.
            const auto inGroup = [&](const CBookmark& b) { return EqualNoCase(b.m_group, group); };
            CBookmarkArray removed;
            for (auto it = g_bookmarks.rbegin(); it != g_bookmarks.rend(); ++it) {
                if (inGroup(*it)) removed.push_back(*it);
            }
            g_deletedBookmarks.reserve(g_deletedBookmarks.size() + removed.size());
            PendRemovedGroup(group, removed);
            std::erase_if(g_bookmarks, inGroup);
            g_deletedBookmarks.insert(g_deletedBookmarks.end(),
                                      std::make_move_iterator(removed.begin()),
                                      std::make_move_iterator(removed.end()));
        }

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
    // Asked once; the renamed subgroups are held to the group's own rules.
    std::vector<std::pair<std::string, std::string>> subgroups;
    const std::vector<std::string> under = Subgroups(g_currentGroup);
    if (!under.empty() && AfxMessageBox(res::commandtext::RenameSubgroups(under.size()),
                                        MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        for (const std::string& sub : under) {
            std::string renamed = name + sub.substr(g_currentGroup.size());
            for (const std::string& group : g_groups) {
                if (CompareExact(group, renamed) == 0) {
                    AfxMessageBox(kUniqueGroupText, MB_ICONSTOP);
                    return;
                }
            }
            if (RefuseUnstorable(renamed)) return;
            subgroups.emplace_back(sub, std::move(renamed));
        }
    }
    for (std::string& group : g_groups) {
        if (EqualNoCase(group, g_currentGroup)) {
            group = name;
            continue;
        }
        for (const auto& [from, to] : subgroups) {
            if (EqualNoCase(group, from)) group = to;
        }
    }
    for (CBookmark& bookmark : g_bookmarks) {
        if (EqualNoCase(bookmark.m_group, g_currentGroup)) {
            bookmark.m_group = name;
            continue;
        }
        if (subgroups.empty() || !UnderGroup(bookmark.m_group, g_currentGroup)) continue;
        for (const auto& [from, to] : subgroups) {
            if (EqualNoCase(bookmark.m_group, from)) bookmark.m_group = to;
        }
    }
    g_renamedSubgroups = std::move(subgroups);
    g_oldGroupName = g_currentGroup;
    FillGroupSelector();
    SelectGroup(name);
    CDialog::OnOK();
}

void CBookmarkDlg::OnRenameGroup() {
    g_renamedSubgroups.clear();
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
    for (const auto& [from, to] : g_renamedSubgroups) PendRenamedGroup(from, to);
    g_renamedSubgroups.clear();
}
