/*
 * Holds the data behind a list view: columns, rows of texts with state bits, and the icon lists
 * they draw from. A change is written to the members first, then announced to the view through
 * Notify, and only then, where the selection is concerned, to the owner dialog through
 * SelectionChanged and NotifyOwner. The owner's handler runs inside the call that made the change,
 * so it already reads the new state. Single selection is kept by the code that sets the selected
 * bit, which clears it on the other rows. Check marks share the same state word, so state is
 * always changed through a mask.
 */
#include "platform/ui/listctrl.h"

#include <algorithm>

#include "platform/ui/dialog.h"

// --- CImageList ------------------------------------------------------------------------

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int) {
    m_cx = cx;
    m_cy = cy;
    m_icons.clear();
    // A negative count would become a huge unsigned size, so it counts as 0. Reserving adds no
    // icons: the first Add still returns 0.
    m_icons.reserve(static_cast<std::size_t>(std::max(initial, 0)));
    return TRUE;
}

int CImageList::Add(HICON icon) {
    m_icons.push_back(icon);
    return static_cast<int>(m_icons.size()) - 1;
}

HICON CImageList::Icon(int index) const {
    if (index < 0 || index >= GetImageCount()) return 0;
    return m_icons[static_cast<std::size_t>(index)];
}

// --- CListCtrl -------------------------------------------------------------------------

int CListCtrl::InsertColumn(int index, const LVCOLUMN& column) {
    // An index out of range is moved to the nearest end: with 2 columns, 99 inserts at 2 and -1 at
    // 0. The caller gets the position really used.
    const int at = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + at, column);
    for (Row& row : m_rows) {
        if (static_cast<int>(row.texts.size()) < GetColumnCount())
            row.texts.resize(m_columns.size());
    }
    Notify(WindowView::Items);
    return at;
}

BOOL CListCtrl::DeleteColumn(int column) {
    if (column < 0 || column >= GetColumnCount()) return FALSE;
    m_columns.erase(m_columns.begin() + column);
    for (Row& row : m_rows) {
        // A row's last remaining text stays, because InsertItem and the other methods count on at
        // least one text per row.
        if (column < static_cast<int>(row.texts.size()) && row.texts.size() > 1)
            row.texts.erase(row.texts.begin() + column);
    }
    Notify(WindowView::Items);
    return TRUE;
}

BOOL CListCtrl::SetItemTip(int item, std::string_view tip) {
    if (item < 0 || item >= GetItemCount()) return FALSE;
    m_rows[static_cast<std::size_t>(item)].tip = tip;
    Notify(WindowView::ItemChanged, item);
    return TRUE;
}

std::string CListCtrl::GetItemTip(int item) const {
    if (item < 0 || item >= GetItemCount()) return {};
    return m_rows[static_cast<std::size_t>(item)].tip;
}

int CListCtrl::InsertColumn(int index, std::string_view heading, int format, int width,
                            int subItem) {
    LVCOLUMN column;
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = heading;
    column.iSubItem = subItem;
    return InsertColumn(index, column);
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount()) return FALSE;
    m_columns[static_cast<std::size_t>(column)].cx = width;
    Notify(WindowView::Items);
    return TRUE;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which) {
    // A reference to the member pointer, so the assignment below replaces the member itself. Any
    // value but LVSIL_NORMAL picks the small images. The replaced list is handed back, not
    // deleted.
    CImageList*& slot = which == LVSIL_NORMAL ? m_normalImages : m_smallImages;
    CImageList* previous = slot;
    slot = list;
    Notify(WindowView::Redraw);
    return previous;
}

CImageList* CListCtrl::GetImageList(int which) const {
    return which == LVSIL_NORMAL ? m_normalImages : m_smallImages;
}

int CListCtrl::InsertItem(const LVITEM& item) {
    Row row;
    // Without columns a row still gets one text, which makes texts[0] below valid.
    row.texts.resize(std::max<std::size_t>(1, m_columns.size()));
    if (item.mask & LVIF_TEXT) row.texts[0] = item.pszText;
    if (item.mask & LVIF_IMAGE) row.image = item.iImage;
    if (item.mask & LVIF_PARAM) row.param = item.lParam;
    // Only bits named in stateMask count; the others start as 0.
    if (item.mask & LVIF_STATE) row.state = item.state & item.stateMask;
    const int at = std::clamp(item.iItem, 0, GetItemCount());
    // The old selection goes before the new row joins, so the loop cannot clear the new row's own
    // bit.
    if ((row.state & LVIS_SELECTED) && (m_style & LVS_SINGLESEL)) {
        for (Row& other : m_rows) other.state &= ~LVIS_SELECTED;
    }
    const bool selected = (row.state & LVIS_SELECTED) != 0;
    m_rows.insert(m_rows.begin() + at, std::move(row));
    Notify(WindowView::ItemInserted, at);
    if (selected) SelectionChanged();
    return at;
}

