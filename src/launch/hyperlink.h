#pragma once
// A static text that behaves as a link: underlined in a link colour, another colour while the
// pointer is over it and after it was followed, a hand pointer, its address as tooltip, and a
// click that opens the address.

#include <string>

#include "platform/ground/types.h"
#include "platform/ui/controls.h"

class CHyperlinkStatic : public CStatic {
  public:
    CHyperlinkStatic();
    ~CHyperlinkStatic() override;

    void SetLinkUrl(const std::string& url);
    void SetVisitedState(BOOL visited);
    void SetUnderlined(BOOL underlined);

    const std::string& GetLinkUrl() const { return m_url; }
    BOOL GetVisitedState() const { return m_isVisited; }
    BOOL GetUnderlined() const { return m_underline; }

    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnSetCursor() override;
    void OnClicked() override;
    bool CtlColor(COLORREF* textColor) override;

  protected:
    void FitToText();
    void LoadHandCursor();
    void ShowLaunchError(UINT code);

    COLORREF m_unvisitedColor = RGB(0, 0, 238);
    COLORREF m_visitedColor = RGB(85, 26, 139);
    COLORREF m_hoverColor;
    BOOL m_isOver = FALSE;
    BOOL m_isVisited = FALSE;
    BOOL m_underline = TRUE;
    BOOL m_fitToText = TRUE;
    std::string m_url;
    CFont m_font;
    HCURSOR m_hCursor = 0;
    bool m_toolTipCreated = false;
};
