// The main window's dispatch table: every command and notification bound to its handler.

#include <unordered_map>

#include "app/bookmarkdlg.h"

namespace {
using Handler = void (CBookmarkDlg::*)();

const std::unordered_map<UINT, Handler>& CommandTable() {
    static const std::unordered_map<UINT, Handler> table = {
        {32771, &CBookmarkDlg::OnExit},
        {32772, &CBookmarkDlg::OnAbout},
        {32773, &CBookmarkDlg::OnDeleteGroup},
        {32774, &CBookmarkDlg::OnAddGroup},
        {32775, &CBookmarkDlg::OnDeleteUrl},
        {32776, &CBookmarkDlg::OnViewLargeIcons},
        {32777, &CBookmarkDlg::OnViewSmallIcons},
        {32778, &CBookmarkDlg::OnViewList},
        {32779, &CBookmarkDlg::OnViewDetails},
        {32780, &CBookmarkDlg::OnExportSet},
        {32781, &CBookmarkDlg::OnImportSet},
        {32786, &CBookmarkDlg::OnIconStyle},
        {32787, &CBookmarkDlg::OnAddUrl},
        {32790, &CBookmarkDlg::OnMoveTo},
        {32791, &CBookmarkDlg::OnRenameGroup},
        {32792, &CBookmarkDlg::OnEditUrl},
        {32793, &CBookmarkDlg::OnAutoExport},
        {32798, &CBookmarkDlg::OnSaveAsHtml},
        {32799, &CBookmarkDlg::OnRestoreDeleted},
        {32800, &CBookmarkDlg::OnDeleteSource},
        {32801, &CBookmarkDlg::OnMergeSet},
        {32802, &CBookmarkDlg::OnSaveAsFile},
        {32806, &CBookmarkDlg::OnSaveGroupAsHtml},
        {32807, &CBookmarkDlg::OnExtractLinks},
        {1010, &CBookmarkDlg::OnConnect},
    };
    return table;
}
}  // namespace

bool CBookmarkDlg::DispatchCommand(UINT id, int code) {
    if (id == 1009) {
        if (code != CBN_SELENDOK) return false;
        OnSelectGroup();
        return true;
    }
    // Menu items, toolbar buttons and the Connect button all arrive with code 0.
    if (code != 0) return false;
    const auto& table = CommandTable();
    auto it = table.find(id);
    if (it == table.end()) return false;
    TakeInChangesElsewhere();
    try {
        (this->*(it->second))();
    } catch (...) {
        StoreCommandChanges();
        throw;
    }
    StoreCommandChanges();
    return true;
}

bool CBookmarkDlg::DispatchNotify(NMHDR* header, LRESULT* result) {
    if (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) {
        return OnToolTipText(header, result);
    }
    if (header->code == LVN_COLUMNCLICK && header->idFrom == 1000) {
        OnColumnClick(header, result);
        return true;
    }
    return false;
}
