#pragma once
// Windows and controls as plain state objects. A control owns everything it shows (texts,
// rows, entries, marks, geometry); a host only shows it through a WindowView and feeds user
// input back as the calls and notifications below. Geometry is in pixels, relative to the
// parent's client area.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ground/types.h"
#include "platform/ui/styles.h"

class CWnd;
class CDialog;
class CMenu;
class CImageList;
namespace res {
struct MenuTemplate;
}

// An icon of the program's resources, by resource id (0: none).
using HICON = int;
// A pointer shape; only the pointing hand exists here (0: none).
using HCURSOR = int;
inline constexpr HCURSOR kHandCursor = 1;

struct LOGFONT {
    int lfHeight = 0;  // pixels; 0 lets the host take the desktop's default UI font size
    int lfWeight = 400;
    bool lfItalic = false;
    bool lfUnderline = false;
    std::string lfFaceName;  // empty: the desktop's default UI font
    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

class CFont {
  public:
    BOOL CreateFontIndirect(const LOGFONT& font);
    BOOL GetLogFont(LOGFONT* font) const;
    BOOL DeleteObject();
    bool IsCreated() const { return m_created; }
    const LOGFONT& Description() const { return m_font; }

  private:
    LOGFONT m_font;
    bool m_created = false;
};

struct NMHDR {
    CWnd* hwndFrom = nullptr;
    UINT idFrom = 0;
    int code = 0;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
};

// Tip request for a tool: with TTF_IDISHWND in uFlags the tool is the window hwndTool.
struct NMTTDISPINFO {
    NMHDR hdr;
    char szText[80] = {};
    UINT uFlags = 0;
    CWnd* hwndTool = nullptr;
};

// The shown side of a window, attached by a host.
class WindowView {
  public:
    enum Aspect {
        Text,      // window text
        Geometry,  // position or size
        Style,     // style bits (a list view's mode among them)
        Focus,
        Font,
        Redraw,  // colours or other painted state changed
        Items,   // rows, entries or columns replaced wholesale
        ItemInserted,
        ItemChanged,  // one row's texts, image or state
        Selection,
        Children,  // a child window was created
        ToolTip,
        Capture,
        ScrollTo,    // a list view's row (index) is to be brought into view
        SortMark,    // the list column whose rows are sorted, and which way
        StatusText,  // a main window's status line
    };
    virtual ~WindowView() = default;
    virtual void Changed(CWnd& wnd, Aspect aspect, int index) = 0;
};

class CWnd {
  public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creates a child window of parent (the controls of a dialog are created from its template).
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void DestroyChildren();
    bool IsCreated() const { return m_created; }

    int GetDlgCtrlID() const { return static_cast<int>(m_id); }
    CWnd* GetParent() const { return m_parent; }
    // The dialog that receives this window's notifications.
    CDialog* GetOwnerDialog();
    const std::vector<CWnd*>& Children() const { return m_children; }
    CWnd* FindChild(UINT id) const;  // among direct and nested children

    const std::string& GetWindowText() const { return m_text; }
    void GetWindowText(std::string& text) const { text = m_text; }
    int GetWindowTextLength() const { return static_cast<int>(m_text.size()); }
    void SetWindowText(std::string_view text);

    DWORD GetStyle() const { return m_style; }
    DWORD GetExStyle() const { return m_exStyle; }
    void SetStyle(DWORD style);
    void SetExStyle(DWORD exStyle);
    BOOL ModifyStyle(DWORD remove, DWORD add);

    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
    // Rectangle in the parent's client coordinates.
    const CRect& WindowRectInParent() const { return m_rect; }
    void GetWindowRect(CRect* rect) const;  // screen coordinates
    void GetClientRect(CRect* rect) const;  // origin 0,0
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    // Thickness of the frame between window and client rectangles.
    int FrameWidth() const;

    void SetFocus();
    bool HasFocus() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    // The window's font, or the dialog font it inherits.
    LOGFONT GetFontDescription() const;
    void Invalidate(BOOL erase = TRUE);
    // FALSE holds back every change the view would show; TRUE shows them all at once.
    void SetRedraw(BOOL redraw = TRUE);
    void SetCapture();
    static void ReleaseCapture();
    bool HasCapture() const;
    void SetToolTipText(std::string_view text);
    const std::string& ToolTipText() const { return m_toolTip; }

    // Messages a host delivers. The defaults do the default handling.
    virtual BOOL OnCommand(UINT id, int code);
    virtual BOOL OnNotify(NMHDR* header, LRESULT* result);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual BOOL OnSetCursor();
    // A click on a static with SS_NOTIFY, reflected back to the control.
    virtual void OnClicked();
    // Text colour of a static, reflected back to the control; false: the host's default.
    virtual bool CtlColor(COLORREF* textColor);
    // Called once the window object is bound to its dialog item.
    virtual void PreSubclassWindow() {}

    WindowView* m_view = nullptr;

  protected:
    void Notify(WindowView::Aspect aspect, int index = -1);
    friend class CDialog;

    UINT m_id = 0;
    CWnd* m_parent = nullptr;
    std::vector<CWnd*> m_children;
    std::string m_text;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    CRect m_rect;
    bool m_created = false;
    bool m_hasFont = false;
    bool m_redrawHeld = false;
    LOGFONT m_font;
    std::string m_toolTip;
};

// Holds back a window's display changes while it is rebuilt, and shows the result once.
class HeldRedraw {
  public:
    explicit HeldRedraw(CWnd& wnd) : m_wnd(wnd) { m_wnd.SetRedraw(FALSE); }
    ~HeldRedraw() { m_wnd.SetRedraw(TRUE); }
    HeldRedraw(const HeldRedraw&) = delete;
    HeldRedraw& operator=(const HeldRedraw&) = delete;

  private:
    CWnd& m_wnd;
};

LONG GetWindowLongA(CWnd* wnd, int index);
LONG SetWindowLongA(CWnd* wnd, int index, LONG value);
void SetCursor(HCURSOR cursor);
COLORREF GetSysColor(int index);
CSize GetTextExtent(const LOGFONT& font, std::string_view text);
