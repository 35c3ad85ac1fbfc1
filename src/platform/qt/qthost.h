#pragma once
// The Qt 6 Widgets host: real windows for the framework's dialogs and controls.
//
// A measuring aid: with VELLUMARK_MEASURE_STARTUP set in the environment the program prints
// the time from its process's start to the drawn main window, and stops there without saving.

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/host.h"

class QEventLoop;
class QObject;
class QTimer;
class QWidget;
namespace vmqt {
class IoWatch;
}

class QtHost : public Host {
  public:
    // Needs the QApplication; installs the handlers that end the session on SIGTERM, SIGHUP, SIGINT
    // and SIGQUIT.
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The running main window's top-level widget, or null.
    QWidget* MainWindow() const;
    // Called once the main window is on the screen and laid out.
    std::function<void(CDialog& dialog, QWidget& window)> onMainWindowShown;
    // File dialogs are the desktop's own (through the portal where there is one); tests that
    // drive a dialog's widgets turn this off to get Qt's.
    bool useDesktopFileDialog = true;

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
    void WatchIo(CDialog& dialog, IoWork* work, std::function<void()> stepped) override;
    std::optional<std::string> ClipboardText(const std::string& mime) override;
    void SetClipboard(const ClipboardFormats& formats) override;
    void SetTimer(CDialog& window, UINT id, UINT elapseMs) override;
    void KillTimer(CDialog& window, UINT id) override;
    bool WatchFolder(CDialog& window, const std::string& folder) override;
    void StartWork(WorkerHandle job) override;
    void WaitForWork(WorkerJob& job, const std::string& progress) override;
    bool ListenForHandOver(CDialog& window, const std::string& path) override;
    // A second start's side: hands request to the copy listening at path; false when none
    // listens there.
    static bool HandOverToRunningCopy(const std::string& path, const std::string& request);

  private:
    struct HandOverListening;
    void DeliverHandOvers();
    struct FolderWatching;
    struct Run;
    // The window a box or a dialog opened now belongs to.
    QWidget* TopWindow() const;
    void MainWindowShown(Run& run);
    // The session is ending: the main window saves, then the process ends.
    void EndSession();
    void SessionSaveRequested();

    std::vector<Run*> m_runs;
    Run* m_main = nullptr;
    bool m_ending = false;
    std::unique_ptr<QObject> m_context;
    int m_signalPipe[2] = {-1, -1};
    std::map<CDialog*, vmqt::IoWatch*> m_watches;
    std::map<std::pair<CDialog*, UINT>, std::unique_ptr<QTimer>> m_timers;
    std::map<CDialog*, std::unique_ptr<FolderWatching>> m_folders;
    // Jobs whose thread may still run (joined before the host goes), and the waits for them.
    std::vector<WorkerHandle> m_work;
    std::vector<std::pair<WorkerJob*, QEventLoop*>> m_waits;
    std::unique_ptr<HandOverListening> m_handOver;
};
