// A damaged store comes back from its newest backup, byte for byte kept aside, or is salvaged
// when there is none; backups are made once a day and kept 15 days, before each replacement
// (5 kept); Restore From Backup brings one back; a store that cannot be opened says why.

#include "store/recovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/collection.h"
#include "platform/registry/backup.h"
#include "platform/registry/filereader.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "res/ids.h"
#include "store/backups.h"
#include "store/registrystore.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/harness.h"
#include "support/sqlitefile.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

// Each group is a key below this path and each bookmark a value in it, named by the bookmark and
// holding its address. The helpers here go through the registry functions directly, so they see
// the store and not the collection in memory.
const std::string kUrls = "Software\\Tarvossen\\Vellumark\\URLs";

// Noon of a day in December 2026, local time.
std::time_t Day(int day) {
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = day;
    local.tm_hour = 12;
    // Lets mktime decide about summer time. The result is local noon, which is why the file names
    // and notices below are expected to show 12:00 in any time zone.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Holds the program's clock at a chosen time for as long as the object lives. The destructor sets
// it to 0, so a fixed time does not leak into the next test even when an assertion leaves the test
// early.
class FakeClock {
  public:
    explicit FakeClock(std::time_t now) { SetCurrentTimeForTests(now); }
    ~FakeClock() { SetCurrentTimeForTests(0); }
    void Set(std::time_t now) { SetCurrentTimeForTests(now); }
};

// A store of `groups` groups of 100 bookmarks each, closed.
void MakeStore(const std::string& path, int groups) {
    // The store is still open when the function returns. Tests that need it for a backup go on at
    // once; those that alter the file call RegistryCloseStore first.
    ASSERT_TRUE(RegistryOpenStore(path, true));
    {
        // One transaction spans all groups, so the bookmarks are committed together; the inner
        // block ends its life before the function returns.
        RegistryTransaction txn;
        for (int g = 0; g < groups; ++g) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kUrls + "\\Group " + std::to_string(g), 0,
                                      nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            for (int b = 0; b < 100; ++b) {
                // The forty x's make the file big enough for Damage, which insists on more than
                // 100,000 bytes, and they end the number: the leaf test finds bookmark 0 of group
                // 5 by searching for "5/0x".
                const std::string url = "https://example.org/" + std::to_string(g) + "/" +
                                        std::to_string(b) + std::string(40, 'x');
                RegSetValueExA(key, "Bookmark " + std::to_string(b), 0, REG_SZ, url.c_str(),
                               static_cast<DWORD>(url.size() + 1));
            }
            RegCloseKey(key);
        }
        ASSERT_TRUE(txn.Commit());
    }
}

// Counts the values in every group's key of the store now open, whether or not a collection is
// loaded. No key for the groups counts as 0, and a group that cannot be opened is skipped.
long StoredBookmarks() {
    long total = 0;
    HKEY groups = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kUrls, 0, KEY_READ, &groups) != ERROR_SUCCESS) return 0;
    std::vector<std::string> names;
    RegListSubKeys(groups, names);
    for (const std::string& name : names) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(groups, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        std::vector<RegistryValue> values;
        RegListValues(key, values);
        total += static_cast<long>(values.size());
        RegCloseKey(key);
    }
    RegCloseKey(groups);
    return total;
}

// Overwrites four pages in the middle of a closed store file, as a failing disk would.
void Damage(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    // Guarantees that the four pages lie inside the file and well behind its first page: at
    // 100,000 bytes they would run from 49,152 to 65,536.
    ASSERT_GT(bytes.size(), 100000u);
    // Integer division rounds the middle down to a page boundary: for 200,000 bytes, 100,000 /
    // 4096 is 24, so the damage starts at 98,304. The bytes written follow from the position
    // alone, so every run damages a file of that size alike.
    const std::size_t start = bytes.size() / 2 / 4096 * 4096;
    for (std::size_t i = start; i < start + 4 * 4096; ++i) bytes[i] = static_cast<char>(i * 131);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
}

// The journal of another database (a browser's) with commits still in it, as a crash leaves it.
std::string ForeignJournal(const std::string& folder) {
    const std::string other = folder + "/places.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open(other.c_str(), &db) != SQLITE_OK) return {};
    // Switching automatic checkpoints off keeps all the commits in the journal file instead of
    // letting SQLite move them into the database.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                 " CREATE TABLE moz_places(id INTEGER PRIMARY KEY, url TEXT);"
                 " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                 " INSERT INTO moz_places(url) SELECT 'https://peer.example/' || i FROM n;",
                 nullptr, nullptr, nullptr);
    // Must be read before the close: when the last connection closes, SQLite checkpoints the
    // journal and deletes it.
    std::string journal = ReadFileBytes(other + "-wal");
    sqlite3_close(db);
    return journal;
}

