// The registry on SQLite.
//
// One database holds every key and value of the three roots:
//   keys(id, parent, name, folded)            UNIQUE(parent, folded); roots are ids 1..3, parent 0
//   vals(id, key, name, folded, type, data)   UNIQUE(key, folded); id gives the creation order
// `folded` is the name with ASCII letters in upper case, so names compare ignoring case, keep
// their spelling in `name`, and sub-keys list in the order Windows lists them (ORDER BY folded).
// A value that is replaced is updated in place (upsert), so it keeps its id, its place in the
// listing and its first spelling. Key ids are never reused (AUTOINCREMENT), so a handle on a
// deleted key stays deleted even when a key of the same name is created again.
//
// Every SQL text below is a constant; names and data always travel as bound parameters.
//
// Listing by index (RegEnumKeyExA, RegEnumValueA) reads from a listing cached in the handle.
// The cache is stamped with the key's change counter (kept per key id in this process) and a
// store-wide epoch; the epoch moves when a key is deleted, a transaction rolls back, the view
// of associations changes, or another connection committed (PRAGMA data_version).

#include "platform/registry/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

// Where a handle points: a key row of the file, or a path of the association view.
struct KeyRef {
    int root = 1;          // 0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER, 2 HKEY_LOCAL_MACHINE
    bool view = false;     // answered read-only from the AssociationView
    std::string viewPath;  // path below HKEY_CLASSES_ROOT when view
    sqlite3_int64 id = 0;  // row of keys when not view
    std::vector<std::string> path;  // components below the root (to find Software\CLASSES)
};

}  // namespace

// What an HKEY points to. Besides its target, a handle keeps the id of the store it was made for,
// so that it is refused once another store is open, and two listings that index-based enumeration
// reads from. The three roots are static objects of this type; the others are created by NewHandle
// and deleted by RegCloseKey.
struct RegistryKeyHandle {
    bool isRoot = false;
    std::uint64_t store = 0;  // the store the handle belongs to
    KeyRef ref;
    std::uint64_t checkedEpoch = 0;  // epoch at which the key was last seen to exist

    // The listing is usable while the flag is set and both stamps match: subGen the key's own
    // change counter, subEpoch the store-wide epoch. The value listing below has its own flag and
    // stamps, so either can be filled without the other.
    bool subValid = false;
    std::uint64_t subGen = 0, subEpoch = 0;
    std::vector<std::string> subKeys;

    bool valValid = false;
    std::uint64_t valGen = 0, valEpoch = 0;
    std::vector<RegistryValue> values;

    void DropCaches() {
        subValid = valValid = false;
        subKeys.clear();
        values.clear();
        // g_epoch starts at 1 and only grows, so 0 matches no epoch and forces a new look at the
        // key's row.
        checkedEpoch = 0;
    }
};

