// The main window's dispatch table: every command and notification bound to its handler.

#include <cstddef>
#include <unordered_map>

#include "iconsui/fetchicons.h"
#include "model/collection.h"
#include "res/ids.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace {
using Handler = void (CBookmarkDlg::*)();

// Maps a command id to the member function that RunAsCommand calls on the dialog. The id is the
// key, so a second entry for the same id would be dropped without a message.
const std::unordered_map<UINT, Handler>& CommandTable() {
    // Built on the first call and kept for the life of the process, so the reference handed out
    // stays valid.
    static const std::unordered_map<UINT, Handler> table = {
        {ids::kExit, &CBookmarkDlg::OnExit},
        {ids::kAbout, &CBookmarkDlg::OnAbout},
        {ids::kDeleteGroup, &CBookmarkDlg::OnDeleteGroup},
        {ids::kAddGroup, &CBookmarkDlg::OnAddGroup},
        {ids::kDeleteUrl, &CBookmarkDlg::OnDeleteUrl},
        {ids::kViewLargeIcons, &CBookmarkDlg::OnViewLargeIcons},
        {ids::kViewSmallIcons, &CBookmarkDlg::OnViewSmallIcons},
        {ids::kViewList, &CBookmarkDlg::OnViewList},
        {ids::kViewDetails, &CBookmarkDlg::OnViewDetails},
        {ids::kExportSet, &CBookmarkDlg::OnExportSet},
        {ids::kImportSet, &CBookmarkDlg::OnImportSet},
        {ids::kIconStyle, &CBookmarkDlg::OnIconStyle},
        {ids::kShowDetails, &CBookmarkDlg::OnShowDetails},
        {ids::kAddUrl, &CBookmarkDlg::OnAddUrl},
        {ids::kMoveTo, &CBookmarkDlg::OnMoveTo},
        {ids::kRenameGroup, &CBookmarkDlg::OnRenameGroup},
        {ids::kEditUrl, &CBookmarkDlg::OnEditUrl},
        {ids::kAutoExport, &CBookmarkDlg::OnAutoExport},
        {ids::kSaveAsHtml, &CBookmarkDlg::OnSaveAsHtml},
        {ids::kRestoreDeleted, &CBookmarkDlg::OnRestoreDeleted},
        {ids::kDeleteSource, &CBookmarkDlg::OnDeleteSource},
        {ids::kMergeSet, &CBookmarkDlg::OnMergeSet},
        {ids::kSaveAsFile, &CBookmarkDlg::OnSaveAsFile},
        {ids::kSaveGroupAsHtml, &CBookmarkDlg::OnSaveGroupAsHtml},
        {ids::kExtractLinks, &CBookmarkDlg::OnExtractLinks},
        {ids::kImportFromBrowser, &CBookmarkDlg::OnImportFromBrowser},
        {ids::kExportForBrowsers, &CBookmarkDlg::OnExportForBrowsers},
        {ids::kRestoreFromBackup, &CBookmarkDlg::OnRestoreFromBackup},
        {ids::kConnect, &CBookmarkDlg::OnConnect},
        {ids::kFind, &CBookmarkDlg::OnFind},
        {ids::kFindDuplicates, &CBookmarkDlg::OnFindDuplicates},
        {ids::kCheckLinks, &CBookmarkDlg::OnCheckLinks},
        {ids::kCheckGroupLinks, &CBookmarkDlg::OnCheckGroupLinks},
        {ids::kCopyAddress, &CBookmarkDlg::OnCopyAddress},
        {ids::kPasteAddress, &CBookmarkDlg::OnPasteAddress},
        {ids::kSyncNow, &CBookmarkDlg::OnSyncNow},
        {ids::kSyncSettings, &CBookmarkDlg::OnSyncSettings},
        {ids::kFetchIcons, &CBookmarkDlg::OnFetchIcons},
        {ids::kFetchGroupIcons, &CBookmarkDlg::OnFetchGroupIcons},
        {ids::kFetchNewIcons, &CBookmarkDlg::OnFetchNewIcons},
        {ids::kNextGroup, &CBookmarkDlg::OnNextGroup},
        {ids::kPreviousGroup, &CBookmarkDlg::OnPreviousGroup},
        {ids::kConnectBrowsers, &CBookmarkDlg::OnConnectBrowsers},
        {ids::kAddFromAnyBrowser, &CBookmarkDlg::OnAddFromAnyBrowser},
    };
    return table;
}
// The commands that change what the store keeps (the collection or a setting); refused while the
// store can only be read. Views, exports, Find, Connect and copying only read.
bool ChangesTheStore(UINT id) {
    switch (id) {
        case ids::kDeleteGroup:
        case ids::kAddGroup:
        case ids::kDeleteUrl:
        case ids::kImportSet:
        case ids::kIconStyle:
        case ids::kShowDetails:
        case ids::kAddUrl:
        case ids::kMoveTo:
        case ids::kRenameGroup:
        case ids::kEditUrl:
        case ids::kAutoExport:
        case ids::kRestoreDeleted:
        case ids::kDeleteSource:
        case ids::kMergeSet:
        case ids::kExtractLinks:
        case ids::kImportFromBrowser:
        case ids::kRestoreFromBackup:
        case ids::kPasteAddress:
        case ids::kSyncNow:
        case ids::kSyncSettings:
        case ids::kFetchIcons:
        case ids::kFetchGroupIcons:
        case ids::kFetchNewIcons:
            return true;
        // An id not listed above counts as reading only. A new command that changes the collection
        // or a setting has to be added to the cases, or RunAsCommand will run it without asking
        // RefuseChangeOfReadOnlyStore.
        default:
            return false;
    }
}
}  // namespace

