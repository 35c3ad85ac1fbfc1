/*
 * Finds icons for a list of sites in steps, each run by a link checker of its own, and hands what
 * it found to the icon store. Begin fills a checker with the sites a step has to ask, the host's
 * socket and timeout events drive it, and once it is done Collect reads its results before Begin
 * starts the next step. A modal dialog starts the fetch, shows how many sites are settled and ends
 * with the last step or on Cancel. The commands and the setting for new bookmarks both go through
 * FetchAndKeep.
 */
#include "iconsui/fetchicons.h"

#include <unordered_set>
#include <utility>

#include "display/display.h"
#include "icons/format.h"
#include "icons/iconlink.h"
#include "icons/site.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/registry/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "res/icontexts.h"
#include "store/pending.h"
#include "store/siteicons.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace fetchicons {
namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kFetchNewIconsSetting = "Fetch New Icons";
int g_fetchNewIcons = 0;

// Works on a copy, so the limits of one step do not reach the options FetchOptions shares.
linkcheck::Options PhaseOptions(bool page) {
    linkcheck::Options options = FetchOptions();
    options.keepBody = page ? icons::kMaxHeadBytes : icons::kMaxIconBytes;
    // A page cut at its limit can still be searched for links; half an icon is of no use.
    options.cutLongBody = page;
    if (options.userAgent.empty()) options.userAgent = "Vellumark (icon fetch)";
    return options;
}

}  // namespace

bool WriteIconSettings() {
    return WriteProfileInt(kSettings, kFetchNewIconsSetting, g_fetchNewIcons) != FALSE;
}

linkcheck::Options& FetchOptions() {
    // Built on the first call and returned by reference, so a change a caller makes holds for each
    // step begun later.
    static linkcheck::Options options = [] {
        linkcheck::Options made;
        // A site's page and icon together; an icon is small, a site that stalls is given up.
        made.timeout = std::chrono::milliseconds(8000);
        made.connectTimeout = std::chrono::milliseconds(4000);
        return made;
    }();
    return options;
}

std::vector<SiteToFetch> SitesOf(const std::vector<std::string>& addresses) {
    std::vector<SiteToFetch> sites;
    std::unordered_set<std::string> seen;
    for (const std::string& address : addresses) {
        std::string site = icons::SiteOf(address);
        // insert copies the key, so site can still be moved below; a repeated site fails the
        // insert and its first address stands for it.
        if (site.empty() || !seen.insert(site).second) continue;
        sites.push_back({std::move(site), address});
    }
    return sites;
}

// The lists are sized from m_sites, not from the moved parameter, which relies on m_sites being
// declared first.
IconFetch::IconFetch(std::vector<SiteToFetch> sites)
    : m_sites(std::move(sites)),
      m_iconOf(m_sites.size()),
      m_linked(m_sites.size(), false),
      m_settled(m_sites.size(), false) {}

IconFetch::~IconFetch() = default;

void IconFetch::Start() {
    Begin(Phase::Pages);
}

// Moves on through steps with no site to ask, so a checker is started only with work. If every
// named icon was kept, Favicons asks nobody and the loop goes straight to Finished.
void IconFetch::Begin(Phase phase) {
    while (true) {
        m_phase = phase;
        m_asked.clear();
        if (phase == Phase::Finished) {
            m_checker.reset();
            return;
        }
        m_checker = std::make_unique<linkcheck::LinkChecker>(PhaseOptions(phase == Phase::Pages));
        for (std::size_t i = 0; i < m_sites.size(); ++i) {
            if (m_settled[i]) continue;
            std::string address;
            if (phase == Phase::Pages) address = m_sites[i].page;
            if (phase == Phase::Icons) address = m_iconOf[i];
            if (phase == Phase::Favicons) {
                if (!m_linked[i]) continue;
                address = icons::FaviconAddress(m_sites[i].page);
            }
            // The id is the position the site is about to take in m_asked; Collect matches results
            // to sites by that position.
            m_checker->Add(std::to_string(m_asked.size()), address);
            m_asked.push_back(i);
        }
        if (!m_asked.empty()) {
            m_checker->Start();
            return;
        }
        phase = phase == Phase::Pages   ? Phase::Icons
                : phase == Phase::Icons ? Phase::Favicons
                                        : Phase::Finished;
    }
}

