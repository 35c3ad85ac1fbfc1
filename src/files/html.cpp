// PLACEHOLDER: replaced by the HTML documents.
#include "app/bookmarkdlg.h"
#include "files/documents.h"
void WriteSetHtml(const std::string&) {}
void WriteGroupHtml(const std::string&) {}
void CBookmarkDlg::OnSaveAsHtml() {}
void CBookmarkDlg::OnSaveGroupAsHtml() {}
void CBookmarkDlg::OnExtractLinks() {}
