// SaveAllGroups into an empty store and LoadAllGroups, with the store in a file on disk (WAL),
// at 1,000 / 10,000 / 100,000 bookmarks in 100 and 1,000 groups. Each benchmark runs five
// times and reports the aggregates (median among them); the command line flags
// --benchmark_repetitions and --benchmark_report_aggregates_only override that.
// The folder for the files is $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/collection.h"
#include "platform/registry/registry.h"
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
    std::string File() const { return m_dir.File("registry.sqlite3"); }

  private:
    TempDir m_dir{"vm-bench-store", BenchBase()};
};

// A fresh, empty store file.
void OpenEmptyStore(const std::string& file) {
    RegistryCloseStore();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
    if (!RegistryOpenStore(file, false)) std::abort();
}

void MakeCollection(int bookmarks, int groups) {
    ResetCollection();
    for (int g = 0; g < groups; ++g) g_groups.push_back("Group " + std::to_string(g));
    for (int b = 0; b < bookmarks; ++b)
        g_bookmarks.push_back(CBookmark{
            "https://www.example.com/articles/" + std::to_string(b) + "/index.html",
            "Bookmark number " + std::to_string(b), "Group " + std::to_string(b % groups)});
}

void BM_SaveAllGroups(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    const int groups = static_cast<int>(state.range(1));
    BenchFolder folder;
    const std::string file = folder.File();
    MakeCollection(bookmarks, groups);
    for (auto _ : state) {
        state.PauseTiming();
        OpenEmptyStore(file);
        state.ResumeTiming();
        SaveAllGroups();
    }
    // After the loop nothing is timed.
    RegistryCloseStore();
    ResetCollection();
    state.SetItemsProcessed(state.iterations() * bookmarks);
}

void BM_LoadAllGroups(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    const int groups = static_cast<int>(state.range(1));
    BenchFolder folder;
    const std::string file = folder.File();
    OpenEmptyStore(file);
    MakeCollection(bookmarks, groups);
    SaveAllGroups();
    // Start from a store as a new run finds it.
    RegistryCloseStore();
    if (!RegistryOpenStore(file, false)) std::abort();
    for (auto _ : state) {
        state.PauseTiming();
        ResetCollection();
        state.ResumeTiming();
        LoadAllGroups();
    }
    if (g_bookmarks.size() != static_cast<std::size_t>(bookmarks) ||
        g_groups.size() != static_cast<std::size_t>(groups))
        state.SkipWithError("the load did not find the saved collection");
    RegistryCloseStore();
    ResetCollection();
    state.SetItemsProcessed(state.iterations() * bookmarks);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bookmarks", "groups"});
    for (int n : {1000, 10000, 100000})
        for (int g : {100, 1000}) b->Args({n, g});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_SaveAllGroups)->Apply(Sizes);
BENCHMARK(BM_LoadAllGroups)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
