/*
 * Runs one modal file dialog and reduces its outcome to a path or nothing, so a caller tests one
 * optional before it touches a file.
 */
#include "files/filechoice.h"

#include "platform/ui/filedialog.h"
#include "platform/ui/styles.h"

std::optional<std::string> ChooseFile(BOOL open, const std::string& title,
                                      const std::string& filter, const std::string& initialName,
                                      const std::string& extension) {
    CFileDialog dialog(open, nullptr, initialName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    dialog.m_title = title;
    if (dialog.DoModal() == IDCANCEL) return std::nullopt;
    std::string path = dialog.GetPathName();
    // With ".htm", "links" becomes "links.htm" while "links.html" stays.
    if (dialog.GetFileExt().empty()) path += extension;
    return path;
}
