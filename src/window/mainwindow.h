#pragma once
// The main window, whose members are every handler of the program, and the settings it keeps.
// Each handler is defined beside the code it belongs to (display, files, commands, launch, the
// features' window sides); its start and end are the application's (src/app/).

#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/toolbar.h"
#include "res/ids.h"

class CGroupToolBar : public CToolBar {
  public:
    CComboBox m_groupCombo;
};

// The settings and the directory that was current at start-up.
extern int g_iconStyle;
// The setting that keeps View's "Show Tags and Dates" (g_showDetails).
inline constexpr const char* kShowDetailsSetting = "Show Tags and Dates";
extern int g_autoExport;
extern int g_deleteSource;
extern std::string g_startDirectory;

// Stores the current directory in g_startDirectory.
void CaptureStartDirectory();
// The program's icon of that id (the id itself while no application object is there).
HICON LoadAppIcon(UINT id);

class CBookmarkDlg : public CDialog {
  public:
    static constexpr UINT IDD = ids::kMainDialog;
    CBookmarkDlg();
    ~CBookmarkDlg() override;

    CGroupToolBar m_toolBar;
    CImageList m_largeImages;
    CImageList m_smallImages;
    HICON m_hIcon = 0;

    // Start-up and shutdown.
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override;
    void OnExit();
    void OnDestroy() override;
    void OnEndSession(BOOL ending) override;
    // Coming back to the window shows what another running copy changed meanwhile.
    void OnActivateApp(BOOL active) override;

    // Notifications of the bookmark list (click, double-click), then the dispatch table.
    BOOL OnNotify(NMHDR* header, LRESULT* result) override;

    // View, settings, layout, context menu, tips, minimised picture.
    void OnSelectGroup();
    // Ctrl+Page Down and Ctrl+Page Up: the next or previous group as the selector's tree
    // draws them; nothing at either end.
    void OnNextGroup();
    void OnPreviousGroup();
    void OnViewLargeIcons();
    void OnViewSmallIcons();
    void OnViewList();
    void OnViewDetails();
    void OnIconStyle();
    void OnShowDetails();
    void OnAutoExport();
    void OnDeleteSource();
    void OnSize(UINT type, int cx, int cy) override;
    void OnContextMenu(CWnd* wnd, CPoint point) override;
    bool OnToolTipText(NMHDR* header, LRESULT* result);
    void OnPaint() override;
    void OnShown() override;
    HICON OnQueryDragIcon() override;

    // Set files, HTML documents, shortcut files.
    void OnExportSet();
    void OnImportSet();
    void OnMergeSet();
    void OnRestoreFromBackup();
    void OnSaveAsHtml();
    void OnSaveGroupAsHtml();
    void OnExtractLinks();
    void OnSaveAsFile();
    void OnDropFiles(HDROP drop) override;
    // A set file opened from the desktop (a path or a file: URI, handed over or given at the
    // start): asks Import, Merge or Cancel, then runs as Import Set or Merge Set would.
    void OnOpenSetFile(const std::string& request);
    void OnOpenHandedSet();

    // Browsers: their bookmarks in and out, and links dragged from them.
    void OnImportFromBrowser();
    void OnExportForBrowsers();
    void OnDropData(const std::vector<DropFormat>& formats) override;
    bool AcceptsDropData(const std::vector<DropFormat>& formats) override;

    // Groups and bookmarks.
    void OnAddGroup();
    void OnDeleteGroup();
    void OnRenameGroup();
    void OnAddUrl();
    void OnEditUrl();
    void OnMoveTo();
    void OnDeleteUrl();
    void OnRestoreDeleted();
    void OnColumnClick(NMHDR* header, LRESULT* result);
    // The selected bookmark's address to the clipboard; the clipboard's address as a bookmark.
    void OnCopyAddress();
    void OnPasteAddress();

    // Find and Find Duplicates.
    void OnFind();
    void OnFindDuplicates();

    // Browser launch and the About box.
    void OnConnect();
    void OnAbout();
    void OnSysCommand(UINT id, std::intptr_t param) override;

    // Check Links: the whole collection, or the group on show.
    void OnFetchIcons();
    void OnFetchGroupIcons();
    void OnFetchNewIcons();
    void OnCheckLinks();
    void OnCheckGroupLinks();

    // Sync through a shared folder: now, its settings, and the automatic syncs.
    void OnSyncNow();
    void OnSyncSettings();
    void OnTimer(UINT id) override;
    void OnFolderChanged() override;

    // The browsers: a vellumark:// link handed over by a second start (or given to this one)
    // shows Add URL filled in; the native messaging host's manifests; the bookmarklet.
    void OnHandOver(const std::string& request) override;
    void OnAddHandedOver();
    void OnConnectBrowsers();
    void OnAddFromAnyBrowser();
    // Runs a handler the way a command runs: the rest of the store read, other copies' changes
    // taken in first, its changes stored when it ends; one that would change the store is
    // refused while the store can only be read.
    // addsTyped: the command adds what the user typed or pasted (the setting fetches its icon).
    void RunAsCommand(bool changesStore, void (CBookmarkDlg::*handler)(), bool addsTyped);

  protected:
    bool DispatchCommand(UINT id, int code) override;
    bool DispatchNotify(NMHDR* header, LRESULT* result) override;
};