// What the step that just ended found, and the step that follows.
void IconFetch::Collect() {
    const std::vector<linkcheck::LinkResult>& results = m_checker->Results();
    for (std::size_t k = 0; k < results.size() && k < m_asked.size(); ++k) {
        const std::size_t i = m_asked[k];
        const linkcheck::LinkResult& result = results[k];
        const bool alive = result.verdict == linkcheck::Verdict::Alive ||
                           result.verdict == linkcheck::Verdict::Moved;
        if (m_phase == Phase::Pages) {
            const std::string link =
                alive
                    ? icons::ChooseIconLink(
                          result.body, result.finalUrl.empty() ? m_sites[i].page : result.finalUrl)
                    : std::string();
            // A link that names the default icon address itself counts as no link, or the last
            // step would ask the same address again.
            m_linked[i] = !link.empty() && link != icons::FaviconAddress(m_sites[i].page);
            m_iconOf[i] = !link.empty() ? link : icons::FaviconAddress(m_sites[i].page);
            continue;
        }
        const bool kept = alive && icons::IsKeepableIcon(result.body);
        if (kept) m_found.push_back({m_sites[i].page, result.body});
        // A named icon that failed leaves the site's /favicon.ico to ask.
        if (kept || m_phase == Phase::Favicons || !m_linked[i]) {
            m_settled[i] = true;
            ++m_done;
        }
    }
}

// Loops because a new step may be done as soon as it starts. Collect must come first: Begin clears
// m_asked and replaces the checker that holds the results.
void IconFetch::Advance() {
    while (m_checker != nullptr && m_checker->Done() && !m_cancelled) {
        Collect();
        Begin(m_phase == Phase::Pages   ? Phase::Icons
              : m_phase == Phase::Icons ? Phase::Favicons
                                        : Phase::Finished);
    }
}

void IconFetch::Cancel() {
    m_cancelled = true;
    // The pages step has found addresses but no icons yet, so it has nothing to keep; the other
    // steps are collected before the checker goes.
    if (m_checker != nullptr) {
        m_checker->Cancel();
        // What the step found before the cancel is kept.
        if (m_phase != Phase::Pages) Collect();
    }
    m_checker.reset();
    m_phase = Phase::Finished;
}

std::vector<IoWork::Socket> IconFetch::Sockets() const {
    std::vector<Socket> sockets;
    if (m_checker == nullptr) return sockets;
    for (const linkcheck::SocketWatch& watch : m_checker->Sockets())
        sockets.push_back({watch.fd, watch.read, watch.write});
    return sockets;
}

long IconFetch::TimeoutMs() const {
    return m_checker != nullptr ? m_checker->TimeoutMs() : -1;
}

void IconFetch::OnSocketReady(int fd, bool readable, bool writable) {
    if (m_checker == nullptr) return;
    m_checker->OnSocketReady(fd, readable, writable);
    Advance();
}

void IconFetch::OnTimeout() {
    if (m_checker == nullptr) return;
    m_checker->OnTimeout();
    Advance();
}

bool IconFetch::Done() const {
    return m_phase == Phase::Finished;
}

// Needs Start first: until then m_checker is null while Done is false.
void IconFetch::RunToEnd() {
    while (!Done()) {
        m_checker->RunToEnd();
        Advance();
    }
}

// The dialog works on fetch by reference, so the icons can be read from it after the dialog has
// closed, on Cancel as well.
std::size_t FetchAndKeep(std::vector<SiteToFetch> sites, bool& cancelled) {
    IconFetch fetch(std::move(sites));
    CFetchProgressDlg dialog(fetch);
    cancelled = dialog.DoModal() != IDOK;
    std::vector<AddressIcon> found;
    found.reserve(fetch.FoundIcons().size());
    for (const IconFetch::Found& icon : fetch.FoundIcons())
        found.push_back({icon.page, icon.bytes});
    const std::size_t kept = fetch.FoundIcons().size();
    KeepSiteIcons(std::move(found));
    if (!g_groups.empty() && g_listView != nullptr) FillBookmarkList(g_currentGroup);
    return kept;
}

bool FetchesNewIcons() {
    return g_fetchNewIcons != 0;
}

void ReadIconSettings(CMenu* menu) {
    g_fetchNewIcons = GetProfileInt(kSettings, kFetchNewIconsSetting, 0) != 0 ? 1 : 0;
    if (menu != nullptr)
        menu->CheckMenuItem(ids::kFetchNewIcons,
                            MF_BYCOMMAND | (g_fetchNewIcons != 0 ? MF_CHECKED : MF_UNCHECKED));
}