class Recovery : public ::testing::Test {
  protected:
    // Runs before the members are destroyed, so the store is closed while its temporary folder
    // still exists.
    ~Recovery() override { RegistryCloseStore(); }
    TempDir dir;
    // Initialised from dir, so it has to stay declared after it.
    std::string store = dir.File("registry.sqlite3");
};

TEST_F(Recovery, ADamagedStoreIsKeptAsideAndComesBackFromItsNewestBackup) {
    FakeClock clock(Day(20));
    MakeStore(store, 10);  // 1,000 bookmarks
    // Taken while the store is open and still sound; this is the copy that the recovery has to
    // find.
    ASSERT_TRUE(MakeDailyBackupIfDue());
    RegistryCloseStore();
    Damage(store);
    const std::string damaged = ReadFileBytes(store);
    // A day later than the backup, so the two dates in the notice can be told apart: the file set
    // aside is stamped with the 21st, the backup used with the 20th.
    clock.Set(Day(21));

    const StoreOpening opening = OpenStoreRecovering(store, true);
    ASSERT_TRUE(opening.opened) << opening.notice;
    EXPECT_EQ(StoredBookmarks(), 1000);
    const std::string aside = store + ".damaged-2026-12-21-120000";
    EXPECT_EQ(ReadFileBytes(aside), damaged) << "kept byte for byte";
    EXPECT_NE(opening.notice.find("was damaged"), std::string::npos) << opening.notice;
    EXPECT_NE(opening.notice.find(aside), std::string::npos) << opening.notice;
    EXPECT_NE(opening.notice.find("2026-12-20 12:00 (10 groups, 1000 bookmarks)"),
              std::string::npos)
        << opening.notice;
}

TEST_F(Recovery, WithoutABackupTheReadablePartIsSalvagedIntoAFreshStore) {
    MakeStore(store, 10);
    RegistryCloseStore();
    Damage(store);
    const StoreOpening opening = OpenStoreRecovering(store, true);
    ASSERT_TRUE(opening.opened) << opening.notice;
    EXPECT_NE(opening.notice.find("no backup"), std::string::npos) << opening.notice;
    const long saved = StoredBookmarks();
    // Four pages of a thousand bookmarks are gone, the rest is back.
    EXPECT_GT(saved, 700) << saved;
    // The upper bound shows that the overwritten pages really held bookmarks; without it the test
    // would also pass if the damage had missed them.
    EXPECT_LT(saved, 1000);
    EXPECT_TRUE(RegistryFileIntact(store));
}

// The page a table's b-tree starts at, and the type of that page, in a closed store file.
std::uint32_t RootPage(const std::string& path, const char* table, int& type) {
    sqlite3* db = nullptr;
    // Opened for reading only, so that looking up the page does not change the file under test.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    const std::uint32_t root =
        sqlite3_step(st) == SQLITE_ROW ? static_cast<std::uint32_t>(sqlite3_column_int(st, 0)) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    const std::string bytes = ReadFileBytes(path);
    // SQLite numbers pages from 1, so page n begins at (n - 1) * 4096, and on every page but the
    // first the leading byte is its type. A table that is not found gives page 0 and type -1.
    type = root ? static_cast<unsigned char>(bytes[(root - 1) * 4096]) : -1;
    return root;
}

