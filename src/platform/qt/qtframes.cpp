#include "platform/qt/qtframes.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "platform/qt/qtart.h"
#include "platform/qt/qtcontrols.h"
#include "platform/qt/qtlayout.h"
#include "platform/qt/qtlistview.h"
#include "platform/qt/qttext.h"
#include "platform/ui/app.h"
#include "platform/ui/host.h"
#include "res/shortcuts.h"

namespace vmqt {
namespace {

void ApplyMarks(QAction& action, UINT state) {
    // All bits set is what the Win32 GetMenuState returns for an item that does not exist, so the
    // action keeps the look it has.
    if (state == 0xFFFFFFFF) return;
    const bool checked = (state & MF_CHECKED) != 0;
    // Only a marked item shows a mark; a radio mark is drawn as the style draws exclusive choices.
    action.setCheckable(checked);
    action.setChecked(checked);
    action.setEnabled((state & MF_GRAYED) == 0);
    // An action without a group gets one of its own, owned by the action. With a single member,
    // the exclusive policy changes how the mark is drawn but can never uncheck a neighbouring
    // item.
    QActionGroup* group = action.actionGroup();
    if (group == nullptr) {
        group = new QActionGroup(&action);
        group->addAction(&action);
    }
    group->setExclusionPolicy((state & MFT_RADIOCHECK) ? QActionGroup::ExclusionPolicy::Exclusive
                                                       : QActionGroup::ExclusionPolicy::None);
}

// Packs an item's flags into the bits that ApplyMarks reads, so a freshly built action and one
// refreshed from GetMenuState go through the same code. A checked, grayed item gives MF_CHECKED |
// MF_GRAYED.
UINT StateOf(const CMenu::Item& item) {
    return (item.checked ? MF_CHECKED : 0) | (item.grayed ? MF_GRAYED : 0) |
           (item.radio ? MFT_RADIOCHECK : 0);
}

// Keys come in the order of the shortcut table, and the first one is the key a popup shows. They
// are parsed as portable text, so the table does not depend on the user's language.
QList<QKeySequence> ShortcutsOf(UINT command) {
    QList<QKeySequence> keys;
    for (const std::string& key : res::ShortcutKeys(command)) {
        keys.append(
            QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText));
    }
    return keys;
}

// The first line of a command's string-table entry: what the status line says of it.
QString PromptOf(UINT command) {
    std::string entry;
    if (!AfxLoadString(command, entry)) return {};
    return ToQtTr(entry.substr(0, entry.find('\n')));
}

QAction* AddCommand(QWidget& target, const CMenu::Item& item,
                    std::multimap<UINT, QAction*>* actions) {
    auto* action = new QAction(ToQtTr(item.text), &target);
    action->setObjectName(QStringLiteral("command-%1").arg(item.id));
    action->setData(item.id);
    action->setStatusTip(PromptOf(item.id));
    ApplyMarks(*action, StateOf(item));
    const QList<QKeySequence> keys = ShortcutsOf(item.id);
    if (!keys.isEmpty()) {
        if (actions != nullptr && actions->count(item.id) == 0) {
            // The menu bar's item holds the keys; one key on two actions would fire neither.
            action->setShortcuts(keys);
        } else {
            // A popup only shows the key, in the menu's shortcut column.
            action->setText(action->text() + QLatin1Char('\t') +
                            keys.first().toString(QKeySequence::NativeText));
        }
    }
    target.addAction(action);
    if (actions != nullptr) actions->emplace(item.id, action);
    return action;
}

// Local files of a drop, as the bytes of their paths, in drop order.
std::vector<std::string> DroppedFiles(const QMimeData& data) {
    std::vector<std::string> paths;
    if (!data.hasFormat(QStringLiteral("text/uri-list"))) return paths;
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    for (QByteArray line : list.split('\n')) {
        // The list's lines end in CR LF, so splitting at the line feed leaves a carriage return
        // that trimming removes. Lines starting with '#' are comments in this format.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::TolerantMode);
        if (!url.isValid() || !url.isLocalFile()) continue;
        const QString host = url.host();
        if (!host.isEmpty() &&
            host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        // The path's own bytes, which need not be UTF-8.
        const QByteArray path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        // The path stays percent-encoded, and so plain ASCII, until the last step. "/tmp/a%20b"
        // becomes "/tmp/a b", and "%FF" becomes the single byte 0xFF instead of being replaced as
        // invalid UTF-8.
        if (!path.isEmpty()) paths.push_back(path.toStdString());
    }
    return paths;
}

// The text formats of a drop in the order the source offers them; other kinds of data (images,
// the desktop's own) are left out, since converting them can be costly and no link is in them.
std::vector<DropFormat> DroppedData(const QMimeData& data) {
    std::vector<DropFormat> formats;
    for (const QString& type : data.formats()) {
        // text/uri-list passes this test too, so a drop of local files appears here as well as in
        // DroppedFiles.
        if (!type.startsWith(QStringLiteral("text/"))) continue;
        formats.push_back({type.toStdString(), data.data(type).toStdString()});
    }
    return formats;
}

// The client area of the main window: its children sit where their state puts them.
class ClientArea : public QWidget {
  public:
    // Runs while MainFrame's base classes are still being constructed, before the frame's own
    // members exist, so it may only store the reference and must not call the frame.
    ClientArea(MainFrame& frame) : QWidget(&frame), m_frame(frame) {}

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        m_frame.ClientChanged();
    }

  private:
    MainFrame& m_frame;
};

}  // namespace