int CListCtrl::InsertItem(UINT mask, int index, std::string_view text, UINT state, UINT stateMask,
                          int image, std::intptr_t param) {
    LVITEM item;
    item.mask = mask;
    item.iItem = index;
    item.pszText = text;
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = param;
    return InsertItem(item);
}

void CListCtrl::SetSortMark(int column, bool ascending) {
    if (column == m_sortColumn && ascending == m_sortAscending) return;
    m_sortColumn = column;
    m_sortAscending = ascending;
    Notify(WindowView::SortMark);
}

BOOL CListCtrl::DeleteAllItems() {
    // Must be read before the rows go; afterwards nothing is selected. The owner is then told of
    // item -1.
    const bool selected = AnySelected();
    m_rows.clear();
    m_ensuredVisible = -1;
    if (m_sortColumn != -1) SetSortMark(-1, true);
    Notify(WindowView::Items);
    if (selected) SelectionChanged();
    return TRUE;
}

BOOL CListCtrl::SetItemText(int item, int subItem, std::string_view text) {
    if (item < 0 || item >= GetItemCount() || subItem < 0) return FALSE;
    Row& row = m_rows[static_cast<std::size_t>(item)];
    if (subItem >= static_cast<int>(row.texts.size())) {
        // With 3 columns, subItem 2 lengthens a shorter row to 3 texts, while subItem 3 is
        // refused.
        if (subItem >= std::max(GetColumnCount(), 1)) return FALSE;
        row.texts.resize(static_cast<std::size_t>(subItem) + 1);
    }
    row.texts[static_cast<std::size_t>(subItem)] = text;
    Notify(WindowView::ItemChanged, item);
    // New text in a selected row is reported like a new selection, so an owner that shows the
    // selected row can refresh.
    if (row.state & LVIS_SELECTED) SelectionChanged();
    return TRUE;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
    if (item < 0 || item >= GetItemCount() || subItem < 0) return {};
    const Row& row = m_rows[static_cast<std::size_t>(item)];
    if (subItem >= static_cast<int>(row.texts.size())) return {};
    return row.texts[static_cast<std::size_t>(subItem)];
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
    if (item == nullptr || item->iItem < 0 || item->iItem >= GetItemCount()) return FALSE;
    const Row& row = m_rows[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) item->pszText = GetItemText(item->iItem, item->iSubItem);
    if (item->mask & LVIF_IMAGE) item->iImage = row.image;
    if (item->mask & LVIF_PARAM) item->lParam = row.param;
    if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
    if (item == nullptr || item->iItem < 0 || item->iItem >= GetItemCount()) return FALSE;
    // Text goes first: when it is refused, image, param and state stay untouched.
    if (item->mask & LVIF_TEXT) {
        if (!SetItemText(item->iItem, item->iSubItem, item->pszText)) return FALSE;
    }
    Row& row = m_rows[static_cast<std::size_t>(item->iItem)];
    // Image, param and state belong to the whole row, so they are taken only with subitem 0.
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE) row.image = item->iImage;
        if (item->mask & LVIF_PARAM) row.param = item->lParam;
        if (item->mask & LVIF_STATE) {
            // SetItemState notifies the view itself, hence the return before the Notify below.
            SetItemState(item->iItem, item->state, item->stateMask);
            return TRUE;
        }
    }
    Notify(WindowView::ItemChanged, item->iItem);
    return TRUE;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    if (item < 0 || item >= GetItemCount()) return FALSE;
    Row& row = m_rows[static_cast<std::size_t>(item)];
    // Bits outside mask survive: state 3 with new state 0 and mask 2 becomes 1.
    const UINT next = (row.state & ~mask) | (state & mask);
    // Only a row that becomes selected pushes out the others. The view hears of each cleared row;
    // the owner gets a single message at the end.
    if ((next & LVIS_SELECTED) && !(row.state & LVIS_SELECTED) && (m_style & LVS_SINGLESEL)) {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (static_cast<int>(i) != item && (m_rows[i].state & LVIS_SELECTED)) {
                m_rows[i].state &= ~LVIS_SELECTED;
                Notify(WindowView::ItemChanged, static_cast<int>(i));
            }
        }
    }
    // Compared before row.state is overwritten. A change of focus or check mark alone leaves this
    // false, and the owner is not told.
    const bool selectionChanged = ((row.state ^ next) & LVIS_SELECTED) != 0;
    row.state = next;
    Notify(WindowView::ItemChanged, item);
    Notify(WindowView::Selection, item);
    if (selectionChanged) SelectionChanged();
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
    if (item < 0 || item >= GetItemCount()) return 0;
    return m_rows[static_cast<std::size_t>(item)].state & mask;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    // The search begins after start, so -1 begins at row 0. With rows 2 and 5 selected, -1 gives
    // 2, 2 gives 5, and 5 gives -1.
    for (int i = start + 1; i < GetItemCount(); ++i) {
        if ((flags & LVNI_SELECTED) == 0 ||
            (m_rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED)) {
            return i;
        }
    }
    return -1;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    const DWORD previous = m_listExStyle;
    m_listExStyle = exStyle;
    // Rows that were there before the check boxes get an empty box.
    if ((exStyle & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES)) {
        for (Row& row : m_rows) {
            // State image 0 means no box, 1 an empty one; a row that already has a state image
            // keeps it.
            if ((row.state & LVIS_STATEIMAGEMASK) == 0) row.state |= INDEXTOSTATEIMAGEMASK(1);
        }
    }
    if (previous != exStyle) Notify(WindowView::Style);
    return previous;
}

