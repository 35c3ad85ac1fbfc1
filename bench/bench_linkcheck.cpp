// 1,000 addresses checked against the tests' loopback HTTP server, from Add to the last
// verdict: all live pages on one host name (two connections at a time) or spread over four
// (eight at a time), and a mix of answers (live, missing, moved, HEAD refused) over four.
// Each benchmark runs five times and reports the aggregates (median among them); the command
// line flags --benchmark_repetitions and --benchmark_report_aggregates_only override that.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "linkcheck/linkcheck.h"
#include "support/httpserver.h"

namespace {

constexpr int kLinks = 1000;
const std::vector<std::string> kHosts = {"a.test", "b.test", "c.test", "d.test"};

struct Setup {
    Setup(int hostCount, bool mixed) {
        server.Route("/page", LoopbackHttpServer::Answer{});
        server.Route("/missing", {.status = 404});
        server.Route("/old", {.status = 301, .location = "/page"});
        server.Route("/nohead", {.refuseHead = true});
        for (const std::string& host : kHosts) options.resolve.push_back(server.ResolveEntry(host));
        const char* paths[] = {"/page", "/page", "/page",    "/page", "/page",
                               "/page", "/page", "/missing", "/old",  "/nohead"};
        for (int i = 0; i < kLinks; ++i) {
            const std::string path = mixed ? paths[i % 10] : "/page";
            urls.push_back(server.Url(path + "?i=" + std::to_string(i), kHosts[i % hostCount]));
        }
    }

    LoopbackHttpServer server;
    linkcheck::Options options;
    std::vector<std::string> urls;
};

void Run(benchmark::State& state, int hostCount, bool mixed) {
    Setup setup(hostCount, mixed);
    for (auto _ : state) {
        linkcheck::LinkChecker checker(setup.options);
        for (std::size_t i = 0; i < setup.urls.size(); ++i) {
            checker.Add(std::to_string(i), setup.urls[i]);
        }
        checker.RunToEnd();
        for (const linkcheck::LinkResult& result : checker.Results()) {
            const bool expected = result.verdict == linkcheck::Verdict::Alive ||
                                  (mixed && (result.verdict == linkcheck::Verdict::Dead ||
                                             result.verdict == linkcheck::Verdict::Moved));
            if (!expected) {
                state.SkipWithError(
                    ("unexpected verdict for " + result.url + ": " + result.reason).c_str());
                return;
            }
        }
    }
    state.counters["links/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLinks,
                                                   benchmark::Counter::kIsRate);
}

void BM_Check1000_OneHost(benchmark::State& state) {
    Run(state, 1, false);
}
void BM_Check1000_FourHosts(benchmark::State& state) {
    Run(state, 4, false);
}
void BM_Check1000_Mixed_FourHosts(benchmark::State& state) {
    Run(state, 4, true);
}

void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_Check1000_OneHost)->Apply(Configure);
BENCHMARK(BM_Check1000_FourHosts)->Apply(Configure);
BENCHMARK(BM_Check1000_Mixed_FourHosts)->Apply(Configure);

BENCHMARK_MAIN();