// Searches depth first, testing a window before its children, and returns the first match.
CWnd* FocusedWindowIn(CWnd& wnd) {
    if (wnd.HasFocus()) return &wnd;
    for (CWnd* child : wnd.Children()) {
        if (CWnd* found = FocusedWindowIn(*child)) return found;
    }
    return nullptr;
}

void FillMenu(QMenu& target, const CMenu& menu, std::multimap<UINT, QAction*>* actions) {
    for (const CMenu::Item& item : menu.Items()) {
        if (item.separator) {
            target.addSeparator();
        } else if (item.popup) {
            QMenu* sub = target.addMenu(ToQtTr(item.text));
            FillMenu(*sub, *item.popup, actions);
        } else {
            AddCommand(target, item, actions);
        }
    }
}

// --- FrameView -----------------------------------------------------------------------------

FrameView::FrameView(CDialog& dialog, QWidget& window, QWidget& client)
    : m_dialog(dialog), m_window(window), m_client(client) {
    m_dialog.m_view = this;
    m_window.setWindowTitle(ToQtTr(dialog.GetWindowText()));
    m_window.setAcceptDrops((dialog.GetExStyle() & WS_EX_ACCEPTFILES) != 0);
}

void FrameView::Changed(CWnd&, Aspect aspect, int index) {
    switch (aspect) {
        case Text:
            m_window.setWindowTitle(ToQtTr(m_dialog.GetWindowText()));
            break;
        case Style:
            m_window.setAcceptDrops((m_dialog.GetExStyle() & WS_EX_ACCEPTFILES) != 0);
            break;
        case Redraw: {
            const HICON icon =
                m_dialog.GetIcon(TRUE) != 0 ? m_dialog.GetIcon(TRUE) : m_dialog.GetIcon(FALSE);
            if (icon != 0) m_window.setWindowIcon(ResourceIcon(icon));
            break;
        }
        case Children: {
            const auto& children = m_dialog.Children();
            if (index >= 0 && index < static_cast<int>(children.size())) {
                CreateControl(*children[static_cast<std::size_t>(index)], &m_client);
            } else {
                CreateChildren();
            }
            break;
        }
        default:
            break;
    }
}

void FrameView::CreateChildren() {
    for (CWnd* child : m_dialog.Children()) CreateControl(*child, &m_client);
}

// Has to run before the frame is destroyed if the dialog lives on, since m_view would otherwise
// still point to the frame.
void FrameView::Detach() {
    DetachChildViews(m_dialog);
    m_dialog.m_view = nullptr;
}

// The focus may have been set on a control before its window was shown, so it is looked up in the
// controls' state first. The dialog itself holding the focus counts as no control having it. If
// initFocus is false and no control has the focus, nothing is changed.
void FrameView::PlaceFocus(BOOL initFocus) {
    CWnd* focused = FocusedWindowIn(m_dialog);
    if (focused == &m_dialog) focused = nullptr;
    if (focused == nullptr && initFocus) {
        // The first control of the tab order that takes the focus.
        for (CWnd* child : m_dialog.Children()) {
            if ((child->GetStyle() & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE)) {
                child->SetFocus();
                focused = child;
                break;
            }
        }
    }
    // Passes the focus held in the control's state on to its widget now that the window is up.
    if (focused != nullptr && focused->m_view != nullptr) {
        focused->m_view->Changed(*focused, Focus, -1);
    }
}

// --- MainFrame -----------------------------------------------------------------------------

