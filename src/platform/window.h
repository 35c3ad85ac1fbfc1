#pragma once
// Windows and controls as plain state objects. A control owns everything it shows (texts,
// rows, entries, marks, geometry); a host only shows it through a WindowView and feeds user
// input back as the calls and notifications below. Geometry is in pixels, relative to the
// parent's client area.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/styles.h"
#include "platform/types.h"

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

class CEdit : public CWnd {
  public:
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;

  private:
    int m_selStart = 0;
    int m_selEnd = 0;
};

class CButton : public CWnd {
  public:
    // A press by the user: the owner gets the button's command.
    void Click();
};

class CStatic : public CWnd {
  public:
    HICON m_icon = 0;  // SS_ICON statics
};

class CComboBox : public CWnd {
  public:
    void ResetContent();
    int AddString(std::string_view text);  // sorted when the box has CBS_SORT
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetCurSel() const { return m_curSel; }
    int SetCurSel(int index);  // −1 clears; CB_ERR for an index out of range
    int SelectString(int startAfter, std::string_view prefix);
    int FindStringExact(int startAfter, std::string_view text) const;
    int GetLBText(int index, std::string& text) const;
    int GetLBTextLen(int index) const;
    int SetExtendedUI(BOOL extended = TRUE);
    BOOL GetExtendedUI() const { return m_extendedUI; }
    const std::vector<std::string>& Entries() const { return m_entries; }
    // The user chose entry index: it becomes selected and the owner gets CBN_SELENDOK.
    void Choose(int index);

  private:
    std::vector<std::string> m_entries;
    int m_curSel = -1;
    BOOL m_extendedUI = FALSE;
};

class CImageList {
  public:
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    int Add(HICON icon);
    int GetImageCount() const { return static_cast<int>(m_icons.size()); }
    HICON Icon(int index) const;
    CSize ImageSize() const { return {m_cx, m_cy}; }

  private:
    int m_cx = 0;
    int m_cy = 0;
    std::vector<HICON> m_icons;
};

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    std::string pszText;
    int iSubItem = 0;
};

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    std::string pszText;
    int iImage = 0;
    std::intptr_t lParam = 0;
};

class CListCtrl : public CWnd {
  public:
    struct Row {
        std::vector<std::string> texts;  // one per column; at least one
        int image = 0;
        std::intptr_t param = 0;
        UINT state = 0;
    };

    int InsertColumn(int index, const LVCOLUMN& column);
    int InsertColumn(int index, std::string_view heading, int format, int width, int subItem);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const std::vector<LVCOLUMN>& Columns() const { return m_columns; }

    CImageList* SetImageList(CImageList* list, int which);
    CImageList* GetImageList(int which) const;

    int InsertItem(const LVITEM& item);
    int InsertItem(UINT mask, int index, std::string_view text, UINT state, UINT stateMask,
                   int image, std::intptr_t param);
    BOOL DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    BOOL SetItemText(int item, int subItem, std::string_view text);
    std::string GetItemText(int item, int subItem) const;
    // Reads what item->mask asks for; text of item->iSubItem, whole.
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItem(const LVITEM* item);
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    int GetNextItem(int start, UINT flags) const;
    const std::vector<Row>& Rows() const { return m_rows; }

    // User input from a host. Select changes the selection without notifying; the others
    // select the row first (−1: none) and then notify the owner.
    void Select(int row);
    void Click(int row);
    void DoubleClick(int row);
    void ColumnClick(int column);

  private:
    void NotifyOwner(int code, int item, int subItem);

    std::vector<LVCOLUMN> m_columns;
    std::vector<Row> m_rows;
    CImageList* m_normalImages = nullptr;
    CImageList* m_smallImages = nullptr;
};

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

// Items of menus: popups hold sub-menus; commands have ids and marks.
class CMenu {
  public:
    struct Item {
        UINT id = 0;
        std::string text;
        bool separator = false;
        bool checked = false;
        bool grayed = false;
        bool radio = false;
        std::unique_ptr<CMenu> popup;
    };
    class View {
      public:
        virtual ~View() = default;
        virtual void MarksChanged(CMenu& menu, UINT id) = 0;
    };

