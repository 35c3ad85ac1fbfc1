// Add From Any Browser: the bookmarklet to copy into a browser's bookmarks.

#include "bridge/link.h"
#include "bridgeui/bridgeui.h"
#include "platform/ui/app.h"
#include "platform/ui/clipboard.h"
#include "res/bridgetexts.h"
#include "res/ids.h"
#include "window/mainwindow.h"

BOOL CAddFromAnyBrowserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(ids::kBookmarkletText)->SetWindowText(bridge::Bookmarklet());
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
