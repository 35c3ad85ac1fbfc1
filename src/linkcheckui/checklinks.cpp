// Check Links (the whole collection) and Check Links in Group (the group on show): every http
// and https address is checked while a progress dialog shows how far the check is, then the
// bookmarks that are not alive are listed with the proposed action ticked, and OK applies the
// ticked ones: a deleted bookmark goes into the deleted list, a moved one takes its new
// address, and the store follows with the same differences Delete and Edit record.

#include "linkcheckui/checklinks.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "details/details.h"
#include "display/display.h"
#include "platform/ground/strings.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/listctrl.h"
#include "res/linkchecktexts.h"
#include "res/translation.h"
#include "store/pending.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace checklinks {

linkcheck::Options& CheckOptions() {
    static linkcheck::Options options;
    return options;
}

std::vector<IoWork::Socket> CheckerWork::Sockets() const {
    std::vector<Socket> sockets;
    for (const linkcheck::SocketWatch& watch : m_checker.Sockets()) {
        sockets.push_back({watch.fd, watch.read, watch.write});
    }
    return sockets;
}

bool ProposedAction(linkcheck::Verdict verdict) {
    return verdict == linkcheck::Verdict::Dead || verdict == linkcheck::Verdict::Moved;
}

std::string VerdictText(const linkcheck::LinkResult& result) {
    const std::string name = linkcheck::VerdictName(result.verdict);
    // Each in the user's language where the translations hold it (res::kVerdictWords).
    if (result.reason.empty()) return res::Tr(name);
    // "moved permanently (301)" says its verdict already.
    if (result.reason.rfind(name, 0) == 0) return res::Tr(result.reason);
    return res::Tr(name) + ": " + res::Tr(result.reason);
}

namespace {

using linkcheck::Verdict;

std::string Summary(const std::vector<Finding>& findings, linkcheck::Progress progress,
                    bool cancelled, bool networkUnreachable) {
    std::size_t dead = 0, moved = 0, refused = 0;
    for (const Finding& finding : findings) {
        if (finding.result.verdict == Verdict::Dead) ++dead;
        if (finding.result.verdict == Verdict::Moved) ++moved;
        if (finding.result.verdict == Verdict::Refused) ++refused;
    }
    std::string text = res::linkchecktext::Counts(cancelled, progress.checked, progress.total, dead,
                                                  moved, refused);
    text += res::Tr(res::linkchecktext::kWhatOkDoes);
    if (networkUnreachable) text += "\n" + res::Tr(res::linkchecktext::kNetworkUnreachable);
    return text;
}

// The box shown when no bookmark is to be listed.
std::string NothingFoundText(linkcheck::Progress progress, bool cancelled) {
    return res::linkchecktext::NothingFound(cancelled, progress.checked, progress.total);
}

// Applies the ticked findings to the collection and records the store's changes.
void Apply(CBookmarkDlg& main, const std::vector<Finding>& findings) {
    const bool applies = std::any_of(findings.begin(), findings.end(),
                                     [](const Finding& finding) { return finding.apply; });
    if (applies && RefuseChangeOfReadOnlyStore()) return;
    std::vector<bool> removed(g_bookmarks.size(), false);
    std::vector<bool> readdressed(g_bookmarks.size(), false);
    std::vector<CBookmark> before(g_bookmarks.size());
    bool changed = false;
    for (const Finding& finding : findings) {
        if (!finding.apply || finding.index >= g_bookmarks.size()) continue;
        CBookmark& bookmark = g_bookmarks[finding.index];
        // The window is modal while the check runs, so this holds; a bookmark that changed
        // anyway is left alone rather than given another's verdict.
        if (bookmark != finding.bookmark) continue;
        const bool moves = finding.result.verdict == Verdict::Moved;
        // A moved link is never deleted, not even without a new address to take.
        if (moves && finding.result.newUrl.empty()) continue;
        before[finding.index] = bookmark;
        if (moves) {
            bookmark.m_url = finding.result.newUrl;
            vmdetails::StampChanged(bookmark);
            readdressed[finding.index] = true;
        } else {
            removed[finding.index] = true;
        }
        changed = true;
    }
    if (!changed) return;

    CBookmarkArray kept;
    CBookmarkArray gone;
    std::vector<std::pair<std::size_t, CBookmark>> moved;  // each with how it was
    kept.reserve(g_bookmarks.size());
    for (std::size_t i = 0; i < g_bookmarks.size(); ++i) {
        if (removed[i]) {
            gone.push_back(std::move(g_bookmarks[i]));
            continue;
        }
        if (readdressed[i]) moved.emplace_back(kept.size(), std::move(before[i]));
        kept.push_back(std::move(g_bookmarks[i]));
    }
    g_bookmarks = std::move(kept);
    // Named once the deleted ones are gone, so a moved bookmark takes a name they freed.
    std::vector<CBookmark*> moving;
    moving.reserve(moved.size());
    for (const auto& [i, was] : moved) moving.push_back(&g_bookmarks[i]);
    ClaimFreeNames(moving);
    // The store follows as differences: the deleted ones first, so a freed name can be taken.
    for (const CBookmark& bookmark : gone) PendRemovedBookmark(bookmark);
    for (const auto& [i, was] : moved) PendChangedBookmark(was, g_bookmarks[i]);
    if (!gone.empty()) {
        g_deletedBookmarks.insert(g_deletedBookmarks.end(), std::make_move_iterator(gone.begin()),
                                  std::make_move_iterator(gone.end()));
        if (CMenu* menu = main.GetMenu()) menu->EnableMenuItem(ids::kRestoreDeleted, MF_ENABLED);
    }
    if (!g_groups.empty()) FillBookmarkList(g_currentGroup);
}

// Checks the bookmarks of group (every bookmark when null).
void CheckLinks(CBookmarkDlg& main, const std::string* group) {
    std::vector<std::size_t> scope;
    linkcheck::LinkChecker checker(CheckOptions());
    for (std::size_t i = 0; i < g_bookmarks.size(); ++i) {
        if (group != nullptr && !EqualNoCase(g_bookmarks[i].m_group, *group)) continue;
        checker.Add(std::to_string(scope.size()), g_bookmarks[i].m_url);
        scope.push_back(i);
    }
    if (checker.GetProgress().total == 0) {
        AfxMessageBox(group == nullptr || group->empty()
                          ? res::linkchecktext::kNothingToCheck
                          : res::linkchecktext::NothingToCheckInGroup(*group),
                      MB_ICONINFORMATION);
        return;
    }
    if (group == nullptr &&
        AfxMessageBox(res::linkchecktext::AskCheckCollection(checker.GetProgress().total),
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;

    CCheckProgressDlg progressDialog(checker);
    const bool cancelled = progressDialog.DoModal() != IDOK;
    const linkcheck::Progress progress = checker.GetProgress();

    std::vector<Finding> findings;
    const std::vector<linkcheck::LinkResult>& results = checker.Results();
    for (std::size_t k = 0; k < results.size() && k < scope.size(); ++k) {
        const Verdict verdict = results[k].verdict;
        if (verdict != Verdict::Dead && verdict != Verdict::Moved && verdict != Verdict::Refused) {
            continue;
        }
        findings.push_back(
            {scope[k], g_bookmarks[scope[k]], results[k], ProposedAction(verdict), false});
    }
    if (findings.empty()) {
        AfxMessageBox(NothingFoundText(progress, cancelled), MB_ICONINFORMATION);
        return;
    }

    CCheckResultsDlg resultsDialog(
        findings, Summary(findings, progress, cancelled, checker.NetworkSeemsUnreachable()));
    if (resultsDialog.DoModal() != IDOK) return;
    Apply(main, findings);
}

}  // namespace
}  // namespace checklinks

// --- The progress dialog --------------------------------------------------------------------

BOOL CCheckProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(ids::kCheckProgressBar));
    bar->SetRange32(0, static_cast<int>(m_checker.GetProgress().total));
    m_checker.Start();
    GetDlgItem(IDCANCEL)->SetFocus();
    TheHost().WatchIo(*this, &m_work, [this] { ShowProgress(); });
    ShowProgress();
    return FALSE;
}