    BOOL LoadMenu(UINT resourceId);
    CMenu* GetSubMenu(int position) const;
    UINT CheckMenuItem(UINT id, UINT flags);
    UINT EnableMenuItem(UINT id, UINT flags);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
    // MF_CHECKED, MF_GRAYED, MFT_RADIOCHECK bits of the item, or 0xFFFFFFFF when missing.
    UINT GetMenuState(UINT id, UINT flags) const;
    // Shows the menu at a screen point; the chosen command reaches owner as a menu command.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);
    BOOL DestroyMenu();
    // Builds a popup's items; root is the menu it belongs to.
    void LoadMenuItems(CMenu& root, const std::vector<res::MenuTemplate>& templates);

    UINT ResourceId() const { return m_resourceId; }
    const std::vector<Item>& Items() const { return m_items; }
    // Every command id in menu order, with nested popups.
    std::vector<UINT> CommandIds() const;

    View* m_view = nullptr;

  private:
    Item* FindItem(UINT id);
    const Item* FindItem(UINT id) const;
    void Notify(UINT id);

    UINT m_resourceId = 0;
    std::vector<Item> m_items;
    CMenu* m_root = nullptr;  // the menu a sub-menu belongs to, for the view
};

// Files dropped on a window, in drop order.
struct DropFiles {
    std::vector<std::string> paths;
};
using HDROP = DropFiles*;
inline constexpr UINT kDragQueryCount = 0xFFFFFFFF;
// With index kDragQueryCount the number of files; otherwise the length of path index.
UINT DragQueryFileA(HDROP drop, UINT index, std::string* path);
void DragFinish(HDROP drop);

class CDialog : public CWnd {
  public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally through the host; returns what EndDialog was given.
    virtual int DoModal();
    void EndDialog(int result);
    // Destroys the window at once: OnDestroy runs before this returns.
    BOOL DestroyWindow();
    bool IsEnded() const { return m_ended; }
    int Result() const { return m_result; }

    UINT TemplateId() const { return m_templateId; }
    CWnd* GetDlgItem(int id) const;
    CMenu* GetMenu() { return m_menu.IsCreated() ? &m_menu.menu : nullptr; }
    void SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const { return big ? m_bigIcon : m_smallIcon; }
    // Places the control bars with ids first..last across the top of the client area.
    void RepositionBars(UINT first, UINT last, UINT leftOver);
    bool IsIconic() const { return m_iconic; }
    // Caption, dialog font and its metrics (pixels per 4 horizontal, 8 vertical dialog units).
    const LOGFONT& DialogFont() const { return m_dialogFont; }
    CSize BaseUnits() const { return m_baseUnits; }
    CRect DialogUnitsToPixels(int x, int y, int cx, int cy) const;

    // Builds the controls of the template (before the host shows the dialog).
    void CreateFromTemplate();

    // Overridables.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL OnCommand(UINT id, int code) override;
    BOOL OnNotify(NMHDR* header, LRESULT* result) override;
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnContextMenu(CWnd* wnd, CPoint point);
    virtual void OnDropFiles(HDROP drop);
    virtual void OnSysCommand(UINT id, std::intptr_t param);
    virtual void OnClose();
    virtual void OnDestroy();
    virtual void OnEndSession(BOOL ending);
    virtual void OnPaint();
    virtual HICON OnQueryDragIcon();

    // Host side: the client area was resized by the user or the window manager.
    void ClientResized(UINT type, int cx, int cy);
    void SetIconic(bool iconic) { m_iconic = iconic; }

  protected:
    // The object to bind to a dialog item instead of a plain control of its kind, or null.
    virtual CWnd* ControlFor(int id);
    // Commands and notifications of the derived class's dispatch table; true when handled.
    virtual bool DispatchCommand(UINT id, int code);
    virtual bool DispatchNotify(NMHDR* header, LRESULT* result);

  private:
    struct OwnedMenu {
        CMenu menu;
        bool created = false;
        bool IsCreated() const { return created; }
    };
    UINT m_templateId;
    std::vector<std::unique_ptr<CWnd>> m_ownedControls;
    std::vector<CWnd*> m_boundControls;
    OwnedMenu m_menu;
    HICON m_bigIcon = 0;
    HICON m_smallIcon = 0;
    LOGFONT m_dialogFont;
    CSize m_baseUnits{6, 13};
    bool m_ended = false;
    bool m_destroyed = false;
    bool m_iconic = false;
    int m_result = 0;
};
