#pragma once
// The browser bridge's window side: vellumark:// links handed to the window, the browsers'
// manifests (Connect Browsers) and the bookmarklet (Add From Any Browser).

#include <string>
#include <vector>

#include "bridge/manifests.h"
#include "platform/ui/dialog.h"
#include "res/ids.h"

// A vellumark:// link the program was started with, shown once the window is.
extern std::string g_startLink;

// Once the main window shows: listens for what a second start hands over, and shows the link
// the program was started with.
void StartBridge(CDialog& main);

// The browsers found in the user's home, each with whether its manifest is there.
struct FoundBrowser {
    bridge::BrowserPlace place;
    bool connected = false;
};
std::vector<FoundBrowser> FindBrowsers();
// The host program the manifests name: vellumark-bridge beside the running program.
std::string BridgeProgramPath();
// Writes (connect) or removes the browser's manifest; empty, or why it could not.
std::string ConnectBrowser(const bridge::BrowserPlace& place, bool connect);

class CConnectBrowsersDlg : public CDialog {
  public:
    static constexpr UINT IDD = ids::kConnectBrowsersDialog;
    CConnectBrowsersDlg() : CDialog(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    std::vector<FoundBrowser> m_browsers;
};

class CAddFromAnyBrowserDlg : public CDialog {
  public:
    static constexpr UINT IDD = ids::kAddFromAnyBrowserDialog;
    CAddFromAnyBrowserDlg() : CDialog(IDD) {}
    BOOL OnInitDialog() override;

  protected:
    bool DispatchCommand(UINT id, int code) override;
};