MainFrame::MainFrame(CDialog& dialog)
    : QMainWindow(nullptr), FrameView(dialog, *this, *new ClientArea(*this)) {
    setObjectName(QStringLiteral("mainWindow"));
    setCentralWidget(&m_client);
    m_client.setObjectName(QStringLiteral("client"));
    BuildMenuBar();
    // The status line: the counts the program gives, and the prompt of the item under the pointer.
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("statusCounts"));
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    // Added as an ordinary widget, not a permanent one, so a prompt shown as a temporary message
    // covers the counts and they come back when it clears.
    statusBar()->addWidget(m_counts, 1);
    CreateChildren();
    FrameView::Changed(dialog, Redraw, -1);
    // Must follow CreateChildren: the stored column widths go to the list widget, which MainList
    // finds among the client's children.
    RestoreWindowState();
}

void MainFrame::Changed(CWnd& wnd, Aspect aspect, int index) {
    if (aspect == StatusText) {
        m_counts->setText(ToQtTr(m_dialog.MessageText()));
        return;
    }
    FrameView::Changed(wnd, aspect, index);
}

namespace {

QString WindowStateFile() {
    // The generic config location is shared by all of the user's programs, so the program's own
    // folder is part of the path.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vellumark/window.ini");
}

// Gathers, parents before their children, the widgets that Tab can reach. A widget with a focus
// proxy is judged by the proxy's policy, and children are visited even when their parent does not
// qualify.
void CollectControls(CWnd& wnd, std::vector<QWidget*>& widgets) {
    for (CWnd* child : wnd.Children()) {
        if (auto* view = dynamic_cast<ControlView*>(child->m_view)) {
            QWidget& widget = view->Widget();
            QWidget* focus = widget.focusProxy() != nullptr ? widget.focusProxy() : &widget;
            if ((focus->focusPolicy() & Qt::TabFocus) && !widget.isHidden()) {
                widgets.push_back(&widget);
            }
        }
        CollectControls(*child, widgets);
    }
}

}  // namespace

ListViewWidget* MainFrame::MainList() const {
    return m_client.findChild<ListViewWidget*>();
}

void MainFrame::RestoreWindowState() {
    QSettings settings(WindowStateFile(), QSettings::IniFormat);
    // Only kept here; Show applies it. The column widths below are handed to the list at once.
    m_restoredGeometry = settings.value(QStringLiteral("MainWindow/geometry")).toByteArray();
    std::vector<int> widths;
    for (const QVariant& width : settings.value(QStringLiteral("MainWindow/columns")).toList()) {
        widths.push_back(width.toInt());
    }
    if (ListViewWidget* list = MainList(); list != nullptr && !widths.empty()) {
        list->RestoreColumnWidths(std::move(widths));
    }
}

