#pragma once
// The About box with its two links: the author's mail address and the web site.

#include "launch/hyperlink.h"
#include "platform/ui/dialog.h"
#include "res/ids.h"

class CAboutDlg : public CDialog {
  public:
    static constexpr UINT IDD = ids::kAboutDialog;
    CAboutDlg();

    BOOL OnInitDialog() override;

    CHyperlinkStatic m_authorLink;
    CHyperlinkStatic m_webLink;

  protected:
    CWnd* ControlFor(int id) override;
};