void FetchIconsOfAdded(std::size_t first) {
    if (g_fetchNewIcons == 0 || first >= g_bookmarks.size()) return;
    std::vector<std::string> addresses;
    for (std::size_t i = first; i < g_bookmarks.size(); ++i) {
        if (!HasSiteIcon(g_bookmarks[i].m_url)) addresses.push_back(g_bookmarks[i].m_url);
    }
    std::vector<SiteToFetch> sites = SitesOf(addresses);
    if (sites.empty()) return;
    bool cancelled = false;
    FetchAndKeep(std::move(sites), cancelled);
}

void ToggleFetchNewIcons(CMenu* menu) {
    g_fetchNewIcons = g_fetchNewIcons == 0 ? 1 : 0;
    if (menu != nullptr)
        menu->CheckMenuItem(ids::kFetchNewIcons,
                            MF_BYCOMMAND | (g_fetchNewIcons != 0 ? MF_CHECKED : MF_UNCHECKED));
    // The writer reads the setting when it is run, so several toggles before that store the last
    // state.
    PendSettings(&WriteIconSettings);
}

void ResetIconSettings() {
    g_fetchNewIcons = 0;
}

}  // namespace fetchicons

// --- The progress dialog --------------------------------------------------------------------

BOOL CFetchProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(ids::kFetchProgressBar));
    bar->SetRange32(0, static_cast<int>(m_fetch.SiteCount()));
    m_fetch.Start();
    GetDlgItem(IDCANCEL)->SetFocus();
    TheHost().WatchIo(*this, &m_fetch, [this] { ShowProgress(); });
    // Called once by hand, since a fetch with nothing to ask is finished already and may get no
    // event to close the dialog.
    ShowProgress();
    // FALSE tells the dialog code that the focus was set here and must stay on Cancel.
    return FALSE;
}

void CFetchProgressDlg::ShowProgress() {
    if (IsEnded()) return;
    static_cast<CProgressCtrl*>(GetDlgItem(ids::kFetchProgressBar))
        ->SetPos(static_cast<int>(m_fetch.SitesDone()));
    GetDlgItem(ids::kFetchProgressText)
        ->SetWindowText(res::icontext::Progress(m_fetch.SitesDone(), m_fetch.SiteCount()));
    if (m_fetch.Done()) {
        // The host must let go of m_fetch here: it is the caller's local object and is gone soon
        // after the dialog ends.
        TheHost().WatchIo(*this, nullptr, {});
        EndDialog(IDOK);
    }
}

void CFetchProgressDlg::OnCancel() {
    // Unhooked first, because Cancel destroys the checker whose sockets the host is watching.
    TheHost().WatchIo(*this, nullptr, {});
    m_fetch.Cancel();
    EndDialog(IDCANCEL);
}

// --- The commands ---------------------------------------------------------------------------

namespace {

// A null group means the whole collection; an empty one is a real choice, the bookmarks whose
// group is empty.
void FetchIcons(const std::string* group) {
    std::vector<std::string> addresses;
    for (const CBookmark& bookmark : g_bookmarks) {
        if (group != nullptr && !EqualNoCase(bookmark.m_group, *group)) continue;
        addresses.push_back(bookmark.m_url);
    }
    std::vector<fetchicons::SiteToFetch> sites = fetchicons::SitesOf(addresses);
    if (sites.empty()) {
        AfxMessageBox(group == nullptr || group->empty()
                          ? res::icontext::kNothingToFetch
                          : res::icontext::NothingToFetchInGroup(*group),
                      MB_ICONINFORMATION);
        return;
    }
    if (group == nullptr && AfxMessageBox(res::icontext::AskFetchCollection(sites.size()),
                                          MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // Counted before the move below empties the list.
    const std::size_t asked = sites.size();
    bool cancelled = false;
    const std::size_t kept = fetchicons::FetchAndKeep(std::move(sites), cancelled);
    AfxMessageBox(res::icontext::Fetched(cancelled, kept, asked), MB_ICONINFORMATION);
}

}  // namespace

void CBookmarkDlg::OnFetchIcons() {
    FetchIcons(nullptr);
}

void CBookmarkDlg::OnFetchGroupIcons() {
    const std::string group = g_currentGroup;
    FetchIcons(&group);
}

void CBookmarkDlg::OnFetchNewIcons() {
    fetchicons::ToggleFetchNewIcons(GetMenu());
}
