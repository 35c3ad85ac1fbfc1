// Firefox profiles and their places.sqlite, read while another process holds the database
// locked and its newest bookmark sits only in the write-ahead log.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interchange/interchange_test.h"
#include "interchange/text.h"
#include "interchangeui/browserfiles.h"
#include "interchangeui/firefox_fixture.h"

namespace interchange {
namespace {

using namespace firefox_test;

namespace fs = std::filesystem;
using interchange_test::ReadBytes;

constexpr const char* kNewestUrl = "https://newest.example/only-in-the-log";

std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    }
    return files;
}

// Stands in for a running Firefox: holds the database in exclusive locking mode (as Firefox
// does), adds the newest bookmark, which stays in the write-ahead log, and keeps it all open
// until told to go.
class RunningBrowser {
  public:
    explicit RunningBrowser(const fs::path& places) {
        int ready[2], done[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(done), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            ::_exit(Hold(places, ready[1], done[0]));
        }
        ::close(ready[1]);
        ::close(done[0]);
        m_done = done[1];
        char answer = 0;
        m_ready = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~RunningBrowser() {
        ::close(m_done);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    bool ready() const { return m_ready; }
    pid_t pid() const { return m_pid; }

  private:
    static int Hold(const fs::path& places, int ready, int done) {
        sqlite3* db = nullptr;
        if (sqlite3_open(places.c_str(), &db) != SQLITE_OK) return 1;
        if (sqlite3_exec(db,
                         "PRAGMA locking_mode = EXCLUSIVE; PRAGMA wal_autocheckpoint = 0;"
                         "BEGIN IMMEDIATE;",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            return 2;
        }
        sqlite3_stmt* place = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO moz_places (id, url, guid) VALUES (8, ?, 'p8')", -1,
                           &place, nullptr);
        sqlite3_bind_text(place, 1, kNewestUrl, -1, SQLITE_STATIC);
        const bool placed = sqlite3_step(place) == SQLITE_DONE;
        sqlite3_finalize(place);
        if (!placed ||
            sqlite3_exec(db,
                         "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) "
                         "VALUES (40, 1, 8, 2, 4, 'Newest', 'b40'); COMMIT;"
                         // A reader's view held open, as a browser's query would.
                         "BEGIN; SELECT count(*) FROM moz_bookmarks;",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            return 3;
        }
        const char yes = 'y';
        if (::write(ready, &yes, 1) != 1) return 4;
        char ignored;
        while (::read(done, &ignored, 1) > 0) {
        }
        // Gone without closing, the way a browser is killed: the log is never checkpointed.
        return 0;
    }

    pid_t m_pid = -1;
    int m_done = -1;
    bool m_ready = false;
};

bool LockedByOther(const fs::path& file, pid_t holder) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    const bool locked =
        ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK && probe.l_pid == holder;
    ::close(fd);
    return locked;
}

TEST_F(FirefoxTest, ReadsTheLockedDatabaseWithItsLogAndLeavesItUntouched) {
    const fs::path profile = m_home / ".mozilla/firefox/abcd1234.default-release";
    WriteFile(m_home / ".mozilla/firefox/profiles.ini",
              "[Install4F96D1932A9F858E]\nDefault=abcd1234.default-release\nLocked=1\n\n"
              "[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd1234.default-release\n"
              "Default=1\n\n[General]\nStartWithLastProfile=1\nVersion=2\n");
    const fs::path places = MakePlaces(profile);

    const RunningBrowser browser(places);
    ASSERT_TRUE(browser.ready());
    ASSERT_TRUE(LockedByOther(places, browser.pid()));
    const auto before = FolderBytes(profile);
    ASSERT_TRUE(before.count("places.sqlite-wal"));
    EXPECT_EQ(before.at("places.sqlite").find(kNewestUrl), std::string::npos);
    EXPECT_NE(before.at("places.sqlite-wal").find(kNewestUrl), std::string::npos);

    const std::vector<BrowserProfile> profiles = FindFirefoxProfiles(m_home.string());
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].label, "Firefox (default-release)");
    const LinkSet read = ReadBrowserBookmarks(profiles[0]);

    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.origin, Origin::Firefox);
    const std::vector<LinkGroup> expected = {
        {"Bookmarks Menu", false, {{"Menu Link", "https://menu.example/"}, {"Newest", kNewestUrl}}},
        {"Recipes", false, {{"Soup & Stew", "https://soup.example/"}}},
        {"Bookmarks Toolbar",
         false,
         {{"Getting Started", "https://www.mozilla.org/firefox/central/"}}},
        {"Bookmarks Toolbar / Deep", false, {{"Deep link", "https://deep.example/"}}},
        {"Bookmarks Toolbar / Deep / Deeper",
         false,
         {{"https://bottom.example/", "https://bottom.example/"}}},
        {"Other Bookmarks", false, {{"Unsorted", "https://unsorted.example/"}}},
    };
    EXPECT_EQ(read.groups, expected);

    // Not a byte changed, no file added (no -shm, no journal), the copy gone.
    EXPECT_EQ(FolderBytes(profile), before);
    EXPECT_TRUE(LockedByOther(places, browser.pid()));
    EXPECT_TRUE(fs::is_empty(m_tmp));
}

