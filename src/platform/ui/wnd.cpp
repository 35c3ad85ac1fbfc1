/*
 * Keeps the state of windows in plain objects linked into a parent and child tree, and tells an
 * attached view what changed. Setters store the new value first and then call Notify, so a view
 * that reads the window back sees the finished state. Focus and mouse capture are file-wide
 * pointers, so at most one window holds each. Screen positions and inherited fonts are found by
 * climbing the parents, with the host supplying the client origin of a top-level dialog.
 */
#include "platform/ui/wnd.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/dialog.h"
#include "platform/ui/host.h"

namespace {
CWnd* g_captureWindow = nullptr;
}

// --- CFont ---------------------------------------------------------------------------------

BOOL CFont::CreateFontIndirect(const LOGFONT& font) {
    m_font = font;
    m_created = true;
    return TRUE;
}

BOOL CFont::GetLogFont(LOGFONT* font) const {
    if (!m_created || font == nullptr) return FALSE;
    *font = m_font;
    return TRUE;
}

BOOL CFont::DeleteObject() {
    const BOOL had = m_created ? TRUE : FALSE;
    m_created = false;
    m_font = {};
    return had;
}

// --- CWnd ----------------------------------------------------------------------------------

namespace {
CWnd* g_focusWindow = nullptr;
}

// The tree holds plain pointers, so a dying window removes itself from its parent's list and from
// the focus and capture pointers, and orphans its children instead of deleting them. Otherwise
// later lookups would follow dangling pointers.
CWnd::~CWnd() {
    if (g_captureWindow == this) g_captureWindow = nullptr;
    if (g_focusWindow == this) g_focusWindow = nullptr;
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (CWnd* child : m_children) child->m_parent = nullptr;
}

BOOL CWnd::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    m_style = style;
    m_rect = rect;
    m_id = id;
    m_parent = parent;
    m_created = true;
    if (parent != nullptr) {
        parent->m_children.push_back(this);
        // The index handed to the view is the new child's place in the list, which is the last
        // one.
        parent->Notify(WindowView::Children, static_cast<int>(parent->m_children.size()) - 1);
    }
    return TRUE;
}

void CWnd::DestroyChildren() {
    for (CWnd* child : m_children) {
        // Nested children are detached first, while the links to them still exist. The objects are
        // not deleted, and one that is reused must go through Create again.
        child->DestroyChildren();
        child->m_parent = nullptr;
        child->m_created = false;
        child->m_view = nullptr;
    }
    m_children.clear();
}

CDialog* CWnd::GetOwnerDialog() {
    for (CWnd* w = m_parent; w != nullptr; w = w->m_parent) {
        if (auto* dialog = dynamic_cast<CDialog*>(w)) return dialog;
    }
    return nullptr;
}

CWnd* CWnd::FindChild(UINT id) const {
    for (CWnd* child : m_children) {
        if (child->m_id == id) return child;
    }
    // All direct children are tried before going deeper, so a direct child wins over a nested one
    // with the same id.
    for (CWnd* child : m_children) {
        if (CWnd* found = child->FindChild(id)) return found;
    }
    return nullptr;
}

void CWnd::SetWindowText(std::string_view text) {
    if (m_text == text) return;
    m_text = text;
    Notify(WindowView::Text);
}

void CWnd::SetStyle(DWORD style) {
    if (m_style == style) return;
    m_style = style;
    Notify(WindowView::Style);
}

void CWnd::SetExStyle(DWORD exStyle) {
    if (m_exStyle == exStyle) return;
    m_exStyle = exStyle;
    Notify(WindowView::Style);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add) {
    // A bit in both masks ends up set, since add is applied last: style 6 with remove 2 and add 3
    // gives 4 | 3 = 7.
    const DWORD style = (m_style & ~remove) | add;
    if (style == m_style) return FALSE;
    SetStyle(style);
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
    MoveWindow(CRect{x, y, x + width, y + height});
}

void CWnd::MoveWindow(const CRect& rect, BOOL) {
    if (m_rect == rect) return;
    m_rect = rect;
    Notify(WindowView::Geometry);
}

int CWnd::FrameWidth() const {
    // A top-level window's rectangle is its client area; the desktop draws its frame.
    if (m_parent == nullptr) return 0;
    if (m_exStyle & WS_EX_CLIENTEDGE) return 2;
    if (m_style & WS_BORDER) return 1;
    return 0;
}

