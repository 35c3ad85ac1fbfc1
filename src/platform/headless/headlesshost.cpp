/*
 * Runs dialogs without a screen: queued answers play the user, and what the program shows or
 * launches is recorded as events. RunModal is the centre: a dialog with a menu becomes the main
 * window and is handed to the driver, while other dialogs loop over queued answers and watched
 * work until they end. Handlers called on the way may end the dialog, open another or change
 * timers and watches, so state is checked again after them and copied before them where needed.
 * Timers run on the host's own clock, which AdvanceTime alone moves.
 */
#include "platform/headless/headlesshost.h"

#include <poll.h>

#include <algorithm>
#include <climits>

#include "platform/ui/controls.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/styles.h"

namespace {

// Looks at the icon bits alone, so MB_ICONSTOP | MB_OKCANCEL still gives "stop".
std::string StyleName(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP:
            return "stop";
        case MB_ICONQUESTION:
            return "question";
        case MB_ICONEXCLAMATION:
            return "exclamation";
        case MB_ICONINFORMATION:
            return "information";
        default:
            return "none";
    }
}

// Sets a dialog's field as the user would type or choose it.
void ApplyField(CDialog& dialog, int id, const std::string& text) {
    // The control's class decides how the text is applied. An id the dialog lacks gives null,
    // which every cast passes on as null, so nothing happens.
    CWnd* control = dialog.GetDlgItem(id);
    if (auto* combo = dynamic_cast<CComboBox*>(control)) {
        const auto& entries = combo->Entries();
        // The match is exact, case included. With no equal entry the selection stays as it was; of
        // equal entries the first is taken.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == text) {
                combo->SetCurSel(static_cast<int>(i));
                break;
            }
        }
    } else if (auto* list = dynamic_cast<CListCtrl*>(control)) {
        const std::size_t rows = static_cast<std::size_t>(list->GetItemCount());
        // Stops at the shorter of text and rows: "1-0" on five rows checks row 0, leaves row 1,
        // clears row 2 and does not reach rows 3 and 4.
        for (std::size_t i = 0; i < text.size() && i < rows; ++i) {
            if (text[i] == '1' || text[i] == '0')
                Deliver([&] { list->CheckByUser(static_cast<int>(i), text[i] == '1'); });
        }
    } else if (auto* edit = dynamic_cast<CEdit*>(control)) {
        Deliver([&] { edit->Type(text); });
    } else if (control != nullptr) {
        control->SetWindowText(text);
    }
}

// The dialog's first list view, in tab order.
CListCtrl* FirstList(const CDialog& dialog) {
    for (CWnd* child : dialog.Children()) {
        if (auto* list = dynamic_cast<CListCtrl*>(child)) return list;
    }
    return nullptr;
}

// Row steps act on the first list view and do nothing in a dialog without one. The list is looked
// up anew for each step.
void ApplyStep(CDialog& dialog, const DialogStep& step,
               const std::function<void(const CDialog&)>& show) {
    CListCtrl* list = FirstList(dialog);
    switch (step.kind) {
        case DialogStep::Field:
            ApplyField(dialog, step.id, step.text);
            break;
        case DialogStep::Select:
            if (list != nullptr) list->Select(step.row);
            break;
        case DialogStep::Check:
            if (list != nullptr) Deliver([&] { list->CheckByUser(step.row, step.checked); });
            break;
        case DialogStep::Show:
            if (show) show(dialog);
            break;
        case DialogStep::DoubleClick:
            if (list != nullptr) Deliver([&] { list->DoubleClick(step.row); });
            break;
        case DialogStep::Press:
            // The click goes to the dialog's OnCommand, not to the control, so the id is first
            // checked to belong to the dialog.
            if (dialog.GetDlgItem(step.id) != nullptr)
                Deliver([&] { dialog.OnCommand(static_cast<UINT>(step.id), BN_CLICKED); });
            break;
    }
}

}  // namespace

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::AnswerMessage(int result) {
    m_messageAnswers.push_back(result);
}
void HeadlessHost::AnswerDialog(DialogAnswer answer) {
    m_dialogAnswers.push_back(std::move(answer));
}
void HeadlessHost::AnswerFile(std::optional<std::string> path) {
    m_fileAnswers.push_back(std::move(path));
}
void HeadlessHost::AnswerMenu(UINT command) {
    m_menuAnswers.push_back(command);
}

