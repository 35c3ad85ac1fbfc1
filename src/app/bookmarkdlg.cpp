// PLACEHOLDER: replaced by the start-up and shutdown code.
#include "app/bookmarkdlg.h"

// Zero is also what ReadSetting in app.cpp yields for a missing entry; start-up there overwrites
// these three from the settings, and ResetProgramState puts them back to 0.
int g_iconStyle = 0;
int g_autoExport = 0;
int g_deleteSource = 0;
std::string g_startDirectory;

BOOL CBookmarkApp::InitInstance() { return FALSE; }
CBookmarkDlg::CBookmarkDlg() : CDialog(IDD) {}
CBookmarkDlg::~CBookmarkDlg() = default;
void CaptureStartDirectory() {}
void SaveOnExit() {}
void SaveSettings() {}
BOOL CBookmarkDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
void CBookmarkDlg::OnClose() {}
void CBookmarkDlg::OnExit() {}
void CBookmarkDlg::OnDestroy() {}
void CBookmarkDlg::OnEndSession(BOOL) {}