TEST_F(FirefoxTest, FilesThatAreNotBookmarkDatabasesAreErrors) {
    const fs::path text = m_home / "text/places.sqlite";
    WriteFile(text, "This is not a database, only words.\n");
    const fs::path otherDb = m_home / "other/places.sqlite";
    fs::create_directories(otherDb.parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(otherDb.c_str(), &db);
    Exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x');");
    sqlite3_close(db);

    const struct {
        fs::path file;
        ReadStatus status;
    } cases[] = {
        {m_home / "missing/places.sqlite", ReadStatus::CannotRead},
        {m_home, ReadStatus::CannotRead},
        {text, ReadStatus::Malformed},
        {otherDb, ReadStatus::Malformed},
    };
    for (const auto& c : cases) {
        const LinkSet read = ReadFirefoxBookmarks(c.file.string());
        EXPECT_EQ(read.status, c.status) << c.file;
        EXPECT_FALSE(read.error.empty()) << c.file;
        EXPECT_TRUE(read.groups.empty()) << c.file;
    }
    EXPECT_TRUE(fs::is_empty(m_tmp));
}

TEST_F(FirefoxTest, DeepFoldersKeepShortPaths) {
    // 3,000 folders each inside the last, under the toolbar, named by 20 two-byte letters, so
    // that the 256th byte of a path falls inside a letter; a link near the top and one at the
    // bottom.
    const fs::path places = MakePlaces(m_home / "deep");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(places.c_str(), &db), SQLITE_OK);
    Exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
         "INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) "
         "SELECT 1000 + i, 2, CASE i WHEN 1 THEN 3 ELSE 999 + i END, 5, "
         "'éééééééééééééééééééé', 'd' || i FROM n;"
         "INSERT INTO moz_places (id, url, guid) VALUES (50, 'https://bottom.example/deepest', "
         "'p50');"
         "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) VALUES "
         "(60, 1, 50, 4000, 0, 'Bottom', 'b60'), (61, 1, 1, 1002, 0, 'Near the top', 'b61');");
    sqlite3_close(db);

    const LinkSet read = ReadFirefoxBookmarks(places.string());
    ASSERT_TRUE(read.ok()) << read.error;
    const std::string letters = "éééééééééééééééééééé";
    std::string whole = "Bookmarks Toolbar";
    for (int i = 0; i < 3000; ++i) whole += " / " + letters;
    const LinkGroup* top = nullptr;
    const LinkGroup* bottom = nullptr;
    for (const LinkGroup& group : read.groups) {
        EXPECT_LE(group.name.size(), 256u);
        EXPECT_TRUE(text::IsValidUtf8(group.name)) << group.name;
        for (const Link& link : group.links) {
            if (link.name == "Near the top") top = &group;
            if (link.name == "Bottom") bottom = &group;
        }
    }
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, "Bookmarks Toolbar / " + letters + " / " + letters);
    ASSERT_NE(bottom, nullptr);
    // Cut before the letter that the 256th byte is part of: every deeper folder shares it.
    EXPECT_EQ(bottom->name, whole.substr(0, 255));
    EXPECT_LE(read.groups.size(), 10u);
}

