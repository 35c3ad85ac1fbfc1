#pragma once
// The scripted host: no windows. Every modal thing takes the next queued answer of its kind
// and every event is recorded. The main window's modal run is the driver's loop: the driver
// delivers one message at a time, and the run ends when the window is destroyed or the
// driver returns.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/host.h"

// One row of a dialog's list view as it was shown.
struct HeadlessRow {
    std::vector<std::string> texts;
    int check = -1;  // with check boxes 1 checked, 0 not; -1 without
};

struct HeadlessEvent {
    // "message", "dialog", "file-dialog", "menu", "launch", "file-error", "clipboard", "exit",
    // "progress", "list"
    std::string kind{};
    std::string style{};    // message: "stop", "information", "question", "exclamation", "none"
    std::string buttons{};  // message: "ok", "okcancel"
    std::string text{};     // message, file-error
    int id = 0;             // dialog: template id; menu: resource id of the menu
    std::string mode{};     // file-dialog: "open", "save" or "folder"; launch: "open" or "exec"
    std::string title{};    // file-dialog
    std::string filter{};   // file-dialog
    std::string name{};     // file-dialog: the initial name
    int x = 0, y = 0;       // menu
    std::string target{};   // launch: the address (open) or the command line (exec)
    int show = 0;           // launch
    // progress: a progress bar's position and the upper end of its range when its dialog
    // (id) ended.
    int pos = 0, max = 0;
    // list: the rows of a list view (control) of dialog id, once the dialog has set it up.
    int control = 0;
    std::vector<HeadlessRow> rows{};
    ClipboardFormats formats{};  // clipboard: what the program put there
};

// What the user does in a dialog besides filling its fields, in order.
struct DialogStep {
    enum Kind {
        Field,        // control id and text, as a field of DialogAnswer
        Select,       // the row of the dialog's list view becomes its selection (−1: none)
        Check,        // the user ticks (checked) or clears the check box of a row of that list
        Show,         // onShowDialog sees the dialog as it is now
        DoubleClick,  // the user double-clicks a row of that list
        Press,        // the user clicks the button with the control id
    };
    Kind kind = Field;
    int id = 0;
    std::string text{};
    int row = -1;
    bool checked = false;
};

struct DialogAnswer {
    UINT id = 0;
    // Control id and text: an edit box takes the text as typed (the dialog gets EN_CHANGE), a
    // combo box selects its entry equal to it, a list view with check boxes takes one character
    // a row ('1' checks the row, '0' clears it, any other leaves it; rows past the text keep
    // their marks).
    std::vector<std::pair<int, std::string>> fields;
    bool ok = true;
    // After the fields, before OK or Cancel.
    std::vector<DialogStep> steps{};
};

class HeadlessHost : public Host {
  public:
    HeadlessHost();
    ~HeadlessHost() override;

    // Answers, each used by the next modal thing of its kind, in order.
    void AnswerMessage(int result);  // IDOK or IDCANCEL; an unanswered box is OK
    // The next dialog with this id: fields set, then OK or Cancel pressed. When OK is refused
    // and the dialog stays open the next answer applies; none left is Cancel.
    void AnswerDialog(DialogAnswer answer);
    void AnswerFile(std::optional<std::string> path);  // nothing: cancel; none left is cancel
    void AnswerMenu(UINT command);                     // 0: cancel; none left is cancel
    void SetShellResult(UINT result) { m_shellResult = result; }
    void SetExecResult(UINT result) { m_execResult = result; }
    // The clipboard as another program left it: one format's bytes, or empty it.
    void SetClipboardFormat(const std::string& mime, const std::string& bytes);
    void ClearClipboard() { m_clipboard.clear(); }

    // The main window's run: called once its OnInitDialog has run.
    using Driver = std::function<void(CDialog& main)>;
    void SetDriver(Driver driver) { m_driver = std::move(driver); }
    CDialog* MainWindow() const { return m_main; }

