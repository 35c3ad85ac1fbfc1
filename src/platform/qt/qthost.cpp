/*
 * Runs the framework's dialogs as Qt windows, each in its own nested event loop, and carries menu
 * requests, timers, folder changes, session ends and finished background work back to them through
 * Deliver. RunModal keeps a stack of Run records, newest last; boxes, menus and new dialogs take
 * the topmost visible window of that stack as parent. The slots that call into dialogs have
 * m_context as receiver, so destroying it cuts them off. A worker thread hands over its result by
 * a queued call and the signal handler by a byte in a pipe, so dialogs are called on the window's
 * thread.
 */
#include "platform/qt/qthost.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/ground/utf8.h"
#include "platform/qt/qtcontrols.h"
#include "platform/qt/qtframes.h"
#include "platform/qt/qthandover.h"
#include "platform/qt/qtiowatch.h"
#include "platform/qt/qtlistview.h"
#include "platform/qt/qttext.h"
#include "platform/registry/registry.h"
#include "platform/system/folderwatch.h"
#include "platform/system/launch.h"
#include "platform/ui/app.h"
#include "res/translation.h"

// The destructor's body runs before watch is destroyed, so the notifier is off before the watch
// behind its descriptor goes. The notifier is still null when Start failed.
struct QtHost::FolderWatching {
    // The notifier goes first, later: the watch may end inside its own signal.
    ~FolderWatching() {
        if (notifier == nullptr) return;
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    QSocketNotifier* notifier = nullptr;
    FolderWatch watch;
};

// One running dialog. It lives on RunModal's stack; m_runs and m_main point to it and are cleared
// of it before that call returns.
struct QtHost::Run {
    explicit Run(CDialog& d) : dialog(d) {}
    CDialog& dialog;
    vmqt::FrameView* frame = nullptr;
    QEventLoop loop;
    // Needed beside loop.exit, which has no effect on a loop that hasn't started: a dialog may end
    // within OnInitDialog.
    bool ended = false;
    bool ready = false;           // OnInitDialog has run and the window is shown
    CWnd* focusBefore = nullptr;  // in the window below, when the run began
};

namespace {

// The pipe's write end, or -1 without handlers. The type is one that a signal handler may read.
volatile std::sig_atomic_t g_signalWrite = -1;
// Each ends the program like the session's end: the collection is saved, no box is shown.
constexpr int kSaveSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Compares addresses only: wnd may be a window that has gone since.
bool IsWithin(const CWnd* wnd, const CWnd& root) {
    if (wnd == &root) return true;
    for (const CWnd* child : root.Children()) {
        if (IsWithin(wnd, *child)) return true;
    }
    return false;
}

// Does only what a signal handler may: write is allowed there, and errno is put back so the
// interrupted code sees its own value. If the pipe is full the byte is lost, but a wake-up is
// already waiting in it.
extern "C" void WakeOnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalWrite, &byte, 1);
    errno = saved;
}

// A click in a list can land on a child widget such as its viewport, hence the climb through the
// parents. It stops at the window, so null means there is no list in between.
vmqt::ListViewWidget* ListOf(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (auto* list = dynamic_cast<vmqt::ListViewWidget*>(w)) return list;
    }
    return nullptr;
}

// Right-clicks and the menu key anywhere in the main window reach the main window.
class ContextMenuRouter : public QObject {
  public:
    explicit ContextMenuRouter(QObject* parent) : QObject(parent) {}

  protected:
    // Installed on the application, so it is asked about events all over the program and lets pass
    // all but context menus inside a MainFrame. Other dialogs keep Qt's own handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* frame = dynamic_cast<vmqt::MainFrame*>(widget->window());
        if (frame == nullptr) return false;
        // The menu bar is part of the window's frame, where a right-click means nothing.
        for (QWidget* w = widget; w != nullptr && w != frame; w = w->parentWidget()) {
            if (qobject_cast<QMenuBar*>(w) != nullptr) return false;
        }
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // Stays at -1,-1 when the menu key was pressed outside a list or the list gives no row
        // point.
        CPoint at{-1, -1};
        if (menuEvent->reason() != QContextMenuEvent::Keyboard) {
            at = CPoint{menuEvent->globalPos().x(), menuEvent->globalPos().y()};
        } else if (auto* list = ListOf(widget)) {
            // From the keyboard in a list, the menu opens at the row it is about.
            if (const auto point = list->SelectedRowPoint()) at = CPoint{point->x(), point->y()};
        }
        CDialog& dialog = frame->Dialog();
        CWnd* wnd = vmqt::ControlOf(widget);
        // A widget that belongs to no control counts as the dialog itself.
        if (wnd == nullptr) wnd = &dialog;
        Deliver([&] { dialog.OnContextMenu(wnd, at); });
        // Ends the event here, so the widget doesn't handle it as well.
        return true;
    }
};

