// Sorting the bookmark list by a column: a quicksort with a middle pivot and Hoare's two inward
// scans, run on the list's own rows. Only the rows move; the collection keeps its order.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "display/display.h"
#include "platform/ground/strings.h"
#include "window/mainwindow.h"

namespace {

// The attributes that travel with a row besides its texts.
constexpr UINT kRowAttributes = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
constexpr UINT kRowStates = 0xFF0F;

class RowSorter {
  public:
    RowSorter(CListCtrl& list, int column, bool ascending)
        : m_list(list), m_column(column), m_ascending(ascending) {}

    // Sorts rows low..high. Of the two parts a pass leaves, the smaller is sorted by a nested
    // call and the larger by the next turn of the loop, so the nesting stays within log2 of
    // the row count. The parts are disjoint and each pass touches only its own rows, so the
    // order of the two makes no difference to the result.
    void Sort(int low, int high) {
        while (low < high) {
            const auto [hi, lo] = Partition(low, high);
            const bool left = low < hi;
            const bool right = lo < high;
            if (left && right) {
                if (hi - low < high - lo) {
                    Sort(low, hi);
                    low = lo;
                } else {
                    Sort(lo, high);
                    high = hi;
                }
            } else if (left) {
                high = hi;
            } else if (right) {
                low = lo;
            } else {
                return;
            }
        }
    }

  private:
    // Read from the list at each comparison, by reference: nothing is cached or copied.
    std::string_view Text(int row) const { return TextOf(row, m_column); }

    std::string_view TextOf(int row, int column) const {
        const auto& texts = m_list.Rows()[static_cast<std::size_t>(row)].texts;
        const auto c = static_cast<std::size_t>(column);
        return c < texts.size() ? std::string_view(texts[c]) : std::string_view();
    }

    bool Before(std::string_view a, std::string_view b) const {
        const int order = CompareExact(a, b);
        return m_ascending ? order < 0 : order > 0;
    }

    // One pass over low..high; returns the final hi and lo.
    std::pair<int, int> Partition(int low, int high) {
        int lo = low;
        int hi = high;
        // The pivot is a text, kept for the pass even when its row moves.
        m_pivot.assign(Text(lo + (hi - lo) / 2));
        while (lo <= hi) {
            while (lo < high && Before(Text(lo), m_pivot)) ++lo;
            while (hi > low && Before(m_pivot, Text(hi))) --hi;
            if (lo <= hi) {
                if (CompareExact(Text(lo), Text(hi)) != 0) Exchange(lo, hi);
                ++lo;
                --hi;
            }
        }
        return {hi, lo};
    }

    // Every column's text, the image, the item data and the state bits change places, so a
    // selected row stays selected and focused at its new place.
    void Exchange(int a, int b) {
        const int columns = std::max(m_list.GetColumnCount(), 1);
        m_saved.resize(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) m_saved[static_cast<std::size_t>(c)] = TextOf(a, c);
        std::string tipA = m_list.GetItemTip(a);
        m_list.SetItemTip(a, m_list.GetItemTip(b));
        m_list.SetItemTip(b, tipA);

        LVITEM itemA;
        itemA.mask = kRowAttributes;
        itemA.iItem = a;
        itemA.stateMask = kRowStates;
        m_list.GetItem(&itemA);
        LVITEM itemB;
        itemB.mask = kRowAttributes;
        itemB.iItem = b;
        itemB.stateMask = kRowStates;
        m_list.GetItem(&itemB);

        for (int c = 0; c < columns; ++c) m_list.SetItemText(a, c, TextOf(b, c));
        itemB.iItem = a;
        m_list.SetItem(&itemB);
        for (int c = 0; c < columns; ++c) {
            m_list.SetItemText(b, c, m_saved[static_cast<std::size_t>(c)]);
        }
        itemA.iItem = b;
        m_list.SetItem(&itemA);
    }

    CListCtrl& m_list;
    int m_column;
    bool m_ascending;
    std::string m_pivot;
    // Row a's texts during an exchange; kept between exchanges so their storage is reused.
    std::vector<std::string> m_saved;
};

}  // namespace

BOOL SortRows(int column, BOOL ascending, int low, int high) {
    if (g_listView == nullptr) return FALSE;
    if (high == -1) high = g_listView->GetItemCount() - 1;
    if (high <= low) return FALSE;
    if (low < 0 || high >= g_listView->GetItemCount()) return FALSE;
    HeldRedraw held(*g_listView);
    RowSorter(*g_listView, column, ascending != FALSE).Sort(low, high);
    return TRUE;
}

void CBookmarkDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
    if (info->iSubItem == 0) {
        SortRows(0, g_sortAscendingName, 0, -1);
        g_listView->SetSortMark(0, g_sortAscendingName != 0);
        g_sortAscendingName = g_sortAscendingName ? 0 : 1;
    } else {
        // The dates of the details come newest first on the first click.
        const bool dates = info->iSubItem == kAddedColumn || info->iSubItem == kChangedColumn;
        const BOOL ascending = dates ? !g_sortAscendingOther : g_sortAscendingOther;
        SortRows(info->iSubItem, ascending, 0, -1);
        g_listView->SetSortMark(info->iSubItem, ascending != 0);
        g_sortAscendingOther = g_sortAscendingOther ? 0 : 1;
    }
    *result = 0;
}
