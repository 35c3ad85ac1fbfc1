/*
 * Turns a static label into a clickable link. Setters called before the control exists only store
 * their values; PreSubclassWindow then applies address, font, size, cursor and tooltip together,
 * and later setter calls change the live control. Mouse moves and clicks set the hover and visited
 * flags, and CtlColor picks the text colour from them at the next repaint. A click passes through
 * RefuseUnsafeAddress before LaunchUrl.
 */
#include "launch/hyperlink.h"

#include <string>

#include "launch/launch.h"
#include "platform/ui/app.h"
#include "res/launchtexts.h"

CHyperlinkStatic::CHyperlinkStatic() : m_hoverColor(GetSysColor(COLOR_HIGHLIGHT)) {}

CHyperlinkStatic::~CHyperlinkStatic() {
    m_font.DeleteObject();
}

void CHyperlinkStatic::SetLinkUrl(const std::string& url) {
    m_url = url;
    // Before creation the stored address is enough, as PreSubclassWindow reads it later.
    if (!IsCreated()) return;
    FitToText();
    if (m_toolTipCreated) SetToolTipText(m_url);
}

void CHyperlinkStatic::SetVisitedState(BOOL visited) {
    m_isVisited = visited;
    if (IsCreated()) Invalidate(TRUE);
}

void CHyperlinkStatic::SetUnderlined(BOOL underlined) {
    m_underline = underlined;
    if (!IsCreated()) return;
    // Read before the delete below, since the control may already be drawing with m_font.
    LOGFONT font = GetFontDescription();
    font.lfUnderline = underlined != FALSE;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(font);
    SetFont(&m_font, TRUE);
    Invalidate(TRUE);
}

void CHyperlinkStatic::PreSubclassWindow() {
    ModifyStyle(0, SS_NOTIFY);
    // Address and caption stand in for each other: whichever is empty is filled from the other.
    if (m_url.empty()) m_url = GetWindowText();
    if (GetWindowText().empty()) SetWindowText(m_url);

    LOGFONT font = GetFontDescription();
    font.lfUnderline = m_underline != FALSE;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(font);
    SetFont(&m_font, TRUE);

    FitToText();
    LoadHandCursor();
    m_toolTipCreated = true;
    SetToolTipText(m_url);
    CStatic::PreSubclassWindow();
}

// Shrinks or grows the control to its caption, keeping the edge or centre its style aligns to.
// With SS_CENTERIMAGE, a height of 40 and text 16 high give an inset of 12 at top and bottom,
// leaving 16.
void CHyperlinkStatic::FitToText() {
    if (!IsCreated() || !m_fitToText) return;
    CRect rect = WindowRectInParent();
    const CSize text = GetTextExtent(GetFontDescription(), GetWindowText());
    const DWORD style = GetStyle();

    if (style & SS_CENTERIMAGE) {
        const int inset = (rect.Height() - text.cy) / 2;
        rect.top += inset;
        rect.bottom -= inset;
    } else {
        rect.bottom = rect.top + text.cy;
    }

    if (style & SS_CENTER) {
        const int inset = (rect.Width() - text.cx) / 2;
        rect.left += inset;
        rect.right -= inset;
    } else if (style & SS_RIGHT) {
        rect.left = rect.right - text.cx;
    } else {
        rect.right = rect.left + text.cx;
    }
    MoveWindow(rect, TRUE);
}

// The desktop's own pointing hand: there is no cursor resource here to copy one from.
void CHyperlinkStatic::LoadHandCursor() {
    if (m_hCursor != 0) return;
    m_hCursor = kHandCursor;
}

bool CHyperlinkStatic::CtlColor(COLORREF* textColor) {
    // Hover wins over visited, so a followed link still lights up under the pointer.
    if (m_isOver) {
        *textColor = m_hoverColor;
    } else if (m_isVisited) {
        *textColor = m_visitedColor;
    } else {
        *textColor = m_unvisitedColor;
    }
    return true;
}

void CHyperlinkStatic::OnMouseMove(UINT flags, CPoint point) {
    CStatic::OnMouseMove(flags, point);
    if (!m_isOver) {
        m_isOver = TRUE;
        Invalidate(TRUE);
        // Held so that the move that leaves the label still reaches it.
        SetCapture();
        return;
    }
    CRect client;
    GetClientRect(&client);
    // With the capture held, moves outside the label arrive here too; the first one ends the hover
    // and frees the mouse.
    if (!client.PtInRect(point)) {
        m_isOver = FALSE;
        ReleaseCapture();
        Invalidate(TRUE);
    }
}

BOOL CHyperlinkStatic::OnSetCursor() {
    if (m_hCursor == 0) return FALSE;
    ::SetCursor(m_hCursor);
    return TRUE;
}

void CHyperlinkStatic::OnClicked() {
    if (RefuseUnsafeAddress(m_url)) return;
    const UINT result = LaunchUrl(m_url, SW_SHOW);
    // LaunchUrl reports success as a value above 32; anything lower is an error code for the
    // message box.
    m_isVisited = result > 32;
    if (m_isVisited) {
        SetVisitedState(TRUE);
    } else {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ShowLaunchError(result);
    }
}

void CHyperlinkStatic::ShowLaunchError(UINT code) {
    AfxMessageBox(res::launchtext::HyperlinkFailed(code), MB_ICONEXCLAMATION);
}