QMessageBox::Icon BoxIcon(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A box's text with every very long line (a name or an address it quotes) shortened.
QString BoxText(const std::string& english) {
    const std::string text = res::Tr(english);
    QStringList lines;
    std::size_t start = 0;
    // Cuts after translation, line by line. In a text of "a", a line break and "b", the first
    // round takes "a" and moves start to 2; the second finds no further break, takes "b" and
    // stops. Empty lines are kept.
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        lines.append(vmqt::ToQtShown(line, vmqt::kShownLine));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines.join(QLatin1Char('\n'));
}

// "Description|*.EXT|...||" as Qt's "Description (*.EXT)" filters.
QStringList NameFilters(const std::string& filter) {
    QStringList parts = vmqt::ToQtTr(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts in pairs; an unpaired last part is left out. Text|*.TXT;*.CSV|All|*.*||
    // splits into six parts: two pairs give Text (*.TXT *.CSV) and All (*.*), and the empty pair
    // at 4 and 5 ends the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns));
    }
    return filters;
}

// Milliseconds since the process started, from the kernel's record of its start.
long long MillisecondsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The name in field 2 may itself hold spaces and brackets, so the last bracket is the one that
    // closes it. The fields start two characters on, after the space.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // Field 22 of the file, counted after the name (field 2) and the state (field 3).
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    // The field counts clock ticks since boot: 12345 ticks at 100 a second make 123.45 seconds.
    // CLOCK_BOOTTIME counts from the same moment, so the two can be subtracted.
    const double started =
        std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double elapsed =
        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
    return static_cast<long long>(elapsed * 1000.0);
}

}  // namespace

QtHost::QtHost() : m_context(std::make_unique<QObject>()) {
    // The program's windows come and go inside nested runs; the last one closing ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    // Owned by m_context, so the filter leaves the application when that is destroyed.
    qApp->installEventFilter(new ContextMenuRouter(m_context.get()));
#ifndef QT_NO_SESSIONMANAGER
    // Direct, so the save is done by the time the request returns to the session manager. Unlike
    // EndSession, this path saves and lets the process go on.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, m_context.get(),
        [this](QSessionManager&) { SessionSaveRequested(); }, Qt::DirectConnection);
#endif
    // Neither end blocks: the handler can't stall on a full pipe, and the draining loop below
    // stops once the pipe is empty. If the pipe can't be made, no handlers are installed.
    if (::pipe2(m_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_signalWrite = m_signalPipe[1];
        struct sigaction action {};
        action.sa_handler = WakeOnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int sig : kSaveSignals) sigaction(sig, &action, nullptr);
        auto* notifier =
            new QSocketNotifier(m_signalPipe[0], QSocketNotifier::Read, m_context.get());
        QObject::connect(notifier, &QSocketNotifier::activated, m_context.get(), [this, notifier] {
            char bytes[16];
            while (::read(m_signalPipe[0], bytes, sizeof bytes) > 0) {
            }
            // A further signal during the save finds the notifier off and can't start a second end
            // from inside it.
            notifier->setEnabled(false);
            EndSession();
        });
    }
}

QtHost::~QtHost() {
    // A worker's last act is posting its result to the context: it must end before that goes.
    for (const WorkerHandle& job : m_work)
        if (job->thread.joinable()) job->thread.join();
    // The order matters: the handlers go first, so none writes to a closed descriptor; then
    // m_context with the notifier; the descriptors last, as the notifier watches one of them.
    if (m_signalPipe[0] >= 0) {
        for (const int sig : kSaveSignals) signal(sig, SIG_DFL);
        g_signalWrite = -1;
        m_context.reset();
        ::close(m_signalPipe[0]);
        ::close(m_signalPipe[1]);
    }
}

