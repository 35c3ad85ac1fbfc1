/*
 * Shows one list control through two stacked Qt views, one for the icon and list modes and one for
 * the report mode, over a shared model. The control owns rows, selection, columns and mode; its
 * changes arrive in Apply, which updates the model first and then cell sizes, columns and
 * selection, since a model reset drops the selection. Mouse, Enter, header clicks and selection by
 * the user go the other way, through Deliver. The m_applying flag keeps a selection set by one
 * side from being echoed by the other. Only the view on show is attached to the model, so code
 * that touches the selection goes through m_active.
 */
#include "platform/qt/qtlistview.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/qttext.h"
#include "platform/ui/host.h"
#include "platform/ui/listctrl.h"

namespace vmqt {
namespace {

bool SameColumns(const std::vector<LVCOLUMN>& a, const std::vector<LVCOLUMN>& b) {
    // With both ends given, std::equal also compares the lengths, so an added or removed column
    // counts as a difference.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const LVCOLUMN& x, const LVCOLUMN& y) {
                          return x.fmt == y.fmt && x.cx == y.cx && x.pszText == y.pszText &&
                                 x.iSubItem == y.iSubItem;
                      });
}

}  // namespace

// --- ClickingView --------------------------------------------------------------------------

template <class Base>
int ClickingView<Base>::RowAt(QMouseEvent* event) const {
    // The mouse handlers of an item view get positions relative to its viewport, which is what
    // indexAt expects. A click on empty space gives -1 and is still reported.
    const QModelIndex index = this->indexAt(event->position().toPoint());
    return index.isValid() ? index.row() : -1;
}

template <class Base>
void ClickingView<Base>::mousePressEvent(QMouseEvent* event) {
    // A new press starts a new click, even when a modal box took the release of a double click.
    m_afterDouble = false;
    // The base class goes first, so a selection made by the press reaches the control before the
    // click is reported on release.
    Base::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) m_pressed = true;
}

template <class Base>
void ClickingView<Base>::mouseReleaseEvent(QMouseEvent* event) {
    Base::mouseReleaseEvent(event);
    // A release counts as a click only if the left press was also seen here; one whose press went
    // elsewhere is ignored.
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    // The release that ends a double click is not a click of its own.
    if (m_afterDouble) {
        m_afterDouble = false;
        return;
    }
    if (onMouse) onMouse(NM_CLICK, RowAt(event));
}

// Qt sends a double click as press, release, double click, release. The first release reports
// NM_CLICK, this handler reports NM_DBLCLK, and m_afterDouble makes the last release report
// nothing.
template <class Base>
void ClickingView<Base>::mouseDoubleClickEvent(QMouseEvent* event) {
    Base::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Both flags are set before the callback, since that may open a modal box and the closing
    // release can arrive while it runs.
    m_pressed = true;
    m_afterDouble = true;
    if (onMouse) onMouse(NM_DBLCLK, RowAt(event));
}

template <class Base>
void ClickingView<Base>::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries the keypad modifier; dropping it lets both Enter keys open a
    // row, while Ctrl+Enter and the like go to the base class.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier && this->selectionModel() != nullptr) {
        const QModelIndexList rows = this->selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            // Enter on a selected row is reported as a double click. Accepting the event keeps it
            // from travelling on to the dialog, where it could press the default button.
            if (onMouse) onMouse(NM_DBLCLK, rows.first().row());
            event->accept();
            return;
        }
    }
    Base::keyPressEvent(event);
}

template <class Base>
void ClickingView<Base>::focusInEvent(QFocusEvent* event) {
    // The base class picks the current row here, so the correction below has to come after it.
    Base::focusInEvent(event);
    // Qt puts the focus frame on the first row when none is current; with no row selected that
    // frame would promise a row that Enter does not open. The arrow keys still start at the top.
    QItemSelectionModel* selection = this->selectionModel();
    if (selection != nullptr && !selection->hasSelection() && selection->currentIndex().isValid())
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (onFocus) onFocus();
}

// --- ListViewWidget ------------------------------------------------------------------------

