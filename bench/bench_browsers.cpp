// The browser commands through the window at the size of the largest bookmark files: Extract
// Links on a browser's file of 100,000 links in 1,000 folders (read, planned, asked, added,
// stored in the store file on disk and shown), and Export for Browsers of that collection.
// Each benchmark runs five times and reports the aggregates (median among them). The store
// and the files go to $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/collection.h"
#include "res/ids.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/harness.h"

namespace {

constexpr int kFolders = 1000;
constexpr int kLinksPerFolder = 100;

std::string BenchBase() {
    const char* base = std::getenv("VM_BENCH_DIR");
    return base != nullptr ? base : "";
}

// Ten top folders of a hundred folders each, the way a browser nests them.
std::string LargeBookmarkFile(int folders = kFolders) {
    std::string file =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    int link = 0;
    for (int top = 0; top < folders / 100; ++top) {
        file += "<DT><H3 ADD_DATE=\"1700000000\">Topic " + std::to_string(top) + "</H3>\n<DL><p>\n";
        for (int folder = 0; folder < 100; ++folder) {
            file += "    <DT><H3 ADD_DATE=\"1700000000\">Folder " + std::to_string(folder) +
                    "</H3>\n    <DL><p>\n";
            for (int i = 0; i < kLinksPerFolder; ++i, ++link) {
                file += "        <DT><A HREF=\"https://www.example.com/articles/" +
                        std::to_string(link) + "/index.html\" ADD_DATE=\"1700000000\">Article " +
                        std::to_string(link) + " &amp; notes</A>\n";
            }
            file += "    </DL><p>\n";
        }
        file += "</DL><p>\n";
    }
    return file + "</DL><p>\n";
}

class Workplace {
  public:
    explicit Workplace(int folders = kFolders) {
        WriteFileBytes(Document(), LargeBookmarkFile(folders));
    }
    std::string Document() const { return m_dir.File("bookmarks.html"); }
    std::string Export() const { return m_dir.File("export.html"); }
    // A fresh store file with one group, as a user's who has started the program before.
    std::string FreshStore() const {
        const std::string store = m_dir.File("registry.sqlite3");
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((store + suffix).c_str());
        return store;
    }
    const std::string& Folder() const { return m_dir.path(); }

  private:
    TempDir m_dir{"vm-bench-browsers", BenchBase()};
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_ExtractLinksCommand(benchmark::State& state) {
    const int folders = static_cast<int>(state.range(0));
    Workplace place(folders);
    CurrentDirectory inPlace(place.Folder());
    std::size_t added = 0;
    for (auto _ : state) {
        Harness h(place.FreshStore());
        h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\News", "BBC",
                    "https://bbc.example/");
        h.Run([&] {
            h.host.AnswerFile(place.Document());
            h.host.AnswerMessage(IDOK);
            const auto start = std::chrono::steady_clock::now();
            h.Command(ids::kExtractLinks);
            state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
            added = g_bookmarks.size() - 1;
        });
    }
    if (added != static_cast<std::size_t>(folders * kLinksPerFolder))
        state.SkipWithError("the command did not add every link");
    state.SetItemsProcessed(state.iterations() * folders * kLinksPerFolder);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_ExportForBrowsersCommand(benchmark::State& state) {
    Workplace place;
    CurrentDirectory inPlace(place.Folder());
    Harness h(place.FreshStore());
    h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\News", "BBC",
                "https://bbc.example/");
    h.Run([&] {
        h.host.AnswerFile(place.Document());
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kExtractLinks);
        for (auto _ : state) {
            h.host.AnswerFile(place.Export());
            const auto start = std::chrono::steady_clock::now();
            h.Command(ids::kExportForBrowsers);
            state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        }
    });
    state.SetItemsProcessed(state.iterations() * kFolders * kLinksPerFolder);
}

// 100,000 links in 1,000 folders, and (alone, for its peak memory: --benchmark_filter=/10000)
// 1,000,000 in 10,000.
BENCHMARK(BM_ExtractLinksCommand)
    ->Arg(kFolders)
    ->Arg(10 * kFolders)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportForBrowsersCommand)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
