/*
 * Packs the dialog's settings into one request for the host, keeps the path that comes back, and
 * derives the file name and extension from that path on demand.
 */
#include "platform/ui/filedialog.h"

#include "platform/ui/app.h"
#include "platform/ui/host.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension,
                         const std::string& fileName, DWORD flags, const std::string& filter, CWnd*)
    : m_open(openFileDialog != FALSE),
      m_defaultExtension(defaultExtension != nullptr ? defaultExtension : ""),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter) {}

int CFileDialog::DoModal() {
    FileDialogRequest request;
    request.open = m_open;
    request.title = m_title;
    request.filter = m_filter;
    request.initialName = m_fileName;
    request.defaultExtension = m_defaultExtension;
    request.flags = m_flags;
    request.folder = m_folder;
    ModalScope modal;
    std::optional<std::string> chosen = TheHost().FileDialog(request);
    // Cancelling leaves m_path as it was, so a reused dialog still reports its earlier path.
    if (!chosen) return IDCANCEL;
    m_path = *chosen;
    return IDOK;
}

std::string CFileDialog::GetFileName() const {
    const std::size_t slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::string CFileDialog::GetFileExt() const {
    // Searching only the last component keeps a dot in a folder name out of the result:
    // "/a.b/notes" has no extension.
    const std::string name = GetFileName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}
