#pragma once
// The common file dialog: open or save, a title, one filter, an initial name.

#include <string>

#include "platform/ground/types.h"
#include "platform/ui/styles.h"

class CWnd;

class CFileDialog {
  public:
    CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr,
                const std::string& fileName = {},
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const std::string& filter = {}, CWnd* parent = nullptr);

    int DoModal();  // IDOK or IDCANCEL
    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;  // the last component of the path
    std::string GetFileExt() const;   // its extension without the dot; empty when none

    std::string m_title;
    // Chooses a folder instead of a file (the folder dialog).
    bool m_folder = false;

  private:
    bool m_open;
    std::string m_defaultExtension;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    std::string m_path;
};
