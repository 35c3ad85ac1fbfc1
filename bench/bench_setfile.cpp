// Writing, reading and merging set files of 1,000 to 100,000 bookmarks in 100 and 1,000
// groups. The merge takes the file into a collection equal to it, so every group and every
// address is looked up and nothing is added: the collection stays the same between runs.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/setfile.h"
#include "model/collection.h"
#include "support/folders.h"

namespace {

std::string BenchFolder() {
    static const TempDir folder("vm-bench-setfile");
    return folder.path();
}

// A collection of the given size; bookmarks are spread over the groups in turn, so each
// group's bookmarks lie scattered over the array as they do after years of use.
void MakeCollection(long bookmarks, long groups) {
    ResetCollection();
    g_groups.reserve(static_cast<std::size_t>(groups));
    for (long g = 0; g < groups; ++g) g_groups.push_back("Group " + std::to_string(g));
    g_bookmarks.reserve(static_cast<std::size_t>(bookmarks));
    for (long b = 0; b < bookmarks; ++b) {
        const std::string number = std::to_string(b);
        g_bookmarks.push_back(CBookmark{"https://www.example.com/section/" + number + "/page.html",
                                        "Bookmark " + number, g_groups[b % groups]});
    }
}

std::string SetFileFor(long bookmarks, long groups) {
    const std::string path =
        BenchFolder() + "/set-" + std::to_string(bookmarks) + "-" + std::to_string(groups) + ".VLM";
    if (!std::filesystem::exists(path)) {
        MakeCollection(bookmarks, groups);
        WriteSetFile(path);
    }
    return path;
}

void Sizes(benchmark::internal::Benchmark* bench) {
    for (long bookmarks : {1000L, 10000L, 100000L}) {
        for (long groups : {100L, 1000L}) bench->Args({bookmarks, groups});
    }
    bench->ArgNames({"bookmarks", "groups"})->Unit(benchmark::kMillisecond);
}

void BM_WriteSetFile(benchmark::State& state) {
    MakeCollection(state.range(0), state.range(1));
    const std::string path = BenchFolder() + "/written.VLM";
    for (auto _ : state) WriteSetFile(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WriteSetFile)->Apply(Sizes);

void BM_ReadSetFile(benchmark::State& state) {
    const std::string path = SetFileFor(state.range(0), state.range(1));
    // What the collection read from the file takes on the heap, strings and arrays included;
    // large arrays live in mapped blocks, which the arena's count leaves out.
    CStringArray().swap(g_groups);
    CBookmarkArray().swap(g_bookmarks);
    malloc_trim(0);
    const struct mallinfo2 before = mallinfo2();
    ReadSetFile(path);
    const struct mallinfo2 after = mallinfo2();
    const double bytes = static_cast<double>(after.uordblks + after.hblkhd) -
                         static_cast<double>(before.uordblks + before.hblkhd);
    state.counters["collection_MB"] = bytes / (1024.0 * 1024.0);
    for (auto _ : state) ReadSetFile(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (g_setReadFailed || static_cast<long>(g_bookmarks.size()) != state.range(0)) {
        state.SkipWithError("the set file did not read back whole");
    }
}
BENCHMARK(BM_ReadSetFile)->Apply(Sizes);

void BM_MergeSetFile(benchmark::State& state) {
    const std::string path = SetFileFor(state.range(0), state.range(1));
    MakeCollection(state.range(0), state.range(1));
    for (auto _ : state) MergeSetFile(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (g_setReadFailed || static_cast<long>(g_bookmarks.size()) != state.range(0) ||
        static_cast<long>(g_groups.size()) != state.range(1)) {
        state.SkipWithError("merging an equal collection changed it");
    }
}
BENCHMARK(BM_MergeSetFile)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