void CWnd::GetWindowRect(CRect* rect) const {
    CRect r = m_rect;
    if (m_parent != nullptr) {
        CPoint origin{0, 0};
        m_parent->ClientToScreen(&origin);
        r = {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    }
    *rect = r;
}

void CWnd::GetClientRect(CRect* rect) const {
    const int frame = FrameWidth();
    *rect = {0, 0, m_rect.Width() - 2 * frame, m_rect.Height() - 2 * frame};
}

void CWnd::ClientToScreen(CPoint* point) const {
    CPoint origin{0, 0};
    if (m_parent == nullptr) {
        if (auto* dialog = dynamic_cast<const CDialog*>(this)) {
            origin = TheHost().ClientOrigin(*dialog);
        }
    } else {
        // The parent's client origin is resolved first, then this window's offset and frame are
        // added. A parent origin of (100, 50), a position of (10, 20) and a frame of 2 give (112,
        // 72).
        m_parent->ClientToScreen(&origin);
        origin.x += m_rect.left + FrameWidth();
        origin.y += m_rect.top + FrameWidth();
    }
    point->x += origin.x;
    point->y += origin.y;
}

void CWnd::ClientToScreen(CRect* rect) const {
    CPoint a{rect->left, rect->top};
    CPoint b{rect->right, rect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = {a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(CPoint* point) const {
    CPoint origin{0, 0};
    // Converting the point (0, 0) yields this window's client origin on the screen, which is then
    // subtracted.
    ClientToScreen(&origin);
    point->x -= origin.x;
    point->y -= origin.y;
}

void CWnd::ScreenToClient(CRect* rect) const {
    CPoint a{rect->left, rect->top};
    CPoint b{rect->right, rect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rect = {a.x, a.y, b.x, b.y};
}

void CWnd::SetFocus() {
    CWnd* previous = g_focusWindow;
    // The pointer moves before either window is notified, so the view of the window losing focus
    // already gets false from HasFocus.
    g_focusWindow = this;
    if (previous != nullptr && previous != this) previous->Notify(WindowView::Focus);
    Notify(WindowView::Focus);
}

bool CWnd::HasFocus() const {
    return g_focusWindow == this;
}

void CWnd::SetFont(CFont* font, BOOL) {
    if (font == nullptr || !font->IsCreated()) {
        m_hasFont = false;
    } else {
        m_hasFont = true;
        // The description is copied, so the CFont can be changed or destroyed afterwards without
        // affecting the window.
        m_font = font->Description();
    }
    Notify(WindowView::Font);
}

LOGFONT CWnd::GetFontDescription() const {
    if (m_hasFont) return m_font;
    for (const CWnd* w = this; w != nullptr; w = w->m_parent) {
        // The dialog test comes first, so the climb ends at the nearest dialog; fonts set on
        // windows above it are not considered.
        if (auto* dialog = dynamic_cast<const CDialog*>(w)) return dialog->DialogFont();
        if (w != this && w->m_hasFont) return w->m_font;
    }
    return {};
}

void CWnd::Invalidate(BOOL) {
    Notify(WindowView::Redraw);
}

void CWnd::SetRedraw(BOOL redraw) {
    if (redraw) {
        const bool held = m_redrawHeld;
        m_redrawHeld = false;
        // Changes made during the hold were dropped by Notify, not queued, so this one Items
        // change stands for them all. The flag is not a counter: the first TRUE ends the hold
        // however often FALSE was passed.
        if (held) Notify(WindowView::Items);
    } else {
        m_redrawHeld = true;
    }
}

void CWnd::SetCapture() {
    CWnd* previous = g_captureWindow;
    g_captureWindow = this;
    if (previous != nullptr && previous != this) previous->Notify(WindowView::Capture);
    Notify(WindowView::Capture);
}

void CWnd::ReleaseCapture() {
    CWnd* previous = g_captureWindow;
    g_captureWindow = nullptr;
    if (previous != nullptr) previous->Notify(WindowView::Capture);
}

bool CWnd::HasCapture() const {
    return g_captureWindow == this;
}

void CWnd::SetToolTipText(std::string_view text) {
    m_toolTip = text;
    Notify(WindowView::ToolTip);
}

BOOL CWnd::OnCommand(UINT, int) {
    return FALSE;
}
BOOL CWnd::OnNotify(NMHDR*, LRESULT*) {
    return FALSE;
}
void CWnd::OnMouseMove(UINT, CPoint) {}
BOOL CWnd::OnSetCursor() {
    return FALSE;
}
void CWnd::OnClicked() {}
bool CWnd::CtlColor(COLORREF*) {
    return false;
}

void CWnd::Notify(WindowView::Aspect aspect, int index) {
    if (m_view != nullptr && !m_redrawHeld) m_view->Changed(*this, aspect, index);
}

LONG GetWindowLongA(CWnd* wnd, int index) {
    if (wnd == nullptr) return 0;
    if (index == GWL_STYLE) return static_cast<LONG>(wnd->GetStyle());
    if (index == GWL_EXSTYLE) return static_cast<LONG>(wnd->GetExStyle());
    return 0;
}

LONG SetWindowLongA(CWnd* wnd, int index, LONG value) {
    // Read before the write, because the setter overwrites the value to be returned.
    const LONG previous = GetWindowLongA(wnd, index);
    if (wnd == nullptr) return 0;
    if (index == GWL_STYLE) wnd->SetStyle(static_cast<DWORD>(value));
    if (index == GWL_EXSTYLE) wnd->SetExStyle(static_cast<DWORD>(value));
    return previous;
}

void SetCursor(HCURSOR cursor) {
    TheHost().SetCursor(cursor);
}
COLORREF GetSysColor(int index) {
    return TheHost().SysColor(index);
}
CSize GetTextExtent(const LOGFONT& font, std::string_view text) {
    return TheHost().TextExtent(font, text);
}
