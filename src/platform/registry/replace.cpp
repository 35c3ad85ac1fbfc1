// Replacing the values of a key by writing only the difference: a whole collection stored
// again after an import finds most of its values in place and leaves them untouched.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/registry/internal.h"

using namespace registry_detail;

namespace {

struct Wanted {
    std::string_view name;
    std::string folded;
    std::string_view text;
};

struct Stored {
    sqlite3_int64 id = 0;
    std::string name;
    std::string folded;
    DWORD type = REG_NONE;
    std::string data;
    bool kept = false;
};

// The values as setting them one by one leaves them: a repeated name keeps its first place and
// spelling and takes its last text.
std::vector<Wanted> Dedupe(const std::vector<RegistryText>& values) {
    std::vector<Wanted> wanted;
    wanted.reserve(values.size());
    std::unordered_map<std::string_view, std::size_t> at;
    at.reserve(values.size());
    for (const RegistryText& v : values) {
        wanted.push_back(Wanted{v.name, UpperFold(v.name), v.text});
        const auto [it, fresh] = at.try_emplace(wanted.back().folded, wanted.size() - 1);
        if (!fresh) {
            wanted[it->second].text = v.text;
            wanted.pop_back();
        }
    }
    return wanted;
}

bool HoldsText(const Stored& stored, std::string_view text) {
    return stored.type == REG_SZ && stored.data.size() == text.size() + 1 &&
           stored.data.back() == '\0' &&
           std::string_view(stored.data).substr(0, text.size()) == text;
}

LONG ReadRows(Store* s, sqlite3_int64 key, std::vector<Stored>& rows) {
    Use u(s->listValueRows);
    u.Int(1, key);
    int rc;
    while ((rc = u.Step()) == SQLITE_ROW)
        rows.push_back(Stored{u.ColInt(0), u.ColBlob(1), u.ColBlob(2),
                              static_cast<DWORD>(u.ColInt(3)), u.ColBlob(4)});
    return rc == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTREAD;
}

}  // namespace

LONG RegReplaceStringValues(HKEY key, const std::vector<RegistryText>& values) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (key->ref.view) return ERROR_ACCESS_DENIED;
    if (s->doomed) return ERROR_CANTWRITE;
    const std::vector<Wanted> wanted = Dedupe(values);
    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    std::vector<Stored> rows;
    if (LONG rc = ReadRows(s, key->ref.id, rows); rc != ERROR_SUCCESS) return rc;
    std::unordered_map<std::string_view, std::size_t> rowOf;
    rowOf.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) rowOf.emplace(rows[r].folded, r);

    // The longest head of the wanted values that lies in the stored ones in the same order,
    // spelled alike, stays; the values after it are appended, as new rows list last.
    std::size_t head = 0;
    for (std::size_t next = 0; head < wanted.size(); ++head) {
        const auto it = rowOf.find(wanted[head].folded);
        if (it == rowOf.end() || it->second < next || rows[it->second].name != wanted[head].name)
            break;
        rows[it->second].kept = true;
        next = it->second + 1;
    }
    bool changed = false;
    for (const Stored& row : rows) {
        if (row.kept) continue;
        Use u(s->deleteValueRow);
        u.Int(1, row.id);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
        changed = true;
    }
    std::string text;
    for (std::size_t i = 0; i < head; ++i) {
        const Stored& row = rows[rowOf.find(wanted[i].folded)->second];
        if (HoldsText(row, wanted[i].text)) continue;
        text.assign(wanted[i].text).push_back('\0');
        Use u(s->updateValueRow);
        u.Int(1, row.id).Int(2, REG_SZ).Blob(3, text);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
        changed = true;
    }
    for (std::size_t i = head; i < wanted.size(); ++i) {
        text.assign(wanted[i].text).push_back('\0');
        Use u(s->insertValue);
        u.Int(1, key->ref.id).Blob(2, wanted[i].name).Blob(3, wanted[i].folded).Int(4, REG_SZ);
        u.Blob(5, text);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
        changed = true;
    }
    if (changed) s->Bump(key->ref.id);
    if (!txn.Commit()) return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}
