// Extract Links From Internet Document and Import From Browser: links read from an HTML file
// or a browser's profile, added to the collection after one question.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/htmllinks.h"
#include "interchangeui/browserfiles.h"
#include "interchangeui/importdlg.h"
#include "interchangeui/linkimport.h"
#include "platform/system/files.h"
#include "platform/system/textfile.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/filedialog.h"
#include "res/browsertexts.h"
#include "window/mainwindow.h"

namespace {

// A browser's exported bookmarks with icons run to tens of megabytes; more than this is no
// document a person saved.
constexpr std::size_t kMaxDocumentBytes = 128u << 20;

// The document's own address, so that its relative links name the files beside it.
std::string FileAddress(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string full = error ? path : absolute.lexically_normal().string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : full) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '.' ||
                           c == '_' || c == '~';
        if (plain) {
            address += c;
        } else {
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0xF];
        }
    }
    return address;
}

}  // namespace

void CBookmarkDlg::OnExtractLinks() {
    // An open dialog: a chosen name is taken as it is, no extension appended.
    CFileDialog dialog(TRUE, nullptr, {}, OFN_HIDEREADONLY, res::browsertext::kDocumentFilter);
    dialog.m_title = res::browsertext::kExtractTitle;
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    const WholeFile file = ReadWholeFile(path, kMaxDocumentBytes);
    switch (file.status) {
        case WholeFile::Read:
            break;
        case WholeFile::Failed:
            throw CFileException(CFileException::CauseFromErrno(file.error), path, file.error);
        case WholeFile::NotRegular:
            AfxMessageBox(res::browsertext::NotAFile(path), MB_ICONSTOP);
            return;
        case WholeFile::TooLarge:
            AfxMessageBox(res::browsertext::TooLarge(path), MB_ICONSTOP);
            return;
    }
    AddLinkSet(ReadDocumentLinks(path, file.bytes), path);
}

interchange::LinkSet ReadDocumentLinks(const std::string& path, std::string_view bytes) {
    return interchange::ExtractLinks(bytes, FileAddress(path));
}

BOOL CImportBrowserDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* choice = static_cast<CComboBox*>(GetDlgItem(ids::kProfileChoice));
    for (const std::string& label : m_labels) choice->AddString(label);
    choice->SetCurSel(0);
    choice->SetFocus();
    return FALSE;
}

void CImportBrowserDlg::OnOK() {
    m_chosen = static_cast<CComboBox*>(GetDlgItem(ids::kProfileChoice))->GetCurSel();
    if (m_chosen < 0) {
        CDialog::OnCancel();
        return;
    }
    CDialog::OnOK();
}

void CBookmarkDlg::OnImportFromBrowser() {
    const std::string home = HomeFolder();
    const std::vector<interchange::BrowserProfile> profiles =
        interchange::FindBrowserProfiles(home);
    if (profiles.empty()) {
        AfxMessageBox(res::browsertext::NoProfile(home), MB_ICONINFORMATION);
        return;
    }
    std::vector<std::string> labels;
    labels.reserve(profiles.size());
    for (const interchange::BrowserProfile& profile : profiles) labels.push_back(profile.label);
    CImportBrowserDlg dialog(labels);
    if (dialog.DoModal() != IDOK) return;
    const interchange::BrowserProfile& chosen = profiles[static_cast<std::size_t>(dialog.Chosen())];
    AddLinkSet(interchange::ReadBrowserBookmarks(chosen), chosen.label);
}
