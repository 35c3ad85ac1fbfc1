// The browser interchange library at the size of the largest bookmark files: 100,000 links in
// 1,000 folders read from a Netscape file, and the same collection exported. With buku
// installed, its import of the same file is timed as a whole process for comparison.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/bookmarkfile.h"
#include "interchange/htmllinks.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 1000;
constexpr int kLinksPerFolder = 100;

struct Collection {
    std::vector<std::string> groups;
    std::vector<CBookmark> bookmarks;
};

// Built on the first call by the lambda and kept for the life of the process, so the benchmarks
// share one collection and the returned reference stays valid.
const Collection& Large() {
    static const Collection collection = [] {
        Collection c;
        for (int f = 0; f < kFolders; ++f) {
            c.groups.push_back("Folder " + std::to_string(f) + " & friends");
            for (int l = 0; l < kLinksPerFolder; ++l) {
                c.bookmarks.push_back(
                    {"https://example.com/" + std::to_string(f) + "/page?id=" + std::to_string(l) +
                         "&lang=en",
                     "Link " + std::to_string(l) + " of folder " + std::to_string(f) + " <news>",
                     c.groups.back()});
            }
        }
        return c;
    }();
    return collection;
}

// The first call also pays for Large() and the export, so callers fetch the file before their
// timed loop.
const std::string& LargeFile() {
    static const std::string file =
        interchange::WriteBookmarkFile(Large().groups, Large().bookmarks, 1700000000);
    return file;
}

void BM_ExtractLinks(benchmark::State& state) {
    const std::string& file = LargeFile();
    for (auto _ : state) {
        const interchange::LinkSet read = interchange::ExtractLinks(file);
        // 1,000 folders of 100 links must give 100,000; any other count marks the run as failed,
        // so a reader that drops links cannot pass as a fast one.
        if (read.LinkCount() != kFolders * kLinksPerFolder) state.SkipWithError("links lost");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
    state.counters["links"] = kFolders * kLinksPerFolder;
}
BENCHMARK(BM_ExtractLinks)->Unit(benchmark::kMillisecond);

void BM_WriteBookmarkFile(benchmark::State& state) {
    const Collection& c = Large();
    for (auto _ : state) {
        std::string file = interchange::WriteBookmarkFile(c.groups, c.bookmarks, 1700000000);
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_WriteBookmarkFile)->Unit(benchmark::kMillisecond);

bool HaveBuku() {
    // The shell's exit status is 0 only when it finds the command; the output is discarded to keep
    // the report readable.
    return std::system("command -v buku >/dev/null 2>&1") == 0;
}

// buku -i on the same file, from start to exit, into an empty database each time.
void BM_BukuImport(benchmark::State& state) {
    if (!HaveBuku()) {
        state.SkipWithError("buku is not installed");
        return;
    }
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real folder name.
    std::string pattern = (fs::temp_directory_path() / "vellumark-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path home(pattern);
    const fs::path file = home / "bookmarks.html", answers = home / "answers.txt";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fwrite(LargeFile().data(), 1, LargeFile().size(), out);
        std::fclose(out);
        out = std::fopen(answers.c_str(), "w");
        std::fputs("n\ny\n", out);
        std::fclose(out);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(home / "data");
        state.ResumeTiming();
        const pid_t child = ::fork();
        if (child == 0) {
            // The child takes its standard input from the answers file, so a prompt cannot wait
            // for the terminal.
            std::freopen(answers.c_str(), "r", stdin);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
            ::execlp("buku", "buku", "--nostdin", "--tacit", "-i", file.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The 127 that the child returns when execlp fails lands here too, as does death by a
        // signal.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("buku failed");
    }
    fs::remove_all(home);
}
// The work happens in another process, so wall-clock time is measured; this process's CPU time
// would miss it.
BENCHMARK(BM_BukuImport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
