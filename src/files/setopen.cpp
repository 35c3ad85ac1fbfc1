// A set file opened from the desktop: the window asks Import, Merge or Cancel, then runs the
// steps of Import Set or Merge Set on it, with their boxes and their safety backup.

#include "files/setopen.h"

#include "files/setfile.h"
#include "platform/ground/uri.h"
#include "platform/system/filecopy.h"
#include "platform/ui/app.h"
#include "res/filetexts.h"
#include "window/mainwindow.h"

std::vector<std::string> g_startSetFiles;

namespace {

// The file being asked about, between OnOpenSetFile and the command it runs as.
std::string g_openedSetFile;

bool EndsWithVlm(std::string_view name) {
    if (name.size() < 4) return false;
    const std::string_view tail = name.substr(name.size() - 4);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return tail[0] == '.' && lower(tail[1]) == 'v' && lower(tail[2]) == 'l' &&
           lower(tail[3]) == 'm';
}

bool HasFileScheme(std::string_view text) {
    if (text.size() < 5) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(text[0]) == 'f' && lower(text[1]) == 'i' && lower(text[2]) == 'l' &&
           lower(text[3]) == 'e' && text[4] == ':';
}

}  // namespace

bool IsSetFileRequest(std::string_view request) {
    return request.starts_with('/') || HasFileScheme(request);
}

std::optional<std::string> SetFileRequestOfArgument(const std::string& argument,
                                                    const std::string& currentFolder) {
    if (argument.empty()) return std::nullopt;
    if (HasFileScheme(argument)) return argument;
    const bool looksLikePath = argument.find('/') != std::string::npos || EndsWithVlm(argument);
    if (!looksLikePath && !LookAtFile(argument).exists) return std::nullopt;
    if (argument.starts_with('/') || currentFolder.empty()) return argument;
    return currentFolder + (currentFolder.ends_with('/') ? "" : "/") + argument;
}

BOOL COpenSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(ids::kOpenSetQuestion)->SetWindowText(res::filetext::OpenSetQuestion(m_path));
    // The focus starts on Merge, which only adds: Enter never replaces the collection.
    GetDlgItem(IDOK)->SetFocus();
    return FALSE;
}

bool COpenSetDlg::DispatchCommand(UINT id, int code) {
    if (id != static_cast<UINT>(ids::kOpenSetImport) || code != BN_CLICKED) return false;
    EndDialog(ids::kOpenSetImport);
    return true;
}

void CBookmarkDlg::OnOpenSetFile(const std::string& request) {
    std::string path = request;
    if (!request.starts_with('/')) {
        const std::optional<std::string> local = LocalPathOfFileUri(request);
        if (!local) {
            AfxMessageBox(res::filetext::NotALocalFile(request), MB_ICONSTOP);
            return;
        }
        path = *local;
    }
    // Looked at before anything is asked; the read itself never blocks on a FIFO or a device.
    const FileLook look = LookAtFile(path);
    if (!look.exists) {
        AfxMessageBox(res::filetext::SetFileNotFound(path), MB_ICONSTOP);
        return;
    }
    if (!look.regular) {
        AfxMessageBox(res::filetext::NotASetFile(path), MB_ICONSTOP);
        return;
    }
    g_openedSetFile = path;
    RunAsCommand(true, &CBookmarkDlg::OnOpenHandedSet, false);
}

void CBookmarkDlg::OnOpenHandedSet() {
    const std::string path = g_openedSetFile;
    COpenSetDlg dialog(path);
    switch (dialog.DoModal()) {
        case ids::kOpenSetImport:
            ImportSet(path);
            break;
        case IDOK:
            MergeSet(path);
            break;
        default:
            break;
    }
}
