// PLACEHOLDER: replaced by the column sort.
#include "app/bookmarkdlg.h"
#include "commands/commands.h"
BOOL SortRows(int, BOOL, int, int) { return FALSE; }
void CBookmarkDlg::OnColumnClick(NMHDR*, LRESULT* result) { *result = 0; }