void Overwrite(const std::string& path, std::uint32_t page) {
    std::string bytes = ReadFileBytes(path);
    // page counts from 1 as in RootPage: page 3 covers the bytes 8192 to 12287.
    for (std::size_t i = (page - 1) * 4096; i < page * 4096; ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
}

TEST_F(Recovery, ADamagedInteriorPageCostsNoBookmarkAndDeletedOnesStayDeleted) {
    MakeStore(store, 10);
    // A group deleted earlier leaves its rows on free pages: they must not come back.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kUrls + "\\Group 3"), ERROR_SUCCESS);
    RegistryCloseStore();
    int type = 0;
    const std::uint32_t root = RootPage(store, "vals", type);
    // In SQLite's format 0x05 marks an interior table page, which holds only keys and links to
    // other pages. Losing it costs no row, but the leaves can no longer be reached from the root.
    // With too few bookmarks the root would be a leaf and the test would prove nothing.
    ASSERT_EQ(type, 0x05) << "the values' b-tree has an interior page at its root";
    Overwrite(store, root);
    const StoreOpening opening = OpenStoreRecovering(store, true);
    ASSERT_TRUE(opening.opened) << opening.notice;
    EXPECT_NE(opening.notice.find("no backup"), std::string::npos) << opening.notice;
    // Ten groups less the deleted one. A higher count would mean rows had been picked up from free
    // pages; a lower one, that a leaf had been missed.
    EXPECT_EQ(StoredBookmarks(), 900);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUrls + "\\Group 3", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(Recovery, ADamagedLeafPageCostsOnlyItsRowsAndLongValuesComeBackWhole) {
    MakeStore(store, 10);
    // A value longer than a page, kept on overflow pages.
    const std::string longUrl = "https://example.org/" + std::string(10000, 'y');
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kUrls + "\\Long", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Long", 0, REG_SZ, longUrl.c_str(), static_cast<DWORD>(longUrl.size() + 1));
    RegCloseKey(key);
    RegistryCloseStore();
    // The page with the 500th bookmark's row: a leaf of the values' b-tree.
    const std::string bytes = ReadFileBytes(store);
    const std::size_t at = bytes.find("https://example.org/5/0x");
    ASSERT_NE(at, std::string::npos);
    // From a byte offset to a page number counted from 1: offset 50,000 lies on page 50,000 / 4096
    // + 1 = 13.
    const auto page = static_cast<std::uint32_t>(at / 4096 + 1);
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data()) + (page - 1) * 4096;
    ASSERT_EQ(header[0], 0x0D);
    // The count is stored with the high byte first, so the bytes 0 and 40 mean 40 rows. It is read
    // from the copy in memory, before the page is overwritten.
    const long onPage = header[3] << 8 | header[4];  // the rows the page holds
    Overwrite(store, page);
    const StoreOpening opening = OpenStoreRecovering(store, true);
    ASSERT_TRUE(opening.opened) << opening.notice;
    // 1,000 short bookmarks and the long one, less exactly the rows of the overwritten page.
    EXPECT_EQ(StoredBookmarks(), 1001 - onPage);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUrls + "\\Long", 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<RegistryValue> values;
    RegListValues(key, values);
    RegCloseKey(key);
    ASSERT_EQ(values.size(), 1u);
    // The stored data includes the closing zero that was counted in when the value was written, so
    // the expected text needs it too.
    EXPECT_EQ(values[0].data, longUrl + std::string(1, '\0'));
}

TEST_F(Recovery, SalvageReadsAFileOfAnyBytesWithoutFault) {
    MakeStore(store, 3);
    RegistryCloseStore();
    const std::string sound = ReadFileBytes(store);
    // The seeds are fixed, so a failing round can be repeated, and the trace names it. Each round
    // starts again from the sound bytes.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // Every page but the first a leaf whose cells point anywhere and hold anything, with
        // the journal of another generation beside it.
        std::mt19937 random(seed);
        std::string bytes = sound;
        // Starts at the second page: the file's header and the schema behind it stay intact, so
        // the file is still recognised as a store and gets as far as being salvaged.
        for (std::size_t page = 4096; page < bytes.size(); page += 4096) {
            // About one byte in four is replaced, which leaves sound and broken cells mixed on the
            // same page. The page's first byte is set apart below: a table leaf for odd seeds, any
            // type for even ones.
            for (std::size_t i = page + 1; i < page + 4096; ++i)
                if (random() % 4 == 0) bytes[i] = static_cast<char>(random());
            bytes[page] = seed % 2 ? 0x0D : static_cast<char>(random());
        }
        ASSERT_TRUE(WriteFileBytes(store, bytes));
        // The size of a write-ahead log with two frames: a 32-byte header, then twice a 24-byte
        // frame header with a page of 4096 bytes, 8272 bytes in all.
        std::string journal(32 + 2 * (24 + 4096), '\0');
        for (char& c : journal) c = static_cast<char>(random());
        // The four bytes that a SQLite write-ahead log can begin with; everything after them stays
        // random.
        journal.replace(0, 4, "\x37\x7f\x06\x82");
        ASSERT_TRUE(WriteFileBytes(store + "-wal", journal));
        const StoreOpening opening = OpenStoreRecovering(store, true);
        EXPECT_TRUE(opening.opened) << opening.notice;
        EXPECT_NE(opening.notice.find("no backup"), std::string::npos) << opening.notice;
        RegistryCloseStore();
        // The copies set aside and any journal are removed so that the next round begins with the
        // store alone. The store is closed first, since these files may belong to it.
        for (const std::string& name : FilesIn(dir.path()))
            if (name != "registry.sqlite3") fs::remove(dir.File(name));
    }
}

