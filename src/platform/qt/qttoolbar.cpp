/*
 * Shows a CToolBar as a row of QToolButtons, with an extension button for those that do not fit.
 * m_buttons runs parallel to m_bar.Buttons(), with null for separators, so one index serves both;
 * Rebuild restores that match when the items change. PlaceButtons then moves the buttons and hides
 * the ones past the end, and the extension menu is filled from those hidden buttons as it opens.
 * Clicks and menu choices go to the owner dialog's OnCommand and tips are asked through its
 * OnNotify, both inside Deliver.
 */
#include "platform/qt/qttoolbar.h"

#include <QChildEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolTip>
#include <algorithm>
#include <cstring>

#include "platform/qt/qtart.h"
#include "platform/qt/qttext.h"
#include "platform/ui/host.h"
#include "platform/ui/toolbar.h"
#include "res/objectnames.h"

namespace vmqt {
namespace {

constexpr int kBottomBorder = 2;

bool IsSeparator(const ToolBarButton& button) {
    return (button.style & TBBS_SEPARATOR) != 0;
}

}  // namespace

ToolbarWidget::ToolbarWidget(CToolBar& bar, QWidget* parent)
    : QWidget(parent), ControlView(bar, *this), m_bar(bar) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // The owner lays the bars out with this height.
    m_bar.SetBarHeight(NeededHeight());
    // Where the window is too narrow for every button, the last ones wait behind this one.
    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("toolbarMore"));
    m_more->setAutoRaise(true);
    m_more->setFocusPolicy(Qt::NoFocus);
    m_more->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setAccessibleName(ToQtTr(res::kToolbarMoreName));
    m_more->setFixedSize(std::max(12, style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent)),
                         CToolBar::kButtonHeight);
    auto* menu = new QMenu(m_more);
    menu->setObjectName(QStringLiteral("toolbarMoreMenu"));
    m_more->setMenu(menu);
    // Filled at each opening, because the set of hidden buttons changes with the bar's width.
    connect(menu, &QMenu::aboutToShow, this, [this] { FillMoreMenu(); });
    m_more->hide();
    // Comes after the extension button is made, since PlaceButtons, which Rebuild calls, does
    // nothing while m_more is null.
    Rebuild();
    ApplyAll();
}

void ToolbarWidget::FillMoreMenu() {
    QMenu* menu = m_more->menu();
    menu->clear();
    const auto& items = m_bar.Buttons();
    for (std::size_t i = 0; i < m_buttons.size() && i < items.size(); ++i) {
        QToolButton* button = m_buttons[i];
        // isHidden() tells of a button hidden itself; isVisible() would also be false whenever the
        // bar is not on screen.
        if (button == nullptr || !button->isHidden()) continue;
        const UINT id = items[i].id;
        QAction* action = menu->addAction(button->icon(), TipFor(id, nullptr));
        action->setData(id);
        // The id is captured by value, so the action does not depend on the button or its entry in
        // the list. The owner is looked up when the action fires, and without one the choice does
        // nothing.
        connect(action, &QAction::triggered, this, [this, id] {
            Deliver([this, id] {
                if (CDialog* owner = m_bar.GetOwnerDialog()) owner->OnCommand(id, 0);
            });
        });
    }
}

void ToolbarWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}

int ToolbarWidget::NeededHeight() const {
    // A throwaway combo box gives the height the current style wants for one, so the bar has room
    // for such a control as well as for the buttons.
    QComboBox probe;
    const int content = std::max(CToolBar::kButtonHeight, probe.sizeHint().height());
    return content + 2 * CToolBar::kBorder + kBottomBorder;
}

int ToolbarWidget::ChildTop(int childHeight) const {
    // Centres within the height above the bottom border: in a bar 34 high, a child of 22 gets top
    // (34 - 2 - 22) / 2 = 5. A child taller than that space starts at 0.
    return std::max(0, (height() - kBottomBorder - childHeight) / 2);
}

