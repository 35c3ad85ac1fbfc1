// PLACEHOLDER: replaced by Restore Deleted Items.
#include "app/bookmarkdlg.h"
void CBookmarkDlg::OnRestoreDeleted() {}