TEST_F(Recovery, AnotherDatabasesJournalIsNeverCheckpointedIntoTheStore) {
    MakeStore(store, 10);
    RegistryCloseStore();
    const std::string journal = ForeignJournal(dir.path());
    // More than one page's worth of bytes shows that the journal really holds commits; the helper
    // returns an empty string when it could not make the database.
    ASSERT_GT(journal.size(), 4096u);
    ASSERT_TRUE(WriteFileBytes(store + "-wal", journal));
    const std::string before = ReadFileBytes(store);

    // Opened directly, the store is refused and neither file is written.
    EXPECT_FALSE(RegistryOpenStore(store, true));
    // The refusal has to carry its own reason, since the recovery below treats a strange journal
    // differently from damage: it moves the journal away and keeps the store's file.
    EXPECT_EQ(RegistryOpenProblem(), StoreProblem::StrangeJournal);
    // Closed before the comparisons, so they also cover anything the closing might have written.
    RegistryCloseStore();
    EXPECT_EQ(ReadFileBytes(store), before);
    EXPECT_EQ(ReadFileBytes(store + "-wal"), journal);

    // At the start the journal is set aside and the store opens whole without it.
    FakeClock clock(Day(21));
    const StoreOpening opening = OpenStoreRecovering(store, true);
    ASSERT_TRUE(opening.opened) << opening.notice;
    EXPECT_FALSE(opening.readOnly);
    EXPECT_EQ(StoredBookmarks(), 1000);
    const std::string aside = store + "-wal.strange-2026-12-21-120000";
    // The journal is moved and not deleted: it may hold another program's only copy of its last
    // commits.
    EXPECT_EQ(ReadFileBytes(aside), journal);
    EXPECT_NE(opening.notice.find("journal of another database"), std::string::npos)
        << opening.notice;
    EXPECT_NE(opening.notice.find(aside), std::string::npos) << opening.notice;
    RegistryCloseStore();
    // Opening directly, without the recovery, was refused before; that it works now shows the
    // journal no longer stands beside the store.
    ASSERT_TRUE(RegistryOpenStore(store, true));
    EXPECT_EQ(StoredBookmarks(), 1000);
}

TEST_F(Recovery, AnotherDatabasesJournalBesideADamagedStoreBringsBackTheBackup) {
    FakeClock clock(Day(20));
    MakeStore(store, 10);
    ASSERT_TRUE(MakeDailyBackupIfDue());
    RegistryCloseStore();
    Damage(store);
    // Two faults at once: setting the journal aside is not enough here, because the store's own
    // pages are broken too, so the backup has to be used.
    ASSERT_TRUE(WriteFileBytes(store + "-wal", ForeignJournal(dir.path())));
    clock.Set(Day(21));
    const StoreOpening opening = OpenStoreRecovering(store, true);
    ASSERT_TRUE(opening.opened) << opening.notice;
    EXPECT_EQ(StoredBookmarks(), 1000);
    EXPECT_NE(opening.notice.find("brought back from the backup"), std::string::npos)
        << opening.notice;
}

