// The About box and the two ways of opening it: the Help menu and the system command.

#include "launch/about.h"

#include "res/ids.h"
#include "window/mainwindow.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) {}

CWnd* CAboutDlg::ControlFor(int id) {
    if (id == ids::kAuthorLink) return &m_authorLink;
    if (id == ids::kWebLink) return &m_webLink;
    return CDialog::ControlFor(id);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_webLink.SetLinkUrl("https://www.example.org/vellumark/");
    m_webLink.SetUnderlined(TRUE);
    m_authorLink.SetLinkUrl("mailto:mira.tarvossen@example.org");
    m_authorLink.SetUnderlined(TRUE);
    return TRUE;
}

void CBookmarkDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CBookmarkDlg::OnSysCommand(UINT id, std::intptr_t param) {
    // Only the low four bits are the system's own; every higher bit names the command.
    if ((id & ~UINT{0xF}) == ids::kAboutSystemCommand) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(id, param);
    }
}
