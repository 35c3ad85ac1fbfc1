/*
 * Models windows, controls and menus as plain state. Typical setters change the object and then
 * notify its attached view, while user input arrives through calls such as Click or Choose, which
 * update the state and then pass a command or notification to the owning dialog. Windows form a
 * tree of plain pointers that serves coordinates, fonts and the search for that dialog. A menu
 * owns its nested popups, but changes to their marks are reported through the view of the topmost
 * menu. What needs the desktop, such as measuring text or tracking a popup menu, is passed to the
 * host.
 */
#include "platform/window.h"

#include <algorithm>
#include <cstring>

#include "platform/host.h"
#include "platform/strings.h"
#include "res/resources.h"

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
    // The caller's structure is left untouched on failure, so it must not be read without checking
    // the result.
    if (!m_created || font == nullptr) return FALSE;
    *font = m_font;
    return TRUE;
}

BOOL CFont::DeleteObject() {
    // The old state is remembered before the reset, so that a second call in a row returns FALSE.
    const BOOL had = m_created ? TRUE : FALSE;
    m_created = false;
    m_font = {};
    return had;
}

// --- CWnd ----------------------------------------------------------------------------------

namespace {
CWnd* g_focusWindow = nullptr;
}

CWnd::~CWnd() {
    // Focus and capture are cleared without a notification; the window is already being destroyed
    // and must not be reachable through either pointer.
    if (g_captureWindow == this) g_captureWindow = nullptr;
    if (g_focusWindow == this) g_focusWindow = nullptr;
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children outlive their parent as objects. With the link cut, their own destructors skip the
    // removal from a list that no longer exists.
    for (CWnd* child : m_children) child->m_parent = nullptr;
}

BOOL CWnd::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    m_style = style;
    m_rect = rect;
    m_id = id;
    m_parent = parent;
    m_created = true;
    if (parent != nullptr) {
        // The parent stores the bare address, so the child object must not move in memory while it
        // is in the tree.
        parent->m_children.push_back(this);
        parent->Notify(WindowView::Children, static_cast<int>(parent->m_children.size()) - 1);
    }
    return TRUE;
}

void CWnd::DestroyChildren() {
    for (CWnd* child : m_children) {
        child->DestroyChildren();
        child->m_parent = nullptr;
        child->m_created = false;
        // Cutting the view off means that later setters on the detached child still change its
        // state but show nothing.
        child->m_view = nullptr;
    }
    m_children.clear();
}

CDialog* CWnd::GetOwnerDialog() {
    // The climb starts at the parent, so a dialog never counts as its own owner.
    for (CWnd* w = m_parent; w != nullptr; w = w->m_parent) {
        if (auto* dialog = dynamic_cast<CDialog*>(w)) return dialog;
    }
    return nullptr;
}

CWnd* CWnd::FindChild(UINT id) const {
    for (CWnd* child : m_children) {
        if (child->m_id == id) return child;
    }
    for (CWnd* child : m_children) {
        if (CWnd* found = child->FindChild(id)) return found;
    }
    return nullptr;
}

void CWnd::SetWindowText(std::string_view text) {
    // Setting an equal text is silent. A view that writes the user's input back therefore causes
    // no second Text change when the text is the same.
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
    const DWORD style = (m_style & ~remove) | add;
    if (style == m_style) return FALSE;
    // SetStyle does the storing and notifying; it repeats the comparison, which cannot match here
    // because equal styles have already returned.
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
    // The client edge is tested first, so a window with both it and WS_BORDER has a frame of 2,
    // not 3.
    if (m_exStyle & WS_EX_CLIENTEDGE) return 2;
    if (m_style & WS_BORDER) return 1;
    return 0;
}