// An empty or unreadable store beside backups was a store: it is damaged, not a first start.
TEST_F(Recovery, AnEmptyOrZeroedStoreBesideBackupsComesBackFromTheNewest) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> spoil;
    };
    const Case cases[] = {
        {"no bytes", [](const std::string&) { return std::string(); }},
        {"zeroed header",
         [](const std::string& bytes) { return std::string(100, '\0') + bytes.substr(100); }},
        {"all zeros", [](const std::string& bytes) { return std::string(bytes.size(), '\0'); }},
        {"no table", [](const std::string& bytes) { return bytes.substr(0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so it finds only the backup it made itself and no file set
        // aside by the case before.
        TempDir here;
        const std::string path = here.File("registry.sqlite3");
        FakeClock clock(Day(20));
        MakeStore(path, 2);
        ASSERT_TRUE(MakeDailyBackupIfDue());
        RegistryCloseStore();
        std::string spoilt = c.spoil(ReadFileBytes(path));
        ASSERT_TRUE(WriteFileBytes(path, spoilt));
        if (std::string(c.what) == "no table") {
            // This case needs a proper SQLite file without any table, which cannot be cut out of
            // the old bytes. It is made in place of the emptied file, and spoilt is read again so
            // that the later comparison uses what is really on disk.
            ASSERT_TRUE(MakeSqliteFile(path, "PRAGMA user_version = 0"));
            spoilt = ReadFileBytes(path);
        }
        clock.Set(Day(21));
        const StoreOpening opening = OpenStoreRecovering(path, true);
        ASSERT_TRUE(opening.opened) << opening.notice;
        EXPECT_EQ(StoredBookmarks(), 200);
        EXPECT_NE(opening.notice.find("brought back from the backup"), std::string::npos)
            << opening.notice;
        // Even a file without content is set aside before the backup takes its place.
        EXPECT_EQ(ReadFileBytes(path + ".damaged-2026-12-21-120000"), spoilt);
        RegistryCloseStore();
    }

    // Without backups an empty file is a first start, and a zeroed one is no store of ours.
    ASSERT_TRUE(WriteFileBytes(store, ""));
    // The fixture's own folder has no backups, and that alone changes the outcome: the same empty
    // file that counted as damaged above now opens as a new store without any notice.
    StoreOpening opening = OpenStoreRecovering(store, true);
    EXPECT_TRUE(opening.opened);
    EXPECT_EQ(opening.notice, "");
    RegistryCloseStore();
    ASSERT_TRUE(WriteFileBytes(store, std::string(8192, '\0')));
    opening = OpenStoreRecovering(store, true);
    EXPECT_FALSE(opening.opened);
    EXPECT_NE(opening.notice.find("It is not a Vellumark store."), std::string::npos);
}

TEST_F(Recovery, DailyBackupsAreMadeOnceADayAndTheNewest15Kept) {
    FakeClock clock(Day(1));
    MakeStore(store, 1);
    for (int day = 1; day <= 20; ++day) {
        clock.Set(Day(day));
        ASSERT_TRUE(MakeDailyBackupIfDue());
        // An hour later on the same date. Whether a backup is due goes by the day, so the call
        // succeeds without adding a file.
        clock.Set(Day(day) + 3600);
        ASSERT_TRUE(MakeDailyBackupIfDue());  // the same day: nothing new
    }
    const std::vector<StoreBackup> backups = ListBackups();
    ASSERT_EQ(backups.size(), 15u);
    EXPECT_EQ(backups.front().when, Day(20));
    // Twenty days were backed up and fifteen kept, so the 1st to the 5th are gone and the oldest
    // left is the 6th. The list runs from newest to oldest.
    EXPECT_EQ(backups.back().when, Day(6));
    for (int i = 0; i < 7; ++i) {
        clock.Set(Day(20) + 60 * i);
        ASSERT_TRUE(MakeSafetyBackup());
    }
    // Seven safety backups were made and five kept. They are counted apart from the daily ones, so
    // a run of replacements cannot push out the daily history.
    EXPECT_EQ(ListBackups().size(), 15u + 5u);
    // The last round set the clock six minutes past noon, hence 12:06.
    EXPECT_EQ(DescribeBackup(ListBackups().front()), "2026-12-20 12:06 (1 group, 100 bookmarks)");
}

TEST_F(Recovery, AnUnfinishedBackupLeftByAKillDoesNotStopTheDaysBackupAndIsRemoved) {
    FakeClock clock(Day(5));
    MakeStore(store, 1);
    RegistryCloseStore();
    // The unfinished copy a kill halfway through the day's first backup leaves.
    const std::string folder = dir.File("backups");
    // The last part of the path stands for a file; the call makes the folders leading to it.
    ASSERT_TRUE(MakeFoldersFor(folder + "/x"));
    // Named as a daily backup of the same day, one minute before the fake noon. If it counted as
    // that day's backup, no real one would be made.
    const std::string partial = folder + "/daily-2026-12-05-115900.sqlite3.partial";
    ASSERT_TRUE(WriteFileBytes(partial, "SQLite format 3"));
    const std::string foreign = folder + "/notes.txt.partial";
    ASSERT_TRUE(WriteFileBytes(foreign, "not ours"));

    ASSERT_TRUE(RegistryOpenStore(store, true));
    ASSERT_TRUE(MakeDailyBackupIfDue());
    ASSERT_EQ(ListBackups().size(), 1u) << "the day's backup is made";
    EXPECT_TRUE(FileExists(partial)) << "a copy written a moment ago may still be in the making";

    // Once nobody has written it for a while, it goes; other programs' files stay.
    const std::time_t old = ::time(nullptr) - 3600;
    const timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, partial.c_str(), times, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, foreign.c_str(), times, 0), 0);
    // The clock has to move to the next day, because on the 5th the backup is already made and the
    // call would have nothing to do.
    clock.Set(Day(6));
    ASSERT_TRUE(MakeDailyBackupIfDue());
    EXPECT_FALSE(FileExists(partial));
    // This file is just as old and ends in .partial too, but its name is not that of a backup, so
    // it must be left alone.
    EXPECT_TRUE(FileExists(foreign));
    EXPECT_EQ(ListBackups().size(), 2u);
}

