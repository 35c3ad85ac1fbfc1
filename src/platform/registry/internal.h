#pragma once
// The registry's inside, shared by its parts: the open store with its prepared statements, the
// handles and their listing caches, the transaction levels and the walk through the key tree.
// Only the registry's own files include this.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/registry/registry.h"

namespace registry_detail {

// Where a handle points: a key row of the file, or a path of the association view.
struct KeyRef {
    int root = 1;          // 0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER, 2 HKEY_LOCAL_MACHINE
    bool view = false;     // answered read-only from the AssociationView
    std::string viewPath;  // path below HKEY_CLASSES_ROOT when view
    sqlite3_int64 id = 0;  // row of keys when not view
    std::vector<std::string> path;  // components below the root (to find Software\CLASSES)
};

}  // namespace registry_detail

struct RegistryKeyHandle {
    bool isRoot = false;
    std::uint64_t store = 0;  // the store the handle belongs to
    registry_detail::KeyRef ref;
    std::uint64_t checkedEpoch = 0;  // epoch at which the key was last seen to exist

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
        checkedEpoch = 0;
    }
};

namespace registry_detail {

// Steps a statement; a failure notes its cause, and a test may make writes fail.
int StepStatement(sqlite3_stmt* s);

// One use of a prepared statement; resets it when done. Blobs are bound without copying, so
// what is bound must outlive the Use.
class Use {
  public:
    explicit Use(sqlite3_stmt* s) : m_s(s) {}
    ~Use() {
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
        static const char kEmpty[1] = {0};
        sqlite3_bind_blob64(m_s, i, v.empty() ? kEmpty : v.data(), v.size(), SQLITE_STATIC);
        return *this;
    }
    int Step() { return StepStatement(m_s); }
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

// Values appended by one statement of many rows: it halves the cost of a row.
inline constexpr std::size_t kInsertRows = 32;

struct Store {
    sqlite3* db = nullptr;
    bool plain = false;
    std::string path;  // empty: in memory
    std::uint64_t id = 0;
    int depth = 0;  // open transaction levels (RegistryTransaction guards and internal ones)
    // The outermost RegistryTransaction could not begin (the file stayed busy beyond the
    // timeout): until it ends every write fails at once, so that none of it reaches the file
    // piecemeal and nothing waits for the lock again.
    bool doomed = false;
    bool readOnly = false;  // opened for reading only: every write fails with SQLITE_READONLY
    // Opened without PRAGMA quick_check, which a worker runs beside the window: until it is
    // passed the first write runs the check itself, and a store found damaged is never written.
    bool checkPending = false;
    bool foundDamaged = false;
    StoreProblem readOnlyCause = StoreProblem::None;
    sqlite3_int64 dataVersion = -1;
    std::uint64_t changesElsewhere = 0;  // commits of other connections seen so far
    std::uint64_t changesReported = 0;   // ... and told by RegistryChangedElsewhere
    std::unordered_map<sqlite3_int64, std::uint64_t> keyGen;

    sqlite3_stmt* findChild = nullptr;
    sqlite3_stmt* insertKey = nullptr;
    sqlite3_stmt* keyExists = nullptr;
    sqlite3_stmt* listChildren = nullptr;
    sqlite3_stmt* hasChildren = nullptr;
    sqlite3_stmt* listValues = nullptr;
    sqlite3_stmt* listChildIds = nullptr;
    sqlite3_stmt* allValues = nullptr;
    sqlite3_stmt* countValues = nullptr;
    sqlite3_stmt* getValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    sqlite3_stmt* deleteKeyValues = nullptr;
    sqlite3_stmt* deleteKeyRow = nullptr;
    sqlite3_stmt* deleteTreeValues = nullptr;
    sqlite3_stmt* deleteDescendants = nullptr;
    sqlite3_stmt* listValueRows = nullptr;
    sqlite3_stmt* scanValueRows = nullptr;
    sqlite3_stmt* insertValue = nullptr;
    sqlite3_stmt* insertValues = nullptr;  // kInsertRows rows at once
    sqlite3_stmt* updateValueRow = nullptr;
    sqlite3_stmt* deleteValueRow = nullptr;
    sqlite3_stmt* pragmaDataVersion = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* savepoint = nullptr;
    sqlite3_stmt* release = nullptr;
    sqlite3_stmt* rollbackTo = nullptr;

