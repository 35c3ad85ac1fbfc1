#pragma once
// The host shows the program's windows and runs everything modal: dialogs, message boxes,
// file dialogs and popup menus. The Qt host shows real windows; the headless host answers
// from a queue of scripted answers and records what happened.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ground/types.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/worker.h"

struct FileDialogRequest {
    bool open = true;
    // Choose a folder instead of a file (open is then true; filter and extension unused).
    bool folder = false;
    std::string title;
    std::string filter;       // "Description|*.ext||"
    std::string initialName;  // the name field's start text
    std::string defaultExtension;
    DWORD flags = 0;
};

// Work a modal dialog drives on the window's thread without ever blocking it, in the shape an
// event loop takes: sockets to wait on and one timer. The sockets and the timer may change
// only inside the calls below, so a host reads them anew after each call.
class IoWork {
  public:
    struct Socket {
        int fd = -1;
        bool read = false;
        bool write = false;
    };
    virtual ~IoWork() = default;
    virtual std::vector<Socket> Sockets() const = 0;
    // Milliseconds until OnTimeout is due; -1: no timer, 0: at once.
    virtual long TimeoutMs() const = 0;
    virtual void OnSocketReady(int fd, bool readable, bool writable) = 0;
    virtual void OnTimeout() = 0;
    virtual bool Done() const = 0;
};

class Host {
  public:
    virtual ~Host() = default;

    // Shows the dialog (its controls exist already), calls its OnInitDialog, and returns
    // when the dialog has ended (EndDialog or DestroyWindow).
    virtual void RunModal(CDialog& dialog) = 0;
    // The dialog ended: the host leaves its modal run.
    virtual void EndModal(CDialog& dialog) = 0;

    // Title "Vellumark"; style MB_OK or MB_OKCANCEL with an MB_ICON*; returns IDOK or IDCANCEL.
    virtual int MessageBox(const std::string& text, UINT style) = 0;
    // The standard box for a file that could not be read or written.
    virtual void FileErrorBox(const std::string& text) = 0;
    // The chosen full path, or nothing when the user cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
    // Shows a popup menu at a screen point; the chosen command id, or 0.
    virtual UINT TrackPopupMenu(CMenu& menu, UINT flags, CPoint at, CWnd& owner) = 0;

    // Pixels of 4 horizontal and 8 vertical dialog units in the dialog font.
    virtual CSize DialogBaseUnits(const LOGFONT& font) = 0;
    virtual CSize TextExtent(const LOGFONT& font, std::string_view text) = 0;
    virtual COLORREF SysColor(int index) = 0;
    virtual void MessageBeep(UINT type) = 0;
    virtual void SetCursor(HCURSOR cursor) = 0;
    // Top-left corner of a top-level window's client area on the screen.
    virtual CPoint ClientOrigin(const CDialog& dialog) = 0;

    // Opens a target with the desktop's handler; more than 32 when it started.
    virtual UINT ShellOpen(const std::string& target, int show) = 0;
    // Starts a command line, never through a shell; more than 31 when it started.
    // commandLine is the text as composed; words are what runs.
    virtual UINT Exec(const std::string& commandLine, const std::vector<std::string>& words,
                      int show) = 0;

    // While dialog runs modally, watches work's sockets and timer and makes the calls they
    // are due, each delivered like a message and followed by stepped() (the dialog shows the
    // progress and may end). Null work, or the dialog's end, stops the watch.
    virtual void WatchIo(CDialog& dialog, IoWork* work, std::function<void()> stepped) = 0;
    // The clipboard: the bytes of one MIME type, or nothing; a host without one has nothing.
    virtual std::optional<std::string> ClipboardText(const std::string& mime) {
        (void)mime;
        return std::nullopt;
    }
    // Puts every format on the clipboard at once, replacing what it held.
    virtual void SetClipboard(const ClipboardFormats& formats) { (void)formats; }

    // Timers of a window, as SetTimer makes them: every elapseMs the host delivers
    // window.OnTimer(id) on the window's thread like a message, until KillTimer or the
    // window's end. Setting an id again restarts it.
    virtual void SetTimer(CDialog& window, UINT id, UINT elapseMs) = 0;
    virtual void KillTimer(CDialog& window, UINT id) = 0;
    // Watches a folder for files created, written, renamed or removed in it, delivering
    // window.OnFolderChanged() like a message once a burst of such changes has been seen. An
    // empty folder, or the window's end, stops the watch; false when it cannot be watched.
    virtual bool WatchFolder(CDialog& window, const std::string& folder) = 0;

    // Long work (platform/ui/worker.h): runs job->Run() off the window's thread, then delivers
    // job->Complete() on the window's thread like a message. This default runs both at once,
    // as the headless host does, so that a script's run is the same every time.
    virtual void StartWork(WorkerHandle job);
    // Returns once job has finished, the window answering meanwhile and, after a moment,
    // showing progress as a line of its own. The default has nothing to wait for.
    virtual void WaitForWork(WorkerJob& job, const std::string& progress) {
        (void)job;
        (void)progress;
    }
    // Listens at a local socket for the requests a second start of the program hands over
    // (one a connection, at most kMaxHandOverBytes): each raises the window and is delivered
    // as window.OnHandOver(request) like a message, once no other window of the program is
    // modal. False when another running copy listens there, or nothing can; an empty path
    // stops listening. A host without a desktop has no second start to listen for.
    virtual bool ListenForHandOver(CDialog& window, const std::string& path) {
        (void)window;
        (void)path;
        return false;
    }
};

// The longest request a second start hands over.
inline constexpr std::size_t kMaxHandOverBytes = 64 * 1024;

Host& TheHost();
void SetHost(Host* host);

// Runs one message's handling the way the framework does: a file exception that escapes it
// is shown in the standard file-error box and ends that handling only. Hosts deliver every
// message, command and notification through this.
void Deliver(const std::function<void()>& handling);