QWidget* QtHost::MainWindow() const {
    return m_main != nullptr ? &m_main->frame->Window() : nullptr;
}

// Searches from the newest run down. One whose window isn't visible yet, as during its
// OnInitDialog, is passed over, so a box opened then belongs to the window below.
QWidget* QtHost::TopWindow() const {
    for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it) {
        QWidget& window = (*it)->frame->Window();
        if (window.isVisible()) return &window;
    }
    return nullptr;
}

// Blocks until the dialog has ended. OnInitDialog and the steps of showing can each end it, so
// that is tested before Show and again before exec, which would otherwise wait for an end already
// past.
void QtHost::RunModal(CDialog& dialog) {
    Run run(dialog);
    if (!m_runs.empty()) run.focusBefore = vmqt::FocusedWindowIn(m_runs.back()->dialog);
    // The first dialog with a menu becomes the main window; another one opened while it runs gets
    // a DialogFrame.
    const bool isMain = m_main == nullptr && dialog.GetMenu() != nullptr;
    std::unique_ptr<QWidget> window;
    if (isMain) {
        auto* frame = new vmqt::MainFrame(dialog);
        window.reset(frame);
        run.frame = frame;
        m_main = &run;
    } else {
        // TopWindow is asked before this run is on the list, so the parent is a window below it.
        auto* frame = new vmqt::DialogFrame(dialog, TopWindow());
        window.reset(frame);
        run.frame = frame;
    }
    // The frame must be set by now, as TopWindow reads it for the runs in the list.
    m_runs.push_back(&run);

    BOOL initFocus = TRUE;
    Deliver([&] { initFocus = dialog.OnInitDialog(); });
    if (!run.ended && !dialog.IsEnded()) {
        run.frame->Show(initFocus);
        if (isMain) MainWindowShown(run);
        if (!run.ended && !dialog.IsEnded()) run.loop.exec();
    }

    // Off the list before the focus and activation steps, which expect the window below at its
    // end.
    m_runs.pop_back();
    if (isMain) m_main = nullptr;
    // The watch is keyed by the dialog's address, so it must not outlast this run.
    WatchIo(dialog, nullptr, {});
    // The focus goes back to the window below, where it was when the dialog opened.
    if (!m_runs.empty() && vmqt::FocusedWindowIn(dialog) != nullptr) {
        CDialog& below = m_runs.back()->dialog;
        CWnd* back = run.focusBefore;
        // The remembered control may have been destroyed meanwhile, so it is looked for by address
        // among the present ones; failing that, the dialog below takes the focus itself.
        if (back == nullptr || !IsWithin(back, below)) back = &below;
        back->SetFocus();
    }
    // The views come off the dialog while the widgets still exist; the next step deletes them.
    run.frame->Detach();
    window.reset();
    // The owner becomes the active window again, as the dialog was modal to it.
    if (QWidget* below = TopWindow()) below->activateWindow();
}

void QtHost::MainWindowShown(Run& run) {
    // From here on a session end calls OnEndSession; before this SessionSaveRequested does
    // nothing.
    run.ready = true;
    QWidget& window = run.frame->Window();
    // A measuring aid: report the time from the process's start to the drawn window, then stop.
    if (std::getenv("VELLUMARK_MEASURE_STARTUP") != nullptr) {
        window.repaint();
        QApplication::processEvents();
        std::printf("window shown %lld ms after the process started\n", MillisecondsSinceStart());
        std::fflush(stdout);
        std::_Exit(0);
    }
    // The first picture reaches the screen before the rest of the start-up runs.
    window.repaint();
    Deliver([&] { run.dialog.OnShown(); });
    // OnShown may have ended the dialog, and then the callback is left out.
    if (run.ended || run.dialog.IsEnded()) return;
    if (onMainWindowShown) onMainWindowShown(run.dialog, window);
}