void ToolbarWidget::Apply(Aspect aspect, int index) {
    switch (aspect) {
        case Items:
            Rebuild();
            ControlView::Apply(aspect, index);
            // Controls on the bar are placed again because a change of items can move the slots
            // they stand in.
            PlaceChildren();
            break;
        case Text:
            break;
        default:
            ControlView::Apply(aspect, index);
            break;
    }
}

void ToolbarWidget::ApplyGeometry() {
    ControlView::ApplyGeometry();
    PlaceButtons();
    PlaceChildren();
}

void ToolbarWidget::Rebuild() {
    // Deletes the buttons at once, so a pointer taken from m_buttons must not be kept across a
    // rebuild.
    for (QToolButton* button : m_buttons) delete button;
    m_buttons.clear();
    const auto& items = m_bar.Buttons();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ToolBarButton slot = items[i];
        if (IsSeparator(slot)) {
            // The null keeps later buttons at the index of their entry; eventFilter turns a
            // position in m_buttons straight into an index of Buttons().
            m_buttons.push_back(nullptr);
            continue;
        }
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("button-%1").arg(slot.id));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(ToolbarIcon(m_bar.ResourceId(), slot.image, ToolbarOutline(palette())));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(CToolBar::kButtonWidth, CToolBar::kButtonHeight);
        const UINT id = slot.id;
        connect(button, &QToolButton::clicked, this, [this, id] {
            Deliver([this, id] {
                if (CDialog* owner = m_bar.GetOwnerDialog()) owner->OnCommand(id, 0);
            });
        });
        WatchTips(button);
        // Assistive tools read a picture button by its tip.
        button->setAccessibleName(TipFor(slot.id, nullptr));
        // A child made after its parent is on screen stays hidden until shown. PlaceButtons below
        // then hides it again if it does not fit.
        button->show();
        m_buttons.push_back(button);
    }
    PlaceButtons();
    update();
}

void ToolbarWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The desktop switched between a light and a dark palette.
    if (event->type() != QEvent::PaletteChange) return;
    const auto& items = m_bar.Buttons();
    // The outline colour goes into the icons when they are made, so a new palette needs new icons.
    const QColor outline = ToolbarOutline(palette());
    for (std::size_t i = 0; i < m_buttons.size() && i < items.size(); ++i) {
        if (m_buttons[i] != nullptr)
            m_buttons[i]->setIcon(ToolbarIcon(m_bar.ResourceId(), items[i].image, outline));
    }
}

void ToolbarWidget::PlaceButtons() {
    if (m_more == nullptr) return;
    const int top = ChildTop(CToolBar::kButtonHeight);
    const int count = static_cast<int>(m_bar.Buttons().size());
    int end = 0;
    for (int i = 0; i < count; ++i) {
        CRect slot;
        m_bar.GetItemRect(i, &slot);
        // Separators count too, so end is the right edge of the furthest entry of any kind.
        end = std::max(end, static_cast<int>(slot.right));
    }
    // Buttons that would reach past the bar's end give their place to the extension button.
    const bool overflow = end > width();
    // On overflow the limit leaves room for the extension button and a gap of 2. In a bar 200 wide
    // with an extension button of 12 it is 186: a button ending at 180 stays, while one ending at
    // 190 goes to the menu although it lies inside the bar.
    m_shownEnd = overflow ? width() - m_more->width() - 2 : end;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i] == nullptr) continue;
        CRect slot;
        m_bar.GetItemRect(static_cast<int>(i), &slot);
        m_buttons[i]->move(slot.left, top);
        m_buttons[i]->setVisible(slot.right <= m_shownEnd);
    }
    m_more->move(width() - m_more->width(), top);
    m_more->setVisible(overflow);
    update();
}

void ToolbarWidget::PlaceChildren() {
    for (CWnd* child : m_bar.Children()) {
        // Has the child's own view work out its place again; a child without a view is passed
        // over.
        if (child->m_view != nullptr) child->m_view->Changed(*child, Geometry, -1);
    }
}

void ToolbarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionToolBar panel;
    panel.initFrom(this);
    panel.state |= QStyle::State_Horizontal;
    panel.toolBarArea = Qt::TopToolBarArea;
    style()->drawPrimitive(QStyle::PE_PanelToolBar, &panel, &painter, this);
    const auto& items = m_bar.Buttons();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A separator with an id holds a control's place and shows nothing of its own.
        if (!IsSeparator(items[i]) || items[i].id != 0) continue;
        CRect slot;
        m_bar.GetItemRect(static_cast<int>(i), &slot);
        // Uses the limit PlaceButtons stored, so separators end at the same edge as the buttons.
        if (slot.right > m_shownEnd) continue;
        QStyleOption separator;
        separator.initFrom(this);
        separator.state |= QStyle::State_Horizontal;
        separator.rect = QRect(slot.left, ChildTop(CToolBar::kButtonHeight), slot.Width(),
                               CToolBar::kButtonHeight);
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &separator, &painter, this);
    }
    // The bar sits at the top with a border along its bottom.
    painter.setPen(palette().color(QPalette::Mid));
    // The two lines fill the bottom kBottomBorder rows, which ChildTop leaves out when it centres;
    // at height 34 they are rows 32 and 33.
    painter.drawLine(0, height() - 2, width(), height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void ToolbarWidget::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Controls placed on the bar have their tips from the owner too.
    if (event->added() && event->child()->isWidgetType()) {
        // Qt sends this event while the child may still be under construction, when only its
        // QObject and QWidget parts can be relied on. What kind of control it is gets settled
        // later, in eventFilter.
        WatchTips(static_cast<QWidget*>(event->child()));
    }
}

void ToolbarWidget::WatchTips(QWidget* widget) {
    // Buttons come here twice, from childEvent and from Rebuild. Taking the filter off first
    // leaves one entry, and the newest filter runs first.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
}

bool ToolbarWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    QString tip;
    // The extension button stands for no command, so there is no tip to ask the owner for.
    if (watched == m_more) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    if (auto* button = qobject_cast<QToolButton*>(watched)) {
        const auto it = std::find(m_buttons.begin(), m_buttons.end(), button);
        // A tool button that is not one of the bar's own leaves the tip empty, which hides any tip
        // on show.
        if (it != m_buttons.end()) {
            const auto slot = static_cast<std::size_t>(it - m_buttons.begin());
            tip = TipFor(m_bar.Buttons()[slot].id, nullptr);
        }
    } else if (CWnd* tool = ControlOf(watched); tool != nullptr && tool != &m_bar) {
        tip = TipFor(static_cast<UINT>(tool->GetDlgCtrlID()), tool);
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, static_cast<QWidget*>(watched));
    }
    // True in every tip case keeps the watched widget from handling the event as well.
    return true;
}

QString ToolbarWidget::TipFor(UINT id, CWnd* tool) {
    CDialog* owner = m_bar.GetOwnerDialog();
    if (owner == nullptr) return {};
    NMTTDISPINFO info;
    info.hdr.hwndFrom = &m_bar;
    info.hdr.idFrom = id;
    info.hdr.code = TTN_NEEDTEXTA;
    // For a control, the flag and hwndTool name the window, while idFrom still holds its control
    // id. A handler here must not read idFrom as a window handle.
    if (tool != nullptr) {
        info.uFlags = TTF_IDISHWND;
        info.hwndTool = tool;
    }
    LRESULT result = 0;
    // The handler writes its text into info, which is captured by reference and read right below,
    // so this relies on Deliver running the call before it returns.
    Deliver([&] { owner->OnNotify(&info.hdr, &result); });
    // Ends the text inside the array for strlen; a text that fills the whole array loses its last
    // byte.
    info.szText[sizeof(info.szText) - 1] = '\0';
    return ToQtTr(std::string_view(info.szText, std::strlen(info.szText)));
}

}  // namespace vmqt
