#include "window/mainwindow.h"

#include <string>
#include <utility>

#include "display/display.h"
#include "platform/system/files.h"
#include "platform/ui/app.h"

int g_iconStyle = 0;
int g_autoExport = 0;
int g_deleteSource = 0;
std::string g_startDirectory;

void CaptureStartDirectory() {
    // Asks again with the size the first answer names, so a deep directory is kept whole; the
    // loop covers a directory that changes to a longer one between the two calls.
    std::string buffer(261, '\0');
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    for (int attempt = 0; length >= buffer.size() && attempt < 8; ++attempt) {
        buffer.assign(length, '\0');
        length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    if (length >= buffer.size()) length = 0;
    buffer.resize(length);
    g_startDirectory = std::move(buffer);
}

HICON LoadAppIcon(UINT id) {
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->LoadIcon(id) : static_cast<HICON>(id);
}

CBookmarkDlg::CBookmarkDlg() : CDialog(IDD) {
    m_hIcon = LoadAppIcon(ids::kAppIcon);
}

CBookmarkDlg::~CBookmarkDlg() {
    // The display globals point into this window; they must not outlive it.
    if (g_groupCombo == &m_toolBar.m_groupCombo) ResetDisplay();
}
