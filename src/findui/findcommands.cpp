// Find and Find Duplicates: the dialogs and the main window's two commands.

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "find/duplicates.h"
#include "find/fold.h"
#include "findui/finddialogs.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/worker.h"
#include "res/findtexts.h"
#include "res/ids.h"
#include "store/pending.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace {

// The name of the group a match is listed under; a bookmark no group lists shows its own.
std::string_view GroupShownFor(const vmfind::FindMatch& match) {
    // The group number is checked against the sentinel and the size of g_groups before it is used
    // as an index, so an unlisted or out-of-range group falls back to the bookmark's own m_group.
    // match.bookmark is used unchecked and must be a current index into g_bookmarks.
    if (match.group != vmfind::FindMatch::kNoListedGroup &&
        static_cast<std::size_t>(match.group) < g_groups.size()) {
        return g_groups[static_cast<std::size_t>(match.group)];
    }
    return g_bookmarks[match.bookmark].m_group;
}

// Folds the query the way the search does before looking for a character that is not a blank. A
// query that folds to blanks alone has no words, and ListMatches then leaves the count line empty.
bool HasWords(const std::string& query) {
    return vmfind::FoldForSearch(query).find_first_not_of(" \t\n\r\f\v") != std::string::npos;
}

// id must name a list control that the dialog already has, since the pointer is cast and
// dereferenced unchecked.
CListCtrl& ListOf(const CDialog& dialog, int id) {
    return *static_cast<CListCtrl*>(dialog.GetDlgItem(id));
}

// Column widths as parts of the list's client width, the last taking what is left.
void InsertColumns(CListCtrl& list, const std::vector<std::pair<const char*, int>>& columns) {
    CRect client;
    list.GetClientRect(&client);
    int left = client.Width();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool last = i + 1 == columns.size();
        // The last column ignores its percentage and takes the remainder, rounding included, but
        // at least 40. With a client width of 500, parts of 38 and 22 give 190 and 110, and the
        // last column gets 200.
        const int width = last ? std::max(left, 40) : client.Width() * columns[i].second / 100;
        left -= width;
        list.InsertColumn(static_cast<int>(i), columns[i].first, LVCFMT_LEFT, width,
                          static_cast<int>(i));
    }
}

// Starts at column 1 because InsertItem has already set the text of column 0; texts[0] only holds
// its place.
void RowTexts(CListCtrl& list, int row, const std::vector<std::string>& texts) {
    for (std::size_t column = 1; column < texts.size(); ++column) {
        list.SetItemText(row, static_cast<int>(column), texts[column]);
    }
}

}  // namespace

// The index is built at the first call. CFindDlg keeps a reference to it, so it has to outlive
// each dialog.
vmfind::FindIndex& ProgramFindIndex() {
    static vmfind::FindIndex index;
    return index;
}

std::string MatchLine(std::size_t count) {
    std::string line = vmfind::MatchCountText(count);
    if (count > kListedMatches) {
        line += res::findtext::FirstListed(kListedMatches);
    }
    return line;
}

// --- Find -----------------------------------------------------------------------------------

BOOL CFindDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_indexCurrent) m_index.Update(g_bookmarks, g_groups);
    CListCtrl& list = ListOf(*this, ids::kMatchList);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    namespace text = res::findtext;
    InsertColumns(list,
                  {{text::kNameColumn, 38}, {text::kGroupColumn, 22}, {text::kAddressColumn, 0}});
    GetDlgItem(ids::kFindQuery)->SetFocus();
    ListMatches();
    return FALSE;
}

bool CFindDlg::DispatchCommand(UINT id, int code) {
    if (id != static_cast<UINT>(ids::kFindQuery) || code != EN_CHANGE) return false;
    ListMatches();
    return true;
}

bool CFindDlg::DispatchNotify(NMHDR* header, LRESULT*) {
    if (header->idFrom != static_cast<UINT>(ids::kMatchList) || header->code != NM_DBLCLK) {
        return false;
    }
    const int row = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
    // A double click on the empty part of the list arrives with item -1 and is taken without
    // effect.
    if (row >= 0) GoTo(row);
    return true;
}

