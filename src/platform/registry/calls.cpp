// The Win32 registry calls over the key tree.

#include <cstring>
#include <unordered_map>

#include "platform/registry/internal.h"

using namespace registry_detail;

// --- The Win32 calls ----------------------------------------------------------------------

LONG RegCreateKeyExA(HKEY root, std::string_view subKey, DWORD, const char*, DWORD, REGSAM, void*,
                     HKEY* result, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store* s = nullptr;
    // The result is already null here, so a failure from this point on leaves the caller with no
    // handle. Check also fills in the store that the steps below work on.
    if (LONG rc = Check(root, s); rc != ERROR_SUCCESS) return rc;
    KeyRef ref;
    bool created = false;
    // Passing true lets Resolve add the key when it is missing; created then tells the two success
    // cases apart for the disposition.
    if (LONG rc = Resolve(s, root, subKey, true, ref, &created); rc != ERROR_SUCCESS) return rc;
    *result = NewHandle(s, std::move(ref));
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// Same path as RegCreateKeyExA, but Resolve gets false and no created flag, so a missing key comes
// back as its error instead of being made.
LONG RegOpenKeyExA(HKEY root, std::string_view subKey, DWORD, REGSAM, HKEY* result) {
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
    if (!key) return ERROR_INVALID_HANDLE;
    // Root handles are not freed here, so closing one succeeds and leaves it usable.
    if (key->isRoot) return ERROR_SUCCESS;
    auto it = g_handles.find(key);
    if (it == g_handles.end()) return ERROR_INVALID_HANDLE;
    g_handles.erase(it);
    delete key;
    return ERROR_SUCCESS;
}

// Inserts or replaces one value in a single statement. The name is stored twice: as given, for
// listing, and folded, which is the form RegDeleteValueA looks it up by.
LONG RegSetValueExA(HKEY key, std::string_view valueName, DWORD, DWORD type, const void* data,
                    DWORD size) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (key->ref.view) return ERROR_ACCESS_DENIED;
    // Null data with size 0 is allowed and stores an empty value; null data with a size would have
    // nothing to copy from.
    if (!data && size) return ERROR_INVALID_PARAMETER;
    if (s->doomed) return ERROR_CANTWRITE;
    const std::string folded = UpperFold(valueName);
    const std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
    {
        Use u(s->upsertValue);
        u.Int(1, key->ref.id).Blob(2, valueName).Blob(3, folded).Int(4, type).Blob(5, bytes);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    // Reached only once the row is written, so a failed write does not mark the key as changed.
    s->Bump(key->ref.id);
    return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY key, std::string_view valueName) {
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
    // A DELETE that matches nothing still ends in SQLITE_DONE, so the row count is what shows that
    // the value did not exist. It must be read before another write on this connection replaces
    // it.
    if (sqlite3_changes(s->db) == 0) return ERROR_FILE_NOT_FOUND;
    s->Bump(key->ref.id);
    return ERROR_SUCCESS;
}

// Deletes one key with its values, but refuses when it still has sub-keys; RegDeleteTreeA is the
// call that takes those along.
LONG RegDeleteKeyA(HKEY key, std::string_view subKey) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    KeyRef ref;
    if (LONG rc = Resolve(s, key, subKey, false, ref, nullptr); rc != ERROR_SUCCESS) return rc;
    if (ref.view || IsRootKey(ref)) return ERROR_ACCESS_DENIED;
    // The transaction opens before the sub-key test, so the test and both deletes see the same
    // state. The early returns below all leave without Commit.
    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    {
        Use u(s->hasChildren);
        u.Int(1, ref.id);
        const int rc = u.Step();
        // A row means at least one sub-key exists. Deleting the parent now would leave that
        // sub-key without a way to be reached.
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
    // Advanced only after the commit, so a delete that failed leaves the epoch as it was.
    ++g_epoch;
    return ERROR_SUCCESS;
}

// Deletes everything below a key. With a sub-key path the named key goes too; with an empty path
// the key behind the handle is emptied but stays.
LONG RegDeleteTreeA(HKEY key, std::string_view subKey) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    KeyRef ref;
    if (LONG rc = Resolve(s, key, subKey, false, ref, nullptr); rc != ERROR_SUCCESS) return rc;
    if (ref.view) return ERROR_ACCESS_DENIED;
    std::vector<std::string> parts;
    SplitPath(subKey, parts);
    const bool deleteSelf = !parts.empty();
    // A root key may be emptied through an empty path, but its own row must remain.
    if (deleteSelf && IsRootKey(ref)) return ERROR_ACCESS_DENIED;
    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    {
        // Values go first: the statement is given only the top key's id, so it runs while the key
        // rows that lead down from it still exist.
        Use u(s->deleteTreeValues);
        u.Int(1, ref.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    {
        Use u(s->deleteDescendants);
        u.Int(1, ref.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    // The descendants statement leaves the top key's own row, which is removed here only when the
    // caller named it.
    if (deleteSelf) {
        Use u(s->deleteKeyRow);
        u.Int(1, ref.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    if (!txn.Commit()) return ERROR_CANTWRITE;
    ++g_epoch;
    return ERROR_SUCCESS;
}

// Renames a direct sub-key of the handle's key in place. The row keeps its id, and values and
// sub-keys are looked up by that id, so everything below moves along without being touched.
LONG RegRenameKey(HKEY key, std::string_view subKey, std::string_view newName) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (key->ref.view) return ERROR_ACCESS_DENIED;
    // Both names must be a single path part: "A" passes, while "A\B" and an empty name are
    // refused, so a rename cannot move a key to another parent.
    const auto bad = [](std::string_view name) {
        return name.empty() || name.find('\\') != std::string_view::npos;
    };
    if (bad(subKey) || bad(newName)) return ERROR_INVALID_PARAMETER;
    if (s->doomed) return ERROR_CANTWRITE;
    // Returns false only when the lookup itself failed. A name that is not found returns true and
    // leaves id at 0, which the checks below read as no such key.
    const auto child = [&](std::string_view name, sqlite3_int64& id) {
        const std::string folded = UpperFold(name);
        Use u(s->findChild);
        u.Int(1, key->ref.id).Blob(2, folded);
        const int rc = u.Step();
        if (rc == SQLITE_ROW) id = u.ColInt(0);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    sqlite3_int64 source = 0;
    sqlite3_int64 target = 0;
    if (!child(subKey, source) || !child(newName, target)) return ERROR_CANTREAD;
    if (source == 0) return ERROR_FILE_NOT_FOUND;
    // Finding the source itself under the new name is fine: names that fold alike, such as "Foo"
    // and "FOO", give the same row, and the rename then changes only the spelling.
    if (target != 0 && target != source) return ERROR_ALREADY_EXISTS;
    sqlite3_stmt* rename = nullptr;
    if (sqlite3_prepare_v2(s->db, "UPDATE keys SET name = ?2, folded = ?3 WHERE id = ?1", -1,
                           &rename, nullptr) != SQLITE_OK) {
        // After a failed prepare the pointer is null, and finalizing null does nothing.
        sqlite3_finalize(rename);
        return ERROR_CANTWRITE;
    }
    const std::string folded = UpperFold(newName);
    int rc = SQLITE_OK;
    {
        Use u(rename);
        u.Int(1, source).Blob(2, newName).Blob(3, folded);
        rc = u.Step();
    }
    // The block above ends the Use first, so it no longer holds the statement when it is
    // finalized.
    sqlite3_finalize(rename);
    if (rc != SQLITE_DONE || !txn.Commit()) return ERROR_CANTWRITE;
    // Every handle below the key may name it by its old path.
    ++g_epoch;
    s->Bump(key->ref.id);
    return ERROR_SUCCESS;
}

// Reads one name out of the sub-key list held on the handle. Callers count index up from 0 until
// ERROR_NO_MORE_ITEMS.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, char* keyClass,
                   DWORD* classLength, void*) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
    if (LONG rc = EnsureSubKeys(s, key); rc != ERROR_SUCCESS) return rc;
    if (index >= key->subKeys.size()) return ERROR_NO_MORE_ITEMS;
    const std::string& n = key->subKeys[index];
    const DWORD len = static_cast<DWORD>(n.size());
    // On entry the length is the room including the terminator, on return the length without it.
    // For "Run", 4 is enough; with 3 the call reports 3 and ERROR_MORE_DATA, so a retry needs one
    // more than reported.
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
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (!nameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    if (LONG rc = EnsureValues(s, key); rc != ERROR_SUCCESS) return rc;
    if (index >= key->values.size()) return ERROR_NO_MORE_ITEMS;
    const RegistryValue& v = key->values[index];
    const DWORD len = static_cast<DWORD>(v.name.size());
    const DWORD bytes = static_cast<DWORD>(v.data.size());
    // A null name or null data counts as fitting, so a caller can ask for one without the other.
    // Both are tested before anything is copied: if either is too small, neither buffer is
    // written, but both sizes and the type are reported.
    const bool nameFits = !name || *nameLength >= len + 1;
    const bool dataFits = !data || *dataSize >= bytes;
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
    // An empty value skips the copy, as its data pointer need not be usable.
    if (data && bytes) std::memcpy(data, v.data.data(), bytes);
    if (dataSize) *dataSize = bytes;
    return ERROR_SUCCESS;
}

// Counts come from the same lists the enumeration calls index into. A null pointer skips loading
// that list.
LONG RegQueryInfoKeyA(HKEY key, DWORD* subKeys, DWORD* values) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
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

// Reads the default value of a key or sub-key as text. Size counts the terminator here, unlike the
// name lengths of the enumeration calls.
LONG RegQueryValueA(HKEY key, const char* subKey, char* data, LONG* size) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    KeyRef ref;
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
    // The text ends at the first NUL in the stored bytes, and one terminator is put back. Stored
    // "abc" with or without its NUL gives a need of 4; a missing or empty value gives 1.
    const std::size_t end = bytes.find('\0');
    if (end != std::string::npos) bytes.resize(end);
    bytes.push_back('\0');
    const LONG need = static_cast<LONG>(bytes.size());
    // Without a size there is nothing to report, so the call only tells whether the key could be
    // found and read.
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
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    DWORD t = REG_NONE;
    std::string bytes;
    if (LONG rc = ReadValue(s, key->ref, valueName ? valueName : "", t, bytes); rc != ERROR_SUCCESS)
        return rc;
    // Set before the copy, so the caller learns the type even when CopyOut returns an error.
    if (type) *type = t;
    return CopyOut(bytes, data, size);
}

// --- Whole-value helpers ------------------------------------------------------------------

LONG RegListValues(HKEY key, std::vector<RegistryValue>& out) {
    // Cleared before the checks, so a failed call returns an empty list and not the caller's old
    // one.
    out.clear();
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (LONG rc = EnsureValues(s, key); rc != ERROR_SUCCESS) return rc;
    // A copy, so the caller's list does not depend on the handle staying open or its cached list
    // being reloaded.
    out = key->values;
    return ERROR_SUCCESS;
}

LONG RegListSubKeys(HKEY key, std::vector<std::string>& out) {
    out.clear();
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (LONG rc = EnsureSubKeys(s, key); rc != ERROR_SUCCESS) return rc;
    out = key->subKeys;
    return ERROR_SUCCESS;
}

// Hands every value of the direct sub-keys to visit in one pass, without building a list per key.
// The names and counts are complete before the first visit, so the callback can size its storage
// by them. An error during the scan can come after some values were already visited.
LONG RegVisitSubKeyValues(HKEY key, std::vector<std::string>& subKeys,
                          std::vector<std::size_t>& valueCounts,
                          const std::function<void(const SubKeyValue&)>& visit) {
    subKeys.clear();
    valueCounts.clear();
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (key->ref.view) return ERROR_INVALID_PARAMETER;
    // A scan reads each page once: a large cache would only hold what is not read again, and
    // that at the moment the caller's copy of everything is largest.
    struct SmallCache {
        explicit SmallCache(sqlite3* db) : db(db) {
            // A negative cache_size is in KiB, so this is 1 MiB. The destructor restores the usual
            // size on every return path, and as the object is declared before the statements
            // below, it runs after they are released.
            sqlite3_exec(db, "PRAGMA cache_size=-1024", nullptr, nullptr, nullptr);
        }
        ~SmallCache() { sqlite3_exec(db, kStoreCacheSize, nullptr, nullptr, nullptr); }
        sqlite3* db;
    } smallCache(s->db);
    // Key ids to places in the listing; sub-keys hold their values in runs, so the last one
    // found is asked first.
    std::unordered_map<sqlite3_int64, std::size_t> placeOf;
    {
        Use u(s->listChildIds);
        u.Int(1, key->ref.id);
        int rc;
        while ((rc = u.Step()) == SQLITE_ROW) {
            placeOf.emplace(u.ColInt(0), subKeys.size());
            subKeys.push_back(u.ColBlob(1));
        }
        if (rc != SQLITE_DONE) return ERROR_CANTREAD;
    }
    valueCounts.assign(subKeys.size(), 0);
    // The map has no fixed order; writing through place keeps each count beside its name in
    // subKeys.
    for (const auto& [id, place] : placeOf) {
        Use u(s->countValues);
        u.Int(1, id);
        if (u.Step() != SQLITE_ROW) return ERROR_CANTREAD;
        valueCounts[place] = static_cast<std::size_t>(u.ColInt(0));
    }
    // Without sub-keys no value could match, so the scan of the whole store is skipped.
    if (subKeys.empty()) return ERROR_SUCCESS;
    // One scan of every value in creation order: the order each key lists its values in.
    Use u(s->allValues);
    sqlite3_stmt* row = s->allValues;
    sqlite3_int64 lastKey = 0;
    std::size_t lastPlace = 0;
    bool lastListed = false;
    // The views point into SQLite's own row memory and last only until the next step, so visit
    // must copy whatever it keeps. An empty blob comes back as a null pointer and becomes an empty
    // view.
    const auto bytes = [row](int column) {
        const void* p = sqlite3_column_blob(row, column);
        const int n = sqlite3_column_bytes(row, column);
        return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
                 : std::string_view();
    };
    int rc;
    while ((rc = u.Step()) == SQLITE_ROW) {
        const sqlite3_int64 id = u.ColInt(0);
        // The map is asked only when the key changes: rows of keys 7, 7, 9 cost two lookups. The
        // start value 0 stands for no key seen yet.
        if (id != lastKey || lastKey == 0) {
            const auto it = placeOf.find(id);
            lastKey = id;
            lastListed = it != placeOf.end();
            if (lastListed) lastPlace = it->second;
        }
        // The scan covers the whole store, so values of keys that are not direct sub-keys are
        // passed over here.
        if (!lastListed) continue;
        SubKeyValue value;
        value.subKey = lastPlace;
        value.name = bytes(1);
        value.type = static_cast<DWORD>(sqlite3_column_int64(row, 2));
        value.data = bytes(3);
        visit(value);
    }
    // The loop also ends on a read error; only SQLITE_DONE means that every value was seen.
    return rc == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTREAD;
}
