// The details of the bookmarks at size: every bookmark with three tags (of 1,000 in use), a
// 100-byte note and both dates.
//   BM_LoadWithDetails/N and BM_LoadWithoutDetails/N: LoadAllGroups of N bookmarks (100 a
//     group) from a store file on disk, with and without details; the peak memory of the
//     process after the load is reported as peak_rss_mb.
//   BM_FindTag/N: one Find of "#tagK" (a keystroke) over N bookmarks with details.
//   BM_ImportFromBrowserWithTags/N: the whole command on such a profile.
//   BM_ReadFirefoxWithTags/N: Import From Browser's read of a places.sqlite in Firefox's schema
//     with N bookmarks, each with three tags, a keyword for one in ten and both dates.
// `bench_details --make-store PATH N [plain]` writes such a store for the whole-process runs
// (bench/million.md tells how they are timed). Each runs five times and reports the aggregates (the
// median among them). The folder for the files is $VM_BENCH_DIR, else the system's temporary
// folder.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "find/findindex.h"
#include "interchange/browsers.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "res/ids.h"
#include "store/registrystore.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/harness.h"

namespace {

// Generates repeatable bookmarks and times loading them from the store, finding them by tag,
// reading them from a Firefox database, and importing them through the window. The same tag
// arithmetic serves the in-memory collection and the Firefox tables, so both have the same spread
// of tags. The collection is global, which is why the load and find benchmarks empty it when they
// end. Given --make-store, the program only writes a store and runs no benchmark.
constexpr int kPerGroup = 100;
constexpr int kTagsInUse = 1000;

std::string BenchBase() {
    const char* base = std::getenv("VM_BENCH_DIR");
    return base != nullptr ? base : "";
}

// Everything follows from b, so each run gets the same data. Bookmark 1 gets tags 7, 338 and 669;
// bookmark 100 gets 700, 31 and 362 after the remainder. The steps of 331 keep a bookmark's three
// tags distinct, and as 7 shares no factor with 1,000 the tags are used evenly: 300 times each
// over 100,000 bookmarks.
CDetailsRef DetailsOf(int b) {
    CDetails d;
    for (int t = 0; t < 3; ++t)
        d.tags.push_back("tag" + std::to_string((b * 7 + t * 331) % kTagsInUse));
    d.note = std::string("A note of a hundred bytes about bookmark ") + std::to_string(b);
    // Pads with dots to exactly 100 bytes, so notes weigh the same whatever the number: for
    // bookmark 7 the text is 42 bytes and 58 dots follow.
    d.note.resize(100, '.');
    d.added = 1600000000 + b;
    d.changed = 1700000000 + b;
    return CDetailsRef(std::move(d));
}

// Replaces whatever the global collection held. The count should be a multiple of 100: with 250
// only groups 0 and 1 are listed, while bookmarks 200 to 249 would name Group 2.
void MakeCollection(int bookmarks, bool details) {
    ResetCollection();
    for (int g = 0; g < bookmarks / kPerGroup; ++g)
        g_groups.push_back("Group " + std::to_string(g));
    // Growing step by step would hold the old and the new array at once and raise the peak memory
    // reported later.
    g_bookmarks.reserve(static_cast<std::size_t>(bookmarks));
    // With seven digits the address is 60 characters plus the terminator, so it fits, and all
    // addresses have the same length up to bookmark 9,999,999.
    char url[64];
    for (int b = 0; b < bookmarks; ++b) {
        std::snprintf(url, sizeof url, "https://www.example.org/path/to/some/page/%07d/index.html",
                      b);
        g_bookmarks.push_back(CBookmark{url, "Bookmark " + std::to_string(b),
                                        "Group " + std::to_string(b / kPerGroup),
                                        details ? DetailsOf(b) : CDetailsRef{}});
    }
}

// A high-water mark of the whole process, in kilobytes on Linux before the division. It also
// covers building the collection and any benchmark run earlier in the same process, so a size is
// best measured alone.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Makes the collection, writes it to a store on disk, drops it from memory and then times reading
// it back. The folder object is declared before the store is opened, so it is removed only after
// RegistryCloseStore at the end.
void Load(benchmark::State& state, bool details) {
    const TempDir dir("vm-bench-details", BenchBase());
    if (!RegistryOpenStore(dir.File("registry.sqlite3"), false)) std::abort();
    const auto bookmarks = static_cast<int>(state.range(0));
    MakeCollection(bookmarks, details);
    if (!ReplaceStoredCollection()) std::abort();
    ResetCollection();
    for (auto _ : state) {
        // Freeing the bookmarks loaded by the previous iteration is kept out of the time; the load
        // then starts from an empty collection.
        state.PauseTiming();
        ResetCollection();
        state.ResumeTiming();
        LoadAllGroups();
        benchmark::DoNotOptimize(g_bookmarks.data());
    }
    // The size is compared first, so back() is reached only with the expected number of bookmarks
    // present. The last bookmark stands in for the rest when checking that details came along.
    if (g_bookmarks.size() != static_cast<std::size_t>(bookmarks) ||
        (details && !g_bookmarks.back().m_details))
        state.SkipWithError("the store did not load whole");
    state.counters["peak_rss_mb"] = PeakRssMb();
    ResetCollection();
    RegistryCloseStore();
}

void BM_LoadWithDetails(benchmark::State& state) {
    Load(state, true);
}
void BM_LoadWithoutDetails(benchmark::State& state) {
    Load(state, false);
}
BENCHMARK(BM_LoadWithDetails)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_LoadWithoutDetails)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The index is built once before the loop, so only the searches are timed. The tag asked for moves
// on with each iteration and starts again after tag999, which spreads the searches over all the
// tags in use.
void BM_FindTag(benchmark::State& state) {
    const auto bookmarks = static_cast<int>(state.range(0));
    MakeCollection(bookmarks, true);
    const vmfind::FindIndex index(g_bookmarks, g_groups);
    int k = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        found += index.Find("#tag" + std::to_string(k++ % kTagsInUse)).size();
    }
    // Summing the results and handing over the sum keeps the compiler from dropping the searches;
    // the sum also shows whether any of them found something.
    benchmark::DoNotOptimize(found);
    if (found == 0) state.SkipWithError("no tag found");
    ResetCollection();
}
BENCHMARK(BM_FindTag)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// For setup statements, where going on after a failure would leave a half-made database to
// measure. The message may be null, hence the fallback text.
void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        std::abort();
    }
}

