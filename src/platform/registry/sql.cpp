// The registry on SQLite: the file, its schema and its statements.
//
// One database holds every key and value of the three roots:
//   keys(id, parent, name, folded)            UNIQUE(parent, folded); roots are ids 1..3, parent 0
//   vals(id, key, name, folded, type, data)   UNIQUE(key, folded); id gives the creation order
// `folded` is the name with ASCII letters in upper case, so names compare ignoring case, keep
// their spelling in `name`, and sub-keys list in the order Windows lists them (ORDER BY folded).
// A value that is replaced is updated in place (upsert), so it keeps its id, its place in the
// listing and its first spelling; one set to the bytes it holds is not written at all. Key ids are
// never reused (AUTOINCREMENT), so a handle on a deleted key stays deleted even when a key of the
// same name is created again.
//
// Every SQL text below is a constant (the many-row insert repeats a constant row of parameters);
// names and data always travel as bound parameters.
//
// Listing by index (RegEnumKeyExA, RegEnumValueA) reads from a listing cached in the handle.
// The cache is stamped with the key's change counter (kept per key id in this process) and a
// store-wide epoch; the epoch moves when a key is deleted, a transaction rolls back, the view
// of associations changes, or another connection committed (PRAGMA data_version).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/registry/internal.h"
#include "platform/system/files.h"

namespace registry_detail {

int g_busyTimeoutMs = 5000;
std::uint64_t g_storeCounter = 0;
std::uint64_t g_epoch = 1;
std::shared_ptr<AssociationView> g_view;
std::unordered_set<HKEY> g_handles;
RegistryKeyHandle g_roots[3];
std::unique_ptr<Store> g_store;
int g_lastFailure = 0;
StoreProblem g_openProblem = StoreProblem::None;

bool FileIntact(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    bool intact = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW &&
                  std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    // One line "ok" and nothing more.
    if (intact) intact = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return intact;
}

namespace {
// Writes left before the injected failure starts (-1: none injected), and its result.
int g_writesBeforeFailure = -1;
int g_injectedFailure = SQLITE_FULL;
}  // namespace

namespace {
// A statement that changes rows; transaction control (which SQLite counts as writing) is none.
bool ChangesRows(const Store& store, sqlite3_stmt* s) {
    return !sqlite3_stmt_readonly(s) && s != store.begin && s != store.commit &&
           s != store.rollback && s != store.savepoint && s != store.release &&
           s != store.rollbackTo;
}
}  // namespace

int StepStatement(sqlite3_stmt* s) {
    // No write reaches a store before its integrity check has passed.
    if (g_store && g_store->checkPending && ChangesRows(*g_store, s)) {
        g_store->checkPending = false;
        g_store->foundDamaged = !FileIntact(g_store->db);
    }
    if (g_store && g_store->foundDamaged && ChangesRows(*g_store, s)) {
        g_lastFailure = SQLITE_CORRUPT;
        return SQLITE_CORRUPT;
    }
    if (g_writesBeforeFailure >= 0 && !sqlite3_stmt_readonly(s)) {
        if (g_writesBeforeFailure == 0) {
            g_lastFailure = g_injectedFailure;
            return g_injectedFailure;
        }
        --g_writesBeforeFailure;
    }
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        g_lastFailure = sqlite3_extended_errcode(sqlite3_db_handle(s));
    return rc;
}

std::string UpperFold(std::string_view text) {
    std::string out;
    AppendUpperFold(out, text);
    return out;
}

void AppendUpperFold(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.append(text);
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 32);
}

bool ComponentIs(const std::string& a, std::string_view upper) {
    return UpperFold(a) == upper;
}

int Run(sqlite3_stmt* s) {
    const int rc = StepStatement(s);
    sqlite3_reset(s);
    return rc;
}

// Notices commits of other connections: they may have changed any key.
void CheckDataVersion(Store* s) {
    sqlite3_int64 v = -1;
    {
        Use u(s->pragmaDataVersion);
        if (u.Step() == SQLITE_ROW) v = u.ColInt(0);
    }
    if (v != s->dataVersion) {
        if (s->dataVersion != -1) ++s->changesElsewhere;
        s->dataVersion = v;
        ++g_epoch;
    }
}

// Within a transaction nobody else can commit, so the check is needed only outside.
void Refresh(Store* s) {
    if (s->depth == 0) CheckDataVersion(s);
}

