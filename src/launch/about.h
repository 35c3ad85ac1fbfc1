#pragma once
// The About box (dialog 100) with its two links: the author's mail address and the web site.

#include "launch/hyperlink.h"
#include "platform/ui/dialog.h"

class CAboutDlg : public CDialog {
  public:
    static constexpr UINT IDD = 100;
    CAboutDlg();

    BOOL OnInitDialog() override;

    CHyperlinkStatic m_authorLink;
    CHyperlinkStatic m_webLink;

  protected:
    CWnd* ControlFor(int id) override;
};
