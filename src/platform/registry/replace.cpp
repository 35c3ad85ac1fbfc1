// Replacing the values of a key by writing only the difference: a whole collection stored
// again after an import finds most of its values in place and leaves them untouched. Names and
// texts are gathered in one buffer per call, not one string each, and appended values go in
// with one statement for many rows: a million bookmarks pass through here at once.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/internal.h"

using namespace registry_detail;

namespace {

// A piece of a call's buffer.
struct Span {
    std::size_t at = 0;
    std::size_t size = 0;
};

class Buffer {
  public:
    Span Add(std::string_view text) {
        const Span span{m_bytes.size(), text.size()};
        m_bytes.append(text);
        return span;
    }
    Span AddFolded(std::string_view text) {
        const Span span = Add(text);
        for (std::size_t i = span.at; i < span.at + span.size; ++i)
            if (m_bytes[i] >= 'a' && m_bytes[i] <= 'z')
                m_bytes[i] = static_cast<char>(m_bytes[i] - 32);
        return span;
    }
    std::string_view View(Span span) const {
        return std::string_view(m_bytes).substr(span.at, span.size);
    }
    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }

  private:
    std::string m_bytes;
};

struct Wanted {
    std::string_view name;
    Span folded;
    std::string_view text;
};

struct Stored {
    sqlite3_int64 id = 0;
    Span name;
    Span folded;
    DWORD type = REG_NONE;
    Span data;
    bool kept = false;
};

// Indexes of items in the order of their folded names, equal names in their own order.
template <typename Item>
std::vector<std::size_t> ByFoldedName(const std::vector<Item>& items, const Buffer& buffer) {
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return buffer.View(items[a].folded) < buffer.View(items[b].folded);
    });
    return order;
}

// The values as setting them one by one leaves them: a repeated name keeps its first place and
// spelling and takes its last text.
std::vector<Wanted> Dedupe(const std::vector<RegistryText>& values, Buffer& buffer) {
    std::vector<Wanted> wanted;
    wanted.reserve(values.size());
    for (const RegistryText& v : values)
        wanted.push_back(Wanted{v.name, buffer.AddFolded(v.name), v.text});
    const std::vector<std::size_t> order = ByFoldedName(wanted, buffer);
    std::vector<bool> repeated(wanted.size(), false);
    bool any = false;
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t first = order[k - 1];
        const std::size_t again = order[k];
        if (buffer.View(wanted[first].folded) != buffer.View(wanted[again].folded)) continue;
        // Equal names are next to each other in their own order; the last text travels back.
        std::size_t head = k - 1;
        while (head > 0 && repeated[order[head]]) --head;
        wanted[order[head]].text = wanted[again].text;
        repeated[again] = any = true;
    }
    if (!any) return wanted;
    std::vector<Wanted> once;
    once.reserve(wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (!repeated[i]) once.push_back(wanted[i]);
    return once;
}

bool HoldsText(const Stored& stored, const Buffer& buffer, std::string_view text) {
    const std::string_view data = buffer.View(stored.data);
    return stored.type == REG_SZ && data.size() == text.size() + 1 && data.back() == '\0' &&
           data.substr(0, text.size()) == text;
}

LONG ReadRows(Store* s, sqlite3_int64 key, std::vector<Stored>& rows, Buffer& buffer) {
    Use u(s->listValueRows);
    u.Int(1, key);
    int rc;
    const auto column = [&](int c) {
        const void* p = sqlite3_column_blob(s->listValueRows, c);
        const int n = sqlite3_column_bytes(s->listValueRows, c);
        return buffer.Add(
            p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
              : std::string_view());
    };
    while ((rc = u.Step()) == SQLITE_ROW) {
        Stored row;
        row.id = u.ColInt(0);
        row.name = column(1);
        row.folded = column(2);
        row.type = static_cast<DWORD>(u.ColInt(3));
        row.data = column(4);
        rows.push_back(row);
    }
    return rc == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTREAD;
}

