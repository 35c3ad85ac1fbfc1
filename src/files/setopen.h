#pragma once
// Set files opened from the desktop: the file manager (or `vellumark FILE.VLM`) starts the
// program with a path or a file: URI; the window asks whether to Import or Merge the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"
#include "res/ids.h"

// Set files the program was started with, each asked about once the window is up, as a second
// start's would be.
extern std::vector<std::string> g_startSetFiles;

// Whether a request handed to the window names a set file: an absolute path or a file: URI.
bool IsSetFileRequest(std::string_view request);
// The request a start argument makes, or nothing when it is no file: a file: URI as it is, a
// path (made absolute against currentFolder) when it names an existing file, holds a '/' or
// ends in ".vlm" in any case. A missing file is still a request: the window says it is missing.
std::optional<std::string> SetFileRequestOfArgument(const std::string& argument,
                                                    const std::string& currentFolder);

// Import (kOpenSetImport), Merge (IDOK, the default) or Cancel (IDCANCEL) for the file.
class COpenSetDlg : public CDialog {
  public:
    static constexpr UINT IDD = ids::kOpenSetDialog;
    explicit COpenSetDlg(std::string path) : CDialog(IDD), m_path(std::move(path)) {}
    BOOL OnInitDialog() override;

  protected:
    bool DispatchCommand(UINT id, int code) override;

  private:
    std::string m_path;
};
