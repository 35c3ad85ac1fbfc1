#pragma once
// Image lists and the list view.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/wnd.h"

class CImageList {
  public:
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    int Add(HICON icon);
    int GetImageCount() const { return static_cast<int>(m_icons.size()); }
    HICON Icon(int index) const;
    CSize ImageSize() const { return {m_cx, m_cy}; }

  private:
    int m_cx = 0;
    int m_cy = 0;
    std::vector<HICON> m_icons;
};

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    std::string pszText;
    int iSubItem = 0;
};

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    std::string pszText;
    int iImage = 0;
    std::intptr_t lParam = 0;
};

class CListCtrl : public CWnd {
  public:
    struct Row {
        std::vector<std::string> texts;  // one per column; at least one
        int image = 0;
        std::intptr_t param = 0;
        UINT state = 0;
        std::string tip;  // more lines for the row's tooltip, below its name and address
    };

    int InsertColumn(int index, const LVCOLUMN& column);
    int InsertColumn(int index, std::string_view heading, int format, int width, int subItem);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // Removes the column and each row's text in it.
    BOOL DeleteColumn(int column);
    // A width in pixels, or LVSCW_AUTOSIZE / LVSCW_AUTOSIZE_USEHEADER, which the host measures
    // against the rows it shows.
    BOOL SetColumnWidth(int column, int width);
    const std::vector<LVCOLUMN>& Columns() const { return m_columns; }

    CImageList* SetImageList(CImageList* list, int which);
    CImageList* GetImageList(int which) const;

    int InsertItem(const LVITEM& item);
    int InsertItem(UINT mask, int index, std::string_view text, UINT state, UINT stateMask,
                   int image, std::intptr_t param);
    BOOL DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    BOOL SetItemText(int item, int subItem, std::string_view text);
    std::string GetItemText(int item, int subItem) const;
    BOOL SetItemTip(int item, std::string_view tip);
    std::string GetItemTip(int item) const;
    // Reads what item->mask asks for; text of item->iSubItem, whole.
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItem(const LVITEM* item);
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    int GetNextItem(int start, UINT flags) const;
    const std::vector<Row>& Rows() const { return m_rows; }
    // The column the rows are sorted by (−1: none) and its direction; a host shows it in the
    // header. Emptying the list clears it, as new rows are in no order.
    void SetSortMark(int column, bool ascending);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }

    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const { return m_listExStyle; }
    // With LVS_EX_CHECKBOXES: a row's check box, kept as its state image (1 clear, 2 checked).
    BOOL SetCheck(int item, BOOL checked = TRUE);
    BOOL GetCheck(int item) const;
    // Scrolls the row into view; the last row asked for is kept until the rows are replaced.
    BOOL EnsureVisible(int item, BOOL partialOk);
    int EnsuredVisible() const { return m_ensuredVisible; }

    // User input from a host. Select changes the selection without notifying; the others
    // select the row first (−1: none) and then notify the owner.
    void Select(int row);
    void Click(int row);
    void DoubleClick(int row);
    void ColumnClick(int column);
    // The user ticked or cleared a row's check box: the owner gets LVN_ITEMCHANGED.
    void CheckByUser(int row, bool checked);

  private:
    void NotifyOwner(int code, int item, int subItem);
    // Tells the owner LVN_ITEMCHANGED for the row now selected (−1: none).
    void SelectionChanged();
    bool AnySelected() const;

    std::vector<LVCOLUMN> m_columns;
    std::vector<Row> m_rows;
    CImageList* m_normalImages = nullptr;
    CImageList* m_smallImages = nullptr;
    DWORD m_listExStyle = 0;
    int m_ensuredVisible = -1;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};