void CCheckProgressDlg::ShowProgress() {
    if (IsEnded()) return;
    const linkcheck::Progress progress = m_checker.GetProgress();
    static_cast<CProgressCtrl*>(GetDlgItem(ids::kCheckProgressBar))
        ->SetPos(static_cast<int>(progress.checked));
    GetDlgItem(ids::kCheckProgressText)
        ->SetWindowText(res::linkchecktext::Progress(progress.checked, progress.total));
    if (m_checker.Done()) {
        TheHost().WatchIo(*this, nullptr, {});
        EndDialog(IDOK);
    }
}

void CCheckProgressDlg::OnCancel() {
    TheHost().WatchIo(*this, nullptr, {});
    m_checker.Cancel();
    EndDialog(IDCANCEL);
}

// --- The results dialog ---------------------------------------------------------------------

BOOL CCheckResultsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetDlgItem(ids::kCheckResultsText)->SetWindowText(m_summary);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(ids::kCheckResultsList));
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES);
    list->InsertColumn(0, res::linkchecktext::kNameColumn, LVCFMT_LEFT, 150, 0);
    list->InsertColumn(1, res::linkchecktext::kAddressColumn, LVCFMT_LEFT, 190, 1);
    list->InsertColumn(2, res::linkchecktext::kVerdictColumn, LVCFMT_LEFT, 150, 2);
    list->InsertColumn(3, res::linkchecktext::kNewAddressColumn, LVCFMT_LEFT, 190, 3);
    {
        HeldRedraw held(*list);
        for (std::size_t i = 0; i < m_findings.size(); ++i) {
            const checklinks::Finding& finding = m_findings[i];
            const int row = static_cast<int>(i);
            list->InsertItem(LVIF_TEXT | LVIF_PARAM, row, finding.bookmark.m_name, 0, 0, 0,
                             static_cast<std::intptr_t>(i));
            list->SetItemText(row, 1, finding.bookmark.m_url);
            list->SetItemText(row, 2, checklinks::VerdictText(finding.result));
            list->SetItemText(row, 3, finding.result.newUrl);
            list->SetCheck(row, finding.proposed);
        }
    }
    // Verdicts say why a link failed, some at length; they are the column to read.
    list->SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
    if (!m_findings.empty())
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->SetFocus();
    return FALSE;
}

void CCheckResultsDlg::OnOK() {
    const auto* list = static_cast<CListCtrl*>(GetDlgItem(ids::kCheckResultsList));
    for (int row = 0; row < list->GetItemCount(); ++row) {
        LVITEM item;
        item.mask = LVIF_PARAM;
        item.iItem = row;
        list->GetItem(&item);
        const auto index = static_cast<std::size_t>(item.lParam);
        if (index < m_findings.size()) m_findings[index].apply = list->GetCheck(row) != FALSE;
    }
    CDialog::OnOK();
}

// --- The commands ---------------------------------------------------------------------------

void CBookmarkDlg::OnCheckLinks() {
    checklinks::CheckLinks(*this, nullptr);
}

void CBookmarkDlg::OnCheckGroupLinks() {
    const std::string group = g_currentGroup;
    checklinks::CheckLinks(*this, &group);
}
