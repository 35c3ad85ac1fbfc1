#pragma once
// The list view: an item model that reads the CListCtrl's rows where they are, and the views
// of its four modes (large icons, small icons, list, details).

#include <QAbstractTableModel>
#include <QIcon>
#include <QListView>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/qt/qtcontrols.h"
#include "platform/ui/listctrl.h"

namespace vmqt {

class ListModel : public QAbstractTableModel {
  public:
    ListModel(CListCtrl& list, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A check box ticked or cleared by the user.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The control's rows or columns were replaced; one row was inserted; one row changed.
    void Reset();
    void Inserted(int row);
    void RowChanged(int row);
    void ImagesChanged();
    // Large icons put a label under its icon, from the top.
    void SetLabelsUnderIcons(bool under) { m_labelsUnder = under; }

  private:
    QIcon IconFor(int image) const;
    bool HasCheckBoxes() const;

    CListCtrl& m_list;
    // How many rows and columns the views have been told of.
    int m_rows = 0;
    int m_columns = 1;
    mutable std::map<int, QIcon> m_icons;
    bool m_labelsUnder = false;
};

// Gives every item the same cell when a cell size is set; labels longer than it are cut short.
class CellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetCell(QSize cell) { m_cell = cell; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    QSize m_cell;
};

// A view that reports clicks and double clicks by row (−1: empty space) and the user's focus.
template <class Base>
class ClickingView : public Base {
  public:
    using Base::Base;
    std::function<void(int code, int row)> onMouse;
    std::function<void()> onFocus;
    void Relayout() { this->scheduleDelayedItemsLayout(); }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Enter on the selected row opens it, like a double click.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int RowAt(QMouseEvent* event) const;
    bool m_pressed = false;
    bool m_afterDouble = false;
};

class ListViewWidget : public QStackedWidget, public ControlView {
  public:
    ListViewWidget(CListCtrl& list, QWidget* parent);
    // The name assistive tools read for the list, on whichever view is shown.
    void SetAccessibleName(const QString& name);
    // The selected row's lower left corner on the screen, for a menu asked for from the keyboard.
    std::optional<QPoint> SelectedRowPoint() const;
    // Widths of the details columns as the user left them; restored when the columns come.
    std::vector<int> ColumnWidths() const;
    void RestoreColumnWidths(std::vector<int> widths) { m_restoredWidths = std::move(widths); }

  protected:
    void Apply(Aspect aspect, int index) override;

  private:
    void ApplyMode();
    void ApplyColumns();
    // A column width in pixels; the LVSCW_ sizes measured against the rows shown.
    int MeasuredWidth(int column, int width) const;
    void ApplySortMark();
    void ApplySelection();
    void SwitchTo(QAbstractItemView* view);
    void UserSelected();
    void SaveWidths();
    bool SelectionDiffers(int row) const;
    // List mode: every column as wide as the widest label.
    bool InListMode() const;
    // The height of a large icon's cell with a label of one line, as the style lays it out.
    int OneLineIconHeight() const;
    void MeasureAllLabels();
    void MeasureLabel(int row);
    void ApplyListCell();
    int LabelWidth(const std::string& label);

    CListCtrl& m_list;
    ListModel m_model;
    CellDelegate* m_cells;
    ClickingView<QListView>* m_icons;
    ClickingView<QTreeView>* m_details;
    QAbstractItemView* m_active = nullptr;
    DWORD m_shownMode = 0xFFFFFFFF;
    DWORD m_shownExStyle = 0;
    bool m_applying = false;
    int m_widestLabel = 0;
    // Advances of the first 256 characters in the list's font; −1 not yet measured.
    std::vector<int> m_advances;
    QFont m_measuredFont;
    // Column widths the user set by dragging, kept while the columns stay the same.
    std::vector<LVCOLUMN> m_shownColumns;
    std::vector<int> m_widths;
    std::vector<int> m_restoredWidths;
};

}  // namespace vmqt