// The two tables as Firefox makes them and its roots, for files that change one of them.
constexpr const char* kBookmarksTable =
    "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, "
    "parent INTEGER, position INTEGER, title LONGVARCHAR, guid TEXT);"
    "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'), "
    "(2, 2, NULL, 1, 0, 'menu', 'menu________'), (3, 1, 1, 2, 0, 'One', 'b3');";
constexpr const char* kPlacesTable =
    "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, guid TEXT);"
    "INSERT INTO moz_places VALUES (1, 'https://one.example/', 'p1');";

TEST_F(FirefoxTest, HostileDatabasesEndSoonWithinBoundedMemory) {
    const std::string notFirefox = "The file is not a Firefox bookmark database.";
    const struct {
        const char* what;
        std::string sql;
        std::string error;
    } cases[] = {
        {"moz_bookmarks a view without end",
         std::string(kPlacesTable) +
             "CREATE VIEW moz_bookmarks AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
             "SELECT n + 1 FROM r) SELECT n AS id, 2 AS type, NULL AS fk, 0 AS parent, "
             "n AS position, 'x' AS title, 'menu________' AS guid FROM r;",
         notFirefox},
        {"moz_places a view of a 400 MB value",
         std::string(kBookmarksTable) +
             "CREATE VIEW moz_places AS SELECT 1 AS id, zeroblob(400000000) AS url, "
             "'p1' AS guid;",
         notFirefox},
        {"moz_places a virtual table",
         std::string(kBookmarksTable) + "CREATE VIRTUAL TABLE moz_places USING fts4(id, url);",
         notFirefox},
        {"an address of 17 MB in a plain table",
         std::string(kBookmarksTable) +
             "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, guid TEXT);"
             "INSERT INTO moz_places VALUES (1, 'https://' || hex(zeroblob(8500000)), 'p1');",
         "The Firefox bookmark database holds an entry too long for a bookmark."},
    };
    for (const auto& c : cases) {
        const fs::path file = MakeDatabase(m_home / c.what / "places.sqlite", c.sql);
        const long before = interchange_test::PeakMegabytes();
        const LinkSet read = interchange_test::WithinSeconds(
            20, [&] { return ReadFirefoxBookmarks(file.string()); }, c.what);
        EXPECT_EQ(read.status, ReadStatus::Malformed) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_LT(interchange_test::PeakMegabytes() - before, 150) << c.what;
    }
    // The same plain tables with a short address are read.
    const fs::path plain =
        MakeDatabase(m_home / "plain/places.sqlite", std::string(kBookmarksTable) + kPlacesTable);
    const LinkSet read = ReadFirefoxBookmarks(plain.string());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(
        read.groups,
        (std::vector<LinkGroup>{{"Bookmarks Menu", false, {{"One", "https://one.example/"}}}}));
    EXPECT_TRUE(fs::is_empty(m_tmp));
}

TEST_F(FirefoxTest, AReadOverItsTimeIsStoppedWithAClearReason) {
    const fs::path places = MakePlaces(m_home / "many");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(places.c_str(), &db), SQLITE_OK);
    Exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
         "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid) "
         "SELECT 1000 + i, 1, 1, 5, i, 'Link ' || i, 'm' || i FROM n;");
    sqlite3_close(db);

    const auto start = std::chrono::steady_clock::now();
    const LinkSet late = ReadFirefoxBookmarks(places.string(), std::chrono::milliseconds(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(late.status, ReadStatus::CannotRead);
    EXPECT_EQ(late.error,
              "Reading the Firefox bookmark database took longer than 1 second, so it was "
              "stopped.");
    EXPECT_TRUE(late.groups.empty());
    // Within the usual budget the same file is read whole.
    const LinkSet read = ReadFirefoxBookmarks(places.string());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.LinkCount(), 50000u + 6u);
    EXPECT_TRUE(fs::is_empty(m_tmp));
}

