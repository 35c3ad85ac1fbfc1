// PLACEHOLDER: replaced by the browser launch.
#include "app/bookmarkdlg.h"
#include "launch/launch.h"
UINT LaunchUrl(const std::string&, int) { return 0; }
LONG ReadRegistryDefault(HKEY, const std::string&, std::string&) { return ERROR_FILE_NOT_FOUND; }
void CBookmarkDlg::OnConnect() {}
BOOL CBookmarkDlg::OnNotify(NMHDR* header, LRESULT* result) { return CDialog::OnNotify(header, result); }
