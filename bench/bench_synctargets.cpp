// The sync's targets, one side of a sync as the program does it without the window: stamping
// the local changes, reading the other machines' files, merging and writing this machine's
// file. Reported: the time of each side and the bytes it writes into the folder.
//   - one bookmark changed between two machines of 1,000,000 bookmarks each;
//   - the first sync of a 1,000,000-bookmark machine with an empty one;
//   - three machines of 100,000 with nothing changed.

#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sync/machinefile.h"
#include "sync/merge.h"

namespace {

constexpr std::int64_t kNow = 1'766'400'000'000;

struct Side {
    vmsync::MachineState previous;
    CStringArray groups;
    CBookmarkArray bookmarks;
};

CBookmarkArray Collection(std::size_t count, CStringArray& groups) {
    std::mt19937 random(7);
    for (int g = 0; g < 200; ++g) groups.push_back("Group " + std::to_string(g));
    CBookmarkArray bookmarks;
    bookmarks.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        bookmarks.push_back({"https://www.site" + std::to_string(random() % 50000) +
                                 ".example/articles/" + std::to_string(i) + "/page.html",
                             "Bookmark " + std::to_string(i), groups[i % groups.size()]});
    }
    return bookmarks;
}

// One side's sync: what it writes (its file's bytes), or nothing when another machine's file
// does not read (a file over the 100 MB every machine reads is refused whole).
std::optional<std::string> SyncSide(Side& side, const std::string& id,
                                    const std::vector<std::string>& files, std::int64_t now) {
    vmsync::HybridClock clock(id);
    vmsync::MachineState mine =
        vmsync::Observe(side.previous, side.groups, side.bookmarks, clock, now);
    std::vector<vmsync::MachineState> others;
    for (const std::string& bytes : files) {
        if (bytes.size() > vmsync::kMaxFileBytes) return std::nullopt;
        vmsync::ReadResult read = vmsync::ReadMachineFile(bytes);
        if (!read.ok()) return std::nullopt;
        others.push_back(std::move(*read.state));
    }
    vmsync::MergePlan plan = vmsync::Merge(mine, others, now);
    side.groups = std::move(plan.groups);
    side.bookmarks = std::move(plan.bookmarks);
    side.previous = std::move(plan.state);
    return vmsync::WriteMachineFile(side.previous);
}

void BM_OneChangeBetweenTwoMillions(benchmark::State& state) {
    Side a, b;
    a.bookmarks = Collection(static_cast<std::size_t>(state.range(0)), a.groups);
    a.previous = vmsync::FirstState("aaaa000000000000", "a", a.groups, a.bookmarks);
    b.groups = a.groups;
    b.bookmarks = a.bookmarks;
    b.previous = a.previous;
    b.previous.machine = "bbbb000000000000";
    std::string fileA = vmsync::WriteMachineFile(a.previous);
    std::string fileB = vmsync::WriteMachineFile(b.previous);
    std::int64_t now = kNow;
    std::size_t written = 0;
    for (auto _ : state) {
        a.bookmarks[a.bookmarks.size() / 2].m_url =
            "https://changed.example/" + std::to_string(now);
        const std::optional<std::string> nextA =
            SyncSide(a, "aaaa000000000000", {fileB}, now += 1000);
        const std::optional<std::string> nextB =
            nextA ? SyncSide(b, "bbbb000000000000", {*nextA}, now += 1000) : std::nullopt;
        if (!nextA || !nextB) {
            state.SkipWithError(("the other machine's file is refused: " +
                                 std::to_string(fileB.size() / 1'000'000) + " MB")
                                    .c_str());
            break;
        }
        fileA = *nextA;
        fileB = *nextB;
        written = fileA.size();
    }
    state.counters["KB written per side"] = double(written) / 1024;
}
BENCHMARK(BM_OneChangeBetweenTwoMillions)
    ->Arg(1'000'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

void BM_FirstSyncOfAMillionWithAnEmptyMachine(benchmark::State& state) {
    Side a;
    a.bookmarks = Collection(static_cast<std::size_t>(state.range(0)), a.groups);
    a.previous = vmsync::FirstState("aaaa000000000000", "a", a.groups, a.bookmarks);
    const std::string fileA = vmsync::WriteMachineFile(a.previous);
    std::size_t written = 0;
    for (auto _ : state) {
        Side empty;
        empty.previous = vmsync::FirstState("bbbb000000000000", "b", {}, {});
        const std::optional<std::string> file = SyncSide(empty, "bbbb000000000000", {fileA}, kNow);
        if (!file) {
            state.SkipWithError(("the other machine's file is refused: " +
                                 std::to_string(fileA.size() / 1'000'000) + " MB")
                                    .c_str());
            break;
        }
        written = file->size();
    }
    state.counters["MB written"] = double(written) / 1e6;
}
BENCHMARK(BM_FirstSyncOfAMillionWithAnEmptyMachine)
    ->Arg(1'000'000)
    ->Arg(500'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);

void BM_ThreeHundredThousandsUnchanged(benchmark::State& state) {
    Side a;
    a.bookmarks = Collection(100'000, a.groups);
    a.previous = vmsync::FirstState("aaaa000000000000", "a", a.groups, a.bookmarks);
    vmsync::MachineState b = a.previous, c = a.previous;
    b.machine = "bbbb000000000000";
    c.machine = "cccc000000000000";
    const std::vector<std::string> files{vmsync::WriteMachineFile(b), vmsync::WriteMachineFile(c)};
    for (auto _ : state) SyncSide(a, "aaaa000000000000", files, kNow);
}
BENCHMARK(BM_ThreeHundredThousandsUnchanged)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