// Marks the run and leaves its loop. If other loops are nested in that one, RunModal goes on only
// after they have returned. A dialog that isn't running is ignored.
void QtHost::EndModal(CDialog& dialog) {
    for (Run* run : m_runs) {
        if (&run->dialog == &dialog) {
            run->ended = true;
            run->loop.exit(0);
            return;
        }
    }
}

void QtHost::SessionSaveRequested() {
    if (m_main == nullptr || !m_main->ready) return;
    CDialog& dialog = m_main->dialog;
    Deliver([&] { dialog.OnEndSession(TRUE); });
}

// The flag keeps a call that arrives during the save from starting it again. _Exit runs no
// destructors or exit handlers, so the stdio buffers are flushed and the registry store is closed
// by hand first.
void QtHost::EndSession() {
    if (m_ending) return;
    m_ending = true;
    // Before the main window is ready nothing can have changed, so there is nothing to save.
    SessionSaveRequested();
    std::fflush(nullptr);
    RegistryCloseStore();
    std::_Exit(0);
}

int QtHost::MessageBox(const std::string& text, UINT style) {
    // Any other button type gets a single OK.
    const bool okCancel = (style & MB_TYPEMASK) == MB_OKCANCEL;
    QMessageBox box(BoxIcon(style), QStringLiteral("Vellumark"), BoxText(text),
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    TopWindow());
    // Without this Qt would guess the format, and a quoted name that looks like markup would be
    // rendered as such.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the window counts as this button, so a box with just OK then returns IDOK.
    box.setEscapeButton(okCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Ok) ? IDOK : IDCANCEL;
}

