// PLACEHOLDER: replaced by Export, Import and Merge Set.
#include "app/bookmarkdlg.h"
void CBookmarkDlg::OnExportSet() {}
void CBookmarkDlg::OnImportSet() {}
void CBookmarkDlg::OnMergeSet() {}
