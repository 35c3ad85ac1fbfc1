// Check Links through the command: 1,000 bookmarks of one group, all on the tests' loopback
// HTTP server (one host name, two connections at a time), from the command to its last box,
// in the scripted host's own poll loop. All alive ends in the "all alive" box; a tenth missing
// and a tenth moved ends in the results dialog, which is cancelled so that every iteration
// checks the same collection. Five runs each, aggregates only (median among them).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/registry/registry.h"
#include "res/ids.h"
#include "support/harness.h"
#include "support/httpserver.h"

namespace {

constexpr int kLinks = 1000;
const std::string kGroupKey = "Software\\Tarvossen\\Vellumark\\URLs\\Bench";

void Run(benchmark::State& state, bool mixed) {
    LoopbackHttpServer server;
    server.Route("/page", LoopbackHttpServer::Answer{});
    server.Route("/old", {.status = 301, .location = "/page"});
    Harness h;
    for (int i = 0; i < kLinks; ++i) {
        const char* path = "/page";
        if (mixed && i % 10 == 7) path = "/missing";
        if (mixed && i % 10 == 8) path = "/old";
        h.SetString(HKEY_CURRENT_USER, kGroupKey, "Link " + std::to_string(i),
                    server.Url(std::string(path) + "?i=" + std::to_string(i)));
    }
    const int expectedDialogs = mixed ? 2 : 1;
    h.Run([&] {
        for (auto _ : state) {
            if (mixed)
                h.host.AnswerDialog({static_cast<UINT>(ids::kCheckResultsDialog), {}, false});
            h.Command(ids::kCheckLinks);
            int dialogs = 0;
            int boxes = 0;
            for (const HeadlessEvent& e : h.host.TakeEvents()) {
                if (e.kind == "dialog") ++dialogs;
                if (e.kind == "message") ++boxes;
                if (e.kind == "progress" && e.pos != kLinks) state.SkipWithError("not every link");
            }
            if (dialogs != expectedDialogs || boxes != (mixed ? 0 : 1)) {
                state.SkipWithError("the check did not end as expected");
                return;
            }
        }
    });
    state.counters["links/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLinks,
                                                   benchmark::Counter::kIsRate);
}

void BM_CheckLinksCommand1000_AllAlive(benchmark::State& state) {
    Run(state, false);
}
void BM_CheckLinksCommand1000_TenthDeadTenthMoved(benchmark::State& state) {
    Run(state, true);
}

void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_CheckLinksCommand1000_AllAlive)->Apply(Configure);
BENCHMARK(BM_CheckLinksCommand1000_TenthDeadTenthMoved)->Apply(Configure);

BENCHMARK_MAIN();