namespace {

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS vals("
    " id INTEGER PRIMARY KEY,"
    " key INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE(key, folded));"
    "INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES"
    " (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),"
    " (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
    " (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE');"
    "PRAGMA user_version = 1;";

// The user_version of the stores this program writes.
constexpr sqlite3_int64 kStoreFormat = 1;

StoreProblem ProblemOfErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return StoreProblem::NoPermission;
        case EROFS:
            return StoreProblem::ReadOnly;
        case ENOSPC:
        case EDQUOT:
            return StoreProblem::DiskFull;
        default:
            return StoreProblem::Other;
    }
}

StoreProblem ProblemOfResult(int result) {
    switch (result & 0xFF) {
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return StoreProblem::NoPermission;
        case SQLITE_READONLY:
            return StoreProblem::ReadOnly;
        case SQLITE_FULL:
            return StoreProblem::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreProblem::Locked;
        case SQLITE_NOTADB:
            return StoreProblem::NotAStore;
        case SQLITE_CORRUPT:
            return StoreProblem::Damaged;
        default:
            return StoreProblem::Other;
    }
}

// One integer a query answers, or nullopt with the failure's result in `result`.
std::optional<sqlite3_int64> QueryInt(sqlite3* db, const char* sql, int& result) {
    sqlite3_stmt* st = nullptr;
    result = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::optional<sqlite3_int64> value;
    if (result == SQLITE_OK) {
        result = sqlite3_step(st);
        if (result == SQLITE_ROW) {
            value = sqlite3_column_int64(st, 0);
            result = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return value;
}

// An empty file, or one of our stores that is not newer than this program and is intact;
// current tells whether it already holds this program's schema and the three roots.
// thorough: PRAGMA quick_check too (a store checked so once need not be checked again).
StoreProblem CheckStoreFile(sqlite3* db, bool& current, bool thorough) {
    current = false;
    int result = SQLITE_OK;
    const auto tables =
        QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", result);
    if (!tables) return ProblemOfResult(sqlite3_extended_errcode(db));
    if (*tables == 0) return StoreProblem::None;
    const auto ours = QueryInt(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals')",
        result);
    const auto version = QueryInt(db, "PRAGMA user_version", result);
    if (!ours || !version) return ProblemOfResult(sqlite3_extended_errcode(db));
    if (*ours != 2 || *version < 1) return StoreProblem::NotAStore;
    if (*version > kStoreFormat) return StoreProblem::NewerFormat;
    if (thorough && !FileIntact(db)) return StoreProblem::Damaged;
    const auto roots = QueryInt(db, "SELECT count(*) FROM keys WHERE id IN (1, 2, 3)", result);
    current = *version == kStoreFormat && roots && *roots == 3;
    return StoreProblem::None;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// CheckStoreFile through a connection that reads only and never checkpoints a journal into the
// file when it closes.
StoreProblem CheckThroughReader(const std::string& path, bool& blank, bool thorough) {
    blank = false;
    sqlite3* db = nullptr;
    StoreProblem problem = StoreProblem::None;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        problem = ProblemOfResult(sqlite3_extended_errcode(db));
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, g_busyTimeoutMs);
        int result = SQLITE_OK;
        const auto tables =
            QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", result);
        bool current = false;
        problem = CheckStoreFile(db, current, thorough);
        blank = problem == StoreProblem::None && tables && *tables == 0;
    }
    sqlite3_close(db);
    return problem;
}

bool FileSize(const std::string& path, off_t& size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    size = st.st_size;
    return true;
}

}  // namespace

StoreProblem CheckFileReadOnly(const std::string& path, bool& blank, bool thorough) {
    blank = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? StoreProblem::None : ProblemOfErrno(errno);
    if (!S_ISREG(st.st_mode)) return StoreProblem::Other;
    off_t walSize = 0;
    const bool journal = FileSize(path + "-wal", walSize) && walSize > 0;
    if (st.st_size == 0 && !journal) {
        blank = true;
        return StoreProblem::None;
    }
    const StoreProblem problem = CheckThroughReader(path, blank, thorough);
    if (!journal || (problem != StoreProblem::NotAStore && problem != StoreProblem::Damaged))
        return problem;
    // Unsound with its journal: a copy of the file alone tells whether the journal is the
    // cause (another database's journal, or one that does not fit this file).
    const std::string folder = MakePrivateTempFolder("vellumark-check");
    if (folder.empty()) return problem;
    const std::string alone = folder + "/store.sqlite3";
    bool aloneBlank = false;
    const bool sound = CopyWholeFile(path, alone) &&
                       CheckThroughReader(alone, aloneBlank, thorough) == StoreProblem::None;
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((alone + suffix).c_str());
    ::rmdir(folder.c_str());
    return sound ? StoreProblem::StrangeJournal : problem;
}