void CWnd::GetWindowRect(CRect* rect) const {
    CRect r = m_rect;
    if (m_parent != nullptr) {
        CPoint origin{0, 0};
        // The parent's client origin is used, not this window's own, because m_rect is relative to
        // the parent's client area and already includes this window's frame.
        m_parent->ClientToScreen(&origin);
        r = {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    }
    *rect = r;
}

void CWnd::GetClientRect(CRect* rect) const {
    // The frame lies on both sides, so it is subtracted twice: a window 100 wide with a frame of 2
    // has a client width of 96.
    const int frame = FrameWidth();
    *rect = {0, 0, m_rect.Width() - 2 * frame, m_rect.Height() - 2 * frame};
}

void CWnd::ClientToScreen(CPoint* point) const {
    CPoint origin{0, 0};
    if (m_parent == nullptr) {
        // Only a top-level dialog has an origin to ask the host for. Another window without a
        // parent keeps (0, 0), so its client and screen coordinates are the same.
        if (auto* dialog = dynamic_cast<const CDialog*>(this)) {
            origin = TheHost().ClientOrigin(*dialog);
        }
    } else {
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
    // The two corners are converted separately by the same offset, so width and height stay as
    // they were.
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rect = {a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(CPoint* point) const {
    CPoint origin{0, 0};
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
    g_focusWindow = this;
    // When the window already has the focus, the first notification is skipped and it is told once
    // instead of twice.
    if (previous != nullptr && previous != this) previous->Notify(WindowView::Focus);
    Notify(WindowView::Focus);
}

bool CWnd::HasFocus() const { return g_focusWindow == this; }

void CWnd::SetFont(CFont* font, BOOL) {
    // A null or deleted font switches back to the inherited one; m_font keeps its old value but is
    // ignored while m_hasFont is false.
    if (font == nullptr || !font->IsCreated()) {
        m_hasFont = false;
    } else {
        m_hasFont = true;
        m_font = font->Description();
    }
    Notify(WindowView::Font);
}

LOGFONT CWnd::GetFontDescription() const {
    if (m_hasFont) return m_font;
    for (const CWnd* w = this; w != nullptr; w = w->m_parent) {
        if (auto* dialog = dynamic_cast<const CDialog*>(w)) return dialog->DialogFont();
        // The window's own font was already handled above, so w == this needs no second look. If
        // neither a dialog nor a font is found, the default description is returned.
        if (w != this && w->m_hasFont) return w->m_font;
    }
    return {};
}

void CWnd::Invalidate(BOOL) { Notify(WindowView::Redraw); }

void CWnd::SetRedraw(BOOL redraw) {
    if (redraw) {
        const bool held = m_redrawHeld;
        m_redrawHeld = false;
        // Sent only if a hold was in effect, and after the flag is cleared, because Notify would
        // otherwise swallow it.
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
    // Cleared before notifying, so that HasCapture is already false when the former holder's view
    // asks.
    g_captureWindow = nullptr;
    if (previous != nullptr) previous->Notify(WindowView::Capture);
}

bool CWnd::HasCapture() const { return g_captureWindow == this; }

void CWnd::SetToolTipText(std::string_view text) {
    m_toolTip = text;
    Notify(WindowView::ToolTip);
}

BOOL CWnd::OnCommand(UINT, int) { return FALSE; }
BOOL CWnd::OnNotify(NMHDR*, LRESULT*) { return FALSE; }
void CWnd::OnMouseMove(UINT, CPoint) {}
BOOL CWnd::OnSetCursor() { return FALSE; }
void CWnd::OnClicked() {}
bool CWnd::CtlColor(COLORREF*) { return false; }

void CWnd::Notify(WindowView::Aspect aspect, int index) {
    // During a hold the state still changes but its notifications are lost, which is why SetRedraw
    // finishes with a wholesale Items change.
    if (m_view != nullptr && !m_redrawHeld) m_view->Changed(*this, aspect, index);
}

LONG GetWindowLongA(CWnd* wnd, int index) {
    if (wnd == nullptr) return 0;
    if (index == GWL_STYLE) return static_cast<LONG>(wnd->GetStyle());
    if (index == GWL_EXSTYLE) return static_cast<LONG>(wnd->GetExStyle());
    return 0;
}

LONG SetWindowLongA(CWnd* wnd, int index, LONG value) {
    // A null window gives 0 here, and the check below then returns before any write. An unknown
    // index also reads as 0 and writes nothing.
    const LONG previous = GetWindowLongA(wnd, index);
    if (wnd == nullptr) return 0;
    if (index == GWL_STYLE) wnd->SetStyle(static_cast<DWORD>(value));
    if (index == GWL_EXSTYLE) wnd->SetExStyle(static_cast<DWORD>(value));
    return previous;
}

void SetCursor(HCURSOR cursor) { TheHost().SetCursor(cursor); }
COLORREF GetSysColor(int index) { return TheHost().SysColor(index); }
CSize GetTextExtent(const LOGFONT& font, std::string_view text) {
    return TheHost().TextExtent(font, text);
}

// --- CEdit, CButton --------------------------------------------------------------------

void CEdit::SetSel(int start, int end, BOOL) {
    const int length = GetWindowTextLength();
    if (start < 0) {
        // A negative start collapses the selection to a caret at end, or at the end of the text if
        // end is negative too. With a length of 10, (-1, 3) gives 3 and 3, and (-1, -1) gives 10
        // and 10.
        m_selStart = m_selEnd = end < 0 ? length : std::min(end, length);
    } else {
        m_selStart = std::min(start, length);
        // A negative end means up to the end of the text, so (0, -1) selects everything.
        m_selEnd = (end < 0 || end > length) ? length : end;
    }
    Notify(WindowView::Selection);
}

void CEdit::GetSel(int& start, int& end) const {
    start = m_selStart;
    end = m_selEnd;
}

void CButton::Click() {
    // Without an owning dialog the click has no effect. The button keeps no state of its own here.
    if (CDialog* owner = GetOwnerDialog()) owner->OnCommand(m_id, BN_CLICKED);
}

// --- CComboBox -------------------------------------------------------------------------

void CComboBox::ResetContent() {
    m_entries.clear();
    // The old index would point at an entry that is gone, so the selection is reset along with the
    // list.
    m_curSel = -1;
    Notify(WindowView::Items);
}

int CComboBox::AddString(std::string_view text) {
    std::size_t index = m_entries.size();
    if (m_style & CBS_SORT) {
        // upper_bound finds the first entry that sorts after the text, so a new entry goes behind
        // those equal to it without regard to case. This relies on the existing entries being in
        // that same order.
        auto it = std::upper_bound(
            m_entries.begin(), m_entries.end(), text,
            [](std::string_view a, const std::string& b) { return CompareNoCase(a, b) < 0; });
        index = static_cast<std::size_t>(it - m_entries.begin());
    }
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), std::string(text));
    // Keeps the selection on the same entry when one is inserted at or before it. With "A" and "C"
    // and index 1 selected, adding "B" in sorted order returns 1 and moves the selection to 2,
    // still "C". With no selection, -1 is below any index and stays.
    if (m_curSel >= static_cast<int>(index)) ++m_curSel;
    Notify(WindowView::Items);
    return static_cast<int>(index);
}

int CComboBox::SetCurSel(int index) {
    if (index < 0 || index >= GetCount()) {
        // An index out of range is how the selection is cleared; the view is told, although CB_ERR
        // is returned.
        m_curSel = -1;
        Notify(WindowView::Selection);
        return CB_ERR;
    }
    m_curSel = index;
    Notify(WindowView::Selection);
    return index;
}

int CComboBox::SelectString(int startAfter, std::string_view prefix) {
    const int count = GetCount();
    for (int n = 0; n < count; ++n) {
        // The search starts behind startAfter and wraps around, reaching that entry last: with 3
        // entries and startAfter 1 the order is 2, 0, 1. Passing -1 starts at entry 0. An empty
        // list never enters the loop, so there is no division by zero.
        const int i = (startAfter + 1 + n) % count;
        const std::string& entry = m_entries[static_cast<std::size_t>(i)];
        // The length check keeps an entry shorter than the prefix from being compared as a
        // shortened match.
        if (entry.size() >= prefix.size() &&
            EqualNoCase(std::string_view(entry).substr(0, prefix.size()), prefix)) {
            return SetCurSel(i);
        }
    }
    return CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, std::string_view text) const {
    const int count = GetCount();
    if (count == 0) return CB_ERR;
    // A startAfter outside the list starts at entry 0. For the last entry, first equals count and
    // the remainder below brings it back to 0.
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        if (EqualNoCase(m_entries[static_cast<std::size_t>(i)], text)) return i;
    }
    return CB_ERR;
}

int CComboBox::GetLBText(int index, std::string& text) const {
    // On failure text is left as it was, so the caller has to test for CB_ERR, not for an empty
    // string.
    if (index < 0 || index >= GetCount()) return CB_ERR;
    text = m_entries[static_cast<std::size_t>(index)];
    return static_cast<int>(text.size());
}

int CComboBox::GetLBTextLen(int index) const {
    if (index < 0 || index >= GetCount()) return CB_ERR;
    return static_cast<int>(m_entries[static_cast<std::size_t>(index)].size());
}

int CComboBox::SetExtendedUI(BOOL extended) {
    m_extendedUI = extended;
    return 0;
}

void CComboBox::Choose(int index) {
    // The selection is stored before the owner is told, so its handler can read the new choice.
    // SetCurSel alone sends no command, which lets a program set the selection without triggering
    // that handler.
    SetCurSel(index);
    if (CDialog* owner = GetOwnerDialog()) owner->OnCommand(m_id, CBN_SELENDOK);
}

// --- CImageList ------------------------------------------------------------------------

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int) {
    m_cx = cx;
    m_cy = cy;
    m_icons.clear();
    // A negative count is raised to 0 first, since the cast to an unsigned size would turn it into
    // a huge request. The count only reserves room; the list starts empty.
    m_icons.reserve(static_cast<std::size_t>(std::max(initial, 0)));
    return TRUE;
}

int CImageList::Add(HICON icon) {
    m_icons.push_back(icon);
    // The returned index is the one to pass to Icon; it stays valid until Create empties the list.
    return static_cast<int>(m_icons.size()) - 1;
}

HICON CImageList::Icon(int index) const {
    if (index < 0 || index >= GetImageCount()) return 0;
    return m_icons[static_cast<std::size_t>(index)];
}

// --- CListCtrl -------------------------------------------------------------------------

int CListCtrl::InsertColumn(int index, const LVCOLUMN& column) {
    // An index beyond either end is moved to the nearest valid place, so with 2 columns an index
    // of 99 appends and returns 2.
    const int at = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + at, column);
    for (Row& row : m_rows) {
        // Rows are lengthened at their end with empty texts; texts already there keep their
        // sub-item index.
        if (static_cast<int>(row.texts.size()) < GetColumnCount()) row.texts.resize(m_columns.size());
    }
    Notify(WindowView::Items);
    return at;
}

