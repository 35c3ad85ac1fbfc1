#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "bridgeui/bridgeui.h"
#include "display/display.h"
#include "files/filechoice.h"
#include "files/setfile.h"
#include "iconsui/fetchicons.h"
#include "model/collection.h"
#include "platform/registry/profile.h"
#include "platform/system/files.h"
#include "platform/system/textfile.h"
#include "platform/ui/worker.h"
#include "res/apptexts.h"
#include "res/filetexts.h"
#include "res/ids.h"
#include "res/storetexts.h"
#include "res/translation.h"
#include "store/backups.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "store/siteicons.h"
#include "syncui/sync.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace {

constexpr const char* kSettings = "Settings";

// The proportional system font: like a stock object it lives as long as the process.
CFont* ProportionalSystemFont() {
    static CFont font;
    if (!font.IsCreated()) font.CreateFontIndirect(LOGFONT{});
    return &font;
}

// What Import Set would take away with the stored tree: the sync's values, the sites' icons and
// the setting that fetches new bookmarks' icons.
void RememberKeptValues() {
    RememberSyncValues();
    RememberSiteIcons();
}
bool WriteRememberedKeptValues() {
    return WriteRememberedSyncValues() && WriteRememberedSiteIcons() &&
           (!fetchicons::FetchesNewIcons() || fetchicons::WriteIconSettings());
}

int ReadSetting(const char* entry) {
    return static_cast<int>(GetProfileInt(kSettings, entry, 0));
}

}  // namespace

BOOL CBookmarkApp::InitInstance() {
    Enable3dControlsStatic();
    SetRegistryKey("Tarvossen");
    // Import Set replaces the whole stored tree; the sync's values go back with it.
    KeepStoreValuesAcrossReplacement({&RememberKeptValues, &WriteRememberedKeptValues});
    CBookmarkDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The window object is about to go; nothing may reach it through the application.
    m_pMainWnd = nullptr;
    return FALSE;
}