ListViewWidget::ListViewWidget(CListCtrl& list, QWidget* parent)
    : QStackedWidget(parent),
      ControlView(list, *this),
      m_list(list),
      m_model(list, this),
      m_cells(new CellDelegate(this)),
      m_icons(new ClickingView<QListView>(this)),
      m_details(new ClickingView<QTreeView>(this)) {
    m_icons->setObjectName(QStringLiteral("iconView"));
    m_details->setObjectName(QStringLiteral("detailsView"));
    // Only the icon view gets fixed cell sizes; the details view lets the style measure its rows.
    m_icons->setItemDelegate(m_cells);
    addWidget(m_icons);
    addWidget(m_details);

    // Without WS_TABSTOP the list is skipped by Tab but still takes the focus on a click.
    const Qt::FocusPolicy policy =
        (list.GetStyle() & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_icons), static_cast<QAbstractItemView*>(m_details)}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        view->setAcceptDrops(false);
        // Drops in a scroll area land on its viewport, which has a setting of its own.
        view->viewport()->setAcceptDrops(false);
        view->setTextElideMode(Qt::ElideRight);
        view->setFocusPolicy(policy);
    }
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    // Lets the tree view measure one row and use its height for all, which matters in a long list.
    m_details->setUniformRowHeights(true);
    m_details->setAllColumnsShowFocus(true);
    // The control sorts its own rows. A header click is only passed on to it, and the arrow
    // follows from ApplySortMark.
    m_details->setSortingEnabled(false);
    m_details->setIconSize(QSize(16, 16));
    QHeaderView* header = m_details->header();
    header->setSortIndicatorShown(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { Deliver([this, column] { m_list.ColumnClick(column); }); });

    const auto mouse = [this](int code, int row) {
        Deliver([this, code, row] {
            if (code == NM_DBLCLK) {
                m_list.DoubleClick(row);
            } else {
                m_list.Click(row);
            }
        });
    };
    m_icons->onMouse = mouse;
    m_details->onMouse = mouse;
    m_icons->onFocus = [this] { FocusedByUser(); };
    m_details->onFocus = [this] { FocusedByUser(); };

    // ApplyMode comes first because it chooses the view: until then m_active is null, and
    // selecting and scrolling do nothing.
    ApplyMode();
    ApplyAll();
}

// Brings the widget in line with the control after a change of one aspect; index is the row
// concerned, for the aspects that have one.
void ListViewWidget::Apply(Aspect aspect, int index) {
    switch (aspect) {
        case Items:
            ApplyGeometry();
            if ((m_list.GetStyle() & LVS_TYPEMASK) != m_shownMode) ApplyMode();
            // Widths the user has dragged are read before the reset, which can rebuild the
            // header's sections; ApplyColumns then puts them back.
            SaveWidths();
            m_model.Reset();
            if (InListMode()) MeasureAllLabels();
            ApplyColumns();
            ApplySelection();
            break;
        case ItemInserted:
            m_model.Inserted(index);
            if (InListMode()) MeasureLabel(index);
            // Only the touched row is compared, so a run of insertions does not set the selection
            // anew each time.
            if (SelectionDiffers(index)) ApplySelection();
            break;
        case ItemChanged:
            m_model.RowChanged(index);
            if (InListMode()) MeasureLabel(index);
            if (SelectionDiffers(index)) ApplySelection();
            break;
        case Selection:
            ApplySelection();
            break;
        case Style:
            ControlView::Apply(aspect, index);
            ApplyMode();
            // The extended style decides whether rows have check boxes, which changes the flags
            // and data of every row; hence the reset, and the selection put back after it.
            if (m_list.GetExtendedStyle() != m_shownExStyle) {
                m_shownExStyle = m_list.GetExtendedStyle();
                m_model.Reset();
                ApplySelection();
            }
            break;
        case ScrollTo:
            // The bound is the model's row count, not the control's, because the view can scroll
            // only to rows it has been told of.
            if (m_active != nullptr && index >= 0 && index < m_model.rowCount()) {
                m_active->scrollTo(m_model.index(index, 0), QAbstractItemView::EnsureVisible);
            }
            break;
        case SortMark:
            ApplySortMark();
            break;
        case Redraw:
            // The cached pictures go before the repaint, which would otherwise draw the old ones.
            m_model.ImagesChanged();
            ControlView::Apply(aspect, index);
            break;
        case Text:
            break;
        default:
            ControlView::Apply(aspect, index);
            break;
    }
}

// Answers false for a row the model does not hold yet, as the view has no selection state for it.
bool ListViewWidget::SelectionDiffers(int row) const {
    if (m_active == nullptr || row < 0 || row >= m_model.rowCount()) return false;
    const bool wanted = m_list.GetItemState(row, LVIS_SELECTED) != 0;
    return wanted != m_active->selectionModel()->isRowSelected(row, QModelIndex());
}

