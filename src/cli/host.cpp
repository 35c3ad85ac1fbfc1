/*
 * Stands in for the user interface so that shared code can run in a process without a window.
 * Message and file error boxes both pass through Tell, which translates the text, keeps it in told
 * and hands it to the sink or standard error. The single host object is created on the first
 * install and reused, so later installs change only the sink. Collected texts stay until
 * TakeToldBoxes empties them.
 */
#include "cli/host.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/ui/host.h"
#include "res/translation.h"

namespace cli {

namespace {

class WindowlessHost final : public Host {
  public:
    std::function<void(const std::string&)> sink;
    std::string told;

    // Ends the dialog at once as cancelled, so code that waits for an answer goes on.
    void RunModal(CDialog& dialog) override { dialog.EndDialog(IDCANCEL); }
    void EndModal(CDialog&) override {}
    int MessageBox(const std::string& text, UINT) override {
        Tell(text);
        return IDOK;
    }
    void FileErrorBox(const std::string& text) override { Tell(text); }
    std::optional<std::string> FileDialog(const FileDialogRequest&) override {
        return std::nullopt;
    }
    UINT TrackPopupMenu(CMenu&, UINT, CPoint, CWnd&) override { return 0; }
    CSize DialogBaseUnits(const LOGFONT&) override { return CSize{6, 13}; }
    CSize TextExtent(const LOGFONT&, std::string_view text) override {
        // Every byte counts as 6 wide and 13 high, matching DialogBaseUnits: "abcd" measures 24 by
        // 13.
        return CSize{static_cast<LONG>(text.size() * 6), 13};
    }
    COLORREF SysColor(int) override { return 0; }
    void MessageBeep(UINT) override {}
    void SetCursor(HCURSOR) override {}
    CPoint ClientOrigin(const CDialog&) override { return CPoint{0, 0}; }
    // Nothing is opened or started from the command line.
    UINT ShellOpen(const std::string&, int) override { return 2; }
    UINT Exec(const std::string&, const std::vector<std::string>&, int) override { return 2; }
    void WatchIo(CDialog&, IoWork*, std::function<void()>) override {}
    void SetTimer(CDialog&, UINT, UINT) override {}
    void KillTimer(CDialog&, UINT) override {}
    bool WatchFolder(CDialog&, const std::string&) override { return false; }

  private:
    void Tell(const std::string& english) {
        const std::string text = res::Tr(english);
        // Kept even when a sink takes the text; several boxes are parted by line breaks.
        if (!told.empty()) told += '\n';
        told += text;
        if (sink) {
            sink(text);
        } else {
            std::fputs(text.c_str(), stderr);
            std::fputc('\n', stderr);
        }
    }
};

WindowlessHost* g_host = nullptr;

}  // namespace

void UseWindowlessHost(std::function<void(const std::string& text)> sink) {
    if (g_host == nullptr) {
        static WindowlessHost host;
        g_host = &host;
        SetHost(g_host);
    }
    g_host->sink = std::move(sink);
}

std::string TakeToldBoxes() {
    if (g_host == nullptr) return {};
    return std::exchange(g_host->told, {});
}

}  // namespace cli