int CListCtrl::InsertColumn(int index, std::string_view heading, int format, int width,
                            int subItem) {
    LVCOLUMN column;
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = heading;
    column.iSubItem = subItem;
    return InsertColumn(index, column);
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which) {
    // A reference to the member pointer, so that one piece of code can swap either slot. Any value
    // of which other than LVSIL_NORMAL means the small images.
    CImageList*& slot = which == LVSIL_NORMAL ? m_normalImages : m_smallImages;
    CImageList* previous = slot;
    // The replaced list is returned, not deleted.
    slot = list;
    Notify(WindowView::Redraw);
    return previous;
}

CImageList* CListCtrl::GetImageList(int which) const {
    return which == LVSIL_NORMAL ? m_normalImages : m_smallImages;
}

int CListCtrl::InsertItem(const LVITEM& item) {
    Row row;
    // At least one text exists even before any column does, so that the row's main text below
    // always has a place.
    row.texts.resize(std::max<std::size_t>(1, m_columns.size()));
    if (item.mask & LVIF_TEXT) row.texts[0] = item.pszText;
    if (item.mask & LVIF_IMAGE) row.image = item.iImage;
    if (item.mask & LVIF_PARAM) row.param = item.lParam;
    // Only the bits named in stateMask are taken; the others start cleared.
    if (item.mask & LVIF_STATE) row.state = item.state & item.stateMask;
    const int at = std::clamp(item.iItem, 0, GetItemCount());
    // A single-selection list may hold one selected row at most, so the others give way before the
    // new row goes in.
    if ((row.state & LVIS_SELECTED) && (m_style & LVS_SINGLESEL)) {
        for (Row& other : m_rows) other.state &= ~LVIS_SELECTED;
    }
    m_rows.insert(m_rows.begin() + at, std::move(row));
    Notify(WindowView::ItemInserted, at);
    // The clamped position can differ from the requested one, so callers should use this result to
    // address the new row.
    return at;
}

