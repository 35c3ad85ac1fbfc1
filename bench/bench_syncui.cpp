// Sync Now as the user runs it, the whole command (taking in the store's changes, reading the
// folder, merging, storing, writing the own file, refilling the window): 100,000 bookmarks
// here and 100,000 others from a laptop whose file brings 1,000 changed addresses each time.
// Five repetitions, reported as their aggregates (the median among them). The store and the
// folder lie in $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "model/collection.h"
#include "platform/system/files.h"
#include "res/ids.h"
#include "store/registrystore.h"
#include "support/bigcollection.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/harness.h"
#include "sync/machinefile.h"
#include "sync/merge.h"

namespace {

std::string BenchBase() {
    const char* base = std::getenv("VM_BENCH_DIR");
    return base != nullptr ? base : "";
}

constexpr const char* kLaptop = "bbbbbbbbbbbbbbbb";

void BM_SyncNow(benchmark::State& state) {
    TempDir dir{"vm-bench-sync", BenchBase()};
    const std::string shared = MakeTempFolder("shared", dir.path());
    const std::string laptopFile = shared + "/" + vmsync::MachineFileName(kLaptop);

    // The laptop's collection: the same shape under groups of its own.
    const BigCollection& big = RealisticCollection();
    CStringArray laptopGroups;
    for (const std::string& group : big.groups) laptopGroups.push_back("Laptop " + group);
    CBookmarkArray laptopBookmarks = big.bookmarks;
    for (CBookmark& b : laptopBookmarks) b.m_group = "Laptop " + b.m_group;
    vmsync::MachineState laptop =
        vmsync::FirstState(kLaptop, "laptop", laptopGroups, laptopBookmarks);
    WriteFileBytes(laptopFile, vmsync::WriteMachineFile(laptop));
    vmsync::HybridClock clock(kLaptop);
    std::int64_t now = 1'766'400'000'000;

    Harness h(dir.File("store.sqlite3"));
    g_groups = big.groups;
    g_bookmarks = big.bookmarks;
    if (!SaveAllGroups()) std::abort();
    const std::string settings = "Software\\Tarvossen\\Vellumark\\Settings";
    const std::string sync = "Software\\Tarvossen\\Vellumark\\Sync";
    h.SetString(HKEY_CURRENT_USER, settings, "Sync Folder", shared);
    h.SetString(HKEY_CURRENT_USER, sync, "Machine", "aaaaaaaaaaaaaaaa");
    h.SetString(HKEY_CURRENT_USER, sync, "Label", "desk");

    int round = 0;
    // The start's sync takes in the laptop's 100,000 once; each timed Sync Now 1,000 changes.
    h.Run([&] {
        if (g_bookmarks.size() != 2 * kBigCollectionSize) std::abort();
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            for (std::size_t i = 0; i < 1000; ++i) {
                CBookmark& b = laptopBookmarks[(i * 97 + static_cast<std::size_t>(round) * 13) %
                                               laptopBookmarks.size()];
                b.m_url =
                    "https://changed.example/" + std::to_string(round) + "/" + std::to_string(i);
            }
            now += 60'000;
            laptop = vmsync::Observe(laptop, laptopGroups, laptopBookmarks, clock, now);
            WriteFileBytes(laptopFile, vmsync::WriteMachineFile(laptop));
            state.ResumeTiming();
            h.Command(ids::kSyncNow);
        }
        h.host.TakeEvents();
    });
    if (!h.MessageTexts().empty()) state.SkipWithError("a box was shown");
}
BENCHMARK(BM_SyncNow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