// Stands in for a Firefox that writes while the user imports: another process that holds the
// database as Firefox does and keeps adding bookmarks and touching thousands of rows, in bursts
// with short pauses, while its small log is checkpointed into the database again and again.
class WritingBrowser {
  public:
    // pauses: a moment of rest after every twenty transactions, as a browser has.
    WritingBrowser(const fs::path& places, bool pauses) {
        int ready[2], stop[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(stop), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            ::_exit(Write(places, pauses, ready[1], stop[0]));
        }
        ::close(ready[1]);
        ::close(stop[0]);
        m_stop = stop[1];
        char answer = 0;
        m_ready = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    // 0, or -1 when the writer failed.
    int Stop() {
        ::close(m_stop);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
    }
    bool ready() const { return m_ready; }

  private:
    static int Write(const fs::path& places, bool pauses, int ready, int stop) {
        sqlite3* db = nullptr;
        if (sqlite3_open(places.c_str(), &db) != SQLITE_OK) return 1;
        if (sqlite3_exec(db,
                         "PRAGMA locking_mode = EXCLUSIVE; PRAGMA wal_autocheckpoint = 16;"
                         "PRAGMA journal_size_limit = 0; BEGIN IMMEDIATE; COMMIT;",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            return 2;
        }
        const char yes = 'y';
        if (::write(ready, &yes, 1) != 1) return 3;
        ::fcntl(stop, F_SETFL, O_NONBLOCK);
        for (int round = 0;; ++round) {
            char ignored;
            if (::read(stop, &ignored, 1) == 0) break;
            // Titles change length, so rows move between pages and the pages split; every
            // transaction is checkpointed and the log starts again with the next.
            const std::string sql =
                "BEGIN; UPDATE moz_bookmarks SET title = hex(randomblob(500 + abs(random()) % "
                "300)) WHERE id IN (SELECT 1001 + abs(random()) % 50000 FROM moz_bookmarks "
                "LIMIT 20); COMMIT;";
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return 4;
            ::usleep(pauses && round % 20 == 19 ? 100000 : 500);
        }
        sqlite3_close(db);
        return 0;
    }

    pid_t m_pid = -1;
    int m_stop = -1;
    bool m_ready = false;
};

TEST_F(FirefoxTest, ADatabaseBeingWrittenIsCopiedWholeOrCalledBusy) {
    const fs::path places = MakeLargePlaces(m_home / "busy");
    WritingBrowser browser(places, true);
    ASSERT_TRUE(browser.ready());
    int whole = 0, busy = 0;
    std::vector<std::string> wrong;
    for (int i = 0; i < 60; ++i) {
        const LinkSet read = ReadFirefoxBookmarks(places.string());
        if (read.error ==
            "Firefox is changing its bookmark database just now. Try again in a "
            "moment.") {
            ++busy;
            continue;
        }
        // Every copy holds what was there before the writes began.
        std::size_t kept = 0;
        for (const LinkGroup& group : read.groups) {
            if (group.name == "Other Bookmarks") kept = group.links.size();
        }
        if (read.ok() && kept == 50001) {
            ++whole;
        } else {
            wrong.push_back(read.ok() ? std::to_string(kept) + " links kept" : read.error);
        }
    }
    EXPECT_EQ(browser.Stop(), 0);
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_GT(whole, 0) << busy << " reads found the database busy";
    EXPECT_TRUE(fs::is_empty(m_tmp));
}

TEST_F(FirefoxTest, ADatabaseThatNeverRestsIsBusyNotBroken) {
    const fs::path places = MakeLargePlaces(m_home / "restless");
    WritingBrowser browser(places, false);
    ASSERT_TRUE(browser.ready());
    // A writer held up by a busy machine must not look like one at rest.
    SetCopySettleForTests(std::chrono::seconds(2));
    const auto start = std::chrono::steady_clock::now();
    const LinkSet read = ReadFirefoxBookmarks(places.string());
    const auto took = std::chrono::steady_clock::now() - start;
    SetCopySettleForTests(std::chrono::milliseconds(20));
    EXPECT_EQ(browser.Stop(), 0);
    EXPECT_EQ(read.status, ReadStatus::CannotRead);
    EXPECT_EQ(read.error,
              "Firefox is changing its bookmark database just now. Try again in a moment.");
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_TRUE(fs::is_empty(m_tmp));
}

}  // namespace
}  // namespace interchange
