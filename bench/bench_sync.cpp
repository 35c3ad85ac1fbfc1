// Sync at 100,000 bookmarks in 60 groups on each of two machines: merging the other machine's
// file after 1,000 changes on it (500 addresses changed, 250 added, 250 deleted) and 1,000 on
// this one, 10 of them concurrent changes of the same bookmark; and, for the caller's whole
// Sync Now, observing the local changes and writing and reading a file. Each case runs five
// times and reports the aggregates, the median among them, since the machine is shared and
// noisy.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "sync/machinefile.h"
#include "sync/merge.h"

namespace {

constexpr std::size_t kBookmarks = 100000;
constexpr std::int64_t kNow = 1'766'400'000'000;

struct Machines {
    vmsync::MachineState mine;
    vmsync::MachineState other;
    CStringArray groups;
    CBookmarkArray bookmarks;  // this machine's collection after its own changes
};

std::string Address(std::mt19937& random) {
    return "https://www.site" + std::to_string(random() % 5000) + ".example/articles/" +
           std::to_string(random()) + "/page.html";
}

// Both machines turned sync on with one collection, synced, then changed it apart.
const Machines& TwoMachines() {
    static const Machines machines = [] {
        std::mt19937 random(42);
        Machines m;
        for (int g = 0; g < 60; ++g) m.groups.push_back("Group " + std::to_string(g));
        CBookmarkArray start;
        for (std::size_t i = 0; i < kBookmarks; ++i) {
            start.push_back({Address(random), "Bookmark n\xc2\xb0" + std::to_string(i),
                             m.groups[i % m.groups.size()]});
        }
        const vmsync::MachineState first = vmsync::FirstState("aaaa", "laptop", m.groups, start);
        vmsync::MachineState otherFirst = first;
        otherFirst.machine = "bbbb";
        vmsync::HybridClock mineClock("aaaa"), otherClock("bbbb");
        auto changed = [&](CBookmarkArray bookmarks, std::size_t offset, int concurrent) {
            for (std::size_t k = 0; k < 500; ++k) {
                bookmarks[(offset + k * 97) % kBookmarks].m_url = Address(random);
            }
            for (int k = 0; k < concurrent; ++k) bookmarks[k * 1009].m_url = Address(random);
            for (std::size_t k = 0; k < 250; ++k) {
                bookmarks.push_back({Address(random), "New " + std::to_string(offset + k),
                                     m.groups[k % m.groups.size()]});
            }
            for (std::size_t k = 0; k < 250; ++k) {
                bookmarks.erase(bookmarks.begin() + static_cast<long>((offset + k * 331) % 90000));
            }
            return bookmarks;
        };
        const CBookmarkArray otherBookmarks = changed(start, 7, 10);
        m.other = vmsync::Observe(otherFirst, m.groups, otherBookmarks, otherClock, kNow);
        m.bookmarks = changed(start, 50000, 10);
        m.mine = vmsync::Observe(first, m.groups, m.bookmarks, mineClock, kNow + 1);
        return m;
    }();
    return machines;
}

void BM_MergeTwoMachines(benchmark::State& state) {
    const Machines& m = TwoMachines();
    const std::vector<vmsync::MachineState> others{m.other};
    for (auto _ : state) {
        vmsync::MergePlan plan = vmsync::Merge(m.mine, others, kNow + 2);
        benchmark::DoNotOptimize(plan);
    }
    const vmsync::MergePlan plan = vmsync::Merge(m.mine, others, kNow + 2);
    state.counters["bookmarks"] = double(plan.bookmarks.size());
    state.counters["copies"] = double(plan.copies.size());
}
BENCHMARK(BM_MergeTwoMachines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_ObserveLocalChanges(benchmark::State& state) {
    const Machines& m = TwoMachines();
    for (auto _ : state) {
        vmsync::HybridClock clock("aaaa");
        vmsync::MachineState next = vmsync::Observe(m.mine, m.groups, m.bookmarks, clock, kNow + 3);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_ObserveLocalChanges)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_WriteMachineFile(benchmark::State& state) {
    const Machines& m = TwoMachines();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = vmsync::WriteMachineFile(m.other);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = double(size) / 1e6;
}
BENCHMARK(BM_WriteMachineFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_ReadMachineFile(benchmark::State& state) {
    const std::string bytes = vmsync::WriteMachineFile(TwoMachines().other);
    for (auto _ : state) {
        vmsync::ReadResult read = vmsync::ReadMachineFile(bytes);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadMachineFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