void ListViewWidget::ApplyMode() {
    const DWORD mode = m_list.GetStyle() & LVS_TYPEMASK;
    // Remembered so that the Items case of Apply can notice a mode that changed without a Style
    // notice.
    m_shownMode = mode;
    // Only large icons centre their labels; every other mode starts them at the left.
    m_model.SetLabelsUnderIcons(mode == LVS_ICON);
    // The report mode needs none of the icon view's settings; SwitchTo applies the columns itself
    // when it changes views.
    if (mode == LVS_REPORT) {
        SwitchTo(m_details);
        return;
    }
    const QFontMetrics metrics(m_icons->font());
    // Drops the cell of the mode before, so that nothing is laid out with it while the new
    // settings go in.
    m_cells->SetCell(QSize());
    if (mode == LVS_ICON) {
        m_icons->setViewMode(QListView::IconMode);
        m_icons->setMovement(QListView::Static);
        m_icons->setFlow(QListView::LeftToRight);
        m_icons->setWrapping(true);
        m_icons->setIconSize(QSize(32, 32));
        m_icons->setWordWrap(true);
        m_icons->setUniformItemSizes(true);
        // Cells as wide as the desktop's icon spacing: two short words fit on their lines, and
        // a long label shows three whole lines, the last cut short with an ellipsis. The style
        // shows a further line once half of it fits, so the cell leaves less than half a line.
        const QSize cell(std::max(72, 13 * metrics.averageCharWidth() - 4),
                         OneLineIconHeight() + 2 * metrics.lineSpacing() + 1);
        // With an average character 7 pixels wide the cell is max(72, 13 * 7 - 4) = 87 wide and
        // the grid step 91. At 5 pixels the sum is only 61, so the cell is 72 wide and the step
        // 76.
        const QSize grid(cell.width() + 4, cell.height() + 2);
        m_icons->setGridSize(grid);
        // Every cell takes the whole grid cell, so a label wraps at the cell's width instead of
        // the width Qt measures for the first label alone.
        m_cells->SetCell(cell);
    } else {
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setMovement(QListView::Static);
        // Small icons fill a row and go on below it; the list mode fills a column from the top and
        // goes on to its right.
        m_icons->setFlow(mode == LVS_SMALLICON ? QListView::LeftToRight : QListView::TopToBottom);
        m_icons->setWrapping(true);
        m_icons->setIconSize(QSize(16, 16));
        m_icons->setWordWrap(false);
        if (mode == LVS_SMALLICON) {
            // Small icons sit in a grid of equal cells, row after row.
            m_icons->setUniformItemSizes(true);
            // An empty size turns off the grid that the large icon mode may have left behind.
            m_icons->setGridSize(QSize());
            m_icons->setSpacing(0);
            // At 7 pixels a character and a font height of 15, a cell is 22 + 20 * 7 = 162 wide
            // and max(18, 19) = 19 high.
            m_cells->SetCell(
                QSize(22 + 20 * metrics.averageCharWidth(), std::max(18, metrics.height() + 4)));
        } else {
            m_icons->setUniformItemSizes(true);
            m_icons->setGridSize(QSize());
            m_icons->setSpacing(1);
            MeasureAllLabels();
        }
    }
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->Relayout();
    // The view is attached only once it is fully set up. If the icon view was already on show this
    // returns at once, and the Relayout above has done the work.
    SwitchTo(m_icons);
}

// Asks the style for the size of a made-up item with a 32-pixel icon over a single letter. One
// letter cannot wrap, so the result holds exactly one line of text, and ApplyMode adds two more
// lines to it.
int ListViewWidget::OneLineIconHeight() const {
    QStyleOptionViewItem option;
    option.initFrom(m_icons);
    option.font = m_icons->font();
    option.fontMetrics = m_icons->fontMetrics();
    option.decorationSize = QSize(32, 32);
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QStringLiteral("x");
    QPixmap sample(32, 32);
    sample.fill(Qt::transparent);
    option.icon = QIcon(sample);
    return m_icons->style()
        ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_icons)
        .height();
}

bool ListViewWidget::InListMode() const {
    return (m_list.GetStyle() & LVS_TYPEMASK) == LVS_LIST;
}

