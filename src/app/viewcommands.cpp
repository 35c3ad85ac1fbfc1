// PLACEHOLDER: replaced by the view commands, layout, context menu and tips.
#include "app/bookmarkdlg.h"
void CBookmarkDlg::OnSelectGroup() {}
void CBookmarkDlg::OnViewLargeIcons() {}
void CBookmarkDlg::OnViewSmallIcons() {}
void CBookmarkDlg::OnViewList() {}
void CBookmarkDlg::OnViewDetails() {}
void CBookmarkDlg::OnIconStyle() {}
void CBookmarkDlg::OnAutoExport() {}
void CBookmarkDlg::OnDeleteSource() {}
void CBookmarkDlg::OnSize(UINT, int, int) {}
void CBookmarkDlg::OnContextMenu(CWnd*, CPoint) {}
// DispatchNotify passes this value on, so false reports the tooltip request as not handled.
bool CBookmarkDlg::OnToolTipText(NMHDR*, LRESULT*) { return false; }
void CBookmarkDlg::OnPaint() {}
// The same handle that start-up gives to SetIcon for both sizes; the dialog keeps it, so the
// receiver must not destroy it.
HICON CBookmarkDlg::OnQueryDragIcon() { return m_hIcon; }
