// PLACEHOLDER: replaced by the About box.
#include "app/bookmarkdlg.h"
void CBookmarkDlg::OnAbout() {}
void CBookmarkDlg::OnSysCommand(UINT id, std::intptr_t param) { CDialog::OnSysCommand(id, param); }
