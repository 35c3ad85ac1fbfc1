// Replacing what keys hold by writing only the difference: a whole collection stored again
// after an import finds most of its values in place and leaves them untouched.
//
// Every key keeps the longest head of its wanted values that it holds in the same order,
// spelled alike (a changed text is updated in place); its other values are deleted and the
// rest of the wanted ones appended, as new rows list last. The stored rows are read once, in id
// order, so each key's rows pass in its listing order and the head is found as they pass: by
// one scan of the whole table when many keys are compared (a million bookmarks read in a
// fraction of the time one query a key takes), by one query a key when few are.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ground/strings.h"
#include "platform/registry/internal.h"

using namespace registry_detail;

namespace {

// Above this many keys to compare, one scan of every value beats a query a key.
constexpr std::size_t kKeysForScan = 64;

struct Wanted {
    std::string_view name;
    std::string_view text;
};

// One key to be left holding `wanted`, and how far its stored rows matched them.
struct Plan {
    std::string_view name;
    std::vector<Wanted> wanted;
    sqlite3_int64 id = 0;  // 0: to be made
    bool stored = false;   // the key was there before: its rows are compared
    std::size_t head = 0;  // wanted values found in place so far
    bool broken = false;   // the head ended: every later row goes
    // Names of rows passed before the head reached them; one of them wanted next ends it.
    std::unique_ptr<std::unordered_set<std::string, NoCaseHash, NoCaseEqual>> passed;
};

struct Update {
    sqlite3_int64 id;
    std::string_view text;
};

// The changes the rows call for, made once the reading is done.
struct Changes {
    std::vector<sqlite3_int64> deleted;
    std::vector<Update> updated;
};

// The values as setting them one by one leaves them: a repeated name keeps its first place and
// spelling and takes its last text.
void Dedupe(std::vector<Wanted>& wanted) {
    if (wanted.size() < 2) return;
    // By hash, then place: names equal ignoring case hash alike and lie in one run in order.
    std::vector<std::pair<std::size_t, std::size_t>> order(wanted.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = {NoCaseHash()(wanted[i].name), i};
    std::sort(order.begin(), order.end());
    std::vector<bool> repeated(wanted.size(), false);
    bool any = false;
    for (std::size_t run = 0, end = 0; run < order.size(); run = end) {
        for (end = run + 1; end < order.size() && order[end].first == order[run].first;) ++end;
        for (std::size_t k = run + 1; k < end; ++k) {
            const std::size_t again = order[k].second;
            for (std::size_t j = run; j < k; ++j) {
                const std::size_t first = order[j].second;
                if (repeated[first] || !EqualNoCase(wanted[first].name, wanted[again].name))
                    continue;
                wanted[first].text = wanted[again].text;
                repeated[again] = any = true;
                break;
            }
        }
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (!repeated[i]) wanted[kept++] = wanted[i];
    wanted.resize(kept);
}

bool HoldsText(DWORD type, std::string_view data, std::string_view text) {
    return type == REG_SZ && data.size() == text.size() + 1 && data.back() == '\0' &&
           data.substr(0, text.size()) == text;
}

std::string_view Column(sqlite3_stmt* s, int c) {
    const void* p = sqlite3_column_blob(s, c);
    const int n = sqlite3_column_bytes(s, c);
    return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
             : std::string_view();
}

// One stored row of the plan's key, in listing order.
void Pass(Plan& plan, sqlite3_int64 id, std::string_view name, DWORD type, std::string_view data,
          Changes& changes) {
    if (!plan.broken && plan.head < plan.wanted.size()) {
        const Wanted& next = plan.wanted[plan.head];
        if (name == next.name) {
            if (!HoldsText(type, data, next.text)) changes.updated.push_back({id, next.text});
            ++plan.head;
            return;
        }
        if (EqualNoCase(name, next.name) || (plan.passed && plan.passed->contains(next.name))) {
            plan.broken = true;
        } else {
            if (!plan.passed) plan.passed = std::make_unique<decltype(plan.passed)::element_type>();
            plan.passed->emplace(name);
        }
    }
    changes.deleted.push_back(id);
}

// Each row of a plan's key through Pass: one query a key, or one scan of every value.
LONG ReadRows(Store* s, std::vector<Plan>& plans, Changes& changes) {
    std::unordered_map<sqlite3_int64, Plan*> planOf;
    for (Plan& plan : plans)
        if (plan.stored) planOf.emplace(plan.id, &plan);
    if (planOf.empty()) return ERROR_SUCCESS;
    int rc = SQLITE_DONE;
    if (planOf.size() > kKeysForScan) {
        Use u(s->scanValueRows);
        while ((rc = u.Step()) == SQLITE_ROW) {
            const auto it = planOf.find(u.ColInt(0));
            if (it == planOf.end()) continue;
            Pass(*it->second, u.ColInt(1), Column(s->scanValueRows, 2),
                 static_cast<DWORD>(u.ColInt(3)), Column(s->scanValueRows, 4), changes);
        }
        return rc == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTREAD;
    }
    for (const auto& [id, plan] : planOf) {
        Use u(s->listValueRows);
        u.Int(1, id);
        while ((rc = u.Step()) == SQLITE_ROW)
            Pass(*plan, u.ColInt(1), Column(s->listValueRows, 2), static_cast<DWORD>(u.ColInt(3)),
                 Column(s->listValueRows, 4), changes);
        if (rc != SQLITE_DONE) return ERROR_CANTREAD;
    }
    return ERROR_SUCCESS;
}

bool Step(sqlite3_stmt* statement, sqlite3_int64 id) {
    Use u(statement);
    u.Int(1, id);
    return u.Step() == SQLITE_DONE;
}

bool DeleteTree(Store* s, sqlite3_int64 id) {
    return Step(s->deleteTreeValues, id) && Step(s->deleteDescendants, id) &&
           Step(s->deleteKeyRow, id);
}

// Appends a plan's values from its head on, kInsertRows a statement while that many are left.
LONG Append(Store* s, const Plan& plan) {
    std::string folded;
    std::string texts;
    for (std::size_t i = plan.head; i < plan.wanted.size();) {
        const std::size_t rows = plan.wanted.size() - i >= kInsertRows ? kInsertRows : 1;
        // The batch's folded names and texts (each with its terminating zero) side by side; the
        // buffers do not move once filled.
        folded.clear();
        texts.clear();
        for (std::size_t r = 0; r < rows; ++r) {
            AppendUpperFold(folded, plan.wanted[i + r].name);
            texts.append(plan.wanted[i + r].text).push_back('\0');
        }
        Use u(rows == 1 ? s->insertValue : s->insertValues);
        std::size_t atName = 0;
        std::size_t atText = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            const Wanted& w = plan.wanted[i + r];
            const int p = static_cast<int>(r) * 5;
            u.Int(p + 1, plan.id).Blob(p + 2, w.name);
            u.Blob(p + 3, std::string_view(folded).substr(atName, w.name.size()))
                .Int(p + 4, REG_SZ);
            u.Blob(p + 5, std::string_view(texts).substr(atText, w.text.size() + 1));
            atName += w.name.size();
            atText += w.text.size() + 1;
        }
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
        i += rows;
    }
    return ERROR_SUCCESS;
}

// Compares the plans' keys with what they are to hold and writes the difference.
LONG Apply(Store* s, std::vector<Plan>& plans) {
    for (Plan& plan : plans) Dedupe(plan.wanted);
    Changes changes;
    if (LONG rc = ReadRows(s, plans, changes); rc != ERROR_SUCCESS) return rc;
    for (const sqlite3_int64 id : changes.deleted)
        if (!Step(s->deleteValueRow, id)) return ERROR_CANTWRITE;
    std::string text;
    for (const Update& update : changes.updated) {
        text.assign(update.text).push_back('\0');
        Use u(s->updateValueRow);
        u.Int(1, update.id).Int(2, REG_SZ).Blob(3, text);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
    }
    for (const Plan& plan : plans)
        if (LONG rc = Append(s, plan); rc != ERROR_SUCCESS) return rc;
    // Every key that may have changed drops its listings.
    if (!changes.deleted.empty() || !changes.updated.empty()) ++g_epoch;
    for (const Plan& plan : plans)
        if (plan.head < plan.wanted.size()) s->Bump(plan.id);
    return ERROR_SUCCESS;
}

LONG Writable(HKEY key, Store*& s) {
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (key->ref.view) return ERROR_ACCESS_DENIED;
    if (s->doomed) return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegReplaceStringValues(HKEY key, const std::vector<RegistryText>& values) {
    Store* s = nullptr;
    if (LONG rc = Writable(key, s); rc != ERROR_SUCCESS) return rc;
    std::vector<Plan> plans(1);
    plans[0].id = key->ref.id;
    plans[0].stored = true;
    plans[0].wanted.reserve(values.size());
    for (const RegistryText& v : values) plans[0].wanted.push_back({v.name, v.text});
    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    if (LONG rc = Apply(s, plans); rc != ERROR_SUCCESS) return rc;
    return txn.Commit() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegReplaceSubKeys(HKEY key, const std::vector<RegistrySubKey>& subKeys,
                       const std::vector<RegistryText>& values) {
    Store* s = nullptr;
    if (LONG rc = Writable(key, s); rc != ERROR_SUCCESS) return rc;
    for (const RegistrySubKey& sub : subKeys) {
        if (sub.name.empty() || sub.name.find('\\') != std::string_view::npos ||
            sub.first > values.size() || sub.count > values.size() - sub.first)
            return ERROR_INVALID_PARAMETER;
    }
    // One plan a name ignoring case, spelled as first given, holding each list in turn.
    std::vector<Plan> plans;
    plans.reserve(subKeys.size());
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> planOf;
    planOf.reserve(subKeys.size());
    for (const RegistrySubKey& sub : subKeys) {
        const auto [it, fresh] = planOf.try_emplace(sub.name, plans.size());
        if (fresh) {
            plans.emplace_back();
            plans.back().name = sub.name;
        }
        std::vector<Wanted>& wanted = plans[it->second].wanted;
        for (std::size_t v = sub.first; v < sub.first + sub.count; ++v)
            wanted.push_back({values[v].name, values[v].text});
    }

    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    bool deletedKeys = false;
    {
        // A key that is not wanted, spelled otherwise or holding keys of its own goes whole.
        std::vector<std::pair<sqlite3_int64, std::string>> children;
        {
            Use u(s->listChildIds);
            u.Int(1, key->ref.id);
            int rc;
            while ((rc = u.Step()) == SQLITE_ROW) children.emplace_back(u.ColInt(0), u.ColBlob(1));
            if (rc != SQLITE_DONE) return ERROR_CANTREAD;
        }
        for (const auto& [id, name] : children) {
            const auto it = planOf.find(name);
            bool keep = it != planOf.end() && plans[it->second].name == name;
            if (keep) {
                Use u(s->hasChildren);
                u.Int(1, id);
                const int rc = u.Step();
                if (rc != SQLITE_ROW && rc != SQLITE_DONE) return ERROR_CANTREAD;
                keep = rc == SQLITE_DONE;
            }
            if (keep) {
                plans[it->second].id = id;
                plans[it->second].stored = true;
            } else {
                if (!DeleteTree(s, id)) return ERROR_CANTWRITE;
                deletedKeys = true;
            }
        }
    }
    bool madeKeys = false;
    for (Plan& plan : plans) {
        if (plan.id != 0) continue;
        const std::string folded = UpperFold(plan.name);
        Use u(s->insertKey);
        u.Int(1, key->ref.id).Blob(2, plan.name).Blob(3, folded);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
        plan.id = sqlite3_last_insert_rowid(s->db);
        madeKeys = true;
    }
    if (LONG rc = Apply(s, plans); rc != ERROR_SUCCESS) return rc;
    if (!txn.Commit()) return ERROR_CANTWRITE;
    if (deletedKeys) ++g_epoch;
    if (madeKeys || deletedKeys) s->Bump(key->ref.id);
    return ERROR_SUCCESS;
}