namespace {

int g_busyTimeoutMs = 5000;
constexpr sqlite3_int64 kRootId[3] = {1, 2, 3};

// Serializes the public calls, which the connection relies on because it is opened with
// SQLITE_OPEN_NOMUTEX. It is recursive, so an AssociationView called under the lock may call back
// into the registry on the same thread.
std::recursive_mutex g_mutex;
// Store ids start at 1. The roots begin with store 0, so their first use always binds them to the
// open store.
std::uint64_t g_storeCounter = 0;
std::uint64_t g_epoch = 1;
std::shared_ptr<AssociationView> g_view;
std::unordered_set<HKEY> g_handles;
RegistryKeyHandle g_roots[3];

// Only the ASCII letters change: 'k' (107) becomes 'K' (75), and the bytes of a multi-byte UTF-8
// character stay as they are. Uniqueness and sub-key order in the file rest on this result, so a
// changed folding would no longer find keys already stored.
std::string UpperFold(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// Folds just the first argument; `upper` must already be in upper case or nothing matches.
bool ComponentIs(const std::string& a, std::string_view upper) {
    return UpperFold(a) == upper;
}

// One use of a prepared statement; resets it when done. Blobs are bound without copying, so
// what is bound must outlive the Use.
class Use {
  public:
    explicit Use(sqlite3_stmt* s) : m_s(s) {}
    ~Use() {
        // A statement left in mid-read would keep its read transaction open, so it is reset on
        // every way out. Clearing the bindings drops pointers to buffers that may be gone before
        // the next use.
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Use& Int(int i, sqlite3_int64 v) {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    Use& Blob(int i, std::string_view v) {
        // SQLite binds a null pointer as NULL, which the NOT NULL columns refuse. An empty name or
        // empty data therefore needs a real address with length 0.
        static const char kEmpty[1] = {0};
        sqlite3_bind_blob64(m_s, i, v.empty() ? kEmpty : v.data(), v.size(), SQLITE_STATIC);
        return *this;
    }
    int Step() { return sqlite3_step(m_s); }
    sqlite3_int64 ColInt(int c) { return sqlite3_column_int64(m_s, c); }
    std::string ColBlob(int c) {
        const void* p = sqlite3_column_blob(m_s, c);
        const int n = sqlite3_column_bytes(m_s, c);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n))
                 : std::string();
    }

  private:
    sqlite3_stmt* m_s;
};

// One open database with all that must vanish with it: prepared statements, transaction depth and
// change counters. Opening again builds a new Store with a new id, which is how handles and guards
// of the former one are recognized.
struct Store {
    sqlite3* db = nullptr;
    bool plain = false;
    std::uint64_t id = 0;
    int depth = 0;  // open transaction levels (RegistryTransaction guards and internal ones)
    // The outermost RegistryTransaction could not begin (the file stayed busy beyond the
    // timeout): until it ends every write fails at once, so that none of it reaches the file
    // piecemeal and nothing waits for the lock again.
    bool doomed = false;
    sqlite3_int64 dataVersion = -1;
    // A key without an entry counts as generation 0. The counters are not turned back by a
    // rollback; the epoch covers that case.
    std::unordered_map<sqlite3_int64, std::uint64_t> keyGen;

    sqlite3_stmt* findChild = nullptr;
    sqlite3_stmt* insertKey = nullptr;
    sqlite3_stmt* keyExists = nullptr;
    sqlite3_stmt* listChildren = nullptr;
    sqlite3_stmt* hasChildren = nullptr;
    sqlite3_stmt* listValues = nullptr;
    sqlite3_stmt* getValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    sqlite3_stmt* deleteKeyValues = nullptr;
    sqlite3_stmt* deleteKeyRow = nullptr;
    sqlite3_stmt* deleteTreeValues = nullptr;
    sqlite3_stmt* deleteDescendants = nullptr;
    sqlite3_stmt* pragmaDataVersion = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* savepoint = nullptr;
    sqlite3_stmt* release = nullptr;
    sqlite3_stmt* rollbackTo = nullptr;

    // The destructor finalizes exactly what this list names, so a new statement member has to be
    // added here as well.
    std::vector<sqlite3_stmt**> All() {
        return {&findChild,         &insertKey,         &keyExists,    &listChildren,
                &hasChildren,       &listValues,        &getValue,     &upsertValue,
                &deleteValue,       &deleteKeyValues,   &deleteKeyRow, &deleteTreeValues,
                &deleteDescendants, &pragmaDataVersion, &begin,        &commit,
                &rollback,          &savepoint,         &release,      &rollbackTo};
    }

    // Statements go before the connection, since sqlite3_close_v2 keeps a connection alive while
    // one of its statements exists. Members never prepared are null, which sqlite3_finalize
    // accepts, so a half-opened Store can be destroyed too.
    ~Store() {
        for (sqlite3_stmt** s : All()) sqlite3_finalize(*s);
        if (db) sqlite3_close_v2(db);
    }

    std::uint64_t Gen(sqlite3_int64 key) const {
        auto it = keyGen.find(key);
        return it == keyGen.end() ? 0 : it->second;
    }
    void Bump(sqlite3_int64 key) { ++keyGen[key]; }
};

std::unique_ptr<Store> g_store;

// Resets at once, which suits BEGIN, COMMIT and the savepoint commands: they bind nothing and
// return no rows. The result is the step's own, with SQLITE_DONE as success.
int Run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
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
        s->dataVersion = v;
        ++g_epoch;
    }
}

// Within a transaction nobody else can commit, so the check is needed only outside.
void Refresh(Store* s) {
    if (s->depth == 0) CheckDataVersion(s);
}

