#pragma once
// Check Links in the window: the progress dialog that drives the link checker on the window's
// thread through the host, and the results dialog that proposes what to do with every
// bookmark that is not alive. The commands themselves are CBookmarkDlg::OnCheckLinks and
// OnCheckGroupLinks.

#include <cstddef>
#include <string>
#include <vector>

#include "commands/dialogs.h"
#include "linkcheck/linkcheck.h"
#include "model/collection.h"
#include "platform/ui/host.h"
#include "res/ids.h"

namespace checklinks {

// The options every check starts from; tests shorten the timeout and give names to the
// loopback address here.
linkcheck::Options& CheckOptions();

// The checker as the host's work: its sockets, its timer and its calls.
class CheckerWork : public IoWork {
  public:
    explicit CheckerWork(linkcheck::LinkChecker& checker) : m_checker(checker) {}
    std::vector<Socket> Sockets() const override;
    long TimeoutMs() const override { return m_checker.TimeoutMs(); }
    void OnSocketReady(int fd, bool readable, bool writable) override {
        m_checker.OnSocketReady(fd, readable, writable);
    }
    void OnTimeout() override { m_checker.OnTimeout(); }
    bool Done() const override { return m_checker.Done(); }

  private:
    linkcheck::LinkChecker& m_checker;
};

// One bookmark that is not alive, as it was when the check began, whether its action
// (delete, or for a moved one take the new address) is proposed (ticked when the results
// open), and whether it is to be applied.
struct Finding {
    std::size_t index = 0;  // in g_bookmarks
    CBookmark bookmark;
    linkcheck::LinkResult result;
    bool proposed = false;
    bool apply = false;
};

// The action proposed for a verdict: a dead link goes, a moved one takes its new address, a
// refused one (it may be fine) stays unless the user ticks it.
bool ProposedAction(linkcheck::Verdict verdict);
// The results list's verdict column: "dead: not found (404)", "moved permanently (301)".
std::string VerdictText(const linkcheck::LinkResult& result);

}  // namespace checklinks

// Starts the check when it opens and ends by itself when every address has its verdict (IDOK);
// Cancel stops the check and keeps what was found (IDCANCEL).
class CCheckProgressDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kCheckProgressDialog;
    explicit CCheckProgressDlg(linkcheck::LinkChecker& checker)
        : CCommandDlg(IDD), m_checker(checker), m_work(checker) {}
    BOOL OnInitDialog() override;
    // There is nothing to confirm: Enter does not end the check.
    void OnOK() override {}
    void OnCancel() override;

  private:
    void ShowProgress();
    linkcheck::LinkChecker& m_checker;
    checklinks::CheckerWork m_work;
};

// Lists the findings with their proposed actions ticked; OK takes the ticks into each
// finding's apply.
class CCheckResultsDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kCheckResultsDialog;
    CCheckResultsDlg(std::vector<checklinks::Finding>& findings, std::string summary)
        : CCommandDlg(IDD), m_findings(findings), m_summary(std::move(summary)) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    std::vector<checklinks::Finding>& m_findings;
    std::string m_summary;
};
