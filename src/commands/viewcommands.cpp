/*
 * Answers the main window's commands for choosing a group, switching the view and toggling
 * settings, and its size, context menu and tip events. A choice of group, made directly or by
 * stepping, ends in one handler that reads the selector's current entry and refills the list, so
 * the selector must be set before it runs. Settings are global integers flipped together with
 * their menu check mark.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands/tiptext.h"
#include "display/display.h"
#include "model/collection.h"
#include "platform/ui/app.h"
#include "platform/ui/treerows.h"
#include "res/commandtexts.h"
#include "res/ids.h"
#include "window/mainwindow.h"

namespace {

// Any value but 0 counts as on and becomes 0, so the setting is 0 or 1 afterwards. It changes even
// when the window has no menu to show the mark.
void ToggleSetting(CDialog& main, int& setting, UINT command) {
    setting = setting == 0 ? 1 : 0;
    if (CMenu* menu = main.GetMenu()) {
        menu->CheckMenuItem(command, MF_BYCOMMAND | (setting == 1 ? MF_CHECKED : MF_UNCHECKED));
    }
}

}  // namespace

void CopyTipText(NMTTDISPINFO& info, std::string_view tip) {
    // One byte is kept back for the terminator: a 100-byte tip is cut to 79 bytes and the zero
    // goes to index 79.
    const std::size_t length = std::min(tip.size(), sizeof info.szText - 1);
    std::memcpy(info.szText, tip.data(), length);
    info.szText[length] = '\0';
}

void CBookmarkDlg::OnSelectGroup() {
    const int index = g_groupCombo->GetCurSel();
    // With no entry chosen there is no name to read.
    if (index == CB_ERR) return;
    std::string name;
    g_groupCombo->GetLBText(index, name);
    // SelectGroup goes first, because the list is then filled from g_currentGroup rather than from
    // the name read here.
    SelectGroup(name);
    FillBookmarkList(g_currentGroup);
}

namespace {

// Steps through the groups in the order of the tree's rows, which may differ from the selector's
// own indexes. With the order {2, 0, 1} and entry 0 chosen, a step of 1 goes from position 1 to
// position 2, which is entry 1.
void StepGroup(CBookmarkDlg& main, int step) {
    if (g_groupCombo == nullptr || g_groupCombo->GetCount() == 0) return;
    const std::vector<int> order =
        TreeEntryOrder(TreeRows(g_groupCombo->Entries(), g_groupCombo->TreeSeparator()));
    const auto at = std::find(order.begin(), order.end(), g_groupCombo->GetCurSel());
    // Also the way out when no entry is chosen, as CB_ERR is no entry of the order.
    if (at == order.end()) return;
    const auto next = (at - order.begin()) + step;
    // No wrapping at either end. The position is signed, so a step back from the first gives -1
    // and is caught before the cast to an unsigned index.
    if (next < 0 || next >= static_cast<std::ptrdiff_t>(order.size())) return;
    g_groupCombo->SetCurSel(order[static_cast<std::size_t>(next)]);
    main.OnSelectGroup();
}

}  // namespace

void CBookmarkDlg::OnNextGroup() {
    StepGroup(*this, 1);
}
void CBookmarkDlg::OnPreviousGroup() {
    StepGroup(*this, -1);
}

void CBookmarkDlg::OnViewLargeIcons() {
    SetViewMode(0, ids::kViewLargeIcons);
}
void CBookmarkDlg::OnViewSmallIcons() {
    SetViewMode(2, ids::kViewSmallIcons);
}
void CBookmarkDlg::OnViewList() {
    SetViewMode(3, ids::kViewList);
}
void CBookmarkDlg::OnViewDetails() {
    SetViewMode(1, ids::kViewDetails);
}

void CBookmarkDlg::OnIconStyle() {
    ToggleSetting(*this, g_iconStyle, ids::kIconStyle);
    AfxMessageBox(res::commandtext::kRestartToSee, MB_ICONINFORMATION);
}

void CBookmarkDlg::OnShowDetails() {
    // Flipped first, so that ShowDetailsColumns runs with the new value in place.
    ToggleSetting(*this, g_showDetails, ids::kShowDetails);
    ShowDetailsColumns();
}

void CBookmarkDlg::OnAutoExport() {
    ToggleSetting(*this, g_autoExport, ids::kAutoExport);
}
void CBookmarkDlg::OnDeleteSource() {
    ToggleSetting(*this, g_deleteSource, ids::kDeleteSource);
}

void CBookmarkDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A size event can come before start-up has looked the controls up; its own placement
    // then stands until the next one.
    if (g_listView == nullptr || g_addressEdit == nullptr || g_connectButton == nullptr) return;

    // The bars are placed before the toolbar is measured, since the list starts at the toolbar's
    // height.
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    CRect client;
    GetClientRect(&client);
    CRect bar;
    m_toolBar.GetWindowRect(&bar);
    const int right = client.right;
    const int bottom = client.bottom;
    const int barHeight = bar.Height();

    // In a 400 by 300 client area with a 30 high toolbar, the address field is 322 wide at y 275,
    // the button starts at x 325, and the list runs from 30 to 272. That leaves gaps of 3 between
    // them.
    g_addressEdit->MoveWindow(0, bottom - 25, right - 78, 25);
    g_connectButton->MoveWindow(right - 75, bottom - 25, 75, 25);
    g_listView->MoveWindow(0, barHeight, right, bottom - barHeight - 28);
}

void CBookmarkDlg::OnContextMenu(CWnd*, CPoint point) {
    if (g_listView == nullptr || g_listView->GetNextItem(-1, LVNI_SELECTED) == -1) return;

    if (point.x == -1 && point.y == -1) {
        // Asked for from the keyboard: just inside the client area's top-left corner.
        CRect client;
        GetClientRect(&client);
        // TrackPopupMenu takes screen coordinates, so the corner is converted before the offset is
        // added.
        ClientToScreen(&client);
        point = CPoint{client.left + 5, client.top + 5};
    }

    CMenu menu;
    if (!menu.LoadMenu(ids::kItemMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    CWnd* owner = this;
    // Climbs to the first window that is not a child, so that the menu is owned by a top-level
    // window.
    while ((owner->GetStyle() & WS_CHILD) != 0 && owner->GetParent() != nullptr) {
        owner = owner->GetParent();
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
    menu.DestroyMenu();
}

bool CBookmarkDlg::OnToolTipText(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    UINT id = header->idFrom;
    // With this flag idFrom carries a window handle instead of a command id, so the id is asked of
    // the tool's window. Without a window it becomes 0 and the tip stays empty.
    if ((info->uFlags & TTF_IDISHWND) != 0) {
        id = info->hwndTool != nullptr ? static_cast<UINT>(info->hwndTool->GetDlgCtrlID()) : 0;
    }

    std::string tip;
    if (id != 0) {
        std::string full;
        // The resource holds the parts separated by a line break and counted from 0: "Adds a
        // bookmark\nAdd" gives the tip "Add".
        if (AfxLoadString(id, full)) AfxExtractSubString(tip, full, 1, '\n');
    }
    // Copied even when empty, so the field is terminated whatever happened above.
    CopyTipText(*info, tip);
    *result = 0;
    return true;
}

// The window manager draws a minimised window from the icon start-up gave it, so the window
// itself only ever paints its normal face.
void CBookmarkDlg::OnPaint() {
    CDialog::OnPaint();
}

HICON CBookmarkDlg::OnQueryDragIcon() {
    return m_hIcon;
}
