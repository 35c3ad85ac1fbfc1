// Connect Browsers: a native messaging manifest in each ticked browser's folder, none in an
// unticked one's. The manifest on disk is the only record of the choice.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "bridgeui/bridgeui.h"
#include "platform/system/files.h"
#include "platform/system/handover.h"
#include "platform/ui/app.h"
#include "platform/ui/listctrl.h"
#include "res/bridgetexts.h"
#include "res/ids.h"
#include "window/mainwindow.h"

namespace {

// Finds the browsers under the user's home, shows them with tick boxes and brings their manifests
// into line with the ticks on OK. FindBrowsers keeps the places whose profile folder resolves and
// marks as connected those with a manifest. The dialog holds that result in m_browsers from
// OnInitDialog to OnOK, and each row carries its index there. OnOK calls ConnectBrowser for a row
// that is ticked or was connected, and gathers the failures into one message.
bool FileExists(const std::string& path) {
    return ReadWholeFile(path, 1 << 20).status != WholeFile::Failed;
}

std::string ManifestPath(const bridge::BrowserPlace& place) {
    return place.manifestFolder + "/" + bridge::ManifestFileName();
}

CListCtrl& BrowserList(const CDialog& dialog) {
    return *static_cast<CListCtrl*>(dialog.GetDlgItem(ids::kBrowserList));
}

}  // namespace

std::vector<FoundBrowser> FindBrowsers() {
    std::vector<FoundBrowser> found;
    const std::string home = HomeFolder();
    for (bridge::BrowserPlace& place :
         bridge::BrowserPlaces(home, UserFolder("XDG_CONFIG_HOME", ".config"))) {
        if (RealFolderPath(place.profileFolder).empty()) continue;
        // Must come before the move on the next line, which empties the place's strings.
        const bool connected = FileExists(ManifestPath(place));
        found.push_back({std::move(place), connected});
    }
    return found;
}

std::string BridgeProgramPath() {
    const std::string folder = ProgramFolder();
    // When the running program's folder is unknown, the manifest names /usr/bin/vellumark-bridge.
    return (folder.empty() ? std::string("/usr/bin") : folder) + "/vellumark-bridge";
}

std::string ConnectBrowser(const bridge::BrowserPlace& place, bool connect) {
    const std::string path = ManifestPath(place);
    if (!connect) {
        // A manifest already gone counts as removed, so asking twice is no error.
        if (!FileExists(path) || DeleteFileA(path)) return {};
        return std::strerror(errno);
    }
    const std::string text = bridge::ManifestText(place.firefox, BridgeProgramPath());
    // Finding a browser only takes its profile folder, so the manifest's own folder may not exist
    // yet and is made before the write. errno is read straight after a failure, before another
    // call can change it.
    if (!MakeFoldersFor(path)) return std::strerror(errno);
    if (!WriteFileByRename(place.manifestFolder, bridge::ManifestFileName(), text)) {
        return std::strerror(errno);
    }
    return {};
}

BOOL CConnectBrowsersDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_browsers = FindBrowsers();
    CListCtrl& list = BrowserList(*this);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    CRect client;
    list.GetClientRect(&client);
    // The first column takes 40 percent and the second the rest, but at least 40: a width of 500
    // gives 200 and 300.
    const int first = client.Width() * 40 / 100;
    list.InsertColumn(0, res::bridgetext::kBrowserColumn, LVCFMT_LEFT, first, 0);
    list.InsertColumn(1, res::bridgetext::kFolderColumn, LVCFMT_LEFT,
                      std::max(client.Width() - first, 40), 1);
    for (std::size_t i = 0; i < m_browsers.size(); ++i) {
        const int row =
            list.InsertItem(LVIF_TEXT | LVIF_PARAM, static_cast<int>(i), m_browsers[i].place.label,
                            0, 0, 0, static_cast<std::intptr_t>(i));
        list.SetItemText(row, 1, m_browsers[i].place.manifestFolder);
        list.SetCheck(row, m_browsers[i].connected ? TRUE : FALSE);
    }
    if (m_browsers.empty()) {
        GetDlgItem(ids::kBrowserNote)->SetWindowText(res::bridgetext::kNoBrowsersFound);
    }
    list.SetFocus();
    // FALSE tells the dialog that the focus has been set here, so it is not moved to the default
    // control.
    return FALSE;
}

void CConnectBrowsersDlg::OnOK() {
    CListCtrl& list = BrowserList(*this);
    std::string problems;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        LVITEM item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        list.GetItem(&item);
        const FoundBrowser& browser = m_browsers.at(static_cast<std::size_t>(item.lParam));
        const bool ticked = list.GetCheck(row) != FALSE;
        // A ticked one is written again, so a program that moved is named anew.
        if (!ticked && !browser.connected) continue;
        const std::string reason = ConnectBrowser(browser.place, ticked);
        // A failure does not stop the loop, so the remaining browsers are still handled.
        if (reason.empty()) continue;
        if (!problems.empty()) problems += "\n";
        problems += ticked ? res::bridgetext::ManifestNotWritten(browser.place.label, reason)
                           : res::bridgetext::ManifestNotRemoved(browser.place.label, reason);
    }
    if (!problems.empty()) AfxMessageBox(problems, MB_ICONSTOP);
    // The dialog closes even after problems were shown; opening it again reads the state afresh
    // from disk.
    CDialog::OnOK();
}

void CBookmarkDlg::OnConnectBrowsers() {
    CConnectBrowsersDlg dialog;
    dialog.DoModal();
}
