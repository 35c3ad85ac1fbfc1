// The display's and start-up's costs through the headless host:
//   BM_FillBookmarkList: FillBookmarkList of a 10,000-bookmark group out of 100,000 bookmarks
//     in 10 groups, inside a started main window.
//   BM_StartUp: a whole start-up, from InitInstance up to the main window's modal run, with
//     100,000 bookmarks in 100 groups in the store (argument 0: store in memory, 1: store in
//     a file on disk).
// Each benchmark runs five times and reports the aggregates (median among them); the flags
// --benchmark_repetitions and --benchmark_report_aggregates_only override that. The folder
// for the store file is $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

std::string BenchBase() {
    const char* base = std::getenv("VM_BENCH_DIR");
    return base != nullptr ? base : "";
}

// A folder of the bench's own, in VM_BENCH_DIR when that is set.
class BenchFolder {
  public:
    const std::string& Path() const { return m_dir.path(); }

  private:
    TempDir m_dir{"vm-bench-display", BenchBase()};
};

void MakeCollection(int groups, int bookmarks) {
    g_groups.clear();
    g_bookmarks.clear();
    for (int g = 0; g < groups; ++g) g_groups.push_back("Group " + std::to_string(g));
    g_bookmarks.reserve(static_cast<std::size_t>(bookmarks));
    for (int i = 0; i < bookmarks; ++i) {
        g_bookmarks.push_back({"http://www.example.com/pages/" + std::to_string(i) + ".html",
                               "Bookmark number " + std::to_string(i),
                               "Group " + std::to_string(i % groups)});
    }
}

// One run of the program whose modal run is `inWindow`; the window then closes and saves.
template <typename Steps>
void RunProgram(HeadlessHost& host, Steps inWindow) {
    ResetProgramState();
    host.SetDriver([&](CDialog&) { inWindow(); });
    CBookmarkApp app;
    app.InitInstance();
    host.SetDriver({});
    host.TakeEvents();
}

void BM_FillBookmarkList(benchmark::State& state) {
    HeadlessHost host;
    SetHost(&host);
    if (!RegistryOpenStore("", true)) std::abort();
    MakeCollection(1, 1);
    SaveAllGroups();

    RunProgram(host, [&] {
        MakeCollection(10, 100000);
        for (auto _ : state) {
            FillBookmarkList("Group 3");
            benchmark::DoNotOptimize(g_rowCount);
        }
        if (g_rowCount != 10000) state.SkipWithError("wrong number of rows");
        // Nothing new for the save at exit.
        MakeCollection(1, 1);
    });
    state.SetItemsProcessed(state.iterations() * 10000);
    RegistryCloseStore();
    SetHost(nullptr);
}
BENCHMARK(BM_FillBookmarkList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_StartUp(benchmark::State& state) {
    BenchFolder folder;
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.Path());
    HeadlessHost host;
    SetHost(&host);
    const std::string storePath = state.range(0) == 0 ? std::string() : folder.Path() + "/store";
    if (!RegistryOpenStore(storePath, true)) std::abort();
    MakeCollection(100, 100000);
    SaveAllGroups();

    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point started;
        Clock::time_point ready;
        std::size_t loaded = 0;
        ResetProgramState();
        host.SetDriver([&](CDialog&) {
            ready = Clock::now();
            loaded = g_bookmarks.size();
            // Nothing changed: the save at exit has nothing new to write.
            g_groups.clear();
            g_bookmarks.clear();
        });
        started = Clock::now();
        {
            CBookmarkApp app;
            app.InitInstance();
        }
        host.SetDriver({});
        host.TakeEvents();
        state.SetIterationTime(std::chrono::duration<double>(ready - started).count());
        if (loaded != 100000) state.SkipWithError("the store did not load whole");
    }
    RegistryCloseStore();
    SetHost(nullptr);
    std::filesystem::current_path(cwd);
}
BENCHMARK(BM_StartUp)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
