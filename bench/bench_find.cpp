// Find and Find Duplicates at 100,000 bookmarks in 60 groups: realistic names (some with
// accents, a few in Windows-1252) and addresses of 60 characters. A Find keystroke is a new
// query against the whole collection; the index is built afresh and brought up to date after
// typical commands; the duplicate scan finds about 5 % copies written differently. Each case
// runs five times and reports the aggregates, the median among them, since the machine is
// shared and noisy.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "find/duplicates.h"
#include "find/findindex.h"
#include "support/bigcollection.h"

namespace {

constexpr std::size_t kBookmarks = 100000;

using Collection = BigCollection;

const Collection& Realistic() {
    return RealisticCollection();
}

// One keystroke each: the word typed so far, and a few harder ones.
const char* const kQueries[] = {"c",           "ca",    "caf",     "cafe", "cafe stra",
                                "straße wiki", "https", "zzzzqqq", "e",    "news 4711"};

void BM_FindKeystroke(benchmark::State& state) {
    const Collection& c = Realistic();
    const vmfind::FindIndex index(c.bookmarks, c.groups);
    const char* const query = kQueries[state.range(0)];
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<vmfind::FindMatch> matches = index.Find(query);
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.SetLabel(std::string("\"") + query + "\" " + vmfind::MatchCountText(found));
}
BENCHMARK(BM_FindKeystroke)
    ->DenseRange(0, std::size(kQueries) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_IndexBuild(benchmark::State& state) {
    const Collection& c = Realistic();
    for (auto _ : state) {
        const vmfind::FindIndex index(c.bookmarks, c.groups);
        benchmark::DoNotOptimize(index.Size());
    }
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

enum Change { kNone, kEditOne, kDeleteOne, kAppendOne, kMoveGroup, kRenameGroup, kReplaceAll };
const char* const kChangeNames[] = {"unchanged",  "edit one",     "delete one", "append one",
                                    "move 1,000", "rename group", "replace all"};

CBookmarkArray Changed(const Collection& c, Change change, CStringArray& groups) {
    CBookmarkArray b = c.bookmarks;
    groups = c.groups;
    switch (change) {
        case kNone:
            break;
        case kEditOne:
            b[kBookmarks / 2].m_name = "Edited name";
            break;
        case kDeleteOne:
            b.erase(b.begin() + 10);
            break;
        case kAppendOne:
            b.push_back({"https://new.example/", "New one", c.groups[0]});
            break;
        case kMoveGroup:
            for (std::size_t i = 20000; i < 21000; ++i) b[i].m_group = c.groups[59];
            break;
        case kRenameGroup:
            for (CBookmark& bookmark : b) {
                if (bookmark.m_group == c.groups[30]) bookmark.m_group = "Renamed";
            }
            groups[30] = "Renamed";
            break;
        case kReplaceAll:
            for (CBookmark& bookmark : b) bookmark.m_name += " (imported)";
            break;
    }
    return b;
}

// Each iteration brings the index from the collection to the changed one or back again.
void BM_IndexUpdate(benchmark::State& state) {
    const Collection& c = Realistic();
    const auto change = static_cast<Change>(state.range(0));
    CStringArray changedGroups;
    const CBookmarkArray changed = Changed(c, change, changedGroups);
    vmfind::FindIndex index(c.bookmarks, c.groups);
    bool there = false;
    for (auto _ : state) {
        there = !there;
        if (there) {
            index.Update(changed, changedGroups);
        } else {
            index.Update(c.bookmarks, c.groups);
        }
        benchmark::DoNotOptimize(index.Size());
    }
    state.SetLabel(kChangeNames[change]);
}
BENCHMARK(BM_IndexUpdate)
    ->DenseRange(kNone, kReplaceAll)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FindDuplicates(benchmark::State& state) {
    const CBookmarkArray bookmarks = WithDuplicates(Realistic().bookmarks);
    std::size_t sets = 0;
    for (auto _ : state) {
        const auto duplicates = vmfind::FindDuplicates(bookmarks);
        sets = duplicates.size();
        benchmark::DoNotOptimize(duplicates.data());
    }
    state.SetLabel(std::to_string(sets) + " sets");
}
BENCHMARK(BM_FindDuplicates)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
