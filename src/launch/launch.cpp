// Opening an address in the web browser: Connect, the list's click and double-click, and the
// launch both share with the hyperlink labels.

#include "launch/launch.h"

#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "platform/ground/strings.h"
#include "platform/system/launch.h"
#include "platform/ui/app.h"
#include "platform/ui/shell.h"
#include "res/ids.h"
#include "res/launchtexts.h"
#include "window/mainwindow.h"

namespace {

// The selected row's address, whole; false when no row is selected.
bool SelectedAddress(std::string& address) {
    if (g_listView == nullptr) return false;
    const int row = g_listView->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return false;
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = 1;
    g_listView->GetItem(&item);
    address = item.pszText;
    return true;
}

// Whether the desktop has a program for ftp (or http) addresses, that is a web browser.
bool BrowserDetected() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\CLASSES\\ftp\\shell\\open\\command", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    // Sized to the value, so that a long command line still counts as a browser.
    DWORD size = 0;
    LONG result = RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        std::vector<unsigned char> command(size + 1);
        size = static_cast<DWORD>(command.size());
        result = RegQueryValueExA(key, nullptr, nullptr, nullptr, command.data(), &size);
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

}  // namespace

LONG ReadRegistryDefault(HKEY root, const std::string& path, std::string& out) {
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &key);
    if (opened != ERROR_SUCCESS) return opened;
    std::string text;
    LONG size = 0;
    if (RegQueryValueA(key, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(size));
        if (RegQueryValueA(key, nullptr, buffer.data(), &size) == ERROR_SUCCESS) {
            text.assign(buffer.data());
        }
    }
    out = std::move(text);
    RegCloseKey(key);
    return ERROR_SUCCESS;
}

UINT LaunchUrl(const std::string& address, int show) {
    if (!IsSafeLaunchTarget(address)) return kRefusedAddress;
    const UINT opened = ShellExecuteA(nullptr, "open", address, nullptr, nullptr, show);
    if (opened > 32) return opened;

    std::string command;
    if (ReadRegistryDefault(HKEY_CLASSES_ROOT, ".htm", command) != ERROR_SUCCESS) return opened;
    command += "\\shell\\open\\command";
    if (ReadRegistryDefault(HKEY_CLASSES_ROOT, command, command) != ERROR_SUCCESS) return opened;

    std::size_t placeholder = command.find("\"%1\"");
    if (placeholder == std::string::npos) placeholder = command.find("%1");
    if (placeholder != std::string::npos) command.erase(placeholder);

    // The address goes to the program as one word of its own, never through a shell.
    return WinExec(ComposedCommandLine(command, address), show);
}

AddressCheck CheckAddress(std::string_view address) {
    if (!IsSafeLaunchTarget(address)) return {AddressKind::unsafe, {}};
    const std::string_view text = address.substr(LeadingBlanks(address));
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then a colon. One letter alone
    // is a drive ("C:\").
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::size_t end = 0;
    while (end < text.size() &&
           (isAlpha(text[end]) ||
            (end > 0 && ((text[end] >= '0' && text[end] <= '9') || text[end] == '+' ||
                         text[end] == '-' || text[end] == '.')))) {
        ++end;
    }
    if (end < 2 || end >= text.size() || text[end] != ':') return {AddressKind::notAnAddress, {}};
    std::string scheme(text.substr(0, end));
    for (char& c : scheme) c = AsciiLower(c);
    for (const char* web : {"http", "https", "ftp", "mailto"}) {
        if (scheme == web) return {AddressKind::web, std::move(scheme)};
    }
    return {AddressKind::otherScheme, std::move(scheme)};
}

bool RefuseUnsafeAddress(const std::string& address) {
    const AddressCheck check = CheckAddress(address);
    switch (check.kind) {
        case AddressKind::web:
            return false;
        case AddressKind::otherScheme:
            return AfxMessageBox(res::launchtext::AskOtherScheme(check.scheme, address),
                                 MB_OKCANCEL | MB_ICONQUESTION) != IDOK;
        case AddressKind::unsafe:
            AfxMessageBox(res::launchtext::kRefusedOption, MB_ICONSTOP);
            return true;
        case AddressKind::notAnAddress:
            AfxMessageBox(res::launchtext::kNotAnAddress, MB_ICONSTOP);
            return true;
    }
    return true;
}

void CBookmarkDlg::OnConnect() {
    if (!BrowserDetected()) AfxMessageBox(res::launchtext::kNoBrowser, MB_OK);
    std::string address;
    if (!SelectedAddress(address)) {
        AfxMessageBox(res::launchtext::kNothingSelected, MB_ICONSTOP);
        return;
    }
    if (RefuseUnsafeAddress(address)) return;
    LaunchUrl(address, SW_SHOWNORMAL);
}

BOOL CBookmarkDlg::OnNotify(NMHDR* header, LRESULT* result) {
    if (header != nullptr && header->idFrom == ids::kBookmarkList) {
        if (header->code == NM_DBLCLK) {
            OnConnect();
        } else if ((header->code == NM_CLICK || header->code == LVN_ITEMCHANGED) &&
                   g_addressEdit != nullptr) {
            // The address box shows what Connect opens, however the selection changed.
            std::string address;
            if (!SelectedAddress(address)) address.clear();
            g_addressEdit->SetWindowText(address);
        }
    }
    return CDialog::OnNotify(header, result);
}
