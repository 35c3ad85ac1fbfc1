#pragma once
// The toolbar: a row of image buttons and separators from a toolbar resource.

#include <vector>

#include "platform/ui/wnd.h"

struct ToolBarButton {
    UINT id = 0;
    UINT style = TBBS_BUTTON;
    int image = -1;  // for a separator: its width in pixels
};

class CToolBar : public CWnd {
  public:
    static constexpr int kButtonWidth = 23;
    static constexpr int kButtonHeight = 22;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kBorder = 2;

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    BOOL LoadToolBar(UINT resourceId);
    DWORD GetBarStyle() const { return m_barStyle; }
    void SetBarStyle(DWORD style);
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetItemRect(int index, CRect* rect) const;
    const std::vector<ToolBarButton>& Buttons() const { return m_buttons; }
    UINT ResourceId() const { return m_resourceId; }
    // Height the bar takes when placed; a host may set the height its own bar needs.
    int BarHeight() const { return m_barHeight; }
    void SetBarHeight(int height) { m_barHeight = height; }

  private:
    std::vector<ToolBarButton> m_buttons;
    UINT m_resourceId = 0;
    DWORD m_barStyle = 0;
    int m_barHeight = kButtonHeight + 2 * kBorder + 2;
};