BOOL CListCtrl::SetCheck(int item, BOOL checked) {
    if ((m_listExStyle & LVS_EX_CHECKBOXES) == 0) return FALSE;
    // The mask covers the state image alone, so ticking a box never alters selection or focus.
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetCheck(int item) const {
    // The state image index sits from bit 12 up: 0x2000 >> 12 is 2, checked. A bad row reads as 0
    // and so as unchecked.
    return (GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) {
    if (item < 0 || item >= GetItemCount()) return FALSE;
    m_ensuredVisible = item;
    Notify(WindowView::ScrollTo, item);
    return TRUE;
}

void CListCtrl::CheckByUser(int row, bool checked) {
    if (!SetCheck(row, checked ? TRUE : FALSE)) return;
    // SetItemState reports only selection changes to the owner, so a tick by the user needs its
    // own message. SetCheck called from the program stays silent.
    NotifyOwner(LVN_ITEMCHANGED, row, 0);
}

// Makes row the only selected and focused one; -1 clears both marks everywhere. Check marks are
// kept.
void CListCtrl::Select(int row) {
    bool changed = false;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const UINT mask = LVIS_SELECTED | LVIS_FOCUSED;
        const UINT wanted = static_cast<int>(i) == row ? mask : 0;
        if ((m_rows[i].state & mask) != wanted) {
            // Moving the focus alone redraws the row but does not count as a changed selection.
            changed = changed || ((m_rows[i].state ^ wanted) & LVIS_SELECTED) != 0;
            m_rows[i].state = (m_rows[i].state & ~mask) | wanted;
            Notify(WindowView::ItemChanged, static_cast<int>(i));
        }
    }
    Notify(WindowView::Selection, row);
    if (changed) SelectionChanged();
}

void CListCtrl::Click(int row) {
    // Selecting first means the click handler finds the row already selected; a changed selection
    // sends LVN_ITEMCHANGED before NM_CLICK.
    Select(row);
    NotifyOwner(NM_CLICK, row, 0);
}

void CListCtrl::DoubleClick(int row) {
    Select(row);
    NotifyOwner(NM_DBLCLK, row, 0);
}

void CListCtrl::ColumnClick(int column) {
    // No row is involved, hence -1. The rows and the sort mark are left as they are.
    NotifyOwner(LVN_COLUMNCLICK, -1, column);
}

bool CListCtrl::AnySelected() const {
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const Row& row) { return (row.state & LVIS_SELECTED) != 0; });
}

void CListCtrl::SelectionChanged() {
    // With several rows selected the owner gets the first of them, not necessarily the one that
    // changed.
    NotifyOwner(LVN_ITEMCHANGED, GetNextItem(-1, LVNI_SELECTED), 0);
}

void CListCtrl::NotifyOwner(int code, int item, int subItem) {
    CDialog* owner = GetOwnerDialog();
    if (owner == nullptr) return;
    NMLISTVIEW info;
    info.hdr.hwndFrom = this;
    info.hdr.idFrom = m_id;
    info.hdr.code = code;
    info.iItem = item;
    info.iSubItem = subItem;
    LRESULT result = 0;
    // The call is direct and info lives on this stack frame, so a handler must not keep the
    // pointer. The result is dropped.
    owner->OnNotify(&info.hdr, &result);
}
