#pragma once
// Sync Settings (dialog 151): the folder to sync through, typed or chosen with Browse. OK
// refuses, each with its own box, a folder that does not exist, one the user cannot write in
// and the store's own folder; an empty folder turns sync off.

#include <string>
#include <utility>

#include "commands/dialogs.h"
#include "res/ids.h"

class CSyncSettingsDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kSyncSettingsDialog;
    explicit CSyncSettingsDlg(std::string folder) : CCommandDlg(IDD), m_folder(std::move(folder)) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // After IDOK: the folder as an absolute path with its links resolved, or empty for off.
    const std::string& Folder() const { return m_folder; }

    // The folder being stored, for the pending settings write.
    static std::string s_chosen;

  protected:
    bool DispatchCommand(UINT id, int code) override;

  private:
    std::string m_folder;
};