// The swap leaves m_events empty, so the next call returns just what was recorded since this one.
std::vector<HeadlessEvent> HeadlessHost::TakeEvents() {
    std::vector<HeadlessEvent> events;
    events.swap(m_events);
    return events;
}

// The hook runs before the event is stored, so Events() does not hold it yet at that moment. The
// move comes last because it empties the event.
void HeadlessHost::Record(HeadlessEvent event) {
    if (onEvent) onEvent(event);
    m_events.push_back(std::move(event));
}

// Returns only once the dialog has ended. While a main window runs, a further dialog takes the
// path of queued answers even if it has a menu.
void HeadlessHost::RunModal(CDialog& dialog) {
    const bool isMain = m_main == nullptr && dialog.GetMenu() != nullptr;
    if (isMain) {
        m_main = &dialog;
        Deliver([&] { dialog.OnInitDialog(); });
        if (!dialog.IsEnded()) Deliver([&] { dialog.OnShown(); });
        // The event loop's start: what the window set to run at once runs now.
        if (!dialog.IsEnded()) AdvanceTime(0);
        if (!dialog.IsEnded() && m_driver) m_driver(dialog);
        // The end of the run closes the window like the user would.
        if (!dialog.IsEnded()) Deliver([&] { dialog.OnClose(); });
        // OnClose may leave the window open, so the end is then forced.
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
        m_main = nullptr;
        Record({.kind = "exit"});
        return;
    }

    // Recorded before OnInitDialog, so that events caused by the setup follow it. The lists are
    // recorded after the setup, when their rows are filled.
    Record({.kind = "dialog", .id = static_cast<int>(dialog.TemplateId())});
    Deliver([&] { dialog.OnInitDialog(); });
    RecordLists(dialog);
    if (onDialogShown && !dialog.IsEnded()) onDialogShown(dialog);
    while (!dialog.IsEnded()) {
        // Only the front of the queue counts: an answer for another dialog holds back those behind
        // it, and this dialog is treated as unanswered.
        const bool answered =
            !m_dialogAnswers.empty() && m_dialogAnswers.front().id == dialog.TemplateId();
        if (!answered && m_watches.contains(&dialog)) {
            // Read before the step, so work that finishes during it gets one more turn and its
            // stepped() is called again. Only a turn that began with finished work and left the
            // dialog open goes on to Cancel.
            const bool finished = m_watches[&dialog].work->Done();
            StepWork(dialog);
            // Work that has ended without ending its dialog leaves it like a dialog unanswered.
            if (!finished || dialog.IsEnded()) continue;
        }
        if (!answered) {
            Deliver([&] { dialog.OnCommand(IDCANCEL, BN_CLICKED); });
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
            break;
        }
        // Taken off the queue before it is applied, because a handler may open another dialog that
        // looks at the front of the same queue.
        DialogAnswer answer = std::move(m_dialogAnswers.front());
        m_dialogAnswers.pop_front();
        for (const auto& [id, text] : answer.fields) ApplyField(dialog, id, text);
        for (const DialogStep& step : answer.steps) {
            // A step may end the dialog; the steps after it are then dropped.
            if (!dialog.IsEnded()) ApplyStep(dialog, step, onShowDialog);
        }
        if (dialog.IsEnded()) break;
        Deliver([&] { dialog.OnCommand(answer.ok ? IDOK : IDCANCEL, BN_CLICKED); });
    }
    // The watch is keyed by the dialog's address, which a later dialog may get again, so it must
    // not outlive this run.
    m_watches.erase(&dialog);
    RecordProgress(dialog);
}

