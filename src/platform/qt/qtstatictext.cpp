// The label: text, icon or link, drawn to fit its box, with the pointer and keys of a link.

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "platform/qt/qtart.h"
#include "platform/qt/qtcontrols.h"
#include "platform/qt/qttext.h"
#include "platform/ui/host.h"

namespace vmqt {
namespace {

UINT MouseFlags(const QMouseEvent& event) {
    UINT flags = 0;
    if (event.buttons() & Qt::LeftButton) flags |= 0x0001;
    if (event.buttons() & Qt::RightButton) flags |= 0x0002;
    if (event.modifiers() & Qt::ShiftModifier) flags |= 0x0004;
    if (event.modifiers() & Qt::ControlModifier) flags |= 0x0008;
    if (event.buttons() & Qt::MiddleButton) flags |= 0x0010;
    return flags;
}

}  // namespace

// --- StaticText ----------------------------------------------------------------------------

StaticText::StaticText(CStatic& label, QWidget* parent)
    : QLabel(parent), ControlView(label, *this), m_label(label) {
    ApplyAll();
}

bool StaticText::Notifies() const {
    return (m_label.GetStyle() & SS_NOTIFY) != 0;
}
bool StaticText::IsIcon() const {
    return (m_label.GetStyle() & SS_TYPEMASK) == SS_ICON;
}

void StaticText::Apply(Aspect aspect, int index) {
    switch (aspect) {
        case Text:
            if (IsIcon()) {
                setPixmap(ResourcePixmap(m_label.m_icon, 32));
            } else {
                setText(ToQtTrShown(m_label.GetWindowText(), kShownBox));
                ApplyGeometry();
            }
            break;
        case Style:
            ControlView::Apply(aspect, index);
            ApplyStyle();
            ApplyGeometry();
            break;
        case Capture:
            break;
        default:
            ControlView::Apply(aspect, index);
            if (aspect == Font) ApplyGeometry();
            break;
    }
}

void StaticText::ApplyStyle() {
    setMouseTracking(Notifies());
    // A label that notifies is a link: Tab reaches it, and Enter or Space opens it.
    setFocusPolicy(Notifies() && !IsIcon() ? Qt::StrongFocus : Qt::NoFocus);
    // A label that does not notify is no target: clicks reach whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !Notifies());
    const DWORD kind = m_label.GetStyle() & SS_TYPEMASK;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (kind == SS_CENTER) alignment = Qt::AlignHCenter;
    if (kind == SS_RIGHT) alignment = Qt::AlignRight;
    alignment |= (m_label.GetStyle() & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    setAlignment(alignment);
    if (!Notifies()) unsetCursor();
}

void StaticText::EnterLayout() {
    // A label the template gave two lines or more is a text that wraps at the layout's width.
    const QRect rect = ToQRect(m_label.WindowRectInParent());
    if (!IsIcon() && rect.height() >= 2 * fontMetrics().lineSpacing()) {
        setWordWrap(true);
        setMinimumWidth(rect.width());
    }
    if (IsIcon()) setFixedSize(32, 32);
    ControlView::EnterLayout();
}

void StaticText::ApplyGeometry() {
    if (m_laidOut) return;
    const QRect rect = ToQRect(m_label.WindowRectInParent());
    if (IsIcon()) {
        // An icon static takes the icon's own size.
        setGeometry(QRect(rect.topLeft(), QSize(32, 32)));
    } else {
        setGeometry(QRect(rect.topLeft(), QSize(FittedWidth(rect), rect.height())));
    }
}

bool StaticText::Wraps() const {
    if (m_laidOut) return wordWrap();
    return height() >= 2 * fontMetrics().lineSpacing();
}

int StaticText::FittedWidth(const QRect& rect) const {
    // The desktop font is often wider than the one the templates were laid out for; a plain
    // one-line label grows to the right rather than lose its last letters ("Address:").
    const bool plainLeft = (m_label.GetStyle() & SS_TYPEMASK) == SS_LEFT && !Notifies();
    if (!plainLeft || rect.height() >= 2 * fontMetrics().lineSpacing()) return rect.width();
    const QString shown = QString(text()).remove(QLatin1Char('&'));
    return std::max(rect.width(), fontMetrics().horizontalAdvance(shown) + 1);
}

QFont StaticText::FittedFont() const {
    const int flags = static_cast<int>(alignment()) | Qt::TextShowMnemonic | Qt::TextWordWrap;
    return FontToFit(font(), rect(), flags, text());
}

void StaticText::paintEvent(QPaintEvent* event) {
    if (IsIcon()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QPalette pal = palette();
    COLORREF colour = 0;
    if (m_label.CtlColor(&colour)) pal.setColor(QPalette::WindowText, ToQColor(colour));
    if (!m_label.m_dragFormats.empty()) {
        // A link to drag away looks like a link.
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Link));
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
    }
    // Text wraps at words, but a label one line high keeps its line rather than lose the rest.
    int flags = static_cast<int>(alignment()) | Qt::TextShowMnemonic;
    if (Wraps()) {
        flags |= Qt::TextWordWrap;
        // A layout gives the text the room it needs; only a fixed box makes it smaller.
        if (!m_laidOut) painter.setFont(FittedFont());
    }
    style()->drawItemText(&painter, rect(), flags, pal, isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = style()->itemTextRect(fontMetrics(), rect(), flags, isEnabled(), text());
        frame.rect = frame.rect.adjusted(-1, 0, 1, 0).intersected(rect());
        frame.backgroundColor = pal.color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
}

void StaticText::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (Notifies() && modifiers == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        Deliver([this] { m_label.OnClicked(); });
        return;
    }
    QLabel::keyPressEvent(event);
}

void StaticText::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    update();
}

void StaticText::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    update();
}

void StaticText::AskCursor() {
    SetCurrentCursor(0);
    BOOL handled = FALSE;
    Deliver([&] { handled = m_label.OnSetCursor(); });
    if (!m_label.m_dragFormats.empty()) {
        setCursor(Qt::OpenHandCursor);
    } else if (handled && CurrentCursor() == kHandCursor) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void StaticText::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    if (!Notifies()) return;
    if (m_pressed && !m_label.m_dragFormats.empty() &&
        (event->position().toPoint() - m_pressAt).manhattanLength() >=
            QApplication::startDragDistance()) {
        m_pressed = false;
        auto* data = new QMimeData;
        for (const auto& [mime, bytes] : m_label.m_dragFormats) {
            data->setData(QString::fromStdString(mime),
                          QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::LinkAction);
        return;
    }
    AskCursor();
    const QPoint at = event->position().toPoint();
    const UINT flags = MouseFlags(*event);
    Deliver([&] { m_label.OnMouseMove(flags, CPoint{at.x(), at.y()}); });
}

void StaticText::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (!Notifies() || !m_label.HasCapture()) return;
    // The label holds the capture to hear of the pointer leaving: tell it where it went.
    QPoint at = mapFromGlobal(QCursor::pos());
    if (rect().contains(at)) at = QPoint(-1, -1);
    Deliver([&] { m_label.OnMouseMove(0, CPoint{at.x(), at.y()}); });
}

void StaticText::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressAt = event->position().toPoint();
    }
}

void StaticText::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) m_pressed = false;
    if (click && Notifies()) Deliver([this] { m_label.OnClicked(); });
}

}  // namespace vmqt