TEST_F(Recovery, WithTheClockSetBackTheBackupJustMadeIsKept) {
    FakeClock clock(Day(1));
    MakeStore(store, 1);
    // Fills the daily quota exactly, starting on the 10th, so the next daily backup forces one
    // out.
    for (int day = 10; day < 10 + kDailyBackupsKept; ++day) {
        clock.Set(Day(day));
        ASSERT_TRUE(MakeDailyBackupIfDue());
    }
    // Earlier than every backup there is. Clearing out strictly by date would delete the new
    // backup as soon as it was made; the oldest of the others has to go instead.
    clock.Set(Day(2));
    ASSERT_TRUE(MakeDailyBackupIfDue());
    ASSERT_TRUE(MakeSafetyBackup());
    const std::vector<StoreBackup> backups = ListBackups();
    // The daily quota is full again and the one safety backup comes on top.
    EXPECT_EQ(backups.size(), static_cast<std::size_t>(kDailyBackupsKept) + 1);
    const auto made = [&](const std::string& name) {
        return FileExists(dir.File("backups/" + name));
    };
    EXPECT_TRUE(made("daily-2026-12-02-120000.sqlite3"));
    EXPECT_TRUE(made("before-2026-12-02-120000.sqlite3"));
    EXPECT_FALSE(made("daily-2026-12-10-120000.sqlite3")) << "the oldest other one went";
}

TEST_F(Recovery, SafetyBackupsWithinOneSecondEachKeepTheirOwnState) {
    FakeClock clock(Day(4));
    MakeStore(store, 1);
    ASSERT_TRUE(MakeSafetyBackup());
    // The store changes, and the next command's backup comes within the same second.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kUrls), ERROR_SUCCESS);
    ASSERT_TRUE(MakeSafetyBackup());
    const std::vector<StoreBackup> backups = ListBackups();
    ASSERT_EQ(backups.size(), 2u);
    // The list ends with the oldest, which must still describe the store before the deletion; a
    // second backup under the same name would have overwritten it.
    EXPECT_NE(DescribeBackup(backups.back()).find("100 bookmarks"), std::string::npos)
        << "the first state is still there";
    // The second of the clock was already taken, so the later backup is stamped one second ahead,
    // which keeps both the names and the order apart.
    EXPECT_EQ(backups.front().when, Day(4) + 1);
}

TEST_F(Recovery, ABackupThatCannotBeMadeIsToldOnceAndTheStartGoesOn) {
    FakeClock clock(Day(3));
    MakeStore(store, 1);
    RegistryCloseStore();
    // A file where the folder of backups would be.
    ASSERT_TRUE(WriteFileBytes(dir.File("backups"), "in the way"));
    Harness h(store);
    // Two starts on the same store: both fail to make the day's backup, but the message may appear
    // only once over the two.
    h.Run();
    h.Run();
    std::vector<std::string> told;
    for (const std::string& text : h.MessageTexts())
        if (text.find("could not make a backup") != std::string::npos) told.push_back(text);
    EXPECT_EQ(told.size(), 1u);
    // The store itself was opened and left in place although its backup failed.
    EXPECT_TRUE(h.KeyExists(HKEY_CURRENT_USER, kUrls + "\\Group 0"));
}

TEST_F(Recovery, RestoreFromBackupBringsItBackAfterABackupOfThePresent) {
    FakeClock clock(Day(10));
    MakeStore(store, 2);
    RegistryCloseStore();
    Harness h(store);
    h.Run([&] {
        // The start made today's backup: 2 groups. Then a group goes.
        h.host.AnswerMessage(IDOK);
        // Answers are queued before the command that asks for them, because the question comes up
        // while the command is running.
        h.Command(ids::kDeleteGroup);
        EXPECT_EQ(g_groups.size(), 1u);
        clock.Set(Day(10) + 600);

        // Cancel at the question changes nothing.
        h.host.AnswerDialog({ids::kRestoreBackupDialog, {}, true});
        // The dialog is answered first and the question after it is cancelled. No safety backup
        // may be made at this point either; the count of two at the end would be three otherwise.
        h.host.AnswerMessage(IDCANCEL);
        h.Command(ids::kRestoreFromBackup);
        EXPECT_EQ(g_groups.size(), 1u);

        // The choice is picked by its text, so it must read exactly as the backup made at the
        // start is described: noon, with both groups.
        h.host.AnswerDialog({ids::kRestoreBackupDialog,
                             {{ids::kBackupChoice, "2026-12-10 12:00 (2 groups, 200 bookmarks)"}},
                             true});
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kRestoreFromBackup);
        EXPECT_EQ(g_groups, (std::vector<std::string>{"Group 0", "Group 1"}));
        EXPECT_EQ(g_bookmarks.size(), 200u);
        // The list shows one group at a time, so 100 rows go with 200 bookmarks in the collection.
        EXPECT_EQ(h.Rows().size(), 100u);
    });
    // Counted after the run has ended, to show that the restored state is in the store and not
    // just on the screen.
    EXPECT_EQ(StoredBookmarks(), 200);
    // The present was kept first: the newest backup holds the one group left.
    const std::vector<StoreBackup> backups = ListBackups();
    ASSERT_EQ(backups.size(), 2u);
    // The newest is the safety copy taken just before the restore, ten minutes after the start's
    // daily one.
    EXPECT_FALSE(backups.front().daily);
    EXPECT_EQ(DescribeBackup(backups.front()), "2026-12-10 12:10 (1 group, 100 bookmarks)");
}

