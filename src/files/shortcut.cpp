// PLACEHOLDER: replaced by the shortcut files and drops.
#include "app/bookmarkdlg.h"
#include "files/documents.h"
void WriteShortcutFile(const std::string&, const std::string&) {}
void CBookmarkDlg::OnSaveAsFile() {}
void CBookmarkDlg::OnDropFiles(HDROP drop) { DragFinish(drop); }