// Firefox's tables as it makes them (the columns the read touches and those around them).
void MakePlaces(const std::string& path, int bookmarks) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    // This BEGIN stays open until the COMMIT at the end. Filling the tables for 100,000 bookmarks
    // takes over 500,000 inserts, and a transaction for each would be far slower. The journal and
    // syncing are off because a broken file can simply be made again.
    Exec(db,
         "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
         "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
         "rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
         "typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, "
         "last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, "
         "url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT, "
         "site_name TEXT, origin_id INTEGER, recalc_frecency INTEGER NOT NULL DEFAULT 0, "
         "alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);"
         "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT "
         "NULL, parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, "
         "folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus "
         "INTEGER NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT NULL DEFAULT 1);"
         "CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE, "
         "place_id INTEGER, post_data TEXT);"
         "INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES "
         "(1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'), "
         "(3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'), "
         "(5, 2, 1, 3, 'unfiled', 'unfiled_____');");
    sqlite3_stmt* place = nullptr;
    sqlite3_stmt* mark = nullptr;
    sqlite3_stmt* keyword = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO moz_places (id, url, title, guid) VALUES (?, ?, ?, ?)", -1,
                       &place, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO moz_bookmarks (type, fk, parent, position, title, dateAdded, "
                       "lastModified, guid) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &mark, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO moz_keywords (keyword, place_id) VALUES (?, ?)", -1,
                       &keyword, nullptr);
    // Inserts one row, a folder (type 2) or a bookmark (type 1), and returns the id SQLite gave
    // it, which callers keep as the parent of later rows. An fk of 0 means no place.
    const auto insertMark = [&](int type, sqlite3_int64 fk, sqlite3_int64 parent, int position,
                                const std::string& title, sqlite3_int64 added,
                                const std::string& guid) {
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(mark);
        sqlite3_bind_int(mark, 1, type);
        if (fk != 0) {
            sqlite3_bind_int64(mark, 2, fk);
        } else {
            // Bindings survive a reset, so without this a folder could keep the place of the
            // bookmark inserted before it.
            sqlite3_bind_null(mark, 2);
        }
        sqlite3_bind_int64(mark, 3, parent);
        sqlite3_bind_int(mark, 4, position);
        sqlite3_bind_text(mark, 5, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(mark, 6, added);
        // These dates are in microseconds, so the row counts as modified one second after it was
        // added.
        sqlite3_bind_int64(mark, 7, added + 1000000);
        sqlite3_bind_text(mark, 8, guid.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(mark) != SQLITE_DONE) std::abort();
        return sqlite3_last_insert_rowid(db);
    };
    // Firefox keeps a tag as a folder under the tags root, id 4. A bookmark has the tag when a
    // further row in that folder points to the same place.
    std::vector<sqlite3_int64> tagFolders;
    for (int t = 0; t < kTagsInUse; ++t)
        tagFolders.push_back(
            insertMark(2, 0, 4, t, "tag" + std::to_string(t), 0, "t" + std::to_string(t)));
    // The next free position in each tag folder, since the bookmarks reach the folders in mixed
    // order.
    std::vector<int> tagPositions(kTagsInUse, 0);
    std::vector<sqlite3_int64> folders;
    // Bookmark folders go under the unfiled root, id 5. The count must be a multiple of 100,
    // because b / kPerGroup indexes this list below: bookmark 250 needs a third folder.
    for (int f = 0; f < bookmarks / kPerGroup; ++f)
        folders.push_back(
            insertMark(2, 0, 5, f, "Folder " + std::to_string(f), 0, "f" + std::to_string(f)));
    char url[64];
    for (int b = 0; b < bookmarks; ++b) {
        std::snprintf(url, sizeof url, "https://www.example.org/path/to/some/page/%07d/index.html",
                      b);
        sqlite3_reset(place);
        // Place ids start at 1, as insertMark takes 0 for no place.
        sqlite3_bind_int(place, 1, b + 1);
        sqlite3_bind_text(place, 2, url, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 3, "A page", -1, SQLITE_STATIC);
        // The string built here is gone by the end of this statement, before the step reads it, so
        // SQLite has to take a copy.
        sqlite3_bind_text(place, 4, ("p" + std::to_string(b)).c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(place) != SQLITE_DONE) std::abort();
        // Seconds turned into microseconds. The LL suffix makes the sum and product 64-bit;
        // 1,600,000,000,000,000 would overflow an int.
        const sqlite3_int64 added = (1600000000LL + b) * 1000000;
        insertMark(1, b + 1, folders[static_cast<std::size_t>(b / kPerGroup)], b % kPerGroup,
                   "Bookmark " + std::to_string(b), added, "b" + std::to_string(b));
        // Three more rows for the same place, one in each tag folder and without a title, chosen
        // as in DetailsOf.
        for (int t = 0; t < 3; ++t) {
            const int tag = (b * 7 + t * 331) % kTagsInUse;
            insertMark(1, b + 1, tagFolders[static_cast<std::size_t>(tag)], tagPositions[tag]++, "",
                       added, "x" + std::to_string(b) + "-" + std::to_string(t));
        }
        if (b % 10 == 0) {
            sqlite3_reset(keyword);
            sqlite3_bind_text(keyword, 1, ("k" + std::to_string(b)).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(keyword, 2, b + 1);
            if (sqlite3_step(keyword) != SQLITE_DONE) std::abort();
        }
    }
    // SQLite refuses to close a connection that still has open statements, so they are finalized
    // first. The COMMIT must also come before the close, or the rows would be rolled back.
    sqlite3_finalize(place);
    sqlite3_finalize(mark);
    sqlite3_finalize(keyword);
    Exec(db, "COMMIT;");
    sqlite3_close(db);
}

// The database is made once and read anew in each iteration. The result is released at the end of
// the loop body, so freeing it is part of the time.
void BM_ReadFirefoxWithTags(benchmark::State& state) {
    const TempDir dir("vm-bench-details-ff", BenchBase());
    const std::string places = dir.File("places.sqlite");
    const auto bookmarks = static_cast<int>(state.range(0));
    MakePlaces(places, bookmarks);
    std::size_t links = 0;
    for (auto _ : state) {
        const interchange::PlacesRead read =
            interchange::ReadPlacesCopy(places, std::chrono::seconds(60));
        links = read.links.LinkCount();
        benchmark::DoNotOptimize(links);
    }
    // The 300,000 tag rows are bookmarks of type 1 too, so this also shows that they were not
    // counted as links.
    if (links != static_cast<std::size_t>(bookmarks))
        state.SkipWithError("not every bookmark read");
}
BENCHMARK(BM_ReadFirefoxWithTags)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The whole command through the window: Import From Browser of that profile (the dialog, the
// copy, the read, the question, the additions with their details stored in the store file on
// disk, the list shown); every bookmark brings its dates from the source.
void BM_ImportFromBrowserWithTags(benchmark::State& state) {
    const TempDir home("vm-bench-details-home", BenchBase());
    const ScopedEnv homeEnv("HOME", home.path());
    const std::string profiles = home.path() + "/.mozilla/firefox";
    std::filesystem::create_directories(profiles + "/abcd1234.default-release");
    WriteFileBytes(profiles + "/profiles.ini",
                   "[Profile0]\nName=default-release\nIsRelative=1\n"
                   "Path=abcd1234.default-release\nDefault=1\n\n"
                   "[General]\nStartWithLastProfile=1\nVersion=2\n");
    const auto bookmarks = static_cast<int>(state.range(0));
    // SQLite creates the file but not its folder, so the profile folder has to exist by now.
    MakePlaces(profiles + "/abcd1234.default-release/places.sqlite", bookmarks);
    std::size_t added = 0;
    for (auto _ : state) {
        const std::string store = home.File("registry.sqlite3");
        // Each import must start without the bookmarks of the one before, and a leftover
        // write-ahead log must not meet the new file.
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((store + suffix).c_str());
        Harness h(store);
        h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\News", "BBC",
                    "https://bbc.example/");
        h.Run([&] {
            // No control is set, so the dialog is accepted with the profile it shows; the ini file
            // lists just one.
            h.host.AnswerDialog({ids::kImportBrowserDialog, {}, true});
            h.host.AnswerMessage(IDOK);
            const auto start = std::chrono::steady_clock::now();
            h.Command(ids::kImportFromBrowser);
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            // Leaves out the News bookmark that was there before the import.
            added = g_bookmarks.size() - 1;
        });
    }
    if (added != static_cast<std::size_t>(bookmarks)) state.SkipWithError("not every link added");
}
BENCHMARK(BM_ImportFromBrowserWithTags)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

// bench_details --make-store PATH N [plain]: only writes a store of N bookmarks (with details
// unless plain) for the whole-process runs (start then exit of vellumark-scenario), then ends.
int main(int argc, char** argv) {
    // Handled before the library sees the arguments, as it is not one of its flags. A count that
    // is not a number becomes 0 and gives an empty store. Details are left out only if the fifth
    // argument is exactly "plain".
    if (argc >= 4 && std::string(argv[1]) == "--make-store") {
        if (!RegistryOpenStore(argv[2], false)) return 1;
        MakeCollection(std::atoi(argv[3]), !(argc >= 5 && std::string(argv[4]) == "plain"));
        // The result is kept so that the store can be closed either way; the exit code then tells
        // a calling script whether the collection was written.
        const bool stored = ReplaceStoredCollection();
        RegistryCloseStore();
        return stored ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
