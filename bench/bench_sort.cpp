// The column sort's cost: SortRows by name, ascending, on a two-column list of 1,000, 10,000
// and 100,000 rows whose names are random, already sorted, or all equal; one row is selected,
// as in the window. Each case runs five times and reports the aggregates (median among them);
// --benchmark_repetitions and --benchmark_report_aggregates_only override that. The list is
// refilled before every sort, outside the measured time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "display/display.h"
#include "platform/ui/listctrl.h"
#include "res/ids.h"

namespace {

enum Shape { kRandom, kSorted, kEqual };

std::vector<std::string> Names(int count, Shape shape) {
    std::mt19937 random(12345);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        char name[32];
        switch (shape) {
            case kRandom:
                std::snprintf(name, sizeof name, "Bookmark %08u", static_cast<unsigned>(random()));
                break;
            case kSorted:
                std::snprintf(name, sizeof name, "Bookmark %08d", i);
                break;
            case kEqual:
                std::snprintf(name, sizeof name, "Bookmark");
                break;
        }
        names.emplace_back(name);
    }
    return names;
}

void Fill(CListCtrl& list, const std::vector<std::string>& names) {
    list.DeleteAllItems();
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i) {
        const UINT state = i == count / 3 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
        list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, i, names[static_cast<std::size_t>(i)],
                        state, 0xFF0F, 0, 0);
        list.SetItemText(i, 1, "http://www.example.com/pages/" + std::to_string(i) + ".html");
    }
}

void BM_SortRows(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto shape = static_cast<Shape>(state.range(1));
    const std::vector<std::string> names = Names(count, shape);

    CListCtrl list;
    list.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL, CRect{}, nullptr, ids::kBookmarkList);
    list.InsertColumn(0, "Bookmark Name", LVCFMT_LEFT, 200, 0);
    list.InsertColumn(1, "Univeral Resource Locator", LVCFMT_LEFT, 300, 1);
    CListCtrl* const saved = g_listView;
    g_listView = &list;

    for (auto _ : state) {
        state.PauseTiming();
        Fill(list, names);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SortRows(0, TRUE, 0, -1));
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(shape == kRandom ? "random" : shape == kSorted ? "sorted" : "equal");
    g_listView = saved;
}

BENCHMARK(BM_SortRows)
    ->ArgsProduct({{1000, 10000, 100000}, {kRandom, kSorted, kEqual}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