int CListCtrl::InsertItem(UINT mask, int index, std::string_view text, UINT state,
                          UINT stateMask, int image, std::intptr_t param) {
    LVITEM item;
    item.mask = mask;
    item.iItem = index;
    item.pszText = text;
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = param;
    return InsertItem(item);
}

BOOL CListCtrl::DeleteAllItems() {
    m_rows.clear();
    Notify(WindowView::Items);
    return TRUE;
}

BOOL CListCtrl::SetItemText(int item, int subItem, std::string_view text) {
    if (item < 0 || item >= GetItemCount() || subItem < 0) return FALSE;
    Row& row = m_rows[static_cast<std::size_t>(item)];
    if (subItem >= static_cast<int>(row.texts.size())) {
        // A row may be lengthened only as far as the columns reach. With 3 columns, sub-item 2 is
        // accepted and 3 is refused; without columns only sub-item 0 is valid.
        if (subItem >= std::max(GetColumnCount(), 1)) return FALSE;
        row.texts.resize(static_cast<std::size_t>(subItem) + 1);
    }
    row.texts[static_cast<std::size_t>(subItem)] = text;
    Notify(WindowView::ItemChanged, item);
    return TRUE;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
    if (item < 0 || item >= GetItemCount() || subItem < 0) return {};
    const Row& row = m_rows[static_cast<std::size_t>(item)];
    // A row can have fewer texts than the requested sub-item; that reads as empty, the same as an
    // invalid row.
    if (subItem >= static_cast<int>(row.texts.size())) return {};
    return row.texts[static_cast<std::size_t>(subItem)];
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
    // The structure is both request and answer: iItem, iSubItem, mask and stateMask are read, and
    // only the fields chosen by mask are filled in.
    if (item == nullptr || item->iItem < 0 || item->iItem >= GetItemCount()) return FALSE;
    const Row& row = m_rows[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) item->pszText = GetItemText(item->iItem, item->iSubItem);
    if (item->mask & LVIF_IMAGE) item->iImage = row.image;
    if (item->mask & LVIF_PARAM) item->lParam = row.param;
    if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
    if (item == nullptr || item->iItem < 0 || item->iItem >= GetItemCount()) return FALSE;
    if (item->mask & LVIF_TEXT) {
        // The text goes first because it is the part that can be refused; returning here leaves
        // image, param and state unchanged.
        if (!SetItemText(item->iItem, item->iSubItem, item->pszText)) return FALSE;
    }
    Row& row = m_rows[static_cast<std::size_t>(item->iItem)];
    // Image, param and state belong to the whole row, so they are ignored when another sub-item is
    // addressed.
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE) row.image = item->iImage;
        if (item->mask & LVIF_PARAM) row.param = item->lParam;
        if (item->mask & LVIF_STATE) {
            // SetItemState applies the single-selection rule and sends the ItemChanged itself, so
            // this path returns without the one below.
            SetItemState(item->iItem, item->state, item->stateMask);
            return TRUE;
        }
    }
    Notify(WindowView::ItemChanged, item->iItem);
    return TRUE;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    if (item < 0 || item >= GetItemCount()) return FALSE;
    Row& row = m_rows[static_cast<std::size_t>(item)];
    // Bits outside mask survive. For a row that is selected and focused, state 0 with mask
    // LVIS_SELECTED leaves it focused only.
    const UINT next = (row.state & ~mask) | (state & mask);
    // The other rows are touched only when this row becomes newly selected. They are cleared and
    // reported first, so the view never has to show two selected rows in such a list.
    if ((next & LVIS_SELECTED) && !(row.state & LVIS_SELECTED) && (m_style & LVS_SINGLESEL)) {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (static_cast<int>(i) != item && (m_rows[i].state & LVIS_SELECTED)) {
                m_rows[i].state &= ~LVIS_SELECTED;
                Notify(WindowView::ItemChanged, static_cast<int>(i));
            }
        }
    }
    row.state = next;
    Notify(WindowView::ItemChanged, item);
    // Sent on every successful call, even if only another state bit changed or nothing did.
    Notify(WindowView::Selection, item);
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
    if (item < 0 || item >= GetItemCount()) return 0;
    return m_rows[static_cast<std::size_t>(item)].state & mask;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    // The search begins behind start, so -1 finds the first match and passing each result back in
    // walks through the rest until -1 is returned. Without LVNI_SELECTED the next row is returned
    // whatever its state.
    for (int i = start + 1; i < GetItemCount(); ++i) {
        if ((flags & LVNI_SELECTED) == 0 ||
            (m_rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED)) {
            return i;
        }
    }
    return -1;
}