void CFindDlg::ListMatches() {
    const std::string& query = GetDlgItem(ids::kFindQuery)->GetWindowText();
    // Row i of the list shows m_matches[i], which is why GoTo can use a row number as an index.
    // Matches and rows must therefore be replaced together.
    m_matches = m_index.Find(query);
    CListCtrl& list = ListOf(*this, ids::kMatchList);
    {
        // One change for the view however many rows, and never more rows than a view can take.
        HeldRedraw held(list);
        list.DeleteAllItems();
        const std::size_t listed = std::min(m_matches.size(), kListedMatches);
        for (std::size_t i = 0; i < listed; ++i) {
            const vmfind::FindMatch& match = m_matches[i];
            const CBookmark& bookmark = g_bookmarks[match.bookmark];
            const int row =
                list.InsertItem(LVIF_TEXT, static_cast<int>(i), bookmark.m_name, 0, 0, 0, 0);
            list.SetItemText(row, 1, GroupShownFor(match));
            list.SetItemText(row, 2, bookmark.m_url);
        }
    }
    // Counts all the matches, not the rows: 2500 matches fill 1000 rows, and the line still gives
    // 2500.
    GetDlgItem(ids::kMatchCount)
        ->SetWindowText(HasWords(query) ? MatchLine(m_matches.size()) : std::string());
}

void CFindDlg::OnOK() {
    const CListCtrl& list = ListOf(*this, ids::kMatchList);
    if (list.GetItemCount() == 0) {
        ::MessageBeep(MB_OK);
        return;
    }
    const int selected = list.GetNextItem(-1, LVNI_SELECTED);
    // With nothing selected the first row is taken, so typing words and pressing Enter is enough.
    // GoTo closes the dialog.
    GoTo(selected >= 0 ? selected : 0);
}

void CFindDlg::GoTo(int row) {
    // The limit is the number of listed rows, not of matches. A row outside it leaves the dialog
    // open and m_chosen as it was.
    if (row < 0 || static_cast<std::size_t>(row) >= std::min(m_matches.size(), kListedMatches)) {
        return;
    }
    m_chosen = m_matches[static_cast<std::size_t>(row)];
    // Calls the base directly, because CFindDlg::OnOK would call GoTo again without end.
    CDialog::OnOK();
}

void CBookmarkDlg::OnFind() {
    // What changed since the last Find is folded on a worker, from a copy of the collection
    // (its texts are shared, immutable and counted atomically); the window waits with a line
    // and the index is the worker's alone until it comes back. Nothing changes the collection
    // between its return and the dialog (the wait takes no input), so the dialog takes it as
    // current.
    WaitForWork(PostWork<bool>(
                    [bookmarks = CBookmarkArray(g_bookmarks),
                     groups = CStringArray(g_groups)](const WorkerJob&) {
                        ProgramFindIndex().Update(bookmarks, groups);
                        return true;
                    },
                    [](bool&&) {}),
                res::findtext::kPreparingFind);
    std::optional<vmfind::FindMatch> chosen;
    {
        CFindDlg dialog(ProgramFindIndex());
        dialog.IndexIsCurrent();
        if (dialog.DoModal() != IDOK) return;
        chosen = dialog.Chosen();
    }
    // A bookmark that no group lists has no place in the window to be shown in.
    if (!chosen || chosen->group == vmfind::FindMatch::kNoListedGroup ||
        chosen->bookmark >= g_bookmarks.size() ||
        static_cast<std::size_t>(chosen->group) >= g_groups.size()) {
        return;
    }
    SelectGroup(g_groups[static_cast<std::size_t>(chosen->group)]);
    FillBookmarkList(g_currentGroup);
    // The list holds the group's bookmarks in collection order.
    int row = 0;
    for (std::size_t i = 0; i < chosen->bookmark; ++i) {
        if (EqualNoCase(g_bookmarks[i].m_group, g_currentGroup)) ++row;
    }
    g_listView->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    g_listView->EnsureVisible(row, FALSE);
    g_addressEdit->SetWindowText(g_listView->GetItemText(row, 1));
    g_listView->SetFocus();
}

// --- Find Duplicates ------------------------------------------------------------------------

