#pragma once
// The scripted host: no windows. Every modal thing takes the next queued answer of its kind
// and every event is recorded. The main window's modal run is the driver's loop: the driver
// delivers one message at a time, and the run ends when the window is destroyed or the
// driver returns.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/host.h"

struct HeadlessEvent {
    // "message", "dialog", "file-dialog", "menu", "launch", "file-error", "clipboard", "exit"
    std::string kind{};
    std::string style{};    // message: "stop", "information", "question", "exclamation", "none"
    std::string buttons{};  // message: "ok", "okcancel"
    std::string text{};     // message, file-error
    int id = 0;             // dialog: template id; menu: resource id of the menu
    std::string mode{};     // file-dialog: "open" or "save"; launch: "open" or "exec"
    std::string title{};    // file-dialog
    std::string filter{};   // file-dialog
    std::string name{};     // file-dialog: the initial name
    int x = 0, y = 0;       // menu
    std::string target{};   // launch: the address (open) or the command line (exec)
    int show = 0;           // launch
    ClipboardFormats formats{};  // clipboard: what the program put there
};

struct DialogAnswer {
    UINT id = 0;
    // Control id and text: an edit box takes the text, a combo box selects its entry equal to it.
    std::vector<std::pair<int, std::string>> fields;
    bool ok = true;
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
    std::optional<std::string> ClipboardText(const std::string& mime) override;
    void SetClipboard(const ClipboardFormats& formats) override;

    // Fixed metrics: 4 dialog units across are 6 pixels, 8 down are 13; text is 6 pixels a
    // byte wide and 13 high.
    static constexpr int kCharWidth = 6;
    static constexpr int kCharHeight = 13;

  private:
    void Record(HeadlessEvent event);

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
    ClipboardFormats m_clipboard;
};
