// The browser commands through the window at the size of the largest bookmark files: Extract
// Links on a browser's file of 100,000 links in 1,000 folders (read, planned, asked, added,
// stored in the store file on disk and shown), and Export for Browsers of that collection.
// Each benchmark runs five times and reports the aggregates (median among them). The store
// and the files go to $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/collection.h"
#include "res/ids.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/harness.h"

namespace {

// Times three menu commands end to end through the test harness, whose host is handed its answers
// before each command asks for them. The input, a bookmark file or a Firefox profile, is generated
// in a temporary folder outside the measured span, and only the command itself lies between the
// two clock readings. The two benchmarks that add bookmarks start each iteration on an emptied
// store seeded with one bookmark, so what the command added is the collection's size less one. The
// export fills the collection once and then writes it out repeatedly.
constexpr int kFolders = 1000;
constexpr int kLinksPerFolder = 100;

// getenv gives null for an unset variable, and a std::string must not be built from null.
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
    // The counter runs on across folders and topics, so every address and title in the file
    // differs: folder 3 of topic 0 starts at link 300.
    int link = 0;
    // The folder count must be a multiple of 100, since the division drops the rest: 1,000 gives
    // 10 topics, 250 would give 2 topics and so 200 folders, fewer than the benchmarks' final
    // count expects.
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
    // m_dir has its initializer run before this body, so Document() already has a folder to point
    // into. The file is written once here, before any timing starts.
    explicit Workplace(int folders = kFolders) {
        WriteFileBytes(Document(), LargeBookmarkFile(folders));
    }
    std::string Document() const { return m_dir.File("bookmarks.html"); }
    std::string Export() const { return m_dir.File("export.html"); }
    // A fresh store file with one group, as a user's who has started the program before.
    std::string FreshStore() const {
        // Only deletes; the callers put the first bookmark in afterwards with SetString. The -wal
        // and -shm files have to go with the main file, or SQLite could meet a journal left by the
        // previous iteration's store. On the first call nothing is there, so the result of remove
        // is ignored.
        const std::string store = m_dir.File("registry.sqlite3");
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((store + suffix).c_str());
        return store;
    }
    const std::string& Folder() const { return m_dir.path(); }

  private:
    TempDir m_dir{"vm-bench-browsers", BenchBase()};
};

// The process's peak resident memory is set back to what it holds now (Linux), so the peak
// read after a command is the command's own, not the making of the benchmark's document.
void ResetPeakMemory() {
    // Where this file cannot be opened the reset is silently left out, and the peak read later
    // also covers what came before the command.
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}
// Goes through the status lines until the end; sscanf returns 1 only for the VmHWM line, so the
// others leave the value alone. 204800 kB gives 200. The result is 0 if the file cannot be opened.
double PeakMemoryMb() {
    double peak = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            long kb = 0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) peak = static_cast<double>(kb) / 1024;
        }
        std::fclose(status);
    }
    return peak;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The argument is the number of folders, 100 links each: 1,000 means 100,000 links and 10,000
// means 1,000,000. The document is made once, while the store and the harness are new in each
// iteration, so the links are not met as ones already held.
void BM_ExtractLinksCommand(benchmark::State& state) {
    const int folders = static_cast<int>(state.range(0));
    Workplace place(folders);
    CurrentDirectory inPlace(place.Folder());
    std::size_t added = 0;
    double commandPeak = 0;
    for (auto _ : state) {
        Harness h(place.FreshStore());
        // This is the one bookmark that the count below subtracts.
        h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\News", "BBC",
                    "https://bbc.example/");
        h.Run([&] {
            h.host.AnswerFile(place.Document());
            h.host.AnswerMessage(IDOK);
            // Comes after the harness has started and before the clock is read, so that neither
            // the start nor this write to /proc is part of the result.
            ResetPeakMemory();
            const auto start = std::chrono::steady_clock::now();
            h.Command(ids::kExtractLinks);
            state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
            // Read once the time is recorded, so scanning /proc costs the result nothing. The
            // largest of the iterations is kept.
            commandPeak = std::max(commandPeak, PeakMemoryMb());
            // 100,001 bookmarks give 100,000 added. An empty collection would wrap round to a huge
            // number, which the check after the loop turns down too.
            added = g_bookmarks.size() - 1;
        });
    }
    state.counters["command_peak_rss_mb"] = commandPeak;
    // Compares the count of the last iteration; a mismatch marks the run as an error instead of
    // reporting a time for incomplete work.
    if (added != static_cast<std::size_t>(folders * kLinksPerFolder))
        state.SkipWithError("the command did not add every link");
    state.SetItemsProcessed(state.iterations() * folders * kLinksPerFolder);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// A Firefox profile whose places.sqlite holds `folders` folders of 100 bookmarks each under the