void CloseStore() {
    g_store.reset();
    ++g_epoch;
}

namespace {

// What is not ours is never written, nor is a journal beside it checkpointed into it; what is
// damaged is left as it is for recovery. So the file is first read only, and made when missing
// only for writing.
StoreProblem CheckAndMakeFile(const std::string& path, bool reading, bool thorough) {
    bool blank = false;
    if (const StoreProblem problem = CheckFileReadOnly(path, blank, thorough);
        problem != StoreProblem::None)
        return problem;
    if (reading) {
        // An empty file read only has no collection to show.
        if (blank || ::access(path.c_str(), F_OK) != 0) return StoreProblem::ReadOnly;
    } else {
        if (!MakeFoldersFor(path)) return ProblemOfErrno(errno);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return ProblemOfErrno(errno);
        ::close(fd);
    }
    return StoreProblem::None;
}

// Opens the store's connection; current tells whether the file holds this program's schema.
StoreProblem Connect(Store& s, bool& current) {
    const bool reading = s.readOnly;
    const std::string name = s.path.empty() ? std::string(":memory:") : s.path;
    const int mode = reading ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(name.c_str(), &s.db, mode | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return ProblemOfResult(sqlite3_extended_errcode(s.db));
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, g_busyTimeoutMs);
    if (reading) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    current = false;
    if (!s.path.empty()) {
        // Checked whole by the reader a moment ago.
        if (const StoreProblem problem = CheckStoreFile(s.db, current, false);
            problem != StoreProblem::None)
            return problem;
        if (reading && !current) return StoreProblem::ReadOnly;
        if (!reading && !Exec(s.db, "PRAGMA journal_mode=WAL"))
            return ProblemOfResult(sqlite3_extended_errcode(s.db));
    }
    Exec(s.db, kStoreCacheSize);
    return StoreProblem::None;
}

// The write lock is taken to see that the store can be written; a store that holds the schema
// already is not written to by opening it.
StoreProblem MakeSchema(Store& s, bool current) {
    Exec(s.db, "PRAGMA synchronous=FULL");
    if (!Exec(s.db, "BEGIN IMMEDIATE")) return ProblemOfResult(sqlite3_extended_errcode(s.db));
    if ((!current && !Exec(s.db, kSchema)) || !Exec(s.db, "COMMIT")) {
        const StoreProblem problem = ProblemOfResult(sqlite3_extended_errcode(s.db));
        Exec(s.db, "ROLLBACK");
        return problem;
    }
    return StoreProblem::None;
}

// The many-row insert: kInsertRows rows of five parameters each.
std::string InsertRowsSql() {
    // OR FAIL: a failing row leaves the rows before it to the enclosing level's rollback, where
    // ABORT would copy every page each statement touches into a statement journal first.
    std::string insertRows = "INSERT OR FAIL INTO vals(key, name, folded, type, data) VALUES ";
    for (std::size_t r = 0; r < kInsertRows; ++r) {
        const int p = static_cast<int>(r) * 5;
        insertRows += (r ? ", (?" : "(?") + std::to_string(p + 1) + ", ?" + std::to_string(p + 2) +
                      ", ?" + std::to_string(p + 3) + ", ?" + std::to_string(p + 4) + ", ?" +
                      std::to_string(p + 5) + ")";
    }
    return insertRows;
}

bool PrepareStatements(Store* s) {
    const std::string insertRows = InsertRowsSql();
    struct Sql {
        sqlite3_stmt** stmt;
        const char* text;
    };
    const Sql statements[] = {
        {&s->findChild, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2"},
        {&s->insertKey, "INSERT INTO keys(parent, name, folded) VALUES (?1, ?2, ?3)"},
        {&s->keyExists, "SELECT 1 FROM keys WHERE id = ?1"},
        {&s->listChildren, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded"},
        {&s->hasChildren, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1"},
        {&s->listValues, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id"},
        {&s->listChildIds, "SELECT id, name FROM keys WHERE parent = ?1 ORDER BY folded"},
        {&s->allValues, "SELECT key, name, type, data FROM vals ORDER BY id"},
        {&s->countValues, "SELECT count(*) FROM vals WHERE key = ?1"},
        {&s->getValue, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2"},
        {&s->upsertValue,
         "INSERT INTO vals(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
         " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"
         " WHERE type IS NOT excluded.type OR data IS NOT excluded.data"},
        {&s->deleteValue, "DELETE FROM vals WHERE key = ?1 AND folded = ?2"},
        {&s->deleteKeyValues, "DELETE FROM vals WHERE key = ?1"},
        {&s->deleteKeyRow, "DELETE FROM keys WHERE id = ?1"},
        {&s->deleteTreeValues,
         "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL"
         " SELECT k.id FROM keys k JOIN t ON k.parent = t.id)"
         " DELETE FROM vals WHERE key IN (SELECT id FROM t)"},
        {&s->deleteDescendants,
         "WITH RECURSIVE t(id) AS (SELECT id FROM keys WHERE parent = ?1 UNION ALL"
         " SELECT k.id FROM keys k JOIN t ON k.parent = t.id)"
         " DELETE FROM keys WHERE id IN (SELECT id FROM t)"},
        {&s->listValueRows,
         "SELECT key, id, name, type, data FROM vals WHERE key = ?1 ORDER BY id"},
        {&s->scanValueRows, "SELECT key, id, name, type, data FROM vals ORDER BY id"},
        {&s->insertValue,
         "INSERT INTO vals(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&s->insertValues, insertRows.c_str()},
        {&s->updateValueRow, "UPDATE vals SET type = ?2, data = ?3 WHERE id = ?1"},
        {&s->deleteValueRow, "DELETE FROM vals WHERE id = ?1"},
        {&s->pragmaDataVersion, "PRAGMA data_version"},
        {&s->begin, "BEGIN IMMEDIATE"},
        {&s->commit, "COMMIT"},
        {&s->rollback, "ROLLBACK"},
        {&s->savepoint, "SAVEPOINT registry_nested"},
        {&s->release, "RELEASE registry_nested"},
        {&s->rollbackTo, "ROLLBACK TO registry_nested"},
    };
    for (const Sql& q : statements)
        if (sqlite3_prepare_v3(s->db, q.text, -1, SQLITE_PREPARE_PERSISTENT, q.stmt, nullptr) !=
            SQLITE_OK)
            return false;
    return true;
}

}  // namespace

bool OpenStore(const std::string& path, bool plain, bool reading, bool checkLater) {
    CloseStore();
    g_openProblem = StoreProblem::None;
    const auto refuse = [](StoreProblem problem) {
        g_openProblem = problem;
        return false;
    };
    auto s = std::make_unique<Store>();
    s->plain = plain;
    s->path = path;
    s->readOnly = reading;
    if (reading && path.empty()) return refuse(StoreProblem::Other);
    bool current = false;
    checkLater = checkLater && !path.empty();
    StoreProblem problem =
        path.empty() ? StoreProblem::None : CheckAndMakeFile(path, reading, !checkLater);
    if (problem == StoreProblem::None) problem = Connect(*s, current);
    if (problem == StoreProblem::None && !reading) problem = MakeSchema(*s, current);
    if (problem != StoreProblem::None) return refuse(problem);
    if (!PrepareStatements(s.get())) return false;
    s->id = ++g_storeCounter;
    s->checkPending = checkLater;
    CheckDataVersion(s.get());
    g_store = std::move(s);
    ++g_epoch;
    return true;
}

Store* EnsureStore() {
    if (!g_store) OpenStore(RegistryDefaultPath(), false);
    return g_store.get();
}

}  // namespace registry_detail

using namespace registry_detail;

// --- Failures and limits for tests -----------------------------------------------------

void RegistryFailWritesAfter(int writes, int sqliteResult) {
    g_writesBeforeFailure = writes;
    g_injectedFailure = sqliteResult;
}

void RegistryLimitGrowth(bool limited) {
    // A limit below the present size stays at the present size.
    if (Store* s = EnsureStore())
        Exec(s->db, limited ? "PRAGMA max_page_count=1" : "PRAGMA max_page_count=4294967294");
}
