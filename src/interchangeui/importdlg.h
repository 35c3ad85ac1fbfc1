#pragma once
// Dialog 145 of Import From Browser: the browser profiles found, one to choose.

#include <string>
#include <vector>

#include "commands/dialogs.h"
#include "res/ids.h"

class CImportBrowserDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kImportBrowserDialog;
    // The labels of the profiles, in the order the combo box lists them.
    explicit CImportBrowserDlg(std::vector<std::string> labels)
        : CCommandDlg(IDD), m_labels(std::move(labels)) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The chosen profile's index after OK.
    int Chosen() const { return m_chosen; }

  private:
    std::vector<std::string> m_labels;
    int m_chosen = -1;
};