// Appends the values from first on, kInsertRows a statement while that many are left.
LONG Append(Store* s, sqlite3_int64 key, const std::vector<Wanted>& wanted, std::size_t first,
            const Buffer& folded) {
    std::string texts;
    for (std::size_t i = first; i < wanted.size();) {
        const std::size_t rows = wanted.size() - i >= kInsertRows ? kInsertRows : 1;
        sqlite3_stmt* statement = rows == 1 ? s->insertValue : s->insertValues;
        // Each text with its terminating zero; the buffer does not move once filled.
        texts.clear();
        for (std::size_t r = 0; r < rows; ++r) texts.append(wanted[i + r].text).push_back('\0');
        Use u(statement);
        std::size_t at = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            const Wanted& w = wanted[i + r];
            const int p = static_cast<int>(r) * 5;
            u.Int(p + 1, key).Blob(p + 2, w.name).Blob(p + 3, folded.View(w.folded));
            u.Int(p + 4, REG_SZ).Blob(p + 5, std::string_view(texts).substr(at, w.text.size() + 1));
            at += w.text.size() + 1;
        }
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
        i += rows;
    }
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegReplaceStringValues(HKEY key, const std::vector<RegistryText>& values) {
    Store* s = nullptr;
    if (LONG rc = Check(key, s); rc != ERROR_SUCCESS) return rc;
    if (key->ref.view) return ERROR_ACCESS_DENIED;
    if (s->doomed) return ERROR_CANTWRITE;
    Buffer buffer;
    std::size_t names = 0;
    for (const RegistryText& v : values) names += v.name.size();
    buffer.Reserve(names);
    const std::vector<Wanted> wanted = Dedupe(values, buffer);
    AutoTxn txn(s);
    if (!txn.Ok()) return ERROR_CANTWRITE;
    std::vector<Stored> rows;
    if (LONG rc = ReadRows(s, key->ref.id, rows, buffer); rc != ERROR_SUCCESS) return rc;
    // Stored names are unique ignoring case: a wanted name finds its row by a binary search.
    const std::vector<std::size_t> rowOrder = ByFoldedName(rows, buffer);
    const auto rowOf = [&](const Wanted& w) -> Stored* {
        const std::string_view folded = buffer.View(w.folded);
        const auto it = std::lower_bound(rowOrder.begin(), rowOrder.end(), folded,
                                         [&](std::size_t r, std::string_view name) {
                                             return buffer.View(rows[r].folded) < name;
                                         });
        return it != rowOrder.end() && buffer.View(rows[*it].folded) == folded ? &rows[*it]
                                                                               : nullptr;
    };

    // The longest head of the wanted values that lies in the stored ones in the same order,
    // spelled alike, stays; the values after it are appended, as new rows list last.
    std::vector<Stored*> kept;
    kept.reserve(wanted.size());
    for (const Stored* previous = nullptr; kept.size() < wanted.size();) {
        Stored* row = rowOf(wanted[kept.size()]);
        if (!row || (previous && row < previous) ||
            buffer.View(row->name) != wanted[kept.size()].name)
            break;
        row->kept = true;
        kept.push_back(row);
        previous = row;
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
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (HoldsText(*kept[i], buffer, wanted[i].text)) continue;
        text.assign(wanted[i].text).push_back('\0');
        Use u(s->updateValueRow);
        u.Int(1, kept[i]->id).Int(2, REG_SZ).Blob(3, text);
        if (u.Step() != SQLITE_DONE) return ERROR_CANTWRITE;
        changed = true;
    }
    if (kept.size() < wanted.size()) {
        if (LONG rc = Append(s, key->ref.id, wanted, kept.size(), buffer); rc != ERROR_SUCCESS)
            return rc;
        changed = true;
    }
    if (changed) s->Bump(key->ref.id);
    if (!txn.Commit()) return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}
