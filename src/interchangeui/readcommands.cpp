// Extract Links From Internet Document and Import From Browser: links read from an HTML file
// or a browser's profile, added to the collection after one question.

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/formats.h"
#include "interchange/htmllinks.h"
#include "interchangeui/browserfiles.h"
#include "interchangeui/importdlg.h"
#include "interchangeui/linkimport.h"
#include "platform/system/files.h"
#include "platform/system/textfile.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/worker.h"
#include "res/browsertexts.h"
#include "window/mainwindow.h"

namespace {

// A browser's own export of a million bookmarks runs to 160 MB, more with icons; the reader goes
// through the document once, so up to this much is read.
constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 30;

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
    // Read, parsed and planned on a worker: it touches only the file, a copy of the collection
    // and what it returns.
    struct Extracted {
        WholeFile::Status status = WholeFile::Failed;
        int error = 0;
        PlannedLinkSet planned;
    };
    LinkPlanBasis basis = TakeLinkPlanBasis();
    LinkPlanStamp stamp = StampOf(basis);
    WaitForWork(PostWork<Extracted>(
                    [path, basis = std::move(basis)](const WorkerJob&) {
                        Extracted out;
                        {
                            WholeFile file = ReadWholeFile(path, kMaxDocumentBytes);
                            out.status = file.status;
                            out.error = file.error;
                            if (file.status != WholeFile::Read) return out;
                            out.planned.set = ReadDocumentLinks(path, file.bytes);
                        }
                        out.planned = PlanLinkSet(std::move(out.planned.set), basis.bookmarks,
                                                  basis.groups, basis.onShowGroup);
                        return out;
                    },
                    [path, stamp = std::move(stamp)](Extracted&& read) {
                        switch (read.status) {
                            case WholeFile::Read:
                                break;
                            case WholeFile::Failed:
                                throw CFileException(CFileException::CauseFromErrno(read.error),
                                                     path, read.error);
                            case WholeFile::NotRegular:
                                AfxMessageBox(res::browsertext::NotAFile(path), MB_ICONSTOP);
                                return;
                            case WholeFile::TooLarge:
                                AfxMessageBox(res::browsertext::TooLarge(path), MB_ICONSTOP);
                                return;
                        }
                        AddPlannedLinkSet(std::move(read.planned), stamp, path);
                    }),
                res::browsertext::kReadingLinks);
}

interchange::LinkSet ReadDocumentLinks(const std::string& path, std::string_view bytes) {
    // The format is told by the bytes: HTML, XBEL, the JSON and CSV exports, Firefox backups.
    return interchange::ReadLinksFile(bytes, FileAddress(path));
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
    // The profile's files are copied, read and planned on a worker (against a copy of the
    // collection); the window waits with a line.
    LinkPlanBasis basis = TakeLinkPlanBasis();
    LinkPlanStamp stamp = StampOf(basis);
    WaitForWork(PostWork<PlannedLinkSet>(
                    [chosen, basis = std::move(basis)](const WorkerJob&) {
                        return PlanLinkSet(interchange::ReadBrowserBookmarks(chosen),
                                           basis.bookmarks, basis.groups, basis.onShowGroup);
                    },
                    [label = chosen.label, stamp = std::move(stamp)](PlannedLinkSet&& planned) {
                        AddPlannedLinkSet(std::move(planned), stamp, label);
                    }),
                res::browsertext::kReadingLinks);
}
