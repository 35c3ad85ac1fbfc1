// Each site's icon at a large size: 100,000 bookmarks of 10,000 sites in 1,000 groups of 100, in
// a store file on disk, every site with an icon (a PNG of 16 x 16, about 1 KB, as most kept
// favicons are) or none.
//   BM_StartUpIcons/0 and /1: a whole start-up, from InitInstance up to the main window's modal
//     run, without and with the icons; the counter rss_MB is the process's resident memory
//     at that moment, so /1 minus /0 is what the icons cost.
//   BM_GroupSwitchIcons: FillBookmarkList of a group of 100 bookmarks, each row showing its
//     site's icon, switching between two groups.
//   BM_FetchIcons1000: Fetch Icons of 1,000 sites on the tests' loopback HTTP server (each page
//     names its icon, so two requests a site).
// Each benchmark runs five times and reports the aggregates (median among them). The folder for
// the store file is $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app.h"
#include "display/display.h"
#include "iconsui/fetchicons.h"
#include "model/collection.h"
#include "platform/headless/headlesshost.h"
#include "platform/registry/registry.h"
#include "platform/ui/host.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "store/siteicons.h"
#include "support/folders.h"
#include "support/httpserver.h"
#include "support/iconbytes.h"

namespace {

constexpr int kBookmarks = 100000;
constexpr int kSites = 10000;
constexpr int kPerGroup = 100;

std::string BenchBase() {
    const char* base = std::getenv("VM_BENCH_DIR");
    return base != nullptr ? base : "";
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

std::string Address(int bookmark) {
    char url[96];
    std::snprintf(url, sizeof url, "https://site%05d.example.org/path/to/page/%07d.html",
                  bookmark % kSites, bookmark);
    return url;
}

// The store file of the collection, with or without every site's icon.
void MakeStore(const std::string& path, bool withIcons) {
    if (!RegistryOpenStore(path, false)) std::abort();
    ResetCollection();
    ResetSiteIcons();
    for (int g = 0; g < kBookmarks / kPerGroup; ++g)
        g_groups.push_back("Group " + std::to_string(g));
    for (int b = 0; b < kBookmarks; ++b) {
        g_bookmarks.push_back(CBookmark{Address(b), "Bookmark " + std::to_string(b),
                                        "Group " + std::to_string(b / kPerGroup)});
    }
    if (!SaveAllGroups()) std::abort();
    if (withIcons) {
        std::vector<AddressIcon> icons;
        for (int s = 0; s < kSites; ++s)
            icons.push_back(
                {Address(s), iconbytes::Png(16, 16, 0x10000000u * (s % 15) + 0x3366CCFFu)});
        if (KeepSiteIcons(std::move(icons)) != kSites) std::abort();
        if (!StorePendingChanges()) std::abort();
    }
    ResetCollection();
    ResetSiteIcons();
    RegistryCloseStore();
}

void BM_StartUpIcons(benchmark::State& state) {
    const TempDir dir("vm-bench-icons", BenchBase());
    const std::string store = dir.File("registry.sqlite3");
    MakeStore(store, state.range(0) == 1);
    HeadlessHost host;
    SetHost(&host);
    if (!RegistryOpenStore(store, true)) std::abort();
    double rss = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point ready;
        std::size_t loaded = 0;
        ResetProgramState();
        host.SetDriver([&](CDialog&) {
            ready = Clock::now();
            loaded = g_bookmarks.size();
            rss = ResidentMegabytes();
            g_groups.clear();
            g_bookmarks.clear();
        });
        const Clock::time_point started = Clock::now();
        {
            CBookmarkApp app;
            app.InitInstance();
        }
        host.SetDriver({});
        host.TakeEvents();
        state.SetIterationTime(std::chrono::duration<double>(ready - started).count());
        if (loaded != kBookmarks) state.SkipWithError("the store did not load whole");
    }
    state.counters["rss_MB"] = rss;
    RegistryCloseStore();
    SetHost(nullptr);
}
BENCHMARK(BM_StartUpIcons)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_GroupSwitchIcons(benchmark::State& state) {
    const TempDir dir("vm-bench-icons", BenchBase());
    const std::string store = dir.File("registry.sqlite3");
    MakeStore(store, true);
    HeadlessHost host;
    SetHost(&host);
    if (!RegistryOpenStore(store, true)) std::abort();
    ResetProgramState();
    int withIcon = 0;
    host.SetDriver([&](CDialog&) {
        int turn = 0;
        for (auto _ : state) {
            SelectGroup(turn++ % 2 == 0 ? "Group 421" : "Group 900");
            FillBookmarkList(g_currentGroup);
            benchmark::DoNotOptimize(g_rowCount);
        }
        const CImageList* images = g_listView->GetImageList(LVSIL_NORMAL);
        for (const CListCtrl::Row& row : g_listView->Rows())
            if (images->Icon(row.image) != images->Icon(0)) ++withIcon;
        g_groups.clear();
        g_bookmarks.clear();
    });
    {
        CBookmarkApp app;
        app.InitInstance();
    }
    host.SetDriver({});
    host.TakeEvents();
    if (withIcon != kPerGroup) state.SkipWithError("a row without its site's icon");
    state.SetItemsProcessed(state.iterations() * kPerGroup);
    RegistryCloseStore();
    SetHost(nullptr);
}
BENCHMARK(BM_GroupSwitchIcons)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_FetchIcons1000(benchmark::State& state) {
    LoopbackHttpServer server;
    const std::string png = iconbytes::Png(16, 16);
    server.Route("/",
                 LoopbackHttpServer::Answer{.body = "<head><link rel=icon href=/i.png></head>"});
    server.Route("/i.png", LoopbackHttpServer::Answer{.body = png});
    linkcheck::Options& options = fetchicons::FetchOptions();
    std::vector<std::string> addresses;
    for (int i = 0; i < 1000; ++i) {
        const std::string host = "site" + std::to_string(i) + ".test";
        options.resolve.push_back(server.ResolveEntry(host));
        addresses.push_back(server.Url("/", host));
    }
    for (auto _ : state) {
        fetchicons::IconFetch fetch(fetchicons::SitesOf(addresses));
        fetch.Start();
        fetch.RunToEnd();
        if (fetch.FoundIcons().size() != 1000) state.SkipWithError("an icon was not found");
    }
    options.resolve.clear();
}
BENCHMARK(BM_FetchIcons1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
