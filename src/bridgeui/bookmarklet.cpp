// Add From Any Browser: the bookmarklet to copy into a browser's bookmarks.

#include "bridge/link.h"
#include "bridgeui/bridgeui.h"
#include "platform/ui/app.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "res/bridgetexts.h"
#include "res/ids.h"
#include "window/mainwindow.h"

namespace {

// Firefox's link type: address and title on two lines, in UTF-16 (both are ASCII here).
std::string MozUrl(const std::string& asciiText) {
    std::string bytes;
    for (const char c : asciiText) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

}  // namespace

BOOL CAddFromAnyBrowserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::string bookmarklet = bridge::Bookmarklet();
    GetDlgItem(ids::kBookmarkletText)->SetWindowText(bookmarklet);
    // Dropped on a bookmarks toolbar, the link is a bookmark named after it.
    const std::string name = GetDlgItem(ids::kBookmarkletLink)->GetWindowText();
    static_cast<CStatic*>(GetDlgItem(ids::kBookmarkletLink))->m_dragFormats = {
        {"text/x-moz-url", MozUrl(bookmarklet + "\n" + name)},
        {"text/uri-list", bookmarklet + "\r\n"},
        {"_NETSCAPE_URL", bookmarklet + "\n" + name},
        {"text/plain", bookmarklet},
    };
    GetDlgItem(ids::kBookmarkletCopy)->SetFocus();
    return FALSE;
}

bool CAddFromAnyBrowserDlg::DispatchCommand(UINT id, int code) {
    if (id != static_cast<UINT>(ids::kBookmarkletCopy) || code != BN_CLICKED) return false;
    const std::string bookmarklet = bridge::Bookmarklet();
    // As a link too, so a paste into a browser's bookmark dialog or toolbar takes it whole.
    SetClipboardData({{"text/plain", bookmarklet}, {"text/uri-list", bookmarklet + "\r\n"}});
    AfxMessageBox(res::bridgetext::kCopiedBookmarklet, MB_ICONINFORMATION);
    return true;
}

void CBookmarkDlg::OnAddFromAnyBrowser() {
    CAddFromAnyBrowserDlg dialog;
    dialog.DoModal();
}
