#pragma once
// Dialogs built from templates, the main window among them, and the files dropped on them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/wnd.h"

// Files dropped on a window, in drop order.
struct DropFiles {
    std::vector<std::string> paths;
};
using HDROP = DropFiles*;
inline constexpr UINT kDragQueryCount = 0xFFFFFFFF;
// With index kDragQueryCount the number of files; otherwise the length of path index.
UINT DragQueryFileA(HDROP drop, UINT index, std::string* path);
void DragFinish(HDROP drop);

// One format of data dropped on a window (a link dragged from a browser): its MIME type as
// offered and its bytes.
struct DropFormat {
    std::string mimeType;
    std::string bytes;
};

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
    // The text of a main window's status line.
    void SetMessageText(std::string_view text);
    const std::string& MessageText() const { return m_messageText; }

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
    // Data dropped on the window, every format in the order the source offered them; and
    // whether the window takes such a drop at all (asked while it is dragged over).
    virtual void OnDropData(const std::vector<DropFormat>& formats);
    virtual bool AcceptsDropData(const std::vector<DropFormat>& formats);
    virtual void OnSysCommand(UINT id, std::intptr_t param);
    virtual void OnClose();
    virtual void OnDestroy();
    virtual void OnEndSession(BOOL ending);
    // The window became the active one (the user came back to it) or stopped being it.
    virtual void OnActivateApp(BOOL active);
    virtual void OnPaint();
    virtual HICON OnQueryDragIcon();
    // A timer set with SetTimer is due.
    virtual void OnTimer(UINT id);
    // Files in the folder of WatchFolder changed.
    virtual void OnFolderChanged();
    // A second start of the program handed a request over (Host::ListenForHandOver).
    virtual void OnHandOver(const std::string& request);

    // Timers and the folder watch through the host; all of them end with the window's run.
    void SetTimer(UINT id, UINT elapseMs);
    void KillTimer(UINT id);
    bool WatchFolder(const std::string& folder);
    bool ListenForHandOver(const std::string& path);

    // The main window was shown for the first time (headless: right after OnInitDialog); what
    // need not delay the window's first picture goes here.
    virtual void OnShown() {}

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
    std::string m_messageText;
    std::vector<UINT> m_timers;
    bool m_watching = false;
    bool m_listening = false;
};
