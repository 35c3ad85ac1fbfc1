// The list view's item model, which reads the control's rows where they are, and its cells.

#include <algorithm>

#include "platform/qt/qtart.h"
#include "platform/qt/qtlistview.h"
#include "platform/qt/qttext.h"
#include "platform/ui/host.h"
#include "platform/ui/listctrl.h"

namespace vmqt {
namespace {

// These are compared with a column's fmt after masking it with 3. Any other value leaves a cell at
// the view's own alignment and a header at the left.
constexpr int kFormatRight = 1;
constexpr int kFormatCenter = 2;

}  // namespace

// --- ListModel -----------------------------------------------------------------------------

ListModel::ListModel(CListCtrl& list, QObject* parent) : QAbstractTableModel(parent), m_list(list) {
    // The counts are copies that hold what the views were last told. They move only inside Reset
    // and Inserted, between Qt's begin and end calls, even if the control's rows change sooner.
    m_rows = list.GetItemCount();
    // A control without columns still gets one here, so its rows have a cell to show their first
    // text in.
    m_columns = std::max(1, list.GetColumnCount());
}

// A valid parent is a row, and rows have no children; answering 0 keeps the tree view flat.
int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    const auto& rows = m_list.Rows();
    // While the control holds back its changes the rows may already differ from m_rows.
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return {};
    const CListCtrl::Row& row = rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            // A row may hold fewer texts than there are columns; the cells past its last text stay
            // empty.
            return column < row.texts.size() ? ToQtShown(row.texts[column], kShownLine) : QString();
        case Qt::DecorationRole:
            if (index.column() == 0) return IconFor(row.image);
            return {};
        case Qt::CheckStateRole:
            // An empty answer means no box is drawn at all, while Qt::Unchecked would draw an
            // empty one.
            if (index.column() != 0 || !HasCheckBoxes()) return {};
            return m_list.GetCheck(index.row()) ? Qt::Checked : Qt::Unchecked;
        case Qt::ToolTipRole: {
            // The name and address, which the cells may cut short.
            QString tip = row.texts.empty() ? QString() : ToQtShown(row.texts[0], kShownLine);
            if (row.texts.size() > 1 && !row.texts[1].empty())
                tip += QLatin1Char('\n') + ToQtShown(row.texts[1], kShownLine);
            if (!row.tip.empty()) tip += QLatin1Char('\n') + ToQtTr(row.tip);
            return tip;
        }
        case Qt::TextAlignmentRole: {
            if (m_labelsUnder) return int(Qt::AlignHCenter | Qt::AlignTop);
            const auto& columns = m_list.Columns();
            // The first column keeps the view's default alignment whatever its fmt says.
            if (index.column() == 0 || column >= columns.size()) return {};
            // Only the two low bits choose the alignment: a fmt of 6 masks to 2 and centres the
            // text.
            const int format = columns[column].fmt & 3;
            if (format == kFormatRight) return int(Qt::AlignRight | Qt::AlignVCenter);
            if (format == kFormatCenter) return int(Qt::AlignHCenter | Qt::AlignVCenter);
            return {};
        }
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const auto& columns = m_list.Columns();
    // The model reports one column even when the control has none, so section 0 can be asked for
    // with nothing behind it.
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns.size())) {
        return {};
    }
    if (role == Qt::DisplayRole) return ToQtTr(columns[static_cast<std::size_t>(section)].pszText);
    if (role == Qt::TextAlignmentRole) {
        const int format = columns[static_cast<std::size_t>(section)].fmt & 3;
        if (format == kFormatRight) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (format == kFormatCenter) return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && HasCheckBoxes()) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Called by the view when the user toggles a box. The model stores no state of its own: it passes
// the wish to the control and emits no dataChanged, which is left to RowChanged and Reset.
bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || !HasCheckBoxes() ||
        index.row() >= m_list.GetItemCount()) {
        return false;
    }
    const bool checked = value.toInt() == Qt::Checked;
    const int row = index.row();
    // The lambda takes the plain row number because a QModelIndex is not meant to be kept beyond
    // the call it came with.
    Deliver([this, row, checked] { m_list.CheckByUser(row, checked); });
    return true;
}

bool ListModel::HasCheckBoxes() const {
    return (m_list.GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
}

// A reset makes the views forget their selection, so ListViewWidget calls ApplySelection after it.
void ListModel::Reset() {
    beginResetModel();
    // Only the rows on show keep their decoded pictures.
    m_icons.clear();
    m_rows = m_list.GetItemCount();
    m_columns = std::max(1, m_list.GetColumnCount());
    endResetModel();
}

void ListModel::Inserted(int row) {
    // One inserted row can be announced only if the control is exactly one row ahead. With m_rows
    // at 5 and 6 rows in the control, rows 0 to 5 are accepted, 5 being an append; with 7 rows the
    // step no longer fits and everything is read anew.
    if (m_list.GetItemCount() != m_rows + 1 || row < 0 || row > m_rows) {
        Reset();
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    ++m_rows;
    endInsertRows();
}

void ListModel::RowChanged(int row) {
    // The control may name a row the views have not been told of yet; such a change is dropped.
    if (row < 0 || row >= m_rows) return;
    emit dataChanged(index(row, 0), index(row, m_columns - 1));
}

void ListModel::ImagesChanged() {
    // Without this IconFor would go on returning the old pictures. Only column 0 carries pictures,
    // so only its cells are announced.
    m_icons.clear();
    if (m_rows > 0) emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::DecorationRole});
}

// Looks in the cache, then in the large images, then in the small ones if the large list is absent
// or has no such picture. Falling back to image 0 calls this method again, and the test for image
// 0 ends that recursion.
QIcon ListModel::IconFor(int image) const {
    auto it = m_icons.find(image);
    if (it != m_icons.end()) return it->second;
    QIcon icon;
    const CImageList* large = m_list.GetImageList(LVSIL_NORMAL);
    const CImageList* small = m_list.GetImageList(LVSIL_SMALL);
    const HICON picture = large != nullptr && large->Icon(image) != 0 ? large->Icon(image)
                          : small != nullptr                          ? small->Icon(image)
                                                                      : 0;
    if (picture != 0) icon = ListIcon(picture);
    // A site's icon that does not decode shows the list's own picture.
    if (icon.isNull() && image != 0) icon = IconFor(0);
    // The result is kept under the number asked for, even when it is the fallback or empty, so a
    // picture that fails to decode is tried once until the cache is cleared.
    m_icons.emplace(image, icon);
    return icon;
}

// --- CellDelegate --------------------------------------------------------------------------

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A default QSize is not valid, so setting one as the cell hands measuring back to the style.
    return m_cell.isValid() ? m_cell : QStyledItemDelegate::sizeHint(option, index);
}

}  // namespace vmqt