    // Every event so far, in order; and a hook that sees each as it happens.
    const std::vector<HeadlessEvent>& Events() const { return m_events; }
    std::vector<HeadlessEvent> TakeEvents();
    std::function<void(const HeadlessEvent&)> onEvent;
    // Called for each Show step of a dialog answer.
    std::function<void(const CDialog&)> onShowDialog;
    // Called once a dialog (not the main window) has set itself up, before any answer.
    std::function<void(CDialog&)> onDialogShown;
    // Called after each step of a dialog's watched work (WatchIo); a test may press the
    // dialog's buttons there, as a user would while the work runs.
    std::function<void(CDialog&)> onWorkStep;
    // The host's clock: timers fall due only as a driver lets time pass. Advancing delivers
    // every timer due within ms, in order, each at its time; the clock then stands ms later.
    void AdvanceTime(long ms);
    long NowMs() const { return m_nowMs; }
    // Timers set and not killed: (window, id) -> next due time on the host's clock.
    std::map<std::pair<CDialog*, UINT>, long> PendingTimers() const;
    // The folder the window watches, or empty.
    std::string WatchedFolder(const CDialog& window) const;
    // Tells every window that watches a folder that it changed, as the desktop's watch would.
    void FolderChanged();
    // The socket path the window listens at for a second start's requests, or empty; and a
    // request handed over as a second start would (to the window that listens).
    std::string HandOverPath() const { return m_handOverPath; }
    void HandOver(const std::string& request);
    // The last pointer shape set by a window.
    HCURSOR Cursor() const { return m_cursor; }
    // Beeps heard so far (their MB_ICON* types).
    const std::vector<UINT>& Beeps() const { return m_beeps; }

    // Host.
    void RunModal(CDialog& dialog) override;
    void EndModal(CDialog& dialog) override;
    int MessageBox(const std::string& text, UINT style) override;
    void FileErrorBox(const std::string& text) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    UINT TrackPopupMenu(CMenu& menu, UINT flags, CPoint at, CWnd& owner) override;
    CSize DialogBaseUnits(const LOGFONT& font) override;
    CSize TextExtent(const LOGFONT& font, std::string_view text) override;
    COLORREF SysColor(int index) override;
    void MessageBeep(UINT type) override;
    void SetCursor(HCURSOR cursor) override;
    CPoint ClientOrigin(const CDialog& dialog) override;
    UINT ShellOpen(const std::string& target, int show) override;
    UINT Exec(const std::string& commandLine, const std::vector<std::string>& words,
              int show) override;
    // A watched dialog takes the queued answers for it first; without one its work runs on,
    // waiting in poll() on the work's sockets and timer, until the dialog ends.
    void WatchIo(CDialog& dialog, IoWork* work, std::function<void()> stepped) override;
    std::optional<std::string> ClipboardText(const std::string& mime) override;
    void SetClipboard(const ClipboardFormats& formats) override;
    void SetTimer(CDialog& window, UINT id, UINT elapseMs) override;
    void KillTimer(CDialog& window, UINT id) override;
    bool WatchFolder(CDialog& window, const std::string& folder) override;
    bool ListenForHandOver(CDialog& window, const std::string& path) override;

    // Fixed metrics: 4 dialog units across are 6 pixels, 8 down are 13; text is 6 pixels a
    // byte wide and 13 high.
    static constexpr int kCharWidth = 6;
    static constexpr int kCharHeight = 13;

  private:
    struct Watch {
        IoWork* work = nullptr;
        std::function<void()> stepped;
    };
    void Record(HeadlessEvent event);
    // One wait of the watched work and the calls it is due, then its stepped().
    void StepWork(CDialog& dialog);
    void RecordProgress(CDialog& dialog);
    void RecordLists(CDialog& dialog);

    std::deque<int> m_messageAnswers;
    std::deque<DialogAnswer> m_dialogAnswers;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::deque<UINT> m_menuAnswers;
    UINT m_shellResult = 42;
    UINT m_execResult = 42;
    Driver m_driver;
    CDialog* m_main = nullptr;
    std::vector<HeadlessEvent> m_events;
    HCURSOR m_cursor = 0;
    std::vector<UINT> m_beeps;
    CDialog* m_handOverWindow = nullptr;
    std::string m_handOverPath;
    std::map<CDialog*, Watch> m_watches;
    ClipboardFormats m_clipboard;
    struct Timer {
        UINT elapse = 0;
        long due = 0;
    };
    std::map<std::pair<CDialog*, UINT>, Timer> m_timers;
    std::map<CDialog*, std::string> m_folders;
    long m_nowMs = 0;
};