// Adds up the advances of the characters, each measured at its first use: for "aba" only a and b
// are measured, and a counts twice.
int ListViewWidget::LabelWidth(const std::string& label) {
    // Shaping every label of a large group takes long; the sum of the characters' advances is
    // as good for a column width. Other scripts are shaped as a whole.
    if (m_advances.empty() || m_measuredFont != m_icons->font()) {
        m_measuredFont = m_icons->font();
        // An advance of -1 means not measured yet. A change of font empties the table, since the
        // old widths no longer hold.
        m_advances.assign(256, -1);
    }
    const QString text = ToQtShown(label, kShownLine);
    const QFontMetrics metrics(m_measuredFont);
    int width = 0;
    for (const QChar c : text) {
        // One character past the table is enough to discard the sum so far and measure the whole
        // text at once.
        if (c.unicode() >= m_advances.size()) return metrics.horizontalAdvance(text);
        int& advance = m_advances[c.unicode()];
        if (advance < 0) advance = metrics.horizontalAdvance(c);
        width += advance;
    }
    return width;
}

void ListViewWidget::MeasureAllLabels() {
    // Starting from zero lets the column become narrower again when the longest label has gone.
    int widest = 0;
    for (const CListCtrl::Row& row : m_list.Rows()) {
        if (!row.texts.empty()) widest = std::max(widest, LabelWidth(row.texts[0]));
    }
    m_widestLabel = widest;
    ApplyListCell();
}

// Only ever widens the cells. A label that becomes shorter leaves the width as it is until
// MeasureAllLabels runs, which spares a look at every row for each change.
void ListViewWidget::MeasureLabel(int row) {
    if (row < 0 || row >= m_list.GetItemCount()) return;
    const int width = LabelWidth(m_list.GetItemText(row, 0));
    if (width <= m_widestLabel) return;
    m_widestLabel = width;
    ApplyListCell();
}

void ListViewWidget::ApplyListCell() {
    // The room an item takes besides its label: icon, margins and the focus frame.
    QStyleOptionViewItem option;
    option.initFrom(m_icons);
    option.decorationSize = QSize(16, 16);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QStringLiteral("x");
    // Any 16-pixel picture measures alike: the style sizes the decoration, not its pixels.
    QPixmap sample16(16, 16);
    sample16.fill(Qt::transparent);
    option.icon = QIcon(sample16);
    option.decorationPosition = QStyleOptionViewItem::Left;
    const QSize sample =
        m_icons->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_icons);
    // What remains after taking off the sample's own letter is the room around a label. If the
    // sample is 33 wide and the letter 7, extra is 26, and a widest label of 100 gives a cell of
    // 100 + 26 + 4 = 130.
    const int extra = sample.width() - QFontMetrics(m_icons->font()).horizontalAdvance(option.text);
    m_cells->SetCell(QSize(m_widestLabel + extra + 4, std::max(sample.height(), 18)));
    m_icons->Relayout();
}

void ListViewWidget::SwitchTo(QAbstractItemView* view) {
    if (m_active == view) return;
    if (m_active != nullptr) {
        // Has to run while the old view is still active and attached, because without a model its
        // header has no sections to read.
        SaveWidths();
        QItemSelectionModel* old = m_active->selectionModel();
        m_active->setModel(nullptr);
        // Qt makes a new selection model on each setModel and leaves the old one alive. Deleting
        // it once the view has let go also ends its connection to UserSelected.
        delete old;
    }
    // Only the view on show follows the rows; the other is told everything when it is next shown.
    view->setModel(&m_model);
    // Connected anew on each switch, because setModel has just given the view another selection
    // model.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UserSelected(); });
    // Set before the calls below, since ApplyColumns and ApplySelection work on the active view.
    m_active = view;
    setCurrentWidget(view);
    // Focus given to this widget goes on to the view on show, so the keys work after a change of
    // mode.
    setFocusProxy(view);
    if (view == m_details) ApplyColumns();
    ApplySelection();
}

void ListViewWidget::SaveWidths() {
    if (m_active != m_details || m_shownColumns.empty()) return;
    QHeaderView* header = m_details->header();
    // While the header and the remembered columns differ in number, its widths belong to another
    // set of columns and are not kept.
    if (header->count() != static_cast<int>(m_shownColumns.size())) return;
    m_widths.clear();
    for (int i = 0; i < header->count(); ++i) m_widths.push_back(header->sectionSize(i));
}

void ListViewWidget::SetAccessibleName(const QString& name) {
    setAccessibleName(name);
    m_icons->setAccessibleName(name);
    m_details->setAccessibleName(name);
}

