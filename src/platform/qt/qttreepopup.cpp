/*
 * Shows a combo box's path entries as a tree in a popup window and reports the one picked. The
 * constructor turns the rows into tree items and keeps m_rows, m_items and m_paths parallel, so
 * one index names the same row in all three. Open() then sizes and places the window and gives the
 * tree the keyboard. Clicks and Enter go to Pick(), while typed letters pass through the event
 * filter to JumpTo(), which moves the current item without choosing it.
 */
#include "platform/qt/qttreepopup.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/qt/qttext.h"

namespace vmqt {
namespace {

// Holds the row's entry number on its item, where Pick() reads it back; -1 marks a heading.
constexpr int kEntryRole = Qt::UserRole + 1;
// Keys typed within this time extend what is looked for; a pause starts again.
constexpr qint64 kTypingPauseMs = 1000;

}  // namespace

TreePopup::TreePopup(QComboBox& box, const std::vector<std::string>& entries,
                     const std::string& separator, int current, std::function<void(int)> chosen)
    : QFrame(&box, Qt::Popup),
      m_box(box),
      m_rows(TreeRows(entries, separator)),
      m_chosen(std::move(chosen)) {
    // Closing deletes the popup, so it must be created with new and not be used by its owner after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("groupTree"));
    m_tree->setAccessibleName(box.accessibleName());
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setFont(box.font());
    layout->addWidget(m_tree);

    QFont headingFont = box.font();
    headingFont.setItalic(true);
    m_items.reserve(m_rows.size());
    m_paths.reserve(m_rows.size());
    const QString shownSeparator = ToQt(separator);
    for (const TreeRow& row : m_rows) {
        const QString text = ToQtShown(row.text, kShownLine);
        // A parent has to come before its children in m_rows, since its item is looked up by index
        // here. The tree owns the items; m_items only points to them.
        QTreeWidgetItem* item =
            row.parent == -1 ? new QTreeWidgetItem(m_tree)
                             : new QTreeWidgetItem(m_items[static_cast<std::size_t>(row.parent)]);
        item->setText(0, text);
        item->setData(0, kEntryRole, row.entry);
        if (row.entry == -1) {
            // A heading opens and closes; it is not a group to choose.
            item->setFlags(Qt::ItemIsEnabled);
            item->setFont(0, headingFont);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        m_items.push_back(item);
        // Paths are built from the shown texts, so typing is matched against what the user sees.
        m_paths.push_back(row.parent == -1 ? text
                                           : m_paths[static_cast<std::size_t>(row.parent)] +
                                                 shownSeparator + text);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].entry != current) continue;
        for (QTreeWidgetItem* up = m_items[i]->parent(); up != nullptr; up = up->parent())
            up->setExpanded(true);
        m_tree->setCurrentItem(m_items[i]);
        break;
    }
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { Pick(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { Pick(item); });
    // The tree has the focus, so its key presses are caught here before it handles them itself.
    m_tree->installEventFilter(this);
}

void TreePopup::Open() {
    // sizeHintForRow() gives -1 for an empty tree; the font height then stands in.
    const int rowHeight = std::max(m_tree->sizeHintForRow(0), m_tree->fontMetrics().height() + 2);
    // Collapsed rows count too, which leaves room for opening them. With maxVisibleItems at 10, 3
    // rows give 3 and 30 give 10; the limit is never below 8.
    const int rows =
        std::clamp(static_cast<int>(m_rows.size()), 1, std::max(m_box.maxVisibleItems(), 8));
    const QRect screen =
        (m_box.screen() != nullptr ? m_box.screen() : QApplication::primaryScreen())
            ->availableGeometry();
    m_tree->resizeColumnToContents(0);
    const int wanted = m_tree->columnWidth(0) + m_tree->indentation() +
                       m_tree->verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 8;
    // At least as wide as the box and otherwise at most half the screen: a wanted 1500 on a 1920
    // screen becomes 960. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    const int width =
        std::clamp(wanted, m_box.width(), std::max(m_box.width(), screen.width() / 2));
    const int height = std::min(rows * rowHeight + 2 * frameWidth() + 4, screen.height());
    QPoint at = m_box.mapToGlobal(QPoint(0, m_box.height()));
    if (at.y() + height > screen.bottom()) at.setY(m_box.mapToGlobal(QPoint(0, 0)).y() - height);
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - width)));
    // After flipping above the box the top could lie off the screen; the first rows are kept in
    // view.
    at.setY(std::max(at.y(), screen.top()));
    setGeometry(QRect(at, QSize(width, height)));
    show();
    m_tree->setFocus(Qt::PopupFocusReason);
    if (QTreeWidgetItem* item = m_tree->currentItem()) {
        item->setSelected(true);
        m_tree->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    }
}

void TreePopup::Pick(QTreeWidgetItem* item) {
    if (item == nullptr) return;
    const int entry = item->data(0, kEntryRole).toInt();
    if (entry == -1) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    // Copied because close() sets off the deletion of this popup, and the callback must not depend
    // on the member. Closing first also means the popup is hidden by the time the callback runs.
    const std::function<void(int)> chosen = m_chosen;
    close();
    if (chosen) chosen(entry);
}

void TreePopup::JumpTo(const QString& typed, bool fromNext) {
    if (m_rows.empty()) return;
    const auto currentAt = std::find(m_items.begin(), m_items.end(), m_tree->currentItem());
    const std::size_t start =
        currentAt == m_items.end() ? 0 : static_cast<std::size_t>(currentAt - m_items.begin());
    // A group whose own name starts so first, then one whose whole path does.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t step = 0; step < m_rows.size(); ++step) {
            // The search wraps round: with 5 rows, the current one at 3 and fromNext set, the
            // order is 4, 0, 1, 2, 3. Without fromNext it begins at 3 itself.
            const std::size_t i = (start + step + (fromNext ? 1 : 0)) % m_rows.size();
            if (m_rows[i].entry == -1) continue;
            const QString& text = pass == 0 ? m_items[i]->text(0) : m_paths[i];
            if (!text.startsWith(typed, Qt::CaseInsensitive)) continue;
            // A match may sit under collapsed parents, which are opened so that it can be seen.
            for (QTreeWidgetItem* up = m_items[i]->parent(); up != nullptr; up = up->parent())
                up->setExpanded(true);
            m_tree->setCurrentItem(m_items[i]);
            m_tree->scrollToItem(m_items[i]);
            return;
        }
    }
}

bool TreePopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_tree->currentItem() != nullptr) {
            Pick(m_tree->currentItem());
            return true;
        }
        const QString text = key->text();
        // Shortcuts with Ctrl or Alt are left to the tree. A space counts as typing, so names of
        // several words can be entered.
        const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (typing) {
            const bool goOn = m_sinceKey.isValid() && m_sinceKey.elapsed() < kTypingPauseMs;
            m_typed = goOn ? m_typed + text : text;
            m_sinceKey.start();
            // The same letter again goes on to the next match; more letters narrow this one.
            const bool again = m_typed.size() > 1 && m_typed.count(m_typed.at(0)) == m_typed.size();
            if (again) {
                JumpTo(text, true);
            } else {
                JumpTo(m_typed, m_typed.size() == 1);
            }
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace vmqt