// Makes row the only selected and focused row, also in a list that allows several. An index that
// matches no row, such as -1, clears both marks everywhere.
void CListCtrl::Select(int row) {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const UINT mask = LVIS_SELECTED | LVIS_FOCUSED;
        const UINT wanted = static_cast<int>(i) == row ? mask : 0;
        // Only rows whose marks really change are reported, which spares the view needless row
        // updates in a long list.
        if ((m_rows[i].state & mask) != wanted) {
            m_rows[i].state = (m_rows[i].state & ~mask) | wanted;
            Notify(WindowView::ItemChanged, static_cast<int>(i));
        }
    }
    Notify(WindowView::Selection, row);
}

void CListCtrl::Click(int row) {
    // The selection is updated before the owner hears of the click, so its handler can ask the
    // list for the selected row.
    Select(row);
    NotifyOwner(NM_CLICK, row, 0);
}

void CListCtrl::DoubleClick(int row) {
    Select(row);
    NotifyOwner(NM_DBLCLK, row, 0);
}

// A heading belongs to no row, so the item is passed as -1. Nothing is sorted here; that is left
// to the owner.
void CListCtrl::ColumnClick(int column) { NotifyOwner(LVN_COLUMNCLICK, -1, column); }

void CListCtrl::NotifyOwner(int code, int item, int subItem) {
    CDialog* owner = GetOwnerDialog();
    if (owner == nullptr) return;
    // The structure lives on the stack for the length of the call, so a handler must copy what it
    // wants to keep. What it writes to result is not used.
    NMLISTVIEW info;
    info.hdr.hwndFrom = this;
    info.hdr.idFrom = m_id;
    info.hdr.code = code;
    info.iItem = item;
    info.iSubItem = subItem;
    LRESULT result = 0;
    owner->OnNotify(&info.hdr, &result);
}

