/*
 * Builds a toolbar's row of buttons and separators from a resource and works out where each one
 * lies. Loading fills the button list, later edits replace entries in place, and both then call
 * Notify so that an attached view can read the list again. Item rectangles are not stored; they
 * are summed from the list on request.
 */
#include "platform/ui/toolbar.h"

#include "res/resources.h"

// --- CToolBar ----------------------------------------------------------------------------

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    CRect rect{0, 0, parent != nullptr ? parent->WindowRectInParent().Width() : 0, m_barHeight};
    // Set before CWnd::Create, which already notifies the parent's view of the new child.
    m_barStyle = style & ~(WS_CHILD | WS_VISIBLE);
    return CWnd::Create(style & (WS_CHILD | WS_VISIBLE), rect, parent, id);
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    const res::ToolbarTemplate* bar = res::FindToolbar(static_cast<int>(resourceId));
    if (bar == nullptr) return FALSE;
    m_resourceId = resourceId;
    m_buttons.clear();
    int image = 0;
    for (unsigned slot : bar->slots) {
        if (slot == 0) {
            m_buttons.push_back({0, TBBS_SEPARATOR, kSeparatorWidth});
        } else {
            // Only buttons use up an image, so slots {5, 0, 7} give images 0 and 1.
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

// For button, separator, button the x ranges are 4 to 27, 27 to 35 and 35 to 58.
void CToolBar::GetItemRect(int index, CRect* rect) const {
    int x = kBorder + 2;
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        const ToolBarButton& button = m_buttons[static_cast<std::size_t>(i)];
        const int width = (button.style & TBBS_SEPARATOR) ? button.image : kButtonWidth;
        if (i == index) {
            *rect = {x, kBorder, x + width, kBorder + kButtonHeight};
            return;
        }
        x += width;
    }
    *rect = {};
}