BOOL CBookmarkDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (RegistryStoreReadOnly()) {
        SetWindowText(res::Tr(GetWindowText()) + res::Tr(res::storetext::kReadOnlyTitle));
    }

    m_toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR);
    m_toolBar.LoadToolBar(ids::kMainToolbar);
    m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    m_toolBar.SetButtonInfo(0, ids::kGroupSelector, TBBS_SEPARATOR, 200);
    CRect slot;
    m_toolBar.GetItemRect(0, &slot);
    slot.bottom = slot.top + 175;
    m_toolBar.m_groupCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST |
                                      CBS_OEMCONVERT | CBS_DISABLENOSCROLL,
                                  slot, &m_toolBar, ids::kGroupSelector);

    CaptureStartDirectory();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    g_listView = static_cast<CListCtrl*>(GetDlgItem(ids::kBookmarkList));
    CRect client;
    GetClientRect(&client);
    const int right = client.right;
    const int bottom = client.bottom;

    g_groupCombo = &m_toolBar.m_groupCombo;
    g_groupCombo->SetExtendedUI(TRUE);
    g_groupCombo->SetFont(ProportionalSystemFont(), TRUE);

    g_addressEdit = static_cast<CEdit*>(GetDlgItem(ids::kAddressBox));
    g_addressEdit->MoveWindow(3, bottom - 28, right - 84, 25);
    g_connectButton = static_cast<CButton*>(GetDlgItem(ids::kConnectButton));
    g_connectButton->MoveWindow(right - 78, bottom - 28, 75, 25);
    g_listView->MoveWindow(3, 8, right, bottom - 40);

    g_iconStyle = ReadSetting("Icon Style");
    g_autoExport = ReadSetting("Auto Export");
    g_deleteSource = ReadSetting("Delete Source");

    CMenu* menu = GetMenu();
    HICON icon = 0;
    if (g_iconStyle != 0) {
        icon = LoadAppIcon(ids::kOldBookmarkIcon);
        menu->CheckMenuItem(ids::kIconStyle, MF_BYCOMMAND | MF_CHECKED);
    } else {
        icon = LoadAppIcon(ids::kBookmarkIcon);
        menu->CheckMenuItem(ids::kIconStyle, MF_BYCOMMAND | MF_UNCHECKED);
    }
    menu->CheckMenuItem(ids::kAutoExport,
                        MF_BYCOMMAND | (g_autoExport != 0 ? MF_CHECKED : MF_UNCHECKED));
    menu->CheckMenuItem(ids::kDeleteSource,
                        MF_BYCOMMAND | (g_deleteSource != 0 ? MF_CHECKED : MF_UNCHECKED));
    menu->EnableMenuItem(ids::kRestoreDeleted, MF_BYCOMMAND | MF_GRAYED);
    fetchicons::ReadIconSettings(menu);

    m_largeImages.Create(32, 32, ILC_MASK, 1, 0);
    m_largeImages.Add(icon);
    g_listView->SetImageList(&m_largeImages, LVSIL_NORMAL);
    // The host scales the icon to the list's 16 x 16 size.
    m_smallImages.Create(16, 16, ILC_MASK, 1, 0);
    m_smallImages.Add(icon);
    g_listView->SetImageList(&m_smallImages, LVSIL_SMALL);

    g_listView->InsertColumn(0, res::apptext::kNameColumn, LVCFMT_LEFT, 200, 0);
    g_rowCount = 0;
    CRect listClient;
    g_listView->GetClientRect(&listClient);
    g_listView->InsertColumn(1, res::apptext::kAddressColumn, LVCFMT_LEFT, listClient.Width() - 200,
                             1);
    g_showDetails = ReadSetting(kShowDetailsSetting) != 0 ? 1 : 0;
    menu->CheckMenuItem(ids::kShowDetails,
                        MF_BYCOMMAND | (g_showDetails != 0 ? MF_CHECKED : MF_UNCHECKED));
    ShowDetailsColumns();

    g_groups.clear();
    g_bookmarks.clear();
    // Each row shows its site's own icon where the store keeps one.
    g_rowImageOf = &SiteRowImage;
    // The rest is read once the window shows the first group (OnShown).
    LoadFirstGroup();
    if (g_groups.empty()) {
        AfxMessageBox(res::apptext::kNoSavedGroups, MB_ICONINFORMATION);
        ReadDefaultSetFile("default.VLM");
        // What the file gave is stored at once, like any other change.
        for (const std::string& group : g_groups) PendStoredGroup(group);
        if (g_setReadFailed != 0) {
            AfxMessageBox(res::apptext::kGroupsNotRestored, MB_ICONINFORMATION);
        }
    }
    if (!g_groups.empty()) {
        FillGroupSelector();
        SelectGroup(g_groups.front());
        FillBookmarkList(g_currentGroup);
    }

    switch (ReadSetting("View Mode")) {
        case 1:
            SetViewMode(1, ids::kViewDetails);
            break;
        case 2:
            SetViewMode(2, ids::kViewSmallIcons);
            break;
        case 3:
            SetViewMode(3, ids::kViewList);
            break;
        default:
            SetViewMode(0, ids::kViewLargeIcons);
            break;
    }

    SetWindowLongA(g_listView, GWL_EXSTYLE,
                   GetWindowLongA(g_listView, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TRANSPARENT));
    StoreCommandChanges();
    return TRUE;
}

void CBookmarkDlg::OnShown() {
    // On workers: the window answers while they run; every command waits for the check and the
    // rest, and the backup follows the check.
    StartCheckingStore();
    StartReadingRestOfCollection();
    StartDailyBackup();
    if (g_storeWatchMs != 0) SetTimer(ids::kStoreWatchTimer, g_storeWatchMs);
    // A store read only cannot keep what a merge or a sync would bring in.
    if (!RegistryStoreReadOnly()) {
        OfferKeptBookmarks();
        StartAutomaticSync(*this);
    }
    StartBridge(*this);
}