// Running this on an existing file changes no rows, because tables and roots are made only when
// absent. With ids 1 to 3 taken by the roots, AUTOINCREMENT gives the first created key id 4. BLOB
// values compare byte by byte, without a collation, so the order of `folded` is plain byte order.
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

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Creates each folder leading to the file, outermost first: for "/a/b/r.db" it makes "/a" and then
// "/a/b". A bare file name, or a file directly under "/", needs none.
bool MakeFolders(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string dir = file.substr(0, slash);
    std::size_t pos = 0;
    while (true) {
        pos = dir.find('/', pos + 1);
        const std::string part = dir.substr(0, pos);
        // EEXIST is accepted here even if a plain file bears the name; the stat at the end finds
        // out whether the last part really is a folder.
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Handles are not freed here. They stay in g_handles until RegCloseKey, but their store id no
// longer matches, so Check refuses them. The caller holds g_mutex.
void CloseStoreLocked() {
    g_store.reset();
    ++g_epoch;
}

// The former store is closed first, so a failure leaves none open, and the next call that needs
// one tries the default path. The new Store reaches g_store only at the end; until then each early
// return destroys it and closes what was opened. The caller holds g_mutex.
bool OpenStoreLocked(const std::string& path, bool plain) {
    CloseStoreLocked();
    auto s = std::make_unique<Store>();
    s->plain = plain;
    if (!path.empty()) {
        if (!MakeFolders(path)) return false;
        // The file is created here rather than by SQLite, which is opened below without
        // SQLITE_OPEN_CREATE, so that a new file is readable and writable by its owner alone.
        // SQLite treats an empty file as a new database.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
    }
    const std::string name = path.empty() ? std::string(":memory:") : path;
    if (sqlite3_open_v2(name.c_str(), &s->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_extended_result_codes(s->db, 1);
    sqlite3_busy_timeout(s->db, g_busyTimeoutMs);
    if (!path.empty() && !Exec(s->db, "PRAGMA journal_mode=WAL")) return false;
    Exec(s->db, "PRAGMA synchronous=FULL");
    Exec(s->db, "PRAGMA cache_size=-16384");
    // Takes the write lock before the schema runs, so two processes starting together do not both
    // build the tables; the second waits up to the busy timeout and then finds them present.
    if (!Exec(s->db, "BEGIN IMMEDIATE")) return false;
    if (!Exec(s->db, kSchema) || !Exec(s->db, "COMMIT")) {
        Exec(s->db, "ROLLBACK");
        return false;
    }
    struct Sql {
        sqlite3_stmt** stmt;
        const char* text;
    };
    // Prepared after the schema has been committed, because SQLite resolves table and column names
    // while preparing. The persistent flag tells it that these statements will be kept for long.
    const Sql statements[] = {
        {&s->findChild, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2"},
        {&s->insertKey, "INSERT INTO keys(parent, name, folded) VALUES (?1, ?2, ?3)"},
        {&s->keyExists, "SELECT 1 FROM keys WHERE id = ?1"},
        {&s->listChildren, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded"},
        {&s->hasChildren, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1"},
        {&s->listValues, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id"},
        {&s->getValue, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2"},
        {&s->upsertValue,
         "INSERT INTO vals(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
         " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"},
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
    // The id is taken once nothing more can fail. Reading the data version now sets the starting
    // point against which later commits of other connections are noticed.
    s->id = ++g_storeCounter;
    CheckDataVersion(s.get());
    g_store = std::move(s);
    ++g_epoch;
    return true;
}

Store* EnsureStore() {
    if (!g_store) OpenStoreLocked(RegistryDefaultPath(), false);
    return g_store.get();
}

// Roots are bound lazily: they outlive stores, so the first use after an open finds a differing
// id, drops the old caches and points the root at its fixed row. h must lie within g_roots, since
// its position gives the index.
void SyncRoot(RegistryKeyHandle* h, Store* s) {
    if (h->store == s->id) return;
    const int which = static_cast<int>(h - g_roots);
    h->DropCaches();
    h->store = s->id;
    h->ref = KeyRef{};
    h->ref.root = which;
    h->ref.id = kRootId[which];
    h->ref.view = which == 0 && !s->plain;
}

bool KeyRowExists(Store* s, sqlite3_int64 id) {
    Use u(s->keyExists);
    u.Int(1, id);
    return u.Step() == SQLITE_ROW;
}

// Validates a handle against the open store: ERROR_SUCCESS, ERROR_INVALID_HANDLE, or
// ERROR_KEY_DELETED when its key was deleted meanwhile.
LONG Check(HKEY h, Store*& s) {
    if (!h) return ERROR_INVALID_HANDLE;
    if (!h->isRoot && !g_handles.count(h)) return ERROR_INVALID_HANDLE;
    s = EnsureStore();
    if (!s) return ERROR_CANTREAD;
    if (h->isRoot) {
        SyncRoot(h, s);
        Refresh(s);
        return ERROR_SUCCESS;
    }
    // A handle from a closed store is refused before its row id is used, as the same number may be
    // another key in the new file. The refresh then comes before the epoch comparison because it
    // can move the epoch.
    if (h->store != s->id) return ERROR_INVALID_HANDLE;
    Refresh(s);
    if (!h->ref.view && h->checkedEpoch != g_epoch) {
        if (!KeyRowExists(s, h->ref.id)) return ERROR_KEY_DELETED;
        h->checkedEpoch = g_epoch;
    }
    return ERROR_SUCCESS;
}

// A transaction for one call that makes several changes: the outermost begins and commits
// the database transaction; inside a RegistryTransaction it is a savepoint.
class AutoTxn {
  public:
    explicit AutoTxn(Store* s) : m_s(s) {
        if (s->doomed) return;
        m_nested = s->depth > 0;
        if (Run(m_nested ? s->savepoint : s->begin) != SQLITE_DONE) return;
        // Another connection may have committed while this one waited for the lock. It is checked
        // now because Refresh does nothing once depth is above 0.
        if (!m_nested) CheckDataVersion(s);
        ++s->depth;
        m_open = true;
    }
    ~AutoTxn() {
        if (m_open) Abort();
    }
    AutoTxn(const AutoTxn&) = delete;
    AutoTxn& operator=(const AutoTxn&) = delete;
    bool Ok() const { return m_open; }
    bool Commit() {
        if (!m_open) return false;
        m_open = false;
        --m_s->depth;
        if (Run(m_nested ? m_s->release : m_s->commit) == SQLITE_DONE) return true;
        // A COMMIT that fails, for instance as busy, can leave the transaction open. Without the
        // rollback the next BEGIN would fail inside it.
        Undo();
        return false;
    }
    void Abort() {
        if (!m_open) return;
        m_open = false;
        --m_s->depth;
        Undo();
    }

  private:
    void Undo() {
        if (m_nested) {
            // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so the release
            // has to follow. All levels share one savepoint name, and SQLite picks the most
            // recent.
            Run(m_s->rollbackTo);
            Run(m_s->release);
        } else {
            Run(m_s->rollback);
        }
        // Listings filled during the transaction may show rows that are gone now, and handles may
        // stand on keys that no longer exist; the new epoch makes both be checked again.
        ++g_epoch;
    }
    Store* m_s;
    bool m_nested = false;
    bool m_open = false;
};

// Splits a sub-key path into its names; one trailing backslash is allowed.
bool SplitPath(std::string_view sub, std::vector<std::string>& out) {
    out.clear();
    // "A\B\" yields A and B, but "A\\B" yields an empty name and fails. No names at all is a
    // success and stands for the base key.
    if (!sub.empty() && sub.back() == '\\') sub.remove_suffix(1);
    if (sub.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = sub.find('\\', start);
        const std::string_view part =
            sub.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty()) return false;
        out.emplace_back(part);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::string JoinPath(std::string_view base, const std::vector<std::string>& parts,
                     std::size_t from = 0) {
    std::string out(base);
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (!out.empty()) out += '\\';
        out += parts[i];
    }
    return out;
}

bool ViewKeyExists(const std::string& path) {
    if (!g_view) return false;
    return path.empty() || g_view->KeyExists(path);
}

LONG FindChild(Store* s, sqlite3_int64 parent, const std::string& folded, sqlite3_int64& id) {
    Use u(s->findChild);
    u.Int(1, parent).Blob(2, folded);
    const int rc = u.Step();
    if (rc == SQLITE_ROW) {
        id = u.ColInt(0);
        return ERROR_SUCCESS;
    }
    // SQLITE_DONE means that the child is absent; anything else is a failed read. Walk may create
    // a key only in the first case.
    return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : ERROR_CANTREAD;
}

// Walks the names from the key `from`; creates missing keys when `create` (the caller holds
// a transaction then). `created` tells whether any key was made.
LONG Walk(Store* s, sqlite3_int64 from, const std::vector<std::string>& parts, bool create,
          sqlite3_int64& id, bool& created) {
    id = from;
    for (const std::string& part : parts) {
        const std::string folded = UpperFold(part);
        sqlite3_int64 child = 0;
        const LONG rc = FindChild(s, id, folded, child);
        // The name is stored as given and also folded, so later lookups ignore ASCII case while
        // listings show the first spelling. The parent's counter moves because its list of
        // sub-keys grew.
        if (rc == ERROR_FILE_NOT_FOUND && create) {
            Use u(s->insertKey);
            u.Int(1, id).Blob(2, part).Blob(3, folded);
            if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
            s->Bump(id);
            child = sqlite3_last_insert_rowid(s->db);
            created = true;
        } else if (rc != ERROR_SUCCESS) {
            return rc;
        }
        id = child;
    }
    return ERROR_SUCCESS;
}

// Resolves base\sub into a key reference, creating the keys on the way when `create`.
LONG Resolve(Store* s, HKEY base, std::string_view sub, bool create, KeyRef& out, bool* created) {
    if (created) *created = false;
    std::vector<std::string> parts;
    if (!SplitPath(sub, parts)) return ERROR_INVALID_PARAMETER;
    const KeyRef& from = base->ref;
    out = KeyRef{};
    out.root = from.root;
    if (from.view) {
        out.view = true;
        out.viewPath = JoinPath(from.viewPath, parts);
        if (create) return ERROR_ACCESS_DENIED;
        return ViewKeyExists(out.viewPath) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }
    // The components from the root are gathered even for ordinary keys, since opening Software
    // first and then "Classes\.txt" must reach the view just as one long path does. Both give the
    // view path ".txt". The test applies to root 2 alone; the same names under HKEY_CURRENT_USER
    // are ordinary rows.
    out.path = from.path;
    out.path.insert(out.path.end(), parts.begin(), parts.end());
    if (from.root == 2 && !s->plain && out.path.size() >= 2 &&
        ComponentIs(out.path[0], "SOFTWARE") && ComponentIs(out.path[1], "CLASSES")) {
        out.view = true;
        out.viewPath = JoinPath("", out.path, 2);
        if (create) return ERROR_ACCESS_DENIED;
        return ViewKeyExists(out.viewPath) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }
    bool made = false;
    LONG rc = Walk(s, from.id, parts, false, out.id, made);
    // Existing keys are found without a write lock. Only when one is missing does a transaction
    // begin, and the walk is repeated in full, because another process may have created some of
    // the names meanwhile; `made` then tells what this call really added.
    if (rc == ERROR_FILE_NOT_FOUND && create) {
        AutoTxn txn(s);
        if (!txn.Ok()) return ERROR_CANTWRITE;
        rc = Walk(s, from.id, parts, true, out.id, made);
        if (rc != ERROR_SUCCESS) return rc;
        if (!txn.Commit()) return ERROR_CANTWRITE;
    }
    if (rc == ERROR_SUCCESS && created) *created = made;
    return rc;
}

// The handle is owned by the caller until RegCloseKey, and g_handles records it as valid. Its
// epoch is current because the key has just been resolved.
HKEY NewHandle(Store* s, KeyRef ref) {
    auto* h = new RegistryKeyHandle;
    h->store = s->id;
    h->ref = std::move(ref);
    h->checkedEpoch = g_epoch;
    g_handles.insert(h);
    return h;
}

LONG EnsureSubKeys(Store* s, HKEY h) {
    // A view key has no counter, so 0 stands in and the epoch alone decides. One counter serves
    // both listings of a key, so setting a value also makes its sub-keys be read again.
    const std::uint64_t gen = h->ref.view ? 0 : s->Gen(h->ref.id);
    if (h->subValid && h->subGen == gen && h->subEpoch == g_epoch) return ERROR_SUCCESS;
    h->subKeys.clear();
    h->subValid = false;
    if (!h->ref.view) {
        Use u(s->listChildren);
        u.Int(1, h->ref.id);
        int rc;
        while ((rc = u.Step()) == SQLITE_ROW) h->subKeys.push_back(u.ColBlob(0));
        if (rc != SQLITE_DONE) {
            h->subKeys.clear();
            return ERROR_CANTREAD;
        }
    }
    h->subValid = true;
    h->subGen = gen;
    h->subEpoch = g_epoch;
    return ERROR_SUCCESS;
}

LONG EnsureValues(Store* s, HKEY h) {
    const std::uint64_t gen = h->ref.view ? 0 : s->Gen(h->ref.id);
    if (h->valValid && h->valGen == gen && h->valEpoch == g_epoch) return ERROR_SUCCESS;
    h->values.clear();
    h->valValid = false;
    if (h->ref.view) {
        std::string text;
        // The view offers text without a terminator; the zero is added to give it the form of a
        // stored REG_SZ. No other value exists for a view key.
        if (g_view && g_view->DefaultValue(h->ref.viewPath, text)) {
            text.push_back('\0');
            h->values.push_back(RegistryValue{"", REG_SZ, std::move(text)});
        }
    } else {
        Use u(s->listValues);
        u.Int(1, h->ref.id);
        int rc;
        while ((rc = u.Step()) == SQLITE_ROW)
            h->values.push_back(
                RegistryValue{u.ColBlob(0), static_cast<DWORD>(u.ColInt(1)), u.ColBlob(2)});
        // A partial listing must not be marked valid, or enumeration would end early with
        // ERROR_NO_MORE_ITEMS instead of reporting the error.
        if (rc != SQLITE_DONE) {
            h->values.clear();
            return ERROR_CANTREAD;
        }
    }
    h->valValid = true;
    h->valGen = gen;
    h->valEpoch = g_epoch;
    return ERROR_SUCCESS;
}

// Reads one value of a key; ERROR_FILE_NOT_FOUND when missing.
LONG ReadValue(Store* s, const KeyRef& ref, std::string_view name, DWORD& type, std::string& data) {
    if (ref.view) {
        // Only the unnamed value exists in the view, so a request for any other name is answered
        // without asking it.
        if (!name.empty() || !g_view || !g_view->DefaultValue(ref.viewPath, data))
            return ERROR_FILE_NOT_FOUND;
        data.push_back('\0');
        type = REG_SZ;
        return ERROR_SUCCESS;
    }
    const std::string folded = UpperFold(name);
    Use u(s->getValue);
    u.Int(1, ref.id).Blob(2, folded);
    const int rc = u.Step();
    if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
    if (rc != SQLITE_ROW) return ERROR_CANTREAD;
    type = static_cast<DWORD>(u.ColInt(0));
    data = u.ColBlob(1);
    return ERROR_SUCCESS;
}

// Copies bytes into a caller's buffer with the Win32 size protocol.
LONG CopyOut(const std::string& bytes, unsigned char* data, DWORD* size) {
    // Without a size pointer nothing can be copied, so this is fine just for a caller who wants
    // the type or to test existence.
    if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD need = static_cast<DWORD>(bytes.size());
    if (data) {
        // Nothing is copied when the buffer is short: with 4 bytes needed and 2 offered, *size
        // becomes 4 and the caller can retry. With a null buffer the same number is reported as
        // success.
        if (*size < need) {
            *size = need;
            return ERROR_MORE_DATA;
        }
        if (need) std::memcpy(data, bytes.data(), need);
    }
    *size = need;
    return ERROR_SUCCESS;
}

// Relies on the fixed ids of the schema. View references keep id 0 and are excluded by their flag.
bool IsRootKey(const KeyRef& ref) {
    return !ref.view && ref.id >= 1 && ref.id <= 3;
}

}  // namespace

// --- Where the store lives --------------------------------------------------------------

bool RegistryOpenStore(const std::string& path, bool plainClassesRoots) {
    std::lock_guard lock(g_mutex);
    return OpenStoreLocked(path, plainClassesRoots);
}

void RegistryCloseStore() {
    std::lock_guard lock(g_mutex);
    CloseStoreLocked();
}

std::string RegistryDefaultPath() {
    std::string base;
    // A relative XDG_DATA_HOME is ignored, since the store would then depend on the working
    // directory. Next comes HOME, and the user database is asked only when HOME is unset or empty.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); h && h[0]) {
            home = h;
        } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
            home = pw->pw_dir;
        }
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // With trailing slashes cut off, "/data//" gives "/data/vellumark/registry.sqlite3".
    return base + "/vellumark/registry.sqlite3";
}

void RegistrySetBusyTimeout(int milliseconds) {
    std::lock_guard lock(g_mutex);
    // The number is kept for stores opened later and also applied to the one already open.
    g_busyTimeoutMs = milliseconds;
    if (g_store) sqlite3_busy_timeout(g_store->db, milliseconds);
}

void RegistrySetAssociationView(std::shared_ptr<AssociationView> view) {
    std::lock_guard lock(g_mutex);
    g_view = std::move(view);
    // View listings carry no change counter, so the epoch is the one thing that tells handles
    // their cached default value is out of date.
    ++g_epoch;
}

HKEY RegistryRoot(int which) {
    // A function-local static runs this once, before the first root is handed out. Check relies on
    // isRoot to accept these objects, which are not in g_handles.
    static const bool init = [] {
        for (RegistryKeyHandle& r : g_roots) r.isRoot = true;
        return true;
    }();
    (void)init;
    if (which < 0 || which > 2) return nullptr;
    return &g_roots[which];
}

// Opens one level for a group of calls. After a failed outermost begin the guard still counts as a
// level, so that guards nested in it keep the depth right, while the doomed flag makes the writes
// fail. A nested savepoint that fails adds no level, and that guard's Commit returns false.
RegistryTransaction::RegistryTransaction() {
    std::lock_guard lock(g_mutex);
    Store* s = EnsureStore();
    if (!s) return;
    const bool nested = s->depth > 0;
    if (!s->doomed) {
        if (Run(nested ? s->savepoint : s->begin) == SQLITE_DONE) {
            if (!nested) CheckDataVersion(s);
        } else if (!nested) {
            s->doomed = true;  // writes fail until this guard ends
        } else {
            return;
        }
    }
    ++s->depth;
    m_active = true;
    m_store = s->id;
}

RegistryTransaction::~RegistryTransaction() {
    Rollback();
}

bool RegistryTransaction::Commit() {
    std::lock_guard lock(g_mutex);
    if (!m_active) return false;
    m_active = false;
    Store* s = g_store.get();
    // The store may have been closed or replaced while the guard lived. Its transaction went with
    // the old connection, and the new store's depth must not be touched.
    if (!s || s->id != m_store || s->depth == 0) return false;
    --s->depth;
    if (s->doomed) {
        // Inner guards leave the flag set; it is cleared when the last level ends, so writes in
        // the rest of the group cannot slip into the file one by one.
        if (s->depth == 0) s->doomed = false;
        return false;
    }
    if (s->depth > 0) {
        // Releasing a savepoint only merges its changes into the enclosing level; they reach the
        // file when the outermost commit succeeds. The release acts on the most recent savepoint,
        // so guards must end innermost first.
        if (Run(s->release) == SQLITE_DONE) return true;
        Run(s->rollbackTo);
        Run(s->release);
        ++g_epoch;
        return false;
    }
    if (Run(s->commit) == SQLITE_DONE) return true;
    Run(s->rollback);
    ++g_epoch;
    return false;
}

// Also run by the destructor; after Commit or an earlier Rollback m_active is false and it does
// nothing. Rolling back moves the epoch because cached listings may contain the undone changes.
void RegistryTransaction::Rollback() {
    std::lock_guard lock(g_mutex);
    if (!m_active) return;
    m_active = false;
    Store* s = g_store.get();
    if (!s || s->id != m_store || s->depth == 0) return;
    --s->depth;
    if (s->doomed) {
        if (s->depth == 0) s->doomed = false;
        return;
    }
    if (s->depth > 0) {
        Run(s->rollbackTo);
        Run(s->release);
    } else {
        Run(s->rollback);
    }
    ++g_epoch;
}

// --- The Win32 calls ----------------------------------------------------------------------

LONG RegCreateKeyExA(HKEY root, std::string_view subKey, DWORD, const char*, DWORD, REGSAM, void*,
                     HKEY* result, DWORD* disposition) {
    std::lock_guard lock(g_mutex);
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store* s = nullptr;
    if (LONG rc = Check(root, s); rc != ERROR_SUCCESS) return rc;
    KeyRef ref;
    bool created = false;
    // An empty subKey gives a second handle on the same key. Anything answered by the view is
    // refused with ERROR_ACCESS_DENIED, even when the key exists there.
    if (LONG rc = Resolve(s, root, subKey, true, ref, &created); rc != ERROR_SUCCESS) return rc;
    *result = NewHandle(s, std::move(ref));
    // REG_CREATED_NEW_KEY is reported when at least one key on the path was made.
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY root, std::string_view subKey, DWORD, REGSAM, HKEY* result) {
    std::lock_guard lock(g_mutex);
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store* s = nullptr;
    if (LONG rc = Check(root, s); rc != ERROR_SUCCESS) return rc;
    KeyRef ref;
    if (LONG rc = Resolve(s, root, subKey, false, ref, nullptr); rc != ERROR_SUCCESS) return rc;
    *result = NewHandle(s, std::move(ref));
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    std::lock_guard lock(g_mutex);
    if (!key) return ERROR_INVALID_HANDLE;
    // Roots are static and are never deleted, so closing one succeeds and leaves it usable.
    if (key->isRoot) return ERROR_SUCCESS;
    auto it = g_handles.find(key);
    if (it == g_handles.end()) return ERROR_INVALID_HANDLE;
    g_handles.erase(it);
    delete key;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, std::string_view valueName, DWORD, DWORD type, const void* data,
                    DWORD size) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (key->ref.view) return ERROR_ACCESS_DENIED;
    if (!data && size) return ERROR_INVALID_PARAMETER;
    // This write is a single statement without an AutoTxn, so it has to test the flag itself; in a
    // doomed store no transaction is open and the row would be committed at once.
    if (s->doomed) return ERROR_CANTWRITE;
    const std::string folded = UpperFold(valueName);
    // Null data with size 0 is allowed and stores an empty value. The names and bytes are bound by
    // pointer and have to stay in place until the block ends.
    const std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
    {
        Use u(s->upsertValue);
        u.Int(1, key->ref.id).Blob(2, valueName).Blob(3, folded).Int(4, type).Blob(5, bytes);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    s->Bump(key->ref.id);
    return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY key, std::string_view valueName) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (key->ref.view) return ERROR_ACCESS_DENIED;
    if (s->doomed) return ERROR_CANTWRITE;
    const std::string folded = UpperFold(valueName);
    {
        Use u(s->deleteValue);
        u.Int(1, key->ref.id).Blob(2, folded);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    // Deleting no row is still SQLITE_DONE, so the change count tells whether the value existed.
    // If not, the counter is left alone and cached listings stay valid.
    if (sqlite3_changes(s->db) == 0) return ERROR_FILE_NOT_FOUND;
    s->Bump(key->ref.id);
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyA(HKEY key, std::string_view subKey) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    KeyRef ref;
    if (LONG rc = Resolve(s, key, subKey, false, ref, nullptr); rc != ERROR_SUCCESS) return rc;
    if (ref.view || IsRootKey(ref)) return ERROR_ACCESS_DENIED;
    // Declared before each Use below, so on an early return the statement is reset first and the
    // rollback follows.
    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    {
        Use u(s->hasChildren);
        u.Int(1, ref.id);
        const int rc = u.Step();
        // Only a key without sub-keys can be deleted here; the check runs inside the transaction
        // so that no other process can add a child before the row goes.
        if (rc == SQLITE_ROW) return ERROR_ACCESS_DENIED;
        if (rc != SQLITE_DONE) return ERROR_CANTREAD;
    }
    {
        Use u(s->deleteKeyValues);
        u.Int(1, ref.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    {
        Use u(s->deleteKeyRow);
        u.Int(1, ref.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    if (!txn.Commit()) return ERROR_CANTWRITE;
    // The parent's listing and every handle on the deleted key are now stale. The reference does
    // not hold the parent's id, so the epoch is moved instead of one counter.
    ++g_epoch;
    return ERROR_SUCCESS;
}

LONG RegDeleteTreeA(HKEY key, std::string_view subKey) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    KeyRef ref;
    if (LONG rc = Resolve(s, key, subKey, false, ref, nullptr); rc != ERROR_SUCCESS) return rc;
    if (ref.view) return ERROR_ACCESS_DENIED;
    std::vector<std::string> parts;
    SplitPath(subKey, parts);
    // With an empty path the key keeps its place and loses just its contents, which is also the
    // one form allowed on a root row. Resolve has already accepted the same text, so the split
    // succeeds here.
    const bool deleteSelf = !parts.empty();
    if (deleteSelf && IsRootKey(ref)) return ERROR_ACCESS_DENIED;
    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    {
        // Values go first because the query finds the tree through the rows of keys; once those
        // were deleted, the values below could no longer be reached.
        Use u(s->deleteTreeValues);
        u.Int(1, ref.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    {
        Use u(s->deleteDescendants);
        u.Int(1, ref.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    // deleteDescendants starts from the children and leaves the key itself, so its own row needs
    // this extra step.
    if (deleteSelf) {
        Use u(s->deleteKeyRow);
        u.Int(1, ref.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    if (!txn.Commit()) return ERROR_CANTWRITE;
    ++g_epoch;
    return ERROR_SUCCESS;
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, char* keyClass,
                   DWORD* classLength, void*) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
    if (LONG rc = EnsureSubKeys(s, key); rc != ERROR_SUCCESS) return rc;
    // The index refers to the listing as it is now. After sub-key 0 is deleted the listing is read
    // again and the former sub-key 1 is at index 0, so a loop that deletes as it goes should keep
    // asking for 0.
    if (index >= key->subKeys.size()) return ERROR_NO_MORE_ITEMS;
    const std::string& n = key->subKeys[index];
    const DWORD len = static_cast<DWORD>(n.size());
    // The length passed in counts the terminating zero, the one passed back does not: "Fonts"
    // needs 6, and with 5 offered the answer is 5 and ERROR_MORE_DATA, so a retry must add one.
    if (*nameLength < len + 1) {
        *nameLength = len;
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, n.data(), len);
    name[len] = '\0';
    *nameLength = len;
    if (classLength) {
        if (keyClass && *classLength > 0) keyClass[0] = '\0';
        *classLength = 0;
    }
    return ERROR_SUCCESS;
}

LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, DWORD* type,
                   unsigned char* data, DWORD* dataSize) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (!nameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    if (LONG rc = EnsureValues(s, key); rc != ERROR_SUCCESS) return rc;
    if (index >= key->values.size()) return ERROR_NO_MORE_ITEMS;
    const RegistryValue& v = key->values[index];
    const DWORD len = static_cast<DWORD>(v.name.size());
    const DWORD bytes = static_cast<DWORD>(v.data.size());
    const bool nameFits = !name || *nameLength >= len + 1;
    const bool dataFits = !data || *dataSize >= bytes;
    // Both sizes are reported together and neither buffer is written, so one retry with larger
    // buffers is enough. A null name or null data counts as fitting, which lets a caller ask for
    // the sizes alone.
    if (!nameFits || !dataFits) {
        *nameLength = len;
        if (dataSize) *dataSize = bytes;
        if (type) *type = v.type;
        return ERROR_MORE_DATA;
    }
    if (name) {
        std::memcpy(name, v.name.data(), len);
        name[len] = '\0';
    }
    *nameLength = len;
    if (type) *type = v.type;
    if (data && bytes) std::memcpy(data, v.data.data(), bytes);
    if (dataSize) *dataSize = bytes;
    return ERROR_SUCCESS;
}

LONG RegQueryInfoKeyA(HKEY key, DWORD* subKeys, DWORD* values) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    // The counts come from the cached listings, so an enumeration that follows needs no further
    // query while nothing changes. View keys report 0 sub-keys.
    if (subKeys) {
        if (LONG rc = EnsureSubKeys(s, key); rc != ERROR_SUCCESS) return rc;
        *subKeys = static_cast<DWORD>(key->subKeys.size());
    }
    if (values) {
        if (LONG rc = EnsureValues(s, key); rc != ERROR_SUCCESS) return rc;
        *values = static_cast<DWORD>(key->values.size());
    }
    return ERROR_SUCCESS;
}

LONG RegQueryValueA(HKEY key, const char* subKey, char* data, LONG* size) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    // A missing key fails here, whereas a missing default value of an existing key is turned into
    // empty text below.
    if (LONG rc = Resolve(s, key, subKey ? subKey : "", false, ref, nullptr); rc != ERROR_SUCCESS)
        return rc;
    DWORD type = REG_NONE;
    std::string bytes;
    const LONG rc = ReadValue(s, ref, "", type, bytes);
    if (rc == ERROR_FILE_NOT_FOUND) {
        bytes.clear();  // a key without a default value reads as empty text
    } else if (rc != ERROR_SUCCESS) {
        return rc;
    }
    // The type is not looked at: the bytes up to the first zero are the text, and exactly one zero
    // is put back. "ab" stored with or without its terminator gives 3 bytes, and empty text gives
    // 1.
    const std::size_t end = bytes.find('\0');
    if (end != std::string::npos) bytes.resize(end);
    bytes.push_back('\0');
    const LONG need = static_cast<LONG>(bytes.size());
    if (!size) return ERROR_SUCCESS;
    if (data) {
        if (*size < need) {
            *size = need;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, bytes.data(), bytes.size());
    }
    *size = need;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, unsigned char* data,
                      DWORD* size) {
    std::lock_guard lock(g_mutex);
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    DWORD t = REG_NONE;
    std::string bytes;
    if (LONG rc = ReadValue(s, key->ref, valueName ? valueName : "", t, bytes); rc != ERROR_SUCCESS)
        return rc;
    // Set before the copy, so the caller learns the type even when CopyOut answers
    // ERROR_MORE_DATA.
    if (type) *type = t;
    return CopyOut(bytes, data, size);
}

// --- Whole-value helpers ------------------------------------------------------------------

LONG RegListValues(HKEY key, std::vector<RegistryValue>& out) {
    std::lock_guard lock(g_mutex);
    out.clear();
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (LONG rc = EnsureValues(s, key); rc != ERROR_SUCCESS) return rc;
    // The caller gets a copy, since the cached vector is cleared and refilled as soon as the key
    // or the epoch changes. On failure `out` stays empty.
    out = key->values;
    return ERROR_SUCCESS;
}

LONG RegListSubKeys(HKEY key, std::vector<std::string>& out) {
    std::lock_guard lock(g_mutex);
    out.clear();
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (LONG rc = EnsureSubKeys(s, key); rc != ERROR_SUCCESS) return rc;
    out = key->subKeys;
    return ERROR_SUCCESS;
}
