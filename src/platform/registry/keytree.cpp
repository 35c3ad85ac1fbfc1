// The registry's key tree: handles checked against the open store, paths walked (and made)
// key by key, and the listings cached in each handle.

#include <cstring>

#include "platform/registry/internal.h"

namespace registry_detail {
namespace {

// Rebinds a root handle to the store now open. The three roots are static objects that outlive a
// store, so a differing store id means their caches and reference belong to a former one. The
// index comes from the pointer's distance to g_roots, so h must be an element of that array; index
// 2 gets row id 3. Root 0 is answered by the view unless the store is plain.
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

}  // namespace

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
    if (h->store != s->id) return ERROR_INVALID_HANDLE;
    // Refresh must run before the epochs are compared, because it may itself move g_epoch after a
    // commit elsewhere. The row is then looked up once per epoch, so repeated calls on an
    // unchanged store cost no query for existence. View handles have no row and skip this.
    Refresh(s);
    if (!h->ref.view && h->checkedEpoch != g_epoch) {
        if (!KeyRowExists(s, h->ref.id)) return ERROR_KEY_DELETED;
        h->checkedEpoch = g_epoch;
    }
    return ERROR_SUCCESS;
}

// Splits a sub-key path into its names; one trailing backslash is allowed.
bool SplitPath(std::string_view sub, std::vector<std::string>& out) {
    out.clear();
    // Just one backslash is dropped: "A\B\" gives A and B, while "A\\B" and "\A" leave an empty
    // name and fail. An empty text, or a single backslash, succeeds with no names and so means the
    // base key itself.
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

namespace {

// Joins the names from index `from` on and puts no separator before the first when base is empty:
// {Software, Classes, .txt} from 2 gives ".txt".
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

// Keeps "no such child" apart from a failed read, since Walk creates a key on the first and must
// stop on the second. `folded` is bound without a copy and has to live until the Use ends.
LONG FindChild(Store* s, sqlite3_int64 parent, const std::string& folded, sqlite3_int64& id) {
    Use u(s->findChild);
    u.Int(1, parent).Blob(2, folded);
    const int rc = u.Step();
    if (rc == SQLITE_ROW) {
        id = u.ColInt(0);
        return ERROR_SUCCESS;
    }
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
        if (rc == ERROR_FILE_NOT_FOUND && create) {
            Use u(s->insertKey);
            u.Int(1, id).Blob(2, part).Blob(3, folded);
            if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
            // The parent's counter moves, not the child's, because it is the parent's cached
            // sub-key listing that has become stale. The new row id is read before another insert
            // can replace it.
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

}  // namespace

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
    out.path = from.path;
    out.path.insert(out.path.end(), parts.begin(), parts.end());
    // The whole path is tested, not just `sub`, so the view is reached in several steps too: a
    // handle on Software opened with "Classes\.txt" gives {Software, Classes, .txt} and the view
    // path ".txt". This is why each reference carries its components.
    if (from.root == 2 && !s->plain && out.path.size() >= 2 &&
        ComponentIs(out.path[0], "SOFTWARE") && ComponentIs(out.path[1], "CLASSES")) {
        out.view = true;
        out.viewPath = JoinPath("", out.path, 2);
        if (create) return ERROR_ACCESS_DENIED;
        return ViewKeyExists(out.viewPath) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    }
    bool made = false;
    LONG rc = Walk(s, from.id, parts, false, out.id, made);
    // The first walk takes no write lock, so opening keys that exist stays cheap. Once something
    // is missing the walk starts again from the base inside a transaction, as another process may
    // have added keys in between; a failure half way rolls back the keys already made.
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

// The set entry is what makes Check accept the handle. The key was just resolved, so it counts as
// seen in the current epoch.
HKEY NewHandle(Store* s, KeyRef ref) {
    auto* h = new RegistryKeyHandle;
    h->store = s->id;
    h->ref = std::move(ref);
    h->checkedEpoch = g_epoch;
    g_handles.insert(h);
    return h;
}

LONG EnsureSubKeys(Store* s, HKEY h) {
    // View keys have no row and so no counter; their listing depends on the epoch alone. For a
    // view the sub-key list stays empty and is still marked valid.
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
        // A view key has at most one value, its unnamed default. The zero byte is added so that it
        // looks like a stored REG_SZ.
        std::string text;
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
        // A listing cut short by an error is thrown away rather than cached, or later calls would
        // take the part for the whole.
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
    if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD need = static_cast<DWORD>(bytes.size());
    if (data) {
        if (*size < need) {
            *size = need;
            return ERROR_MORE_DATA;
        }
        if (need) std::memcpy(data, bytes.data(), need);
    }
    *size = need;
    return ERROR_SUCCESS;
}

bool IsRootKey(const KeyRef& ref) {
    return !ref.view && ref.id >= 1 && ref.id <= 3;
}

}  // namespace registry_detail