void QtHost::FileErrorBox(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vellumark"), BoxText(text),
                    QMessageBox::Ok, TopWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Returns the chosen path as file name bytes, or nothing when the user cancels. A folder request
// is finished in its own branch; the filters, the suffix and the care for the proposed name apply
// to files.
std::optional<std::string> QtHost::FileDialog(const FileDialogRequest& request) {
    QString title = vmqt::ToQtTr(request.title);
    if (title.isEmpty())
        title = request.open ? QFileDialog::tr("Open") : QFileDialog::tr("Save As");
    QFileDialog dialog(TopWindow(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !useDesktopFileDialog);
    if (request.folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (!request.initialName.empty()) dialog.setDirectory(vmqt::ToQt(request.initialName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QFile::encodeName(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath())
            .toStdString();
    }
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before replacing a file unless told otherwise, so a missing prompt flag has to be
    // passed on.
    if (!request.open && (request.flags & OFN_OVERWRITEPROMPT) == 0) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(vmqt::ToQt(request.defaultExtension));
    }
    if (!request.initialName.empty()) dialog.selectFile(vmqt::ToQt(request.initialName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    const QFileInfo file(chosen.first());
    std::string path = QFile::encodeName(file.absoluteFilePath()).toStdString();
    // A proposed name that was not UTF-8 goes back as its own bytes when the user kept it.
    const std::string& initial = request.initialName;
    // The shown form of such a name can't be turned back into its bytes. If the chosen name equals
    // that form, the original bytes are joined to the folder the user picked.
    if (!IsValidUtf8(initial)) {
        const std::size_t slash = initial.rfind('/');
        const std::string base = slash == std::string::npos ? initial : initial.substr(slash + 1);
        if (file.fileName() == vmqt::ToQt(base)) {
            path = QFile::encodeName(file.absolutePath()).toStdString() + "/" + base;
        }
    }
    // Saving with a choice of kinds: a name without extension takes the chosen kind's, so the
    // caller can tell the kind from the name.
    if (!request.open && filters.size() > 1 && file.suffix().isEmpty()) {
        const QString kind = dialog.selectedNameFilter();
        // In "Text (*.txt *.csv)" the match is at 5; the text from 7 on is cut at the space,
        // leaving .txt. With a single pattern the closing bracket makes the cut.
        const qsizetype star = kind.indexOf(QStringLiteral("(*."));
        if (star >= 0) {
            const QString extension =
                kind.mid(star + 2).section(QLatin1Char(' '), 0, 0).section(QLatin1Char(')'), 0, 0);
            // A filter such as "All (*.*)" gives .*, which is no extension, so the name stays as
            // typed.
            if (!extension.contains(QLatin1Char('*'))) path += extension.toStdString();
        }
    }
    return path;
}

UINT QtHost::TrackPopupMenu(CMenu& menu, UINT, CPoint at, CWnd&) {
    QMenu popup(TopWindow());
    popup.setObjectName(QStringLiteral("popup-%1").arg(menu.ResourceId()));
    // Null, as the popup lives for this call only and nobody needs its actions later.
    vmqt::FillMenu(popup, menu, nullptr);
    QAction* chosen = popup.exec(QPoint(at.x, at.y));
    // A menu closed without a choice gives null, which is reported as command 0.
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

CSize QtHost::DialogBaseUnits(const LOGFONT& font) {
    const QFontMetrics metrics(vmqt::FontFromLogFont(font));
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average width of the 52 letters, rounded to the nearest whole: 364 gives 14, then 15 / 2
    // = 7; 390 gives 15, then 16 / 2 = 8.
    return {(width / 26 + 1) / 2, metrics.height()};
}

CSize QtHost::TextExtent(const LOGFONT& font, std::string_view text) {
    const QFontMetrics metrics(vmqt::FontFromLogFont(font));
    return {metrics.horizontalAdvance(vmqt::ToQt(text)), metrics.height()};
}

COLORREF QtHost::SysColor(int index) {
    const QPalette palette = QApplication::palette();
    // Two roles are told apart: every index but COLOR_HIGHLIGHT gets the window text colour.
    const QColor colour =
        palette.color(index == COLOR_HIGHLIGHT ? QPalette::Highlight : QPalette::WindowText);
    return RGB(colour.red(), colour.green(), colour.blue());
}

void QtHost::MessageBeep(UINT) {
    QApplication::beep();
}

void QtHost::SetCursor(HCURSOR cursor) {
    vmqt::SetCurrentCursor(cursor);
}

CPoint QtHost::ClientOrigin(const CDialog& dialog) {
    for (Run* run : m_runs) {
        if (&run->dialog == &dialog) {
            const QPoint origin = run->frame->Client().mapToGlobal(QPoint(0, 0));
            return {origin.x(), origin.y()};
        }
    }
    return {0, 0};
}

UINT QtHost::ShellOpen(const std::string& target, int) {
    return LaunchWithDesktop(target);
}

UINT QtHost::Exec(const std::string& commandLine, const std::vector<std::string>& words, int) {
    return LaunchCommandLine(commandLine, words);
}

// A dialog has at most one watch. The old one is stopped before a new one is made, and a null work
// just stops it.
void QtHost::WatchIo(CDialog& dialog, IoWork* work, std::function<void()> stepped) {
    if (auto it = m_watches.find(&dialog); it != m_watches.end()) {
        it->second->Stop();
        m_watches.erase(it);
    }
    if (work != nullptr) {
        m_watches[&dialog] = new vmqt::IoWatch(*work, std::move(stepped), m_context.get());
    }
}

std::optional<std::string> QtHost::ClipboardText(const std::string& mime) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString format = QString::fromStdString(mime);
    if (data == nullptr || !data->hasFormat(format)) return std::nullopt;
    const QByteArray bytes = data->data(format);
    // Built with the length, so zero bytes inside the data are kept.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void QtHost::SetClipboard(const ClipboardFormats& formats) {
    // One object carries all the formats, since each setMimeData replaces the whole clipboard. The
    // clipboard then owns it.
    auto* data = new QMimeData;
    for (const auto& [mime, bytes] : formats) {
        data->setData(QString::fromStdString(mime),
                      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

// A window and id already known restart the same timer with the new interval, without a second
// connection. The slot holds window by reference, so KillTimer must come before window is
// destroyed.
void QtHost::SetTimer(CDialog& window, UINT id, UINT elapseMs) {
    auto& timer = m_timers[{&window, id}];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, m_context.get(),
                         [&window, id] { Deliver([&] { window.OnTimer(id); }); });
    }
    // QTimer takes an int, so 3000000000 is cut to 2147483647 rather than turning negative.
    timer->start(static_cast<int>(std::min<UINT>(elapseMs, INT_MAX)));
}

void QtHost::KillTimer(CDialog& window, UINT id) {
    auto it = m_timers.find({&window, id});
    if (it == m_timers.end()) return;
    it->second->stop();
    // The timer may be the one whose timeout is running now: it goes once that returns.
    it->second.release()->deleteLater();
    // The pointer was released above, so this drops an empty entry and deletes nothing.
    m_timers.erase(it);
}

// The old watch goes first, so the window is left with none when Start fails. An empty folder just
// ends the watching.
bool QtHost::WatchFolder(CDialog& window, const std::string& folder) {
    m_folders.erase(&window);
    if (folder.empty()) return true;
    auto watching = std::make_unique<FolderWatching>();
    if (!watching->watch.Start(folder)) return false;
    watching->notifier = new QSocketNotifier(watching->watch.fd(), QSocketNotifier::Read);
    // Points into the heap object, which stays put when its unique_ptr moves into m_folders.
    FolderWatch* watch = &watching->watch;
    QObject::connect(watching->notifier, &QSocketNotifier::activated, m_context.get(),
                     [&window, watch] {
                         if (watch->TakeChanges()) Deliver([&] { window.OnFolderChanged(); });
                     });
    m_folders[&window] = std::move(watching);
    return true;
}

// Belongs on the window's thread, like deliver, because m_work and m_waits have no lock. Only Run
// is meant for the worker.
void QtHost::StartWork(WorkerHandle job) {
    m_work.erase(std::remove_if(m_work.begin(), m_work.end(),
                                [](const WorkerHandle& done) { return done->Finished(); }),
                 m_work.end());
    m_work.push_back(job);
    QObject* context = m_context.get();
    WorkerJob* raw = job.get();
    const auto deliver = [this, raw] {
        const auto it = std::find_if(m_work.begin(), m_work.end(),
                                     [raw](const WorkerHandle& j) { return j.get() == raw; });
        if (it == m_work.end()) return;
        // A copy of the handle, since Complete may start new work, which changes m_work and would
        // invalidate the iterator.
        const WorkerHandle job = *it;
        Deliver([&job] { job->Complete(); });
        // Comes after Complete, so a waiting caller goes on with the result already taken in.
        for (const auto& [waited, loop] : m_waits)
            if (waited == raw) loop->quit();
    };
    try {
        job->thread = std::thread([raw, context, deliver] {
            raw->Run();
            // Delivered on the window's thread once the thread is done with the job.
            QMetaObject::invokeMethod(context, deliver, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work runs here, as the headless host runs it.
        raw->Run();
        // Here Complete runs before StartWork returns, so a caller must have its state ready
        // before the call.
        deliver();
    }
}

void QtHost::WaitForWork(WorkerJob& job, const std::string& progress) {
    if (job.Finished()) return;
    QEventLoop loop;
    // Registered so that deliver can find this loop and quit it when the job is done.
    m_waits.emplace_back(&job, &loop);
    // A short wait shows nothing; a longer one a line that says what the window waits for.
    std::unique_ptr<QProgressDialog> line;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, [&] {
        // No cancel text means no cancel button, and the range 0 to 0 shows a busy bar without a
        // percentage.
        line =
            std::make_unique<QProgressDialog>(vmqt::ToQtTr(progress), QString(), 0, 0, TopWindow());
        line->setWindowTitle(QStringLiteral("Vellumark"));
        line->setObjectName(QStringLiteral("workProgress"));
        line->setWindowModality(Qt::WindowModal);
        line->setMinimumDuration(0);
        line->setAutoClose(false);
        line->setAutoReset(false);
        line->show();
    });
    later.start(300);
    // The window repaints and answers the desktop while it waits, but takes no input that could
    // start another command (or close it) halfway through this one.
    QPointer<QWidget> blocked = TopWindow();
    // In a nested wait the window is already disabled; only the wait that disabled it enables it
    // again.
    const bool wasEnabled = blocked != nullptr && blocked->isEnabled();
    if (wasEnabled) blocked->setEnabled(false);
    if (!job.Finished()) loop.exec();
    if (wasEnabled && blocked != nullptr) blocked->setEnabled(true);
    // Found by job and loop together, as several waits may be for the same job. The entry must go
    // before the local loop does.
    m_waits.erase(std::find(m_waits.begin(), m_waits.end(), std::make_pair(&job, &loop)));
}