TEST_F(Recovery, RestoreWithoutBackupsSaysSo) {
    Harness h;
    h.Run([&] { h.Command(ids::kRestoreFromBackup); });
    EXPECT_EQ(h.MessageTexts().back(), "There is no backup to restore from yet.");
}

TEST_F(Recovery, AStoreThatCannotBeOpenedSaysWhy) {
    // Not one of ours: a text file, and another program's database.
    ASSERT_TRUE(WriteFileBytes(store, std::string(8192, 'x')));
    StoreOpening opening = OpenStoreRecovering(store, true);
    EXPECT_FALSE(opening.opened);
    EXPECT_EQ(opening.notice,
              "The bookmark store " + store + " cannot be opened. It is not a Vellumark store.");
    EXPECT_EQ(ReadFileBytes(store), std::string(8192, 'x')) << "never written";

    const std::string other = dir.File("other.sqlite3");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // A sound SQLite database, so the refusal here has to come from its tables and not from an
    // unreadable header.
    sqlite3_exec(db, "CREATE TABLE moz_places(id INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    opening = OpenStoreRecovering(other, true);
    EXPECT_NE(opening.notice.find("It is not a Vellumark store."), std::string::npos);

    // A newer version's store.
    const std::string newer = dir.File("newer.sqlite3");
    MakeStore(newer, 1);
    RegistryCloseStore();
    ASSERT_EQ(sqlite3_open(newer.c_str(), &db), SQLITE_OK);
    // The store is made by this program and only its version number is raised, so nothing but that
    // number can cause the refusal.
    sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    opening = OpenStoreRecovering(newer, true);
    EXPECT_NE(opening.notice.find("written by a newer version of Vellumark."), std::string::npos);

    // Locked beyond the timeout by another program.
    const std::string locked = dir.File("locked.sqlite3");
    MakeStore(locked, 1);
    // Closed before the fork, since a SQLite connection must not be carried into a child process.
    RegistryCloseStore();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* holder = nullptr;
        sqlite3_open(locked.c_str(), &holder);
        sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        // The byte is sent only after the lock was requested, and the child then sleeps without
        // closing the database, so the lock lasts until it is killed.
        if (::write(ready[1], "x", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has written; opening earlier could slip in before the lock.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Shortens the wait for the lock to 200 milliseconds, so the test need not sit out the usual
    // timeout; it is set back to 5000 right after the opening.
    RegistrySetBusyTimeout(200);
    opening = OpenStoreRecovering(locked, true);
    RegistrySetBusyTimeout(5000);
    // It opens for reading: the collection shows, and the notice says why it cannot change.
    EXPECT_TRUE(opening.opened);
    EXPECT_TRUE(opening.readOnly);
    EXPECT_TRUE(RegistryStoreReadOnly());
    EXPECT_EQ(StoredBookmarks(), 100);
    EXPECT_NE(opening.notice.find("can only be read. Another program keeps it locked."),
              std::string::npos)
        << opening.notice;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(Recovery, AReadOnlyStoreOpensForReading) {
    MakeStore(store, 1);
    RegistryCloseStore();
    const std::string before = ReadFileBytes(store);
    fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    dir.OpenToAll();
    // The superuser passes over permission bits, so the opening has to run as an ordinary user.
    // OpenToAll lets that user reach the file inside the temporary folder.
    RunUnprivileged([&] {
        const StoreOpening opening = OpenStoreRecovering(store, true);
        EXPECT_TRUE(opening.opened) << opening.notice;
        EXPECT_TRUE(opening.readOnly);
        EXPECT_EQ(opening.notice, "The bookmark store " + store +
                                      " can only be read. It is read-only. Your bookmarks are "
                                      "shown, but no change can be made until Vellumark is "
                                      "started again with a store it can write.");
        EXPECT_EQ(StoredBookmarks(), 100);
        EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, kUrls), ERROR_CANTWRITE);
        // SQLite may report an extended code whose low byte is the primary one: 1032 & 0xFF is 8,
        // which is SQLITE_READONLY.
        EXPECT_EQ(RegistryLastFailure() & 0xFF, SQLITE_READONLY);
        RegistryCloseStore();
    });
    EXPECT_EQ(ReadFileBytes(store), before);
}

TEST_F(Recovery, AStoreWithoutPermissionSaysSo) {
    MakeStore(store, 1);
    RegistryCloseStore();
    fs::permissions(store, fs::perms::none);
    dir.OpenToAll();
    RunUnprivileged([&] {
        const StoreOpening opening = OpenStoreRecovering(store, true);
        // Unlike the store that is merely read-only, this one cannot be read either, so there is
        // nothing to show and the opening fails.
        EXPECT_FALSE(opening.opened);
        EXPECT_NE(opening.notice.find("You have no permission to open it."), std::string::npos)
            << opening.notice;
    });
}

}  // namespace

namespace {

// The check left for later (the window's start): a worker's check of the file tells damage, the
// first write runs the check itself when none came yet, and a damaged store is never written.
class CheckedLater : public Recovery {};

TEST_F(CheckedLater, ASoundStoreIsWrittenOnceItsCheckPassed) {
    MakeStore(store, 10);
    RegistryCloseStore();
    const StoreOpening opening = OpenStoreRecovering(store, true, true);
    ASSERT_TRUE(opening.opened) << opening.notice;
    // The third argument puts the full check off: the store is open and readable, but not yet
    // known to be sound.
    EXPECT_TRUE(RegistryStoreCheckPending());
    EXPECT_EQ(RegistryFileCheck(store), FileCheck::Intact);
    // Passes on the result of the check made on the file, after which writing goes ahead without
    // another check.
    RegistryStoreCheckPassed();
    EXPECT_FALSE(RegistryStoreCheckPending());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kUrls + "\\Group 0", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "New", 0, REG_SZ, "http://new/", 12), ERROR_SUCCESS);
    RegCloseKey(key);
    // The 1,000 bookmarks made at the start and the one just written.
    EXPECT_EQ(StoredBookmarks(), 1001);
}