namespace {

// A user who keeps pressing OK at a store that stays broken still ends with a set file.
constexpr int kExitAttempts = 10;

constexpr const char* kRescuePrefix = "Unstored bookmarks ";
constexpr const char* kRescueExtension = ".VLM";

std::string RescueFileName() {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H%M%S", local);
    return kRescuePrefix + std::string(stamp) + kRescueExtension;
}

// How many of the changes a box or standard error lists.
constexpr std::size_t kListedChanges = 20;

// The collection as a set file, when the store will not take it: in the state folder, or where
// the user then chooses. True once a file holds it; until then the changes stay pending.
bool RescueCollection(bool interactive, const std::string& cause) {
    namespace text = res::storetext;
    const std::string folder = StateFolder();
    std::string path = (folder.empty() ? g_startDirectory : folder) + "/" + RescueFileName();
    for (;;) {
        try {
            WriteSetFile(path);
            break;
        } catch (const CFileException& error) {
            if (!interactive) {
                std::fputs(res::apptext::SetFileFailedLine(
                               cause, error.ErrorMessage(),
                               text::NotSavedToStderr(PendingChangesText(kListedChanges)))
                               .c_str(),
                           stderr);
                return false;
            }
            // The state folder usually lies on the disk that just filled up.
            if (AfxMessageBox(text::RescueFileFailed(cause, error.ErrorMessage()),
                              MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) {
                if (auto chosen =
                        ChooseFile(FALSE, text::kRescueDialogTitle, res::filetext::kSetFilter,
                                   RescueFileName(), kRescueExtension)) {
                    path = std::move(*chosen);
                    continue;
                }
            }
            AfxMessageBox(text::NotSaved(PendingChangesText(kListedChanges)), MB_ICONSTOP);
            return false;
        }
    }
    if (interactive) {
        AfxMessageBox(res::apptext::SavedInSetFile(path), MB_ICONINFORMATION);
    } else {
        std::fputs(res::apptext::SavedInSetFileLine(cause, path).c_str(), stderr);
    }
    return true;
}

// Stores what is pending; false when the store refused (the bookmarks then went to a set file
// if one could be written; otherwise the changes stay pending for a later try).
bool StorePendingAtExit(bool interactive) {
    for (int attempt = 1; !StorePendingChanges(); ++attempt) {
        if (interactive && attempt < kExitAttempts &&
            AfxMessageBox(res::apptext::StoreAtExitFailed(StoreFailureText()),
                          MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) {
            continue;
        }
        if (RescueCollection(interactive, StoreFailureText())) DiscardPendingChanges();
        return false;
    }
    return true;
}

}  // namespace

void OfferKeptBookmarks() {
    const std::string folder = StateFolder();
    if (folder.empty()) return;
    std::vector<std::string> names = FilesInFolder(folder);
    std::sort(names.begin(), names.end());
    const std::string prefix = kRescuePrefix;
    const std::string extension = kRescueExtension;
    for (const std::string& name : names) {
        if (name.size() < prefix.size() + extension.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        const std::string path = folder + "/" + name;
        if (AfxMessageBox(res::storetext::OfferKeptBookmarks(path),
                          MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            continue;
        ReadRestOfCollection();
        if (!MergeSet(path)) continue;
        // The file goes only once the store holds what it added.
        StoreCommandChanges();
        if (!HasPendingChanges()) DeleteFileA(path);
    }
}

void SaveOnExit(bool interactive) {
    // What the exit exports is the whole collection; changes waiting for the store were made
    // on it (every command reads it first). Otherwise the exit writes only the settings, and a
    // read of the rest that the exit stopped is not made again.
    if (g_autoExport != 0 || HasPendingChanges()) ReadRestOfCollection();
    // Every change was stored when its command ended; only what the store refused is left.
    // A store that refused it was told about once and the bookmarks went to a set file; the
    // settings are not asked about again.
    const bool stored = StorePendingAtExit(interactive);
    // A file exception escapes from here: the settings are then not written. Nobody may be
    // there to answer a box at the session's end or after a signal: the reason goes to stderr.
    if (g_autoExport != 0) {
        try {
            WriteSetFile(g_startDirectory + "/default.VLM");
        } catch (const CFileException& error) {
            if (interactive) throw;
            std::fputs(res::apptext::ErrorLine(error.ErrorMessage()).c_str(), stderr);
            return;
        }
    }
    // A store that can only be read keeps the settings it has.
    if (!stored || RegistryStoreReadOnly()) return;
    PendSettings(&SaveSettings);
    StorePendingAtExit(interactive);
}

void CBookmarkDlg::OnClose() {
    DestroyWindow();
    CDialog::OnClose();
}

void CBookmarkDlg::OnExit() {
    DestroyWindow();
}

void CBookmarkDlg::OnDestroy() {
    CDialog::OnDestroy();
    // What runs on a worker ends first: the rest of the collection and a backup are waited
    // for, an import not yet asked about stops.
    StopAndWaitForAllWork(res::apptext::kFinishingWork);
    RememberShownGroup();
    // The last changes reach the other machines before the window goes.
    SyncBeforeExit(true);
    SaveOnExit(true);
}

void CBookmarkDlg::OnActivateApp(BOOL active) {
    if (active) TakeInChangesElsewhere();
}

void CBookmarkDlg::OnEndSession(BOOL ending) {
    // Saves whether or not the session really ends: a cancelled end is followed by a normal
    // exit, which saves again.
    CDialog::OnEndSession(ending);
    StopAndWaitForAllWork(res::apptext::kFinishingWork);
    SyncBeforeExit(false);
    SaveOnExit(false);
}