BOOL CDuplicatesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CListCtrl& list = ListOf(*this, ids::kDuplicateList);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    namespace text = res::findtext;
    InsertColumns(list, {{text::kNameColumn, 34},
                         {text::kGroupColumn, 20},
                         {text::kAddressColumn, 36},
                         {text::kSetColumn, 0}});
    {
        HeldRedraw held(list);
        int row = 0;
        for (std::size_t set = 0; set < m_sets.size(); ++set) {
            for (std::size_t member = 0; member < m_sets[set].size(); ++member, ++row) {
                const std::size_t index = m_sets[set][member];
                const CBookmark& bookmark = g_bookmarks[index];
                list.InsertItem(LVIF_TEXT | LVIF_PARAM, row, bookmark.m_name, 0, 0, 0,
                                static_cast<std::intptr_t>(index));
                RowTexts(
                    list, row,
                    {bookmark.m_name, bookmark.m_group, bookmark.m_url, std::to_string(set + 1)});
                // The first of a set in collection order is the one kept.
                list.SetCheck(row, member != 0 ? TRUE : FALSE);
            }
        }
    }
    list.SetFocus();
    if (list.GetItemCount() > 0) list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    return FALSE;
}

void CDuplicatesDlg::OnOK() {
    const CListCtrl& list = ListOf(*this, ids::kDuplicateList);
    // Starts empty so that the result holds just the rows checked now.
    m_checked.clear();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!list.GetCheck(row)) continue;
        LVITEM item;
        item.mask = LVIF_PARAM;
        item.iItem = row;
        list.GetItem(&item);
        const auto index = static_cast<std::size_t>(item.lParam);
        // A copy of the bookmark goes with its index, so that OnFindDuplicates can tell whether
        // that position still holds the same bookmark.
        if (index < g_bookmarks.size()) m_checked.push_back({index, g_bookmarks[index]});
    }
    // Rows run set by set, so their indexes can be out of order: sets {0, 5} and {2, 3} with the
    // default checks give 5, 3, which is sorted to 3, 5.
    std::sort(m_checked.begin(), m_checked.end(),
              [](const Doomed& a, const Doomed& b) { return a.index < b.index; });
    CDialog::OnOK();
}

void CBookmarkDlg::OnFindDuplicates() {
    // The scan runs on a worker over a copy of the collection; the window waits with a line and
    // takes no input meanwhile, so the places it finds are the collection's when it comes back.
    using Sets = std::vector<std::vector<std::size_t>>;
    Sets sets;
    WaitForWork(PostWork<Sets>([bookmarks = CBookmarkArray(g_bookmarks)](
                                   const WorkerJob&) { return vmfind::FindDuplicates(bookmarks); },
                               [&sets](Sets&& found) { sets = std::move(found); }),
                res::findtext::kLookingForDuplicates);
    if (sets.empty()) {
        AfxMessageBox(kNoDuplicatesText, MB_ICONINFORMATION);
        return;
    }
    std::vector<CDuplicatesDlg::Doomed> checked;
    {
        CDuplicatesDlg dialog(std::move(sets));
        if (dialog.DoModal() != IDOK) return;
        checked = dialog.Checked();
    }
    if (!checked.empty() && RefuseChangeOfReadOnlyStore()) return;
    // Only a bookmark still where and as it was listed goes.
    std::vector<char> goes(g_bookmarks.size(), 0);
    CBookmarkArray removed;
    for (const CDuplicatesDlg::Doomed& doomed : checked) {
        if (doomed.index >= g_bookmarks.size() || !(g_bookmarks[doomed.index] == doomed.bookmark) ||
            goes[doomed.index]) {
            continue;
        }
        goes[doomed.index] = 1;
        removed.push_back(doomed.bookmark);
    }
    if (removed.empty()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < g_bookmarks.size(); ++i) {
        if (!goes[i]) {
            if (kept != i) g_bookmarks[kept] = std::move(g_bookmarks[i]);
            ++kept;
        }
    }
    g_bookmarks.resize(kept);
    for (const CBookmark& bookmark : removed) PendRemovedBookmark(bookmark);
    g_deletedBookmarks.insert(g_deletedBookmarks.end(), std::make_move_iterator(removed.begin()),
                              std::make_move_iterator(removed.end()));

    if (CMenu* menu = GetMenu()) menu->EnableMenuItem(ids::kRestoreDeleted, MF_ENABLED);
    if (g_groups.empty()) {
        g_listView->DeleteAllItems();
        g_rowCount = 0;
    } else {
        FillBookmarkList(g_currentGroup);
    }
    // The refilled list has no selection, so the address box has nothing to show.
    g_addressEdit->SetWindowText("");
}