TEST_F(CheckedLater, ADamagedStoreIsNeverWrittenAndComesBackFromItsBackup) {
    FakeClock clock(Day(20));
    MakeStore(store, 10);
    ASSERT_TRUE(MakeDailyBackupIfDue());
    RegistryCloseStore();
    Damage(store);
    const std::string damaged = ReadFileBytes(store);
    clock.Set(Day(21));
    const StoreOpening opening = OpenStoreRecovering(store, true, true);
    ASSERT_TRUE(opening.opened) << opening.notice;
    ASSERT_TRUE(RegistryStoreCheckPending()) << "the schema alone shows no damage";
    // The check reads the file by its path, apart from the open store, and so finds the damage
    // that the opening did not meet.
    EXPECT_EQ(RegistryFileCheck(store), FileCheck::Damaged);
    // A write before any check came runs the check and is refused.
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kUrls + "\\Group 0", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    // No result of a check has been passed on yet, so the write has to find out for itself. It
    // must fail before a byte of the file changes, because the copy set aside is compared with the
    // damaged bytes below.
    EXPECT_NE(RegSetValueExA(key, "New", 0, REG_SZ, "http://new/", 12), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(RegistryStoreFoundDamaged());
    EXPECT_FALSE(RegistryCheckStoreNow());
    // Takes over from the store that is open and found damaged: afterwards the damaged file lies
    // aside, the backup is in its place and open, and the mark of damage is gone.
    const StoreOpening recovered = RecoverDamagedOpenStore();
    ASSERT_TRUE(recovered.opened) << recovered.notice;
    EXPECT_NE(recovered.notice.find("was damaged"), std::string::npos) << recovered.notice;
    EXPECT_EQ(ReadFileBytes(store + ".damaged-2026-12-21-120000"), damaged) << "never written";
    EXPECT_EQ(StoredBookmarks(), 1000);
    EXPECT_FALSE(RegistryStoreFoundDamaged());
}

}  // namespace
