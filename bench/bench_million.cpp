// The library paths of the large-collection operations at 100,000 and 1,000,000 bookmarks
// (in 1,000 and 10,000 groups): Import Set into an empty store and into a store that holds
// the same set, Merge Set of the same set, Export Set, and the exit's store write when nothing
// changed. Each runs once per repetition, five repetitions (median among the aggregates).
// The folder for the files is $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/setfile.h"
#include "model/collection.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "support/bigcollection.h"
#include "support/folders.h"

namespace {

std::string BenchBase() {
    const char* base = std::getenv("VM_BENCH_DIR");
    return base != nullptr ? base : "";
}

const TempDir& Folder() {
    static const TempDir folder("vm-bench-million", BenchBase());
    return folder;
}

std::string StoreFile() {
    return Folder().File("registry.sqlite3");
}

// The set file of that many bookmarks, written once by the program's writer.
std::string SetFile(long bookmarks) {
    const std::string path = Folder().File("set-" + std::to_string(bookmarks) + ".VLM");
    if (!std::filesystem::exists(path)) {
        BigCollection made = MakeBigCollection(static_cast<std::size_t>(bookmarks),
                                               static_cast<std::size_t>(bookmarks / 100));
        g_groups = std::move(made.groups);
        g_bookmarks = std::move(made.bookmarks);
        WriteSetFile(path);
        ResetCollection();
    }
    return path;
}

// The four settings the window writes with every whole collection and at exit.
bool WriteBenchSettings() {
    return WriteProfileInt("Settings", "View Mode", 1) &&
           WriteProfileInt("Settings", "Icon Style", 0) &&
           WriteProfileInt("Settings", "Auto Export", 0) &&
           WriteProfileInt("Settings", "Delete Source", 0);
}

void OpenEmptyStore() {
    RegistryCloseStore();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((StoreFile() + suffix).c_str());
    if (!RegistryOpenStore(StoreFile(), false)) std::abort();
    SetRegistryKey("Tarvossen");
}

// What Import and Merge Set do after the file was chosen, but the window and the backup: read,
// then store what changed.
bool ReadAndStore(SetReadResult (*read)(const std::string&), const std::string& path) {
    if (read(path) != SetReadResult::read) return false;
    if (g_setReadChanged != 0) PendWholeCollection(&WriteBenchSettings);
    return StorePendingChanges();
}

bool ImportAndStore(const std::string& path) {
    return ReadAndStore(&ImportSetFile, path);
}

// A store that holds the set, and the collection loaded from it as a start finds it.
void StoreHoldingSet(const std::string& path) {
    OpenEmptyStore();
    ResetCollection();
    if (!ImportAndStore(path)) std::abort();
    ResetCollection();
    RegistryCloseStore();
    if (!RegistryOpenStore(StoreFile(), false)) std::abort();
    LoadAllGroups();
}

void Finish(benchmark::State& state) {
    RegistryCloseStore();
    DiscardPendingChanges();
    ResetCollection();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportIntoEmptyStore(benchmark::State& state) {
    const std::string path = SetFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        OpenEmptyStore();
        ResetCollection();
        state.ResumeTiming();
        if (!ImportAndStore(path)) state.SkipWithError("the import was not stored");
    }
    Finish(state);
}

void BM_ImportSameSet(benchmark::State& state) {
    const std::string path = SetFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        StoreHoldingSet(path);
        state.ResumeTiming();
        if (!ImportAndStore(path)) state.SkipWithError("the import was not stored");
    }
    Finish(state);
}

void BM_MergeSameSet(benchmark::State& state) {
    const std::string path = SetFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        StoreHoldingSet(path);
        const std::size_t before = g_bookmarks.size();
        state.ResumeTiming();
        if (!ReadAndStore(&MergeSetFile, path)) state.SkipWithError("the merge was not stored");
        if (g_bookmarks.size() != before) state.SkipWithError("merging the same set added");
    }
    Finish(state);
}

void BM_ExportSet(benchmark::State& state) {
    const std::string path = SetFile(state.range(0));
    StoreHoldingSet(path);
    const std::string written = Folder().File("written.VLM");
    for (auto _ : state) WriteSetFile(written);
    if (std::filesystem::file_size(written) != std::filesystem::file_size(path))
        state.SkipWithError("the export differs from the set it was imported from");
    Finish(state);
}

void BM_ExitNothingChanged(benchmark::State& state) {
    StoreHoldingSet(SetFile(state.range(0)));
    for (auto _ : state) {
        PendSettings(&WriteBenchSettings);
        if (!StorePendingChanges()) state.SkipWithError("the settings were not stored");
    }
    Finish(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bookmarks"})->Arg(100000)->Arg(1000000);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
    b->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ImportIntoEmptyStore)->Apply(Sizes);
BENCHMARK(BM_ImportSameSet)->Apply(Sizes);
BENCHMARK(BM_MergeSameSet)->Apply(Sizes);
BENCHMARK(BM_ExportSet)->Apply(Sizes);
BENCHMARK(BM_ExitNothingChanged)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
