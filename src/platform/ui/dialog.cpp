/*
 * Builds a dialog's controls from a resource template, lets the host run it, and takes it down
 * again. DoModal drives the whole course and returns the result that EndDialog stored. Two flags
 * keep the ending orderly: m_ended lets the host be told once per run to stop, and m_destroyed
 * keeps OnDestroy from running twice. Commands and notifications go first to the dispatch
 * functions a derived class may override, and most other events land in handlers that do little or
 * nothing by default.
 */
#include "platform/ui/dialog.h"

#include <algorithm>
#include <optional>

#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/host.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/toolbar.h"
#include "res/resources.h"

CDialog::CDialog(UINT templateId, CWnd*) : m_templateId(templateId) {}

CDialog::~CDialog() {
    // Done in the destructor body because the owned controls, which are members, are still alive
    // here.
    DestroyChildren();
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height. With a base of 8 by 16, x = 10 and y = 10 both become 20. Sizes are converted apart from
// positions, so rounding gives equal sizes the same pixels wherever they stand.
CRect CDialog::DialogUnitsToPixels(int x, int y, int cx, int cy) const {
    const int left = x * m_baseUnits.cx / 4;
    const int top = y * m_baseUnits.cy / 8;
    return {left, top, left + cx * m_baseUnits.cx / 4, top + cy * m_baseUnits.cy / 8};
}

void CDialog::CreateFromTemplate() {
    const res::DialogTemplate* t = res::FindDialog(static_cast<int>(m_templateId));
    if (t == nullptr) return;
    // Comes before the owned controls are freed, since the child list holds plain pointers to
    // them.
    DestroyChildren();
    m_ownedControls.clear();
    m_boundControls.clear();
    m_dialogFont = {};
    // The units must be known before the first DialogUnitsToPixels call below.
    m_baseUnits = TheHost().DialogBaseUnits(m_dialogFont);
    m_text = t->caption;
    m_style = t->style;
    m_exStyle = t->exStyle;
    m_rect = DialogUnitsToPixels(0, 0, t->cx, t->cy);
    // The flags and result start afresh so that the same object can be run again.
    m_created = true;
    m_ended = false;
    m_destroyed = false;
    m_result = 0;
    if (t->menu != 0) {
        m_menu.menu.LoadMenu(static_cast<UINT>(t->menu));
        m_menu.created = true;
    }
    for (const res::ControlTemplate& c : t->controls) {
        // A derived class can supply its own member for an id through ControlFor. Such a control
        // is only pointed to, never owned; for the rest, and for items with a negative id, a
        // control is made and owned here.
        CWnd* control = c.id >= 0 ? ControlFor(c.id) : nullptr;
        if (control != nullptr) {
            m_boundControls.push_back(control);
        } else {
            std::unique_ptr<CWnd> made;
            switch (c.kind) {
                case res::ControlKind::ListView:
                    made = std::make_unique<CListCtrl>();
                    break;
                case res::ControlKind::Edit:
                    made = std::make_unique<CEdit>();
                    break;
                case res::ControlKind::Button:
                    made = std::make_unique<CButton>();
                    break;
                case res::ControlKind::ComboBox:
                    made = std::make_unique<CComboBox>();
                    break;
                case res::ControlKind::Icon: {
                    auto icon = std::make_unique<CStatic>();
                    icon->m_icon = c.icon;
                    made = std::move(icon);
                    break;
                }
                case res::ControlKind::Static:
                    made = std::make_unique<CStatic>();
                    break;
                case res::ControlKind::Progress:
                    made = std::make_unique<CProgressCtrl>();
                    break;
            }
            control = made.get();
            m_ownedControls.push_back(std::move(made));
        }
        // Text and extended style are set first so that the control has them when Create runs.
        control->m_text = c.text;
        control->m_exStyle = c.exStyle;
        control->Create(c.style, DialogUnitsToPixels(c.x, c.y, c.cx, c.cy), this,
                        c.id >= 0 ? static_cast<UINT>(c.id) : 0xFFFF);
    }
}

int CDialog::DoModal() {
    CreateFromTemplate();
    {
        // The main window is where the user is between modal things, not one of them.
        std::optional<ModalScope> modal;
        // The scope covers only the host's run, so this dialog no longer counts as modal while the
        // cleanup and OnDestroy below take place.
        if (AfxGetMainWnd() != this) modal.emplace();
        TheHost().RunModal(*this);
    }
    for (const UINT id : m_timers) TheHost().KillTimer(*this, id);
    m_timers.clear();
    // An empty folder ends the watch, as an empty path ends the listening below.
    if (m_watching) TheHost().WatchFolder(*this, {});
    m_watching = false;
    if (m_listening) TheHost().ListenForHandOver(*this, {});
    m_listening = false;
    // Skipped when DestroyWindow ended the run, because OnDestroy was already called there.
    // Deliver turns a file error in the handler into a message, so the children are still
    // destroyed afterwards.
    if (!m_destroyed) {
        m_destroyed = true;
        Deliver([this] { OnDestroy(); });
    }
    DestroyChildren();
    return m_result;
}

void CDialog::EndDialog(int result) {
    // Stored even when the dialog has already ended, so the last call before DoModal returns
    // decides the result.
    m_result = result;
    if (m_ended) return;
    m_ended = true;
    TheHost().EndModal(*this);
}

BOOL CDialog::DestroyWindow() {
    if (m_destroyed) return FALSE;
    // Set before OnDestroy so that a nested call returns FALSE instead of running the handler
    // again.
    m_destroyed = true;
    // The window is gone even when its destroy handling ends early with an exception.
    struct EndRun {
        CDialog& dialog;
        // Runs on return and on exception alike. If OnDestroy itself called EndDialog, m_ended is
        // already set and the host is not told twice.
        ~EndRun() {
            if (!dialog.m_ended) {
                dialog.m_ended = true;
                TheHost().EndModal(dialog);
            }
        }
    } endRun{*this};
    OnDestroy();
    return TRUE;
}

CWnd* CDialog::GetDlgItem(int id) const {
    return FindChild(static_cast<UINT>(id));
}

void CDialog::SetIcon(HICON icon, BOOL big) {
    (big ? m_bigIcon : m_smallIcon) = icon;
    Notify(WindowView::Redraw);
}

void CDialog::RepositionBars(UINT first, UINT last, UINT) {
    CRect client;
    GetClientRect(&client);
    int top = 0;
    // Stacks the toolbars whose ids lie in first to last, in child order and at full client width:
    // with heights 28 and 30, the second starts at 28 and top ends at 58.
    for (CWnd* child : m_children) {
        auto* bar = dynamic_cast<CToolBar*>(child);
        if (bar == nullptr || child->GetDlgCtrlID() < static_cast<int>(first) ||
            child->GetDlgCtrlID() > static_cast<int>(last)) {
            continue;
        }
        bar->MoveWindow(0, top, client.Width(), bar->BarHeight());
        top += bar->BarHeight();
    }
}

BOOL CDialog::OnInitDialog() {
    // Only controls supplied by ControlFor get this call; an override of OnInitDialog that leaves
    // out the base version leaves them without it.
    for (CWnd* control : m_boundControls) control->PreSubclassWindow();
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(UINT id, int code) {
    // The derived class's handlers come first, so one that handles IDOK or IDCANCEL replaces the
    // default closing. Other notification codes, such as EN_CHANGE, never close the dialog here.
    if (DispatchCommand(id, code)) return TRUE;
    if (code == 0 || code == BN_CLICKED) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDialog::OnNotify(NMHDR* header, LRESULT* result) {
    return DispatchNotify(header, result) ? TRUE : FALSE;
}

void CDialog::OnSize(UINT, int, int) {}
void CDialog::OnContextMenu(CWnd*, CPoint) {}
void CDialog::OnDropFiles(HDROP drop) {
    DragFinish(drop);
}
void CDialog::OnDropData(const std::vector<DropFormat>&) {}
bool CDialog::AcceptsDropData(const std::vector<DropFormat>&) {
    return false;
}
void CDialog::OnSysCommand(UINT id, std::intptr_t) {
    // The low four bits are masked off because Windows reserves them in system commands: 0xF063 is
    // compared as 0xF060. By default a close runs through OnClose and OnCancel to EndDialog with
    // IDCANCEL.
    if ((id & 0xFFF0) == SC_CLOSE) OnClose();
}
void CDialog::OnClose() {
    OnCancel();
}
void CDialog::OnDestroy() {}
void CDialog::OnEndSession(BOOL) {}

void CDialog::OnActivateApp(BOOL) {}
void CDialog::OnPaint() {}
void CDialog::OnTimer(UINT) {}
void CDialog::OnFolderChanged() {}
void CDialog::OnHandOver(const std::string&) {}

void CDialog::SetTimer(UINT id, UINT elapseMs) {
    // Each id is listed once, so setting a running timer again only passes the new interval to the
    // host. DoModal uses the list to stop whatever timers are left.
    if (std::find(m_timers.begin(), m_timers.end(), id) == m_timers.end()) m_timers.push_back(id);
    TheHost().SetTimer(*this, id, elapseMs);
}

void CDialog::KillTimer(UINT id) {
    std::erase(m_timers, id);
    TheHost().KillTimer(*this, id);
}

bool CDialog::WatchFolder(const std::string& folder) {
    m_watching = !folder.empty();
    // Stopping the watch with an empty folder counts as success whatever the host returns.
    return TheHost().WatchFolder(*this, folder) || folder.empty();
}
bool CDialog::ListenForHandOver(const std::string& path) {
    // The host is called first so that an empty path still reaches it and ends the listening; the
    // result is then false.
    m_listening = TheHost().ListenForHandOver(*this, path) && !path.empty();
    return m_listening;
}

HICON CDialog::OnQueryDragIcon() {
    return m_bigIcon;
}

void CDialog::ClientResized(UINT type, int cx, int cy) {
    m_iconic = type == SIZE_MINIMIZED;
    // A minimized window keeps its last size in m_rect, but OnSize is still told.
    if (type != SIZE_MINIMIZED) {
        m_rect.right = m_rect.left + cx;
        m_rect.bottom = m_rect.top + cy;
    }
    OnSize(type, cx, cy);
}

CWnd* CDialog::ControlFor(int) {
    return nullptr;
}
bool CDialog::DispatchCommand(UINT, int) {
    return false;
}
bool CDialog::DispatchNotify(NMHDR*, LRESULT*) {
    return false;
}

// --- Drops -----------------------------------------------------------------------------

UINT DragQueryFileA(HDROP drop, UINT index, std::string* path) {
    if (drop == nullptr) return 0;
    // Must precede the range check, which would otherwise treat this special value as an index. A
    // null path asks only for the length.
    if (index == kDragQueryCount) return static_cast<UINT>(drop->paths.size());
    if (index >= drop->paths.size()) return 0;
    if (path != nullptr) *path = drop->paths[index];
    return static_cast<UINT>(drop->paths[index].size());
}

void DragFinish(HDROP drop) {
    // Empties the list but does not free the drop object, so a handler must read the paths before
    // this call.
    if (drop != nullptr) drop->paths.clear();
}

void CDialog::SetMessageText(std::string_view text) {
    // Unchanged text causes no status redraw.
    if (text == m_messageText) return;
    m_messageText = text;
    Notify(WindowView::StatusText);
}
