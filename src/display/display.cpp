/*
 * Fills the group combo and the bookmark list from g_groups and g_bookmarks and writes the counts
 * into the owner dialog's status text. A full rebuild runs in the order ShowCollectionAgain
 * follows: FillGroupSelector, SelectGroup, then FillBookmarkList, because SelectGroup sets
 * g_currentGroup but adds no rows. g_rowCount ties the row functions together: AddBookmarkRow
 * inserts at it and raises it, and ShowRowDetails then writes to the row just below it. Column
 * changes end in a refill too, and PlaceOnShow keeps the texts needed to find the selection again
 * after a rebuild.
 */
#include "display/display.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "details/details.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "res/displaytexts.h"
#include "res/ids.h"

CListCtrl* g_listView = nullptr;
CComboBox* g_groupCombo = nullptr;
CEdit* g_addressEdit = nullptr;
CButton* g_connectButton = nullptr;
int g_rowCount = 0;
int (*g_rowImageOf)(const std::string& url) = nullptr;
int g_showDetails = 0;

namespace {

// The row just added shows its bookmark's details: the tooltip its tags and note, the columns
// (when shown) its tags and dates.
void ShowRowDetails(const CBookmark& bookmark) {
    if (!bookmark.m_details) return;
    const CDetails& details = *bookmark.m_details;
    // AddBookmarkRow has already raised the count, so with 5 rows counted the new one is row 4.
    const int row = g_rowCount - 1;
    std::string tip;
    if (!details.tags.empty()) tip = res::displaytext::TagsTip(vmdetails::FormatTags(details.tags));
    if (!details.note.empty()) {
        if (!tip.empty()) tip += '\n';
        tip += details.note;
    }
    if (!tip.empty()) g_listView->SetItemTip(row, tip);
    // The setting can be on before ShowDetailsColumns has added the columns; column 4 exists once
    // the count is at least 5.
    if (g_showDetails == 0 || g_listView->GetColumnCount() <= kChangedColumn) return;
    g_listView->SetItemText(row, kTagsColumn, vmdetails::FormatTags(details.tags));
    g_listView->SetItemText(row, kAddedColumn, vmdetails::ShownDate(details.added));
    g_listView->SetItemText(row, kChangedColumn, vmdetails::ShownDate(details.changed));
}

}  // namespace

void ShowDetailsColumns() {
    if (g_listView == nullptr) return;
    const bool shown = g_listView->GetColumnCount() > kChangedColumn;
    // Nothing to do when the columns already match the setting, so a repeated call neither inserts
    // them twice nor refills the list.
    if ((g_showDetails != 0) == shown) return;
    // Removal deletes index 2 again and again, since the columns to its right move left each time:
    // from five columns, three deletions leave name and address.
    if (g_showDetails != 0) {
        g_listView->InsertColumn(kTagsColumn, res::displaytext::kTagsColumn, LVCFMT_LEFT, 150,
                                 kTagsColumn);
        g_listView->InsertColumn(kAddedColumn, res::displaytext::kAddedColumn, LVCFMT_LEFT, 110,
                                 kAddedColumn);
        g_listView->InsertColumn(kChangedColumn, res::displaytext::kChangedColumn, LVCFMT_LEFT, 110,
                                 kChangedColumn);
    } else {
        while (g_listView->GetColumnCount() > kTagsColumn) g_listView->DeleteColumn(kTagsColumn);
    }
    // Rows already in the list have no texts for new columns, so they are added again. Without a
    // group on show this is skipped, which also keeps FillBookmarkList from raising its message
    // box.
    if (!g_groups.empty() && !g_currentGroup.empty()) FillBookmarkList(g_currentGroup);
}

void FillGroupSelector() {
    HeldRedraw held(*g_groupCombo);
    g_groupCombo->SetTreeSeparator(kGroupPathSeparator);
    g_groupCombo->ResetContent();
    if (g_groups.empty()) return;
    for (int i = 0; i <= GetUpperBound(g_groups); ++i) {
        const std::string& name = g_groups[static_cast<std::size_t>(i)];
        g_groupCombo->AddString(name);
        // SelectString matches by prefix; called while the combo holds this one item, it cannot
        // land on another group.
        if (i == 0) g_groupCombo->SelectString(-1, name);
    }
}

void SelectGroup(std::string name) {
    g_currentGroup = std::move(name);
    // An exact search, because a prefix search for "Work" could stop at "Work / Docs". When
    // nothing is found the combo keeps its selection, though g_currentGroup has changed.
    const int index = g_groupCombo->FindStringExact(-1, g_currentGroup);
    if (index != CB_ERR) g_groupCombo->SetCurSel(index);
}

