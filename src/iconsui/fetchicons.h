#pragma once
// Fetch Icons in the window: every site of the collection (Edit menu) or of the group on show
// (Group menu) is asked for its icon through the link checker's engine and limits (8 requests
// at once, 2 a host, a time budget a site), while a progress dialog shows how far it is and
// Cancel stops it keeping what was found. A site's page is read for its <link rel="icon"> (its
// head only, at most 256 KiB), else, or when that icon fails, its /favicon.ico is asked for.
// Nothing is fetched without the user's command: the commands, and the setting (off unless
// the user turns it on) that fetches the icon of each bookmark the user adds.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "commands/dialogs.h"
#include "linkcheck/linkcheck.h"
#include "platform/ui/host.h"
#include "res/ids.h"

namespace fetchicons {

// The options every fetch starts from; tests shorten the timeout and name loopback sites here.
linkcheck::Options& FetchOptions();

// One site to ask, by a page of it (its first bookmark's address).
struct SiteToFetch {
    std::string site;
    std::string page;
};

// The fetch of many sites' icons, step by step: the pages, then the icons they name, then the
// /favicon.ico of the sites whose named icon failed. Driven by the host as its IoWork.
class IconFetch : public IoWork {
  public:
    explicit IconFetch(std::vector<SiteToFetch> sites);
    ~IconFetch() override;
    void Start();
    void Cancel();

    std::vector<Socket> Sockets() const override;
    long TimeoutMs() const override;
    void OnSocketReady(int fd, bool readable, bool writable) override;
    void OnTimeout() override;
    bool Done() const override;

    std::size_t SitesDone() const { return m_done; }
    std::size_t SiteCount() const { return m_sites.size(); }
    // Each site's icon that was found and checks, for KeepSiteIcons.
    struct Found {
        std::string page;
        std::string bytes;
    };
    const std::vector<Found>& FoundIcons() const { return m_found; }
    // Runs every step to its end, blocking (for tests and benchmarks).
    void RunToEnd();

  private:
    enum class Phase { Pages, Icons, Favicons, Finished };
    void Advance();
    void Collect();
    void Begin(Phase phase);

    std::vector<SiteToFetch> m_sites;
    std::vector<std::string> m_iconOf;  // the address each site's icon is asked at
    std::vector<bool> m_linked;         // the icon's address came from a link of the page
    std::vector<bool> m_settled;
    std::vector<std::size_t> m_asked;  // the sites the present step asks, by its ids
    std::unique_ptr<linkcheck::LinkChecker> m_checker;
    Phase m_phase = Phase::Pages;
    std::size_t m_done = 0;
    bool m_cancelled = false;
    std::vector<Found> m_found;
};

// The sites of the bookmarks (http and https only), once each, in the bookmarks' order.
std::vector<SiteToFetch> SitesOf(const std::vector<std::string>& addresses);

// Fetches and keeps the icons of these addresses' sites, with the progress dialog; how many
// sites got an icon. cancelled tells whether the user stopped it.
std::size_t FetchAndKeep(std::vector<SiteToFetch> sites, bool& cancelled);

// The setting: fetch the icon of each newly added bookmark (off by default).
bool FetchesNewIcons();
void ReadIconSettings(CMenu* menu);
// The bookmarks from index first on were just added by the user: their sites without an icon
// are asked for one, when the setting is on.
void FetchIconsOfAdded(std::size_t first);
void ToggleFetchNewIcons(CMenu* menu);
// The setting into the store (also after Import Set replaced the settings' key).
bool WriteIconSettings();
void ResetIconSettings();

}  // namespace fetchicons

// Starts the fetch when it opens, ends by itself once every site is answered (IDOK); Cancel
// stops it and keeps what was found (IDCANCEL).
class CFetchProgressDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kFetchProgressDialog;
    explicit CFetchProgressDlg(fetchicons::IconFetch& fetch) : CCommandDlg(IDD), m_fetch(fetch) {}
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

  private:
    void ShowProgress();
    fetchicons::IconFetch& m_fetch;
};