// toolbar, each bookmark with a place of its own, as Firefox keeps them.
void MakeFirefoxProfile(const std::string& home, int folders) {
    // The profile folder's name must match Path in profiles.ini, which IsRelative=1 makes relative
    // to the folder of that ini file.
    const std::string firefox = home + "/.mozilla/firefox";
    std::filesystem::create_directories(firefox + "/abcd1234.default-release");
    WriteFileBytes(firefox + "/profiles.ini",
                   "[Profile0]\nName=default-release\nIsRelative=1\n"
                   "Path=abcd1234.default-release\nDefault=1\n\n"
                   "[General]\nStartWithLastProfile=1\nVersion=2\n");
    sqlite3* db = nullptr;
    if (sqlite3_open((firefox + "/abcd1234.default-release/places.sqlite").c_str(), &db) !=
        SQLITE_OK)
        std::abort();
    // The rows are tied together by arithmetic on their ids. Folders take 100 + i under the
    // toolbar (id 3), and bookmarks take 1000000 + place id, well clear of them. Place 250 becomes
    // bookmark 1000250 in folder 100 + 249 / 100 = 102 at position 49. Type 2 is a folder and type
    // 1 a bookmark.
    const std::string sql =
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,"
        " rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,"
        " typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL,"
        " last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,"
        " url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT,"
        " origin_id INTEGER);"
        "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,"
        " parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type "
        "TEXT,"
        " dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT "
        "0,"
        " syncChangeCounter INTEGER NOT NULL DEFAULT 1);"
        "CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position);"
        "INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES"
        " (1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'),"
        " (3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'),"
        " (5, 2, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, 1, 4, 'mobile', 'mobile______');"
        "WITH RECURSIVE f(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM f WHERE i + 1 < " +
        std::to_string(folders) +
        ") INSERT INTO moz_bookmarks (id, type, parent, position, title, guid)"
        " SELECT 100 + i, 2, 3, i, 'Folder ' || i, 'f' || i FROM f;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
        std::to_string(folders * kLinksPerFolder) +
        ") INSERT INTO moz_places (id, url, guid)"
        " SELECT 1 + i, 'https://www.example.com/articles/' || i || '/index.html', 'p' || i FROM n;"
        "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid)"
        " SELECT 1000000 + id, 1, id, 100 + (id - 1) / 100, (id - 1) % 100,"
        " 'Article ' || id || ' & notes', 'b' || id FROM moz_places;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    // Closing the only connection also moves the write-ahead log into places.sqlite, so the
    // command finds the rows in the main file.
    sqlite3_close(db);
}

// Import From Browser of that profile: copied, read, planned, asked, added and stored.
void BM_ImportFromBrowserCommand(benchmark::State& state) {
    const int folders = static_cast<int>(state.range(0));
    // Only the folder is used here, so the bookmark document is kept to 100 folders.
    Workplace place(100);
    const std::string home = place.Folder() + "/home";
    MakeFirefoxProfile(home, folders);
    // Set before any harness starts, so the command looks for profiles in the home made above and
    // not in that of whoever runs the benchmark.
    ScopedEnv homeEnv("HOME", home);
    ScopedEnv configEnv("XDG_CONFIG_HOME", home + "/.config");
    std::size_t added = 0;
    for (auto _ : state) {
        Harness h(place.FreshStore());
        h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\News", "BBC",
                    "https://bbc.example/");
        h.Run([&] {
            // The choice must match the text the dialog offers, which carries the Name given in
            // profiles.ini.
            h.host.AnswerDialog({ids::kImportBrowserDialog,
                                 {{ids::kProfileChoice, "Firefox (default-release)"}},
                                 true});
            h.host.AnswerMessage(IDOK);
            const auto start = std::chrono::steady_clock::now();
            h.Command(ids::kImportFromBrowser);
            state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
            added = g_bookmarks.size() - 1;
        });
    }
    if (added != static_cast<std::size_t>(folders * kLinksPerFolder))
        state.SkipWithError("the command did not add every bookmark");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// The harness and the collection outlive the iterations, so the loop sits inside Run. The
// extraction that fills the collection comes first and is not timed.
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
            // Each export needs an answer of its own. From the second round on, export.html is
            // already there from the round before.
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
// One import per repetition, as each is long enough to measure; UseManualTime makes the time set
// inside the loop the one reported.
BENCHMARK(BM_ImportFromBrowserCommand)
    ->Arg(kFolders)
    ->Arg(10 * kFolders)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// With no iteration count given, the library picks how many exports make up a repetition.
BENCHMARK(BM_ExportForBrowsersCommand)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