// --- CToolBar ----------------------------------------------------------------------------

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    CRect rect{0, 0, parent != nullptr ? parent->WindowRectInParent().Width() : 0, m_barHeight};
    // The style is split in two: WS_CHILD and WS_VISIBLE go to the window, and the remaining bits
    // are kept as the bar style. The window style therefore does not show them.
    m_barStyle = style & ~(WS_CHILD | WS_VISIBLE);
    return CWnd::Create(style & (WS_CHILD | WS_VISIBLE), rect, parent, id);
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    const res::ToolbarTemplate* bar = res::FindToolbar(static_cast<int>(resourceId));
    // An unknown resource leaves the current buttons and resource id in place.
    if (bar == nullptr) return FALSE;
    m_resourceId = resourceId;
    m_buttons.clear();
    int image = 0;
    for (unsigned slot : bar->slots) {
        if (slot == 0) {
            m_buttons.push_back({0, TBBS_SEPARATOR, kSeparatorWidth});
        } else {
            // The image index advances for buttons only, because separators have no picture in the
            // strip.
            m_buttons.push_back({slot, TBBS_BUTTON, image++});
        }
    }
    Notify(WindowView::Items);
    return TRUE;
}

void CToolBar::SetBarStyle(DWORD style) {
    m_barStyle = style;
    Notify(WindowView::Style);
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
    m_buttons[static_cast<std::size_t>(index)] = {id, style, image};
    Notify(WindowView::Items);
}