    std::vector<sqlite3_stmt**> All() {
        return {&findChild,       &insertKey,      &keyExists,         &listChildren,
                &hasChildren,     &listValues,     &listChildIds,      &allValues,
                &countValues,     &getValue,       &upsertValue,       &deleteValue,
                &deleteKeyValues, &deleteKeyRow,   &deleteTreeValues,  &deleteDescendants,
                &listValueRows,   &scanValueRows,  &insertValue,       &insertValues,
                &updateValueRow,  &deleteValueRow, &pragmaDataVersion, &begin,
                &commit,          &rollback,       &savepoint,         &release,
                &rollbackTo};
    }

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

// Which store, and when anything may have changed: the epoch moves when a key is deleted, a
// transaction rolls back, the view of associations changes or another connection committed.
extern int g_busyTimeoutMs;
inline constexpr sqlite3_int64 kRootId[3] = {1, 2, 3};
extern std::uint64_t g_storeCounter;
extern std::uint64_t g_epoch;
extern std::shared_ptr<AssociationView> g_view;
extern std::unordered_set<HKEY> g_handles;
extern RegistryKeyHandle g_roots[3];
extern std::unique_ptr<Store> g_store;
// The SQLite result of the last failed step (0: none since it was cleared).
extern int g_lastFailure;
// Why the last OpenStore failed.
extern StoreProblem g_openProblem;
// The page cache of the open store.
inline constexpr const char* kStoreCacheSize = "PRAGMA cache_size=-16384";
// PRAGMA quick_check answers "ok".
bool FileIntact(sqlite3* db);

std::string UpperFold(std::string_view text);
// The same, appended to out: a million names folded into one buffer allocate nothing each.
void AppendUpperFold(std::string& out, std::string_view text);
bool ComponentIs(const std::string& a, std::string_view upper);
// Steps a statement without results once and resets it.
int Run(sqlite3_stmt* s);

// --- The store (sql.cpp) ---------------------------------------------------------------
// Opens the store; checkLater leaves PRAGMA quick_check to RegistryStoreCheckPassed or the
// first write.
bool OpenStore(const std::string& path, bool plain, bool reading = false, bool checkLater = false);
// Checks a store file through a connection that reads only and never checkpoints, so that
// nothing is written to a file that is not ours or is damaged. blank: it exists and is empty
// (no bytes, or no table). A journal beside it that makes it unsound while the file alone is
// sound is StrangeJournal. thorough: PRAGMA quick_check too, else only what the schema shows.
StoreProblem CheckFileReadOnly(const std::string& path, bool& blank, bool thorough);
void CloseStore();
// The open store, opening the default one at first use; null when it cannot be opened.
Store* EnsureStore();
void CheckDataVersion(Store* s);
void Refresh(Store* s);

// --- Transaction levels (transaction.cpp) ----------------------------------------------
// Begins one level: the outermost takes the file's write lock, an inner one is a savepoint.
// False when it could not begin (or the store is doomed); then no level was added.
bool BeginLevel(Store* s);
// Ends the innermost level, committing or rolling back; false when nothing was committed.
bool EndLevel(Store* s, bool commit);

// One call that makes several changes: a level of its own, rolled back unless committed.
class AutoTxn {
  public:
    explicit AutoTxn(Store* s) : m_s(s), m_open(BeginLevel(s)) {}
    ~AutoTxn() {
        if (m_open) EndLevel(m_s, false);
    }
    AutoTxn(const AutoTxn&) = delete;
    AutoTxn& operator=(const AutoTxn&) = delete;
    bool Ok() const { return m_open; }
    bool Commit() {
        if (!m_open) return false;
        m_open = false;
        return EndLevel(m_s, true);
    }

  private:
    Store* m_s;
    bool m_open;
};

// --- The key tree (keytree.cpp) --------------------------------------------------------
LONG Check(HKEY h, Store*& s);
bool SplitPath(std::string_view sub, std::vector<std::string>& out);
LONG Resolve(Store* s, HKEY base, std::string_view sub, bool create, KeyRef& out, bool* created);
HKEY NewHandle(Store* s, KeyRef ref);
LONG EnsureSubKeys(Store* s, HKEY h);
LONG EnsureValues(Store* s, HKEY h);
LONG ReadValue(Store* s, const KeyRef& ref, std::string_view name, DWORD& type, std::string& data);
LONG CopyOut(const std::string& bytes, unsigned char* data, DWORD* size);
bool IsRootKey(const KeyRef& ref);

}  // namespace registry_detail