// A second call for the same dialog replaces its watch, and null work ends it. The host keeps just
// the pointer, so the work must live until the watch or the dialog's run ends.
void HeadlessHost::WatchIo(CDialog& dialog, IoWork* work, std::function<void()> stepped) {
    if (work == nullptr) {
        m_watches.erase(&dialog);
        return;
    }
    m_watches[&dialog] = Watch{work, std::move(stepped)};
}

// Polls once, passes the outcome to the work, then calls stepped(). Finished work skips the poll
// but still gets its stepped(), which is where a dialog can notice the end.
void HeadlessHost::StepWork(CDialog& dialog) {
    // The step may end the watch; what it needs is taken first.
    const Watch watch = m_watches[&dialog];
    IoWork& work = *watch.work;
    if (!work.Done()) {
        const std::vector<IoWork::Socket> sockets = work.Sockets();
        std::vector<pollfd> fds;
        fds.reserve(sockets.size());
        for (const IoWork::Socket& socket : sockets) {
            const short events =
                static_cast<short>((socket.read ? POLLIN : 0) | (socket.write ? POLLOUT : 0));
            // The loop below walks these copies, so the work may open or close sockets from within
            // OnSocketReady.
            fds.push_back({socket.fd, events, 0});
        }
        const long timeout = work.TimeoutMs();
        // Work that waits on nothing is looked at again soon rather than never.
        const int wait = timeout < 0 ? 100 : static_cast<int>(std::min<long>(timeout, INT_MAX));
        // With a timeout of 250 this waits up to 250 ms; with a negative one up to 100 ms, and
        // running out then calls no OnTimeout. A failed poll, such as an interrupted one, delivers
        // nothing.
        const int ready = ::poll(fds.data(), fds.size(), wait);
        if (ready > 0) {
            for (const pollfd& fd : fds) {
                if (fd.revents == 0) continue;
                // poll() reports errors and hang-ups unasked. They count as ready in the
                // directions that were asked for, so that the work's own read or write meets the
                // failure.
                const bool failed = (fd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
                const bool readable = (fd.events & POLLIN) && ((fd.revents & POLLIN) || failed);
                const bool writable = (fd.events & POLLOUT) && ((fd.revents & POLLOUT) || failed);
                Deliver([&] { work.OnSocketReady(fd.fd, readable, writable); });
                if (work.Done()) break;
            }
            // The timeout is asked for again after the sockets were served; a timer due by now
            // runs in this same step, so busy sockets cannot hold it off.
            if (!work.Done() && work.TimeoutMs() == 0) Deliver([&] { work.OnTimeout(); });
        } else if (ready == 0 && timeout >= 0) {
            Deliver([&] { work.OnTimeout(); });
        }
    }
    if (watch.stepped) Deliver(watch.stepped);
    if (onWorkStep && !dialog.IsEnded()) onWorkStep(dialog);
}

// Writes one event for each list view among the dialog's children, an empty list included.
void HeadlessHost::RecordLists(CDialog& dialog) {
    for (CWnd* child : dialog.Children()) {
        auto* list = dynamic_cast<CListCtrl*>(child);
        if (list == nullptr) continue;
        const bool checks = (list->GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
        HeadlessEvent event{.kind = "list",
                            .id = static_cast<int>(dialog.TemplateId()),
                            .control = list->GetDlgCtrlID()};
        for (int row = 0; row < list->GetItemCount(); ++row) {
            HeadlessRow shown;
            // A list without columns is read as having one, so its item texts still appear.
            const int columns = std::max(list->GetColumnCount(), 1);
            for (int column = 0; column < columns; ++column) {
                shown.texts.push_back(list->GetItemText(row, column));
            }
            if (checks) shown.check = list->GetCheck(row) ? 1 : 0;
            event.rows.push_back(std::move(shown));
        }
        Record(std::move(event));
    }
}

// Called after the dialog has ended, so the position is the last one the bar had. The lower end of
// the range is read but not recorded.
void HeadlessHost::RecordProgress(CDialog& dialog) {
    for (CWnd* child : dialog.Children()) {
        if (auto* bar = dynamic_cast<CProgressCtrl*>(child)) {
            int lower = 0;
            int upper = 0;
            bar->GetRange(lower, upper);
            Record({.kind = "progress",
                    .id = static_cast<int>(dialog.TemplateId()),
                    .pos = bar->GetPos(),
                    .max = upper});
        }
    }
}

void HeadlessHost::EndModal(CDialog&) {}

// A box with OK alone also uses up a queued answer, though it returns IDOK whatever that was. With
// IDCANCEL and IDOK queued, an OK box and then an OK/Cancel box both return IDOK.
int HeadlessHost::MessageBox(const std::string& text, UINT style) {
    const bool okCancel = (style & MB_TYPEMASK) == MB_OKCANCEL;
    Record({.kind = "message",
            .style = StyleName(style),
            .buttons = okCancel ? "okcancel" : "ok",
            .text = text});
    int answer = IDOK;
    if (!m_messageAnswers.empty()) {
        answer = m_messageAnswers.front();
        m_messageAnswers.pop_front();
    }
    return okCancel ? answer : IDOK;
}

void HeadlessHost::FileErrorBox(const std::string& text) {
    Record({.kind = "file-error", .text = text});
}

// The request is recorded before the queue is looked at, so an unanswered one shows up too. A
// folder request counts as "folder" whatever its open flag says.
std::optional<std::string> HeadlessHost::FileDialog(const FileDialogRequest& request) {
    Record({.kind = "file-dialog",
            .mode = request.folder ? "folder"
                    : request.open ? "open"
                                   : "save",
            .title = request.title,
            .filter = request.filter,
            .name = request.initialName});
    if (m_fileAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    return answer;
}

UINT HeadlessHost::TrackPopupMenu(CMenu& menu, UINT, CPoint at, CWnd&) {
    Record({.kind = "menu", .id = static_cast<int>(menu.ResourceId()), .x = at.x, .y = at.y});
    if (m_menuAnswers.empty()) return 0;
    const UINT answer = m_menuAnswers.front();
    m_menuAnswers.pop_front();
    return answer;
}

CSize HeadlessHost::DialogBaseUnits(const LOGFONT&) {
    return {kCharWidth, kCharHeight};
}

// Counts bytes, not characters: a two-byte UTF-8 character is 12 pixels wide.
CSize HeadlessHost::TextExtent(const LOGFONT&, std::string_view text) {
    return {static_cast<int>(text.size()) * kCharWidth, kCharHeight};
}

COLORREF HeadlessHost::SysColor(int index) {
    return index == COLOR_HIGHLIGHT ? RGB(0, 0, 128) : RGB(0, 0, 0);
}

void HeadlessHost::MessageBeep(UINT type) {
    m_beeps.push_back(type);
}
void HeadlessHost::SetCursor(HCURSOR cursor) {
    m_cursor = cursor;
}
CPoint HeadlessHost::ClientOrigin(const CDialog&) {
    return {0, 0};
}

// Nothing is opened: the launch is recorded and the result set beforehand is returned. Exec works
// alike.
UINT HeadlessHost::ShellOpen(const std::string& target, int show) {
    Record({.kind = "launch", .mode = "open", .target = target, .show = show});
    return m_shellResult;
}

UINT HeadlessHost::Exec(const std::string& commandLine, const std::vector<std::string>&, int show) {
    Record({.kind = "launch", .mode = "exec", .target = commandLine, .show = show});
    return m_execResult;
}

// Replaces the bytes of a format already held and leaves the other formats alone. No event is
// recorded, unlike in SetClipboard, which replaces the whole content.
void HeadlessHost::SetClipboardFormat(const std::string& mime, const std::string& bytes) {
    for (auto& [format, held] : m_clipboard) {
        if (format == mime) {
            held = bytes;
            return;
        }
    }
    m_clipboard.emplace_back(mime, bytes);
}

std::optional<std::string> HeadlessHost::ClipboardText(const std::string& mime) {
    for (const auto& [format, held] : m_clipboard) {
        if (format == mime) return held;
    }
    return std::nullopt;
}

void HeadlessHost::SetClipboard(const ClipboardFormats& formats) {
    m_clipboard = formats;
    Record({.kind = "clipboard", .formats = formats});
}

// Setting a timer again under the same window and id restarts it from now: 500 ms set at time 200
// falls due at 700.
void HeadlessHost::SetTimer(CDialog& window, UINT id, UINT elapseMs) {
    m_timers[{&window, id}] = Timer{elapseMs, m_nowMs + static_cast<long>(elapseMs)};
}

void HeadlessHost::KillTimer(CDialog& window, UINT id) {
    m_timers.erase({&window, id});
}

// With the clock at 0 and timers of 30 and 50 ms, advancing by 100 delivers at 30, 50, 60, 90 and
// 100. A negative ms counts as 0, which still delivers what is due now.
void HeadlessHost::AdvanceTime(long ms) {
    const long until = m_nowMs + std::max(ms, 0L);
    // Each delivery may set, restart or kill timers; the earliest due one goes next. A timer
    // of 0 ms set again and again at one moment would never let the clock move: it is bounded.
    for (int delivered = 0; delivered < 100000; ++delivered) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            // The strict comparison lets the first in map order win when two timers are due at the
            // same time.
            if (it->second.due <= until &&
                (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end()) break;
        // Window and id are copied, since OnTimer may kill this timer and leave the iterator
        // dangling.
        const auto [window, id] = next->first;
        m_nowMs = std::max(m_nowMs, next->second.due);
        // The next due time is set before the delivery, so that a SetTimer or KillTimer in the
        // handler has the last word. At least 1 ms is added, so a 0 ms timer left alone moves on.
        next->second.due = m_nowMs + std::max<long>(next->second.elapse, 1);
        Deliver([&, window = window, id = id] { window->OnTimer(id); });
    }
    m_nowMs = until;
}

std::map<std::pair<CDialog*, UINT>, long> HeadlessHost::PendingTimers() const {
    std::map<std::pair<CDialog*, UINT>, long> timers;
    for (const auto& [key, timer] : m_timers) timers[key] = timer.due;
    return timers;
}

// Keeps one folder for each window and looks at no disk; a change is announced through
// FolderChanged.
bool HeadlessHost::WatchFolder(CDialog& window, const std::string& folder) {
    if (folder.empty()) {
        m_folders.erase(&window);
    } else {
        m_folders[&window] = folder;
    }
    return true;
}

std::string HeadlessHost::WatchedFolder(const CDialog& window) const {
    // The map's keys are pointers to non-const; the cast serves the lookup alone.
    auto it = m_folders.find(const_cast<CDialog*>(&window));
    return it == m_folders.end() ? std::string() : it->second;
}

// There is one listener for the whole host: a later call replaces the window and path, and an
// empty path leaves none.
bool HeadlessHost::ListenForHandOver(CDialog& window, const std::string& path) {
    m_handOverWindow = path.empty() ? nullptr : &window;
    m_handOverPath = path;
    return true;
}

void HeadlessHost::HandOver(const std::string& request) {
    // A request is dropped without notice when no window listens or it is too long; one of exactly
    // kMaxHandOverBytes still passes.
    if (m_handOverWindow == nullptr || request.size() > kMaxHandOverBytes) return;
    Deliver([&] { m_handOverWindow->OnHandOver(request); });
}

// The windows are gathered first because a handler may change m_folders during the walk. A window
// whose watch an earlier handler ended is then skipped.
void HeadlessHost::FolderChanged() {
    std::vector<CDialog*> watching;
    for (const auto& [window, folder] : m_folders) watching.push_back(window);
    for (CDialog* window : watching) {
        if (m_folders.contains(window)) Deliver([&] { window->OnFolderChanged(); });
    }
}