void CToolBar::GetItemRect(int index, CRect* rect) const {
    int x = kBorder + 2;
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        const ToolBarButton& button = m_buttons[static_cast<std::size_t>(i)];
        // For a separator the image field holds its width, so replacing one through SetButtonInfo
        // must pass a width there or all later items shift.
        const int width = (button.style & TBBS_SEPARATOR) ? button.image : kButtonWidth;
        if (i == index) {
            *rect = {x, kBorder, x + width, kBorder + kButtonHeight};
            return;
        }
        x += width;
    }
    *rect = {};
}

// --- CMenu -------------------------------------------------------------------------------

namespace {
// Declared ahead because building is mutually recursive: BuildMenu calls LoadMenuItems for a
// popup, which calls BuildMenu again for its entries.
void BuildMenu(CMenu& menu, std::vector<CMenu::Item>& items,
               const std::vector<res::MenuTemplate>& templates);
}

BOOL CMenu::LoadMenu(UINT resourceId) {
    const std::vector<res::MenuTemplate>* templates = res::FindMenu(static_cast<int>(resourceId));
    if (templates == nullptr) return FALSE;
    // Must be set before building, since each popup copies the id from its parent while it is
    // being loaded.
    m_resourceId = resourceId;
    m_items.clear();
    BuildMenu(*this, m_items, *templates);
    return TRUE;
}

namespace {
void BuildMenu(CMenu& menu, std::vector<CMenu::Item>& items,
               const std::vector<res::MenuTemplate>& templates) {
    for (const res::MenuTemplate& t : templates) {
        CMenu::Item item;
        item.id = t.id;
        item.text = t.text;
        item.separator = t.separator;
        // An entry that is no separator and has id 0 is a popup, so a real command cannot use id
        // 0.
        if (!t.separator && t.id == 0) {
            item.popup = std::make_unique<CMenu>();
            item.popup->LoadMenuItems(menu, t.items);
        }
        items.push_back(std::move(item));
    }
}
}  // namespace

void CMenu::LoadMenuItems(CMenu& root, const std::vector<res::MenuTemplate>& templates) {
    // Each level passes itself down as root, and this line replaces it by the topmost menu: a
    // popup in M gets M, and a popup inside that one finds M in its parent's m_root. The pointer
    // is plain, so M must stay at its address while its popups exist.
    m_root = root.m_root != nullptr ? root.m_root : &root;
    m_resourceId = root.m_resourceId;
    BuildMenu(*this, m_items, templates);
}

CMenu* CMenu::GetSubMenu(int position) const {
    if (position < 0 || position >= static_cast<int>(m_items.size())) return nullptr;
    // Null for an ordinary entry too. The parent entry keeps ownership, so the result is valid
    // only until the items are cleared or reloaded.
    return m_items[static_cast<std::size_t>(position)].popup.get();
}