// Returns true when the id and code belong to this window, even if RunAsCommand then refuses the
// command; false leaves the message to the caller.
bool CBookmarkDlg::DispatchCommand(UINT id, int code) {
    // The selector is tested before the check for code 0 because a combo box reports its events
    // with nonzero codes. Only an accepted choice counts, and it goes straight to OnSelectGroup,
    // without the reading and storing that RunAsCommand adds.
    if (id == static_cast<UINT>(ids::kGroupSelector)) {
        if (code != CBN_SELENDOK) return false;
        OnSelectGroup();
        return true;
    }
    // Menu items, toolbar buttons and the Connect button all arrive with code 0.
    if (code != 0) return false;
    const auto& table = CommandTable();
    auto it = table.find(id);
    if (it == table.end()) return false;
    RunAsCommand(ChangesTheStore(id), it->second, id == ids::kAddUrl || id == ids::kPasteAddress);
    return true;
}

// Wraps a handler in the steps every command shares: refuse it on a read-only store, complete the
// collection, take in outside changes, run it, then store the result. The order matters, since the
// handler must work on the whole, current collection.
void CBookmarkDlg::RunAsCommand(bool changesStore, void (CBookmarkDlg::*handler)(),
                                bool addsTyped) {
    if (changesStore && RefuseChangeOfReadOnlyStore()) return;
    ReadRestOfCollection();
    TakeInChangesElsewhere();
    // Counted after both reads above, so that bookmarks they bring in are not taken for ones the
    // handler added. If 12 were there and the handler appends one, the size is 13 and
    // FetchIconsOfAdded starts at index 12. A handler that adds nothing leaves the size at 12 and
    // no icon is fetched.
    const std::size_t before = g_bookmarks.size();
    try {
        (this->*handler)();
        // The setting's fetch of a typed, pasted or handed-over bookmark's icon, in the same
        // command.
        if (addsTyped && g_bookmarks.size() > before) fetchicons::FetchIconsOfAdded(before);
    } catch (...) {
        // What the handler changed before it threw is still handed to the store; the exception
        // then goes on to the caller.
        StoreCommandChanges();
        throw;
    }
    StoreCommandChanges();
}

// The handler called here gets result to fill in; when the function returns false for an unknown
// notification, result has not been touched.
bool CBookmarkDlg::DispatchNotify(NMHDR* header, LRESULT* result) {
    // A tooltip control asks in either the ANSI or the Unicode form, so both codes lead to the
    // same handler, whose own answer is passed on.
    if (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) {
        return OnToolTipText(header, result);
    }
    // The control id is compared too, so a column click from another list control is left
    // unhandled.
    if (header->code == LVN_COLUMNCLICK && header->idFrom == ids::kBookmarkList) {
        OnColumnClick(header, result);
        return true;
    }
    return false;
}