void MainFrame::SaveWindowState() {
    // A window that was never shown has no geometry worth keeping, and saving it would overwrite
    // the one from the last session.
    if (!m_shown) return;
    QSettings settings(WindowStateFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MainWindow/geometry"), saveGeometry());
    if (ListViewWidget* list = MainList()) {
        QVariantList widths;
        for (const int width : list->ColumnWidths()) widths.append(width);
        if (!widths.isEmpty()) settings.setValue(QStringLiteral("MainWindow/columns"), widths);
    }
    settings.sync();
}

void MainFrame::OrderTabs() {
    std::vector<QWidget*> controls;
    CollectControls(m_dialog, controls);
    // Controls can have different parents, so their corners are compared in the main window's
    // coordinates.
    const auto top = [this](QWidget* w) { return w->mapTo(this, QPoint(0, 0)); };
    std::stable_sort(controls.begin(), controls.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = top(a), pb = top(b);
        // Controls whose tops lie within a few pixels share a row and go left to right.
        if (std::abs(pa.y() - pb.y()) > 8) return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    // setTabOrder links one pair at a time, so the pairs are given in sequence: a to b, then b to
    // c.
    for (std::size_t i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(controls[i - 1], controls[i]);
    }
}

void MainFrame::BuildMenuBar() {
    CMenu* menu = m_dialog.GetMenu();
    if (menu == nullptr) return;
    menu->m_view = this;
    QMenuBar* bar = menuBar();
    for (const CMenu::Item& item : menu->Items()) {
        if (item.separator) continue;
        if (item.popup) {
            QMenu* popup = bar->addMenu(ToQtTr(item.text));
            popup->setObjectName(QStringLiteral("menu-%1").arg(bar->actions().size()));
            FillMenu(*popup, *item.popup, &m_actions);
        } else {
            AddCommand(*bar, item, &m_actions);
        }
    }
    // Commands of the keyboard that no menu item carries still reach the window.
    for (const res::Shortcut& shortcut : res::Shortcuts()) {
        if (m_actions.count(shortcut.command) != 0) continue;
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("command-%1").arg(shortcut.command));
        action->setData(shortcut.command);
        action->setShortcuts(ShortcutsOf(shortcut.command));
        addAction(action);
        m_actions.emplace(shortcut.command, action);
    }
    for (auto& [id, action] : m_actions) {
        const UINT command = id;
        QAction* self = action;
        connect(action, &QAction::triggered, this, [this, command, self] {
            Deliver([this, command] { m_dialog.OnCommand(command, 0); });
            // Qt flips a checkable action by itself; the menu's state decides.
            if (CMenu* root = m_dialog.GetMenu()) {
                ApplyMarks(*self, root->GetMenuState(command, MF_BYCOMMAND));
            }
        });
    }
}

void MainFrame::MarksChanged(CMenu& menu, UINT id) {
    const UINT state = menu.GetMenuState(id, MF_BYCOMMAND);
    // One command can stand in several places of the menu, and each of its actions has to show the
    // same marks.
    const auto range = m_actions.equal_range(id);
    for (auto it = range.first; it != range.second; ++it) ApplyMarks(*it->second, state);
}

void MainFrame::FitToScreen(bool centre) {
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    // The frame's own margins; before the window manager has framed the window, room for a
    // title bar and thin borders.
    QSize margins = frameGeometry().size() - geometry().size();
    if (margins.isNull()) margins = QSize(8, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
    const QSize fitted = size().boundedTo(available.size() - margins).expandedTo(minimumSize());
    if (fitted != size()) resize(fitted);
    QRect area = frameGeometry();
    if (centre) {
        area.moveCenter(available.center());
    } else {
        // A place kept from a larger screen, or from another arrangement of screens.
        area.moveRight(std::min(area.right(), available.right()));
        area.moveBottom(std::min(area.bottom(), available.bottom()));
        area.moveLeft(std::max(area.left(), available.left()));
        area.moveTop(std::max(area.top(), available.top()));
    }
    move(area.topLeft());
}

void MainFrame::Show(BOOL initFocus) {
    const bool restored = !m_restoredGeometry.isEmpty() && restoreGeometry(m_restoredGeometry);
    if (!restored) {
        const CRect& rect = m_dialog.WindowRectInParent();
        resize(rect.Width(),
               rect.Height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    }
    // Neither the template's size in a large font nor a size kept from a larger screen may make
    // the window larger than the screen it opens on.
    if (!isMaximized() && !isFullScreen()) FitToScreen(!restored);
    show();
    // Once shown, the frame's margins may be known: it must fit with them too.
    if (!isMaximized() && !isFullScreen()) FitToScreen(false);
    raise();
    activateWindow();
    PlaceFocus(initFocus);
    m_shown = true;
    ClientChanged();
    OrderTabs();
}

void MainFrame::Detach() {
    SaveWindowState();
    // FrameView knows only the dialog and its controls, so the menu's link is cut here.
    if (CMenu* menu = m_dialog.GetMenu()) menu->m_view = nullptr;
    FrameView::Detach();
}

// Reached from the client area's resize, from a change of window state and from Show. Maximising
// can therefore report the same size twice, and the dialog's handler has to bear repeats.
void MainFrame::ClientChanged() {
    if (!m_shown) return;
    UINT type = SIZE_RESTORED;
    int width = m_client.width();
    int height = m_client.height();
    if (isMinimized()) {
        type = SIZE_MINIMIZED;
        width = 0;
        height = 0;
    } else if (isMaximized()) {
        type = SIZE_MAXIMIZED;
    }
    // The lambda holds local variables by reference, so this relies on Deliver running it before
    // it returns. The drop handling relies on the same.
    Deliver([&] { m_dialog.ClientResized(type, width, height); });
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // The window goes away only when the dialog ends.
    event->ignore();
    Deliver([this] { m_dialog.OnClose(); });
}

void MainFrame::keyPressEvent(QKeyEvent* event) {
    // The Enter key of the number pad carries the keypad modifier; without masking it, that key
    // would not count as unmodified.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // A button with the focus is the default one, as in any dialog.
                if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                    button->click();
                } else {
                    Deliver([this] { m_dialog.OnCommand(IDOK, BN_CLICKED); });
                }
                return;
            case Qt::Key_Escape:
                Deliver([this] { m_dialog.OnCommand(IDCANCEL, BN_CLICKED); });
                return;
            default:
                break;
        }
    }
    if (modifiers == Qt::ShiftModifier && event->key() == Qt::Key_F10) {
        // Shift+F10 asks for the context menu from the keyboard, as the menu key does.
        QWidget* target = focusWidget() != nullptr ? focusWidget() : this;
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        // sendEvent finishes handling before it returns, so the event can live on the stack. Its
        // positions are null, so a receiver has to go by the Keyboard reason to place its menu.
        QApplication::sendEvent(target, &menuEvent);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising need not resize the client area, so the resize event alone would not report it.
    if (event->type() == QEvent::WindowStateChange) ClientChanged();
    // Only the main window's own activation, not the return from one of its dialogs' boxes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        QApplication::activeModalWidget() == nullptr)
        Deliver([this] { m_dialog.OnActivateApp(TRUE); });
}

namespace {

// A drop is taken as a copy whatever the source proposes: a move would let the file manager or
// the browser delete what it let go of. A source that offers no copy is refused.
bool TakeAsCopy(QDropEvent& event, bool wanted) {
    // A source that proposes a move but also allows a copy gets a copy; one that allows only a
    // move is refused.
    if (!wanted || !(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    // Plain accept() keeps the action set above, whereas acceptProposedAction() would put the
    // source's proposal back.
    event.accept();
    return true;
}

}  // namespace

// The dialog is asked about the data only when there are no local files, as a single file is
// enough to take the drag.
bool MainFrame::TakesDrop(const QMimeData& data) {
    return acceptDrops() &&
           (!DroppedFiles(data).empty() || m_dialog.AcceptsDropData(DroppedData(data)));
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
    TakeAsCopy(*event, TakesDrop(*event->mimeData()));
}

void MainFrame::dragMoveEvent(QDragMoveEvent* event) {
    // Each move event carries its own drop action, so the copy has to be set again every time.
    TakeAsCopy(*event, TakesDrop(*event->mimeData()));
}

void MainFrame::dropEvent(QDropEvent* event) {
    DropFiles drop{DroppedFiles(*event->mimeData())};
    const std::vector<DropFormat> formats = DroppedData(*event->mimeData());
    // Asked even when there are files, unlike in TakesDrop: a drop can hold both a file and a
    // link, and then both handlers below run, files first.
    const bool links = m_dialog.AcceptsDropData(formats);
    if (!TakeAsCopy(*event, acceptDrops() && (!drop.paths.empty() || links))) return;
    // Local files are shortcut files to read; the other addresses are links.
    if (!drop.paths.empty()) Deliver([&] { m_dialog.OnDropFiles(&drop); });
    if (links) Deliver([&] { m_dialog.OnDropData(formats); });
}

// --- DialogFrame ---------------------------------------------------------------------------

DialogFrame::DialogFrame(CDialog& dialog, QWidget* parent)
    : QDialog(parent), FrameView(dialog, *this, *this) {
    setObjectName(QStringLiteral("dialog-%1").arg(dialog.TemplateId()));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    CreateChildren();
    // Picks up an icon the dialog was given before this frame became its view.
    FrameView::Changed(dialog, Redraw, -1);
}

void DialogFrame::Show(BOOL initFocus) {
    // Laid out now that OnInitDialog has filled the controls and moved what it moves.
    if (LayOutDialog(*this, m_dialog)) {
        setSizeGripEnabled(true);
        // Takes the larger value in each direction: a hint of 300 x 200 with a minimum of 320 x
        // 180 gives 320 x 200.
        resize(sizeHint().expandedTo(minimumSizeHint()));
    }
    // Has to be set before show(), as a change of modality does not take effect on a visible
    // window.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    PlaceFocus(initFocus);
}

// QDialog's own handler would call reject(), which here sends IDCANCEL. Closing the window goes to
// OnClose instead, and the ignored event leaves the window up.
void DialogFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    Deliver([this] { m_dialog.OnClose(); });
}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                // The button with the focus, else the default button, else plain OK.
                QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
                // Hidden or disabled default buttons are passed over, so Enter can fall through to
                // IDOK.
                if (target == nullptr) {
                    for (QPushButton* button : findChildren<QPushButton*>()) {
                        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                            target = button;
                            break;
                        }
                    }
                }
                if (target != nullptr) {
                    target->click();
                } else {
                    Deliver([this] { m_dialog.OnCommand(IDOK, BN_CLICKED); });
                }
                return;
            }
            case Qt::Key_Escape:
                reject();
                return;
            default:
                break;
        }
    }
    // Goes past QDialog on purpose: its handler has its own treatment of Enter and Escape, which
    // would compete with the one above.
    QWidget::keyPressEvent(event);
}

// Does not call QDialog::reject, so the window stays until the dialog itself ends; OnCommand may
// keep it open.
void DialogFrame::reject() {
    Deliver([this] { m_dialog.OnCommand(IDCANCEL, BN_CLICKED); });
}

}  // namespace vmqt
