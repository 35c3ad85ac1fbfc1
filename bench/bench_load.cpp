// The start-up's read and the group switch at large sizes:
//   BM_LoadAllGroups/N: LoadAllGroups of N bookmarks (100 a group, addresses of 60 characters)
//     from a store file on disk.
//   BM_GroupSwitch: FillBookmarkList of a group of 100 bookmarks out of 1,000,000 in 10,000
//     groups, inside a started main window, switching between two groups.
// Each benchmark runs five times and reports the aggregates (median among them); the flags
// --benchmark_repetitions and --benchmark_report_aggregates_only override that. The folder
// for the store file is $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "display/display.h"
#include "model/collection.h"
#include "platform/headless/headlesshost.h"
#include "platform/registry/registry.h"
#include "platform/ui/host.h"
#include "store/registrystore.h"
#include "support/folders.h"

namespace {

constexpr int kPerGroup = 100;

std::string BenchBase() {
    const char* base = std::getenv("VM_BENCH_DIR");
    return base != nullptr ? base : "";
}

// 60-character addresses, each group's bookmarks together as a load lays them out.
void MakeCollection(int bookmarks) {
    ResetCollection();
    const int groups = bookmarks / kPerGroup;
    for (int g = 0; g < groups; ++g) g_groups.push_back("Group " + std::to_string(g));
    g_bookmarks.reserve(static_cast<std::size_t>(bookmarks));
    char url[64];
    for (int b = 0; b < bookmarks; ++b) {
        std::snprintf(url, sizeof url, "https://www.example.org/path/to/some/page/%07d/index.html",
                      b);
        g_bookmarks.push_back(CBookmark{url, "Bookmark " + std::to_string(b),
                                        "Group " + std::to_string(b / kPerGroup)});
    }
}

void BM_LoadAllGroups(benchmark::State& state) {
    const TempDir dir("vm-bench-load", BenchBase());
    if (!RegistryOpenStore(dir.File("registry.sqlite3"), false)) std::abort();
    const auto bookmarks = static_cast<int>(state.range(0));
    MakeCollection(bookmarks);
    if (!SaveAllGroups()) std::abort();
    for (auto _ : state) {
        state.PauseTiming();
        ResetCollection();
        state.ResumeTiming();
        LoadAllGroups();
        benchmark::DoNotOptimize(g_bookmarks.data());
    }
    if (g_bookmarks.size() != static_cast<std::size_t>(bookmarks))
        state.SkipWithError("the store did not load whole");
    state.SetItemsProcessed(state.iterations() * bookmarks);
    ResetCollection();
    RegistryCloseStore();
}
BENCHMARK(BM_LoadAllGroups)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_GroupSwitch(benchmark::State& state) {
    HeadlessHost host;
    SetHost(&host);
    if (!RegistryOpenStore("", true)) std::abort();
    MakeCollection(kPerGroup);
    SaveAllGroups();
    ResetProgramState();
    host.SetDriver([&](CDialog&) {
        MakeCollection(1000000);
        FillBookmarkList("Group 1");  // the first fill after a change makes the index
        int turn = 0;
        for (auto _ : state) {
            SelectGroup(turn++ % 2 == 0 ? "Group 4242" : "Group 9001");
            FillBookmarkList(g_currentGroup);
            benchmark::DoNotOptimize(g_rowCount);
        }
        if (g_rowCount != kPerGroup) state.SkipWithError("wrong number of rows");
        // Nothing new for the save at exit.
        MakeCollection(kPerGroup);
    });
    {
        CBookmarkApp app;
        app.InitInstance();
    }
    host.SetDriver({});
    host.TakeEvents();
    state.SetItemsProcessed(state.iterations() * kPerGroup);
    RegistryCloseStore();
    SetHost(nullptr);
}
BENCHMARK(BM_GroupSwitch)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
