// A vellumark:// link reaches the window from a second start, or from this one's own start:
// it only fills in Add URL, since any web page can open such a link.

#include "platform/system/handover.h"

#include <string>
#include <vector>

#include "bridge/link.h"
#include "bridgeui/bridgeui.h"
#include "commands/dialogs.h"
#include "display/display.h"
#include "files/setopen.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "platform/ui/app.h"
#include "res/bridgetexts.h"
#include "window/mainwindow.h"

std::string g_startLink;

namespace {

// The request being shown, between OnHandOver and the command it runs as.
bridge::LinkRequest g_handedOver;

const char* ProblemText(bridge::LinkProblem problem) {
    switch (problem) {
        case bridge::LinkProblem::TooLong:
            return res::bridgetext::kLinkTooLong;
        case bridge::LinkProblem::BadEncoding:
            return res::bridgetext::kLinkBadEncoding;
        case bridge::LinkProblem::NoAddress:
            return res::bridgetext::kLinkNoAddress;
        case bridge::LinkProblem::RefusedAddress:
            return res::bridgetext::kLinkRefusedAddress;
        case bridge::LinkProblem::NotALink:
        case bridge::LinkProblem::None:
            break;
    }
    return res::bridgetext::kLinkNotUnderstood;
}

}  // namespace

void StartBridge(CDialog& main) {
    const std::string store = RegistryStorePath();
    if (!store.empty()) main.ListenForHandOver(HandOverSocketPath(store));
    if (!g_startLink.empty()) {
        const std::string link = std::move(g_startLink);
        g_startLink.clear();
        main.OnHandOver(link);
    }
    // Set files given to this start are asked about as a second start's would be.
    std::vector<std::string> files;
    files.swap(g_startSetFiles);
    for (const std::string& file : files) main.OnHandOver(file);
}

void CBookmarkDlg::OnHandOver(const std::string& request) {
    if (IsSetFileRequest(request)) {
        OnOpenSetFile(request);
        return;
    }
    g_handedOver = bridge::ParseVellumarkLink(request);
    if (g_handedOver.problem != bridge::LinkProblem::None) {
        AfxMessageBox(ProblemText(g_handedOver.problem), MB_ICONSTOP);
        return;
    }
    RunAsCommand(true, &CBookmarkDlg::OnAddHandedOver, true);
}

void CBookmarkDlg::OnAddHandedOver() {
    CAddUrlDlg dialog;
    dialog.m_filledIn = true;
    dialog.m_startUrl = g_handedOver.url;
    dialog.m_startName = g_handedOver.title.empty() ? g_handedOver.url : g_handedOver.title;
    if (dialog.DoModal() == IDOK) FillBookmarkList(g_currentGroup);
}
