// PLACEHOLDER: replaced by the bookmark commands.
#include "app/bookmarkdlg.h"
void CBookmarkDlg::OnAddUrl() {}
void CBookmarkDlg::OnEditUrl() {}
void CBookmarkDlg::OnMoveTo() {}
void CBookmarkDlg::OnDeleteUrl() {}