// Does not set g_currentGroup, which ShowCounts names in the status text, so SelectGroup comes
// first.
void FillBookmarkList(std::string group) {
    g_rowCount = 0;
    if (g_groups.empty()) {
        g_listView->DeleteAllItems();
        // The status text is set before the box, which holds this function up until the user
        // answers.
        ShowCounts();
        AfxMessageBox(res::displaytext::kNoGroups, MB_ICONSTOP);
        return;
    }
    {
        HeldRedraw held(*g_listView);
        g_listView->DeleteAllItems();
        // A copy: a row's notification may change the collection and so the index.
        const std::vector<BookmarkRun> runs = BookmarksOfGroup(group);
        for (const BookmarkRun& run : runs) {
            // A run is a stretch of neighbours in g_bookmarks: first 4 and count 3 give the
            // indexes 4, 5 and 6.
            for (std::size_t i = run.first; i < std::size_t{run.first} + run.count; ++i) {
                AddBookmarkRow(g_bookmarks[i].m_name, g_bookmarks[i].m_url);
                ShowRowDetails(g_bookmarks[i]);
            }
        }
    }
    ShowCounts();
}

void ShowCounts() {
    CDialog* main = g_listView != nullptr ? g_listView->GetOwnerDialog() : nullptr;
    if (main == nullptr) return;
    if (g_groups.empty()) {
        main->SetMessageText(res::displaytext::kNoGroupsStatus);
        return;
    }
    namespace text = res::displaytext;
    const auto shown = static_cast<std::size_t>(g_listView->GetItemCount());
    // The total is told once the whole collection is read.
    main->SetMessageText(g_collectionPartial
                             ? text::Counts(shown, g_currentGroup)
                             : text::CountsWithTotal(shown, g_currentGroup, g_bookmarks.size()));
}

ShownPlace PlaceOnShow() {
    ShownPlace place;
    place.group = g_currentGroup;
    // Taken as texts rather than as a row number, since the same bookmark may stand in another row
    // after the rebuild.
    const int row = g_listView != nullptr ? g_listView->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row != -1) {
        place.selected = true;
        place.name = g_listView->GetItemText(row, 0);
        place.url = g_listView->GetItemText(row, 1);
    }
    return place;
}

void ShowCollectionAgain(const ShownPlace& before) {
    if (g_listView == nullptr || g_groupCombo == nullptr) return;
    g_currentGroup.clear();
    FillGroupSelector();
    // The list is emptied here rather than through FillBookmarkList, which would show the
    // no-groups box.
    if (g_groups.empty()) {
        g_listView->DeleteAllItems();
        g_rowCount = 0;
        if (g_addressEdit != nullptr) g_addressEdit->SetWindowText("");
        ShowCounts();
        return;
    }
    // The comparison is exact: a group whose name now differs in case counts as gone, and the
    // first group is shown.
    const bool stillThere =
        std::find(g_groups.begin(), g_groups.end(), before.group) != g_groups.end();
    SelectGroup(stillThere ? before.group : g_groups.front());
    FillBookmarkList(g_currentGroup);
    std::string address;
    // The first row with both texts equal is selected. Without a match the address stays empty,
    // and the edit is cleared below.
    for (int i = 0; before.selected && i < g_listView->GetItemCount(); ++i) {
        if (g_listView->GetItemText(i, 0) == before.name &&
            g_listView->GetItemText(i, 1) == before.url) {
            g_listView->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            address = before.url;
            break;
        }
    }
    if (g_addressEdit != nullptr) g_addressEdit->SetWindowText(address);
}

void AddBookmarkRow(std::string name, std::string url) {
    const int image = g_rowImageOf != nullptr ? g_rowImageOf(url) : 0;
    g_listView->InsertItem(LVIF_TEXT | LVIF_IMAGE, g_rowCount, name, 0, 0, image, 0);
    g_listView->SetItemText(g_rowCount, 1, url);
    // Raised last, since both calls above address the new row by the old count.
    ++g_rowCount;
}

void SetViewMode(int mode, UINT command) {
    const LONG style = GetWindowLongA(g_listView, GWL_STYLE);
    const LONG modeBits = static_cast<LONG>(LVS_TYPEMASK);
    if ((style & modeBits) != mode) {
        // Replaces the mode bits and keeps the other style bits: from small icons (2) to details
        // (1), the mask 3 clears the 2 and then 1 is set.
        SetWindowLongA(g_listView, GWL_STYLE, (style & ~modeBits) | (mode & modeBits));
    }
    if (CDialog* main = g_listView->GetOwnerDialog()) {
        if (CMenu* menu = main->GetMenu()) {
            menu->CheckMenuRadioItem(ids::kViewLargeIcons, ids::kViewDetails, command,
                                     MF_BYCOMMAND);
        }
    }
}

// Drops the pointers without destroying the controls; the collection and g_currentGroup are left
// as they are.
void ResetDisplay() {
    g_rowImageOf = nullptr;
    g_listView = nullptr;
    g_groupCombo = nullptr;
    g_addressEdit = nullptr;
    g_connectButton = nullptr;
    g_rowCount = 0;
    g_showDetails = 0;
}