CMenu::Item* CMenu::FindItem(UINT id) {
    for (Item& item : m_items) {
        if (item.popup) {
            // Searches in menu order and enters each popup where it stands, so the first of
            // several entries with the same id wins. A popup entry itself is never returned.
            if (Item* found = item.popup->FindItem(id)) return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

const CMenu::Item* CMenu::FindItem(UINT id) const { return const_cast<CMenu*>(this)->FindItem(id); }

UINT CMenu::CheckMenuItem(UINT id, UINT flags) {
    Item* item = FindItem(id);
    // All bits set stands for an unknown id, which keeps it apart from the normal previous states.
    if (item == nullptr) return 0xFFFFFFFF;
    const UINT previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
    item->checked = (flags & MF_CHECKED) != 0;
    // A plain check replaces a radio mark, so an entry last set by CheckMenuRadioItem changes its
    // kind of mark.
    item->radio = false;
    Notify(id);
    return previous;
}

UINT CMenu::EnableMenuItem(UINT id, UINT flags) {
    Item* item = FindItem(id);
    if (item == nullptr) return 0xFFFFFFFF;
    const UINT previous = item->grayed ? MF_GRAYED : MF_ENABLED;
    // Either flag disables the entry; flags with neither of them enable it.
    item->grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    Notify(id);
    return previous;
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT chosen, UINT) {
    // Checked before anything changes, so a missing choice leaves the group's marks as they were.
    if (FindItem(chosen) == nullptr) return FALSE;
    for (UINT id = first; id <= last; ++id) {
        // Ids in the range that have no entry are skipped. For 10 to 12 with 11 chosen, entries 10
        // and 12 lose their marks and 11 gets both flags.
        if (Item* item = FindItem(id)) {
            item->checked = id == chosen;
            item->radio = id == chosen;
            Notify(id);
        }
    }
    return TRUE;
}

UINT CMenu::GetMenuState(UINT id, UINT) const {
    const Item* item = FindItem(id);
    if (item == nullptr) return 0xFFFFFFFF;
    return (item->checked ? MF_CHECKED : 0) | (item->grayed ? MF_GRAYED : 0) |
           (item->radio ? MFT_RADIOCHECK : 0);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
    if (owner == nullptr) return FALSE;
    const UINT command = TheHost().TrackPopupMenu(*this, flags, CPoint{x, y}, *owner);
    // The command goes to the owner with code 0. A result of 0 from the host sends nothing, yet
    // the call still returns TRUE.
    if (command != 0) owner->OnCommand(command, 0);
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    m_items.clear();
    return TRUE;
}

std::vector<UINT> CMenu::CommandIds() const {
    std::vector<UINT> ids;
    for (const Item& item : m_items) {
        if (item.popup) {
            // The ids of a popup are put in at its own place, so the list follows the menu from
            // top to bottom.
            std::vector<UINT> nested = item.popup->CommandIds();
            ids.insert(ids.end(), nested.begin(), nested.end());
        } else if (!item.separator) {
            ids.push_back(item.id);
        }
    }
    return ids;
}

void CMenu::Notify(UINT id) {
    // Only the topmost menu's view is asked, so a view attached to a popup would not hear of mark
    // changes.
    CMenu* root = m_root != nullptr ? m_root : this;
    if (root->m_view != nullptr) root->m_view->MarksChanged(*root, id);
}

// --- Drops -----------------------------------------------------------------------------

UINT DragQueryFileA(HDROP drop, UINT index, std::string* path) {
    if (drop == nullptr) return 0;
    // The count request has to be tested before the range check, which would otherwise treat the
    // special value as a bad index.
    if (index == kDragQueryCount) return static_cast<UINT>(drop->paths.size());
    if (index >= drop->paths.size()) return 0;
    // A null path asks for the length alone, which is returned in either case.
    if (path != nullptr) *path = drop->paths[index];
    return static_cast<UINT>(drop->paths[index].size());
}

void DragFinish(HDROP drop) {
    // Empties the drop without deleting it; a later count request on it returns 0.
    if (drop != nullptr) drop->paths.clear();
}
