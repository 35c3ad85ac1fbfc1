// The one UTF-8 check over 25 MB of valid text of four kinds: plain ASCII (addresses and names),
// Latin with some accented words, Cyrillic words, and a random mix of two-, three- and four-byte
// characters. Each runs five times and reports the aggregates, the median among them.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ground/utf8.h"

namespace {

constexpr std::size_t kBytes = 25u * 1000 * 1000;

std::string Text(const std::vector<std::string>& words, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    text.reserve(kBytes + 64);
    while (text.size() < kBytes) {
        text += words[random() % words.size()];
        text += random() % 8 == 0 ? '\n' : ' ';
    }
    return text;
}

const std::string& Kind(int kind) {
    static const std::string texts[] = {
        Text({"https://www.example.com/path/to/page?q=1", "Docs", "News", "github.com", "Reference",
              "index.html"},
             1),
        Text({"caf\xC3\xA9",
              "Stra\xC3\x9F"
              "e",
              "house", "garden", "window", "example"},
             2),
        Text({"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\xBC\xD0\xB8\xD1\x80",
              "\xD0\xB4\xD0\xBE\xD0\xBC"},
             3),
        Text({"\xD0\x9F\xD1\x80\xD0\xB8", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
              "\xF0\x9F\x98\x80\xF0\x9F\x93\x9A", "\xD0\xBC\xD0\xB8\xD1\x80"},
             4),
    };
    return texts[kind];
}

void BM_IsValidUtf8(benchmark::State& state) {
    const std::string& text = Kind(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bool valid = IsValidUtf8(text);
        benchmark::DoNotOptimize(valid);
        if (!valid) state.SkipWithError("the text should be valid");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IsValidUtf8)
    ->ArgName("kind")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