// Gives the lower left corner of the selected row's first cell in screen coordinates, or nothing
// if no row is selected. The corner is held inside the viewport: with a viewport 300 high, a row
// scrolled down to 450 gives 300.
std::optional<QPoint> ListViewWidget::SelectedRowPoint() const {
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (m_active == nullptr || row < 0 || row >= m_model.rowCount()) return std::nullopt;
    const QRect cell = m_active->visualRect(m_model.index(row, 0));
    if (!cell.isValid()) return std::nullopt;
    QWidget* viewport = m_active->viewport();
    const QPoint corner(std::clamp(cell.left(), 0, viewport->width()),
                        std::clamp(cell.bottom(), 0, viewport->height()));
    return viewport->mapToGlobal(corner);
}

std::vector<int> ListViewWidget::ColumnWidths() const {
    if (m_active == m_details) {
        std::vector<int> widths;
        for (int i = 0; i < m_details->header()->count(); ++i) {
            widths.push_back(m_details->header()->sectionSize(i));
        }
        return widths;
    }
    // While the icon view is on show, the answer is the widths saved when the details view was
    // left.
    return m_widths;
}

void ListViewWidget::ApplySortMark() {
    QHeaderView* header = m_details->header();
    const int column = m_list.SortColumn();
    // A negative sort column means the rows have no sort order to show, so the arrow is hidden.
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0) {
        // This only draws the arrow; sorting is switched off in the view, so it does not ask the
        // model to sort.
        header->setSortIndicator(column,
                                 m_list.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

int ListViewWidget::MeasuredWidth(int column, int width) const {
    // A width of zero or more is taken as pixels. A negative one asks for measuring: by the cells,
    // and with LVSCW_AUTOSIZE_USEHEADER by the title as well, whichever is wider.
    if (width >= 0) return width;
    // Public in the base class; the tree view measures its own rows.
    int measured = static_cast<const QAbstractItemView*>(m_details)->sizeHintForColumn(column);
    if (width == LVSCW_AUTOSIZE_USEHEADER)
        measured = std::max(measured, m_details->header()->sectionSizeHint(column));
    return std::max(measured, 0);
}

void ListViewWidget::ApplyColumns() {
    if (m_active != m_details) return;
    const auto& columns = m_list.Columns();
    // Widths kept from an earlier session replace the program's own once its columns are there.
    if (!m_restoredWidths.empty() && m_restoredWidths.size() == columns.size()) {
        // Taking over the columns as well makes the comparison below find them unchanged, so the
        // restored widths are not measured over. They are used once and then cleared.
        m_shownColumns = columns;
        m_widths = m_restoredWidths;
        m_restoredWidths.clear();
    }
    // Unchanged columns keep the widths in m_widths, including those the user dragged; any
    // difference measures them all again.
    const bool same = SameColumns(columns, m_shownColumns) && m_widths.size() == columns.size();
    QHeaderView* header = m_details->header();
    if (!same) {
        m_shownColumns = columns;
        m_widths.clear();
        for (std::size_t at = 0; at < columns.size(); ++at)
            m_widths.push_back(MeasuredWidth(static_cast<int>(at), columns[at].cx));
    }
    // Both counts bound the loop, because the header shows one section even when the control has
    // no columns.
    for (int i = 0; i < static_cast<int>(columns.size()) && i < header->count(); ++i)
        header->resizeSection(i, m_widths[static_cast<std::size_t>(i)]);
    // The name column takes the room the others leave, so no space is wasted at the right.
    if (header->count() > 1) {
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int i = 1; i < header->count(); ++i) {
            // The other columns stay free for the user to drag.
            header->setSectionResizeMode(i, QHeaderView::Interactive);
        }
    }
    ApplySortMark();
}

void ListViewWidget::ApplySelection() {
    if (m_applying || m_active == nullptr) return;
    // Setting the selection emits selectionChanged, which calls UserSelected; the flag makes it
    // return, so the control is not told its own selection.
    m_applying = true;
    QItemSelectionModel* selection = m_active->selectionModel();
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_model.rowCount()) {
        // No focus frame where no row is selected.
        selection->clear();
    } else {
        const QModelIndex index = m_model.index(row, 0);
        // Moves the current row along with the selection, so the arrow keys go on from the
        // selected row.
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_applying = false;
}

// Passes a selection made in the view on to the control, with -1 when nothing is selected any
// more.
void ListViewWidget::UserSelected() {
    if (m_applying || m_active == nullptr) return;
    const QModelIndexList rows = m_active->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    // The control already has this row, so there is nothing to tell it.
    if (row == m_list.GetNextItem(-1, LVNI_SELECTED)) return;
    // The control may report its new selection while Select runs; the flag makes ApplySelection
    // skip that, as the view already shows it.
    m_applying = true;
    Deliver([this, row] { m_list.Select(row); });
    m_applying = false;
}

}  // namespace vmqt
