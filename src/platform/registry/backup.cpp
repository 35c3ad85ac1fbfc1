// Copies of the store: consistent backups of the open store, a store replaced by a backup in one
// transaction, a damaged file set aside, and what can still be read of it saved into a new one.

#include "platform/registry/backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/registry/internal.h"

using namespace registry_detail;

namespace {

// A connection to another store file, read only, closed when it goes.
class OtherFile {
  public:
    explicit OtherFile(const std::string& path) {
        // SQLite can hand out a connection even when opening fails, and it still has to be closed.
        // The null left afterwards is how callers see the failure.
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    // Closing a null connection does nothing, so a failed open needs no test here.
    ~OtherFile() { sqlite3_close(m_db); }
    OtherFile(const OtherFile&) = delete;
    OtherFile& operator=(const OtherFile&) = delete;
    sqlite3* db() const { return m_db; }

  private:
    sqlite3* m_db = nullptr;
};

// Runs all statements in the text in order and stops at the first that fails; those before it stay
// done unless a surrounding transaction is rolled back.
bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// 'text' as an SQL string literal.
std::string Quoted(const std::string& text) {
    // Doubling each quote keeps it inside the literal: a file named it's.db becomes 'it''s.db'.
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// --- Reading a damaged file page by page -------------------------------------------------
//
// SQLite's file format: pages of a size the header gives; table b-tree leaf pages (type 0x0D)
// hold the rows as cells (payload size and rowid as varints, then the record: a header of serial
// types and the values), a payload too long for its page going on in a chain of overflow pages.
// Every page that is not on the freelist is read on its own, so a damaged page, an interior one
// too, costs only the rows it holds. The journal's committed frames are laid over the file first,
// as SQLite would read it.

std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}
std::uint32_t Be16(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 8) | p[1];
}

// A varint at p (at most 9 bytes, before end); its length, or 0 when it runs past end.
int Varint(const unsigned char* p, const unsigned char* end, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end) return 0;
        if (i == 8) {
            value = (value << 8) | p[i];
            return 9;
        }
        value = (value << 7) | (p[i] & 0x7F);
        if ((p[i] & 0x80) == 0) return i + 1;
    }
    return 0;
}

bool ReadBytes(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

class PageImage {
  public:
    bool Load(const std::string& path) {
        if (!ReadBytes(path, m_bytes)) return false;
        const auto* b = reinterpret_cast<const unsigned char*>(m_bytes.data());
        if (m_bytes.size() >= 100 && std::memcmp(b, "SQLite format 3", 16) == 0) {
            const std::uint32_t size = Be16(b + 16) == 1 ? 65536 : Be16(b + 16);
            if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) m_pageSize = size;
            m_reserved = b[20];
        }
        if (m_reserved >= m_pageSize - 480) m_reserved = 0;
        LayJournalOver(path + "-wal");
        m_pages = static_cast<std::uint32_t>(m_bytes.size() / m_pageSize);
        ReadFreelist();
        return true;
    }
    std::uint32_t Pages() const { return m_pages; }
    std::uint32_t Usable() const { return m_pageSize - m_reserved; }
    bool IsFree(std::uint32_t page) const { return m_free.count(page) != 0; }
    // Page number n (from 1), or null past the end.
    const unsigned char* Page(std::uint32_t n) const {
        if (n == 0 || n > m_pages) return nullptr;
        return reinterpret_cast<const unsigned char*>(m_bytes.data()) +
               std::size_t{n - 1} * m_pageSize;
    }

  private:
    static void Checksum(bool bigEndian, const unsigned char* p, std::size_t n, std::uint32_t& s0,
                         std::uint32_t& s1) {
        const auto word = [&](const unsigned char* w) {
            return bigEndian ? Be32(w)
                             : (std::uint32_t{w[3]} << 24) | (std::uint32_t{w[2]} << 16) |
                                   (std::uint32_t{w[1]} << 8) | w[0];
        };
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            s0 += word(p + i) + s1;
            s1 += word(p + i + 4) + s0;
        }
    }

    // The frames of the journal up to its last valid commit, laid over the file's pages.
    void LayJournalOver(const std::string& walPath) {
        std::string wal;
        if (!ReadBytes(walPath, wal) || wal.size() < 32) return;
        const auto* w = reinterpret_cast<const unsigned char*>(wal.data());
        const std::uint32_t magic = Be32(w);
        if (magic != 0x377f0682 && magic != 0x377f0683) return;
        const bool bigEndian = magic == 0x377f0683;
        if (Be32(w + 8) != m_pageSize) return;
        std::uint32_t s0 = 0, s1 = 0;
        Checksum(bigEndian, w, 24, s0, s1);
        if (s0 != Be32(w + 24) || s1 != Be32(w + 28)) return;
        const std::size_t frame = 24 + std::size_t{m_pageSize};
        std::vector<std::pair<std::uint32_t, std::size_t>> pending;  // page, offset of its data
        for (std::size_t at = 32; at + frame <= wal.size(); at += frame) {
            const unsigned char* f = w + at;
            if (std::memcmp(f + 8, w + 16, 8) != 0) break;  // salts of another generation
            Checksum(bigEndian, f, 8, s0, s1);
            Checksum(bigEndian, f + 24, m_pageSize, s0, s1);
            if (s0 != Be32(f + 16) || s1 != Be32(f + 20) || Be32(f) == 0) break;
            pending.emplace_back(Be32(f), at + 24);
            if (const std::uint32_t pagesAfter = Be32(f + 4); pagesAfter != 0) {
                m_bytes.resize(std::size_t{pagesAfter} * m_pageSize);
                for (const auto& [page, data] : pending)
                    if (page <= pagesAfter)
                        std::memcpy(m_bytes.data() + std::size_t{page - 1} * m_pageSize,
                                    wal.data() + data, m_pageSize);
                pending.clear();
            }
        }
    }

    void ReadFreelist() {
        const unsigned char* first = Page(1);
        if (!first || std::memcmp(first, "SQLite format 3", 16) != 0) return;
        std::uint32_t trunk = Be32(first + 32);
        for (std::uint32_t guard = 0; trunk != 0 && guard < m_pages; ++guard) {
            const unsigned char* t = Page(trunk);
            if (!t || !m_free.insert(trunk).second) return;
            const std::uint32_t leaves = Be32(t + 4);
            for (std::uint32_t i = 0; i < leaves && 8 + 4 * (i + 1) <= Usable(); ++i)
                m_free.insert(Be32(t + 8 + 4 * i));
            trunk = Be32(t);
        }
    }

    std::string m_bytes;
    std::uint32_t m_pageSize = 4096;
    std::uint32_t m_reserved = 0;
    std::uint32_t m_pages = 0;
    std::unordered_set<std::uint32_t> m_free;
};

// One value of a record: an integer, or the bytes of a text or blob.
struct Field {
    enum Kind { Null, Integer, Text, Blob, Other } kind = Null;
    sqlite3_int64 integer = 0;
    std::string bytes;
};

// The cell's whole payload, following its overflow pages; false when it cannot be read whole.
bool CellPayload(const PageImage& image, const unsigned char* page, std::uint32_t cell,
                 std::uint64_t& rowid, std::string& payload) {
    const std::uint32_t usable = image.Usable();
    const unsigned char* end = page + usable;
    const unsigned char* p = page + cell;
    std::uint64_t size = 0;
    int n = Varint(p, end, size);
    if (n == 0) return false;
    p += n;
    if ((n = Varint(p, end, rowid)) == 0) return false;
    p += n;
    const std::uint64_t most = usable - 35;
    std::uint64_t local = size;
    if (size > most) {
        const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
        const std::uint64_t k = least + (size - least) % (usable - 4);
        local = k <= most ? k : least;
    }
    if (size > (std::uint64_t{1} << 30) || p + local + (local < size ? 4 : 0) > end) return false;
    payload.assign(reinterpret_cast<const char*>(p), local);
    if (local == size) return true;
    std::uint32_t next = Be32(p + local);
    for (std::uint32_t guard = 0; payload.size() < size; ++guard) {
        const unsigned char* o = image.Page(next);
        if (!o || guard > image.Pages() || image.IsFree(next)) return false;
        const std::size_t take = std::min<std::uint64_t>(usable - 4, size - payload.size());
        payload.append(reinterpret_cast<const char*>(o + 4), take);
        next = Be32(o);
    }
    return true;
}

// The values of a record; false when it is not one.
bool ParseRecord(const std::string& payload, std::vector<Field>& fields) {
    fields.clear();
    const auto* begin = reinterpret_cast<const unsigned char*>(payload.data());
    const unsigned char* end = begin + payload.size();
    std::uint64_t headerSize = 0;
    int n = Varint(begin, end, headerSize);
    if (n == 0 || headerSize > payload.size() || headerSize < std::uint64_t(n)) return false;
    const unsigned char* type = begin + n;
    const unsigned char* data = begin + headerSize;
    while (type < begin + headerSize) {
        std::uint64_t t = 0;
        if ((n = Varint(type, begin + headerSize, t)) == 0) return false;
        type += n;
        Field f;
        std::uint64_t length = 0;
        if (t == 0) {
            f.kind = Field::Null;
        } else if (t <= 6) {
            static const int kBytes[] = {0, 1, 2, 3, 4, 6, 8};
            length = kBytes[t];
            if (data + length > end) return false;
            std::uint64_t v = (data[0] & 0x80) ? ~std::uint64_t{0} : 0;
            for (std::uint64_t i = 0; i < length; ++i) v = (v << 8) | data[i];
            f.kind = Field::Integer;
            f.integer = static_cast<sqlite3_int64>(v);
        } else if (t == 8 || t == 9) {
            f.kind = Field::Integer;
            f.integer = t == 9 ? 1 : 0;
        } else if (t >= 12) {
            length = (t - 12) / 2;
            if (length > std::uint64_t(end - data)) return false;
            f.kind = t % 2 ? Field::Text : Field::Blob;
            f.bytes.assign(reinterpret_cast<const char*>(data), length);
        } else {
            length = t == 7 ? 8 : 0;
            f.kind = Field::Other;
        }
        data += length;
        if (data > end) return false;
        fields.push_back(std::move(f));
    }
    return data == end;
}

bool IsName(const Field& f) {
    return f.kind == Field::Text || f.kind == Field::Blob;
}

void BindField(sqlite3_stmt* st, int at, const Field& f) {
    if (f.kind == Field::Integer)
        sqlite3_bind_int64(st, at, f.integer);
    else if (f.kind == Field::Text)
        sqlite3_bind_text(st, at, f.bytes.data(), static_cast<int>(f.bytes.size()),
                          SQLITE_TRANSIENT);
    else
        sqlite3_bind_blob(st, at, f.bytes.data(), static_cast<int>(f.bytes.size()),
                          SQLITE_TRANSIENT);
}

// Every row of the keys and vals tables on a readable leaf page of the damaged file, told by
// its shape (keys: id, parent, name, folded; vals: id, key, name, folded, type, data), inserted
// unless a row of its id or name is there already. The rows inserted.
long SalvagePages(sqlite3* into, const std::string& damaged) {
    PageImage image;
    if (!image.Load(damaged)) return 0;
    sqlite3_stmt* key = nullptr;
    sqlite3_stmt* val = nullptr;
    long rows = 0;
    if (sqlite3_prepare_v2(into,
                           "INSERT OR IGNORE INTO keys(id, parent, name, folded)"
                           " VALUES (?1, ?2, ?3, ?4)",
                           -1, &key, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(into,
                           "INSERT OR IGNORE INTO vals(id, key, name, folded, type, data)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                           -1, &val, nullptr) == SQLITE_OK) {
        std::vector<Field> fields;
        std::string payload;
        for (std::uint32_t n = 1; n <= image.Pages(); ++n) {
            if (image.IsFree(n)) continue;
            const unsigned char* page = image.Page(n);
            const std::uint32_t header = n == 1 ? 100 : 0;
            if (page[header] != 0x0D) continue;
            const std::uint32_t cells = Be16(page + header + 3);
            const std::uint32_t pointers = header + 8;
            if (pointers + 2 * cells > image.Usable()) continue;
            for (std::uint32_t c = 0; c < cells; ++c) {
                const std::uint32_t cell = Be16(page + pointers + 2 * c);
                std::uint64_t rowid = 0;
                if (cell < pointers + 2 * cells || cell >= image.Usable() ||
                    !CellPayload(image, page, cell, rowid, payload) ||
                    !ParseRecord(payload, fields) || rowid == 0 || rowid > INT64_MAX)
                    continue;
                const auto id = static_cast<sqlite3_int64>(rowid);
                sqlite3_stmt* to = nullptr;
                if (fields.size() == 4 && fields[0].kind == Field::Null &&
                    fields[1].kind == Field::Integer && IsName(fields[2]) && IsName(fields[3])) {
                    if (id <= 3) continue;  // the roots are in every store
                    to = key;
                } else if (fields.size() == 6 && fields[0].kind == Field::Null &&
                           fields[1].kind == Field::Integer && IsName(fields[2]) &&
                           IsName(fields[3]) && fields[4].kind == Field::Integer &&
                           IsName(fields[5])) {
                    to = val;
                } else {
                    continue;
                }
                sqlite3_bind_int64(to, 1, id);
                for (std::size_t f = 1; f < fields.size(); ++f)
                    BindField(to, static_cast<int>(f) + 1, fields[f]);
                if (sqlite3_step(to) == SQLITE_DONE) rows += sqlite3_changes(into);
                sqlite3_reset(to);
            }
        }
    }
    sqlite3_finalize(key);
    sqlite3_finalize(val);
    return rows;
}

}  // namespace

StoreProblem RegistryOpenProblem() {
    return g_openProblem;
}

std::string RegistryProblemText(StoreProblem problem) {
    switch (problem) {
        case StoreProblem::None:
            return {};
        case StoreProblem::NoPermission:
            return "You have no permission to open it.";
        case StoreProblem::ReadOnly:
            return "It is read-only.";
        case StoreProblem::DiskFull:
            return "The disk is full.";
        case StoreProblem::Locked:
            return "Another program keeps it locked.";
        case StoreProblem::NotAStore:
            return "It is not a Vellumark store.";
        case StoreProblem::NewerFormat:
            return "It was written by a newer version of Vellumark.";
        case StoreProblem::Damaged:
            return "It is damaged.";
        case StoreProblem::StrangeJournal:
            return "Its journal belongs to another database.";
        case StoreProblem::Other:
            break;
    }
    return "It could not be read.";
}

bool RegistryBackupTo(const std::string& file) {
    Store* s = g_store.get();
    // VACUUM cannot run inside a transaction, and a depth above 0 means that one is open.
    if (!s || s->depth > 0) return false;
    // VACUUM INTO writes one consistent copy; it lands under its name only when complete.
    const std::string partial = file + ".partial";
    ::unlink(partial.c_str());
    // VACUUM INTO refuses a target that already has content, which is why a partial file left by
    // an earlier run is removed first.
    if (!Exec(s->db, "VACUUM INTO " + Quoted(partial))) {
        ::unlink(partial.c_str());
        return false;
    }
    ::chmod(partial.c_str(), 0600);
    // Both names are in the same directory, so the rename replaces an older backup in one step;
    // until then, and if it fails, the older one stays as it was.
    if (std::rename(partial.c_str(), file.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

StoreProblem RegistryCheckFile(const std::string& path, bool& blank) {
    return CheckFileReadOnly(path, blank, false);
}

std::string RegistrySetJournalAside(const std::string& path, const std::string& stamp) {
    const std::string aside = path + "-wal.strange-" + stamp;
    if (std::rename((path + "-wal").c_str(), aside.c_str()) != 0) return {};
    // The index of the journal is rebuilt from the store alone.
    ::unlink((path + "-shm").c_str());
    return aside;
}

bool RegistryRemoveAbandonedCopy(const std::string& partial, int seconds) {
    struct stat st {};
    if (::stat(partial.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The file system's own clock: a test's or a user's clock set back does not make a copy
    // that is being written look old.
    if (::time(nullptr) - st.st_mtime < seconds) return false;
    return ::unlink(partial.c_str()) == 0;
}

bool RegistryFileIntact(const std::string& file) {
    OtherFile other(file);
    return other.db() && FileIntact(other.db());
}

// A path that does not exist is a successful answer with both counts 0. When the result is false
// the counts keep the values the caller gave them.
bool RegistryFileSummary(const std::string& file, const std::string& keyPath, long& subKeys,
                         long& valuesBelow) {
    OtherFile other(file);
    if (!other.db()) return false;
    // Walks the path from HKEY_CURRENT_USER (key 2) comparing names as the store does.
    sqlite3_int64 key = 2;
    std::size_t start = 0;
    // Each pass looks up one part below the key found so far. For "A\B" the parts start at 0 and
    // 2, and the second has no backslash after it, which ends the walk. The comparison includes
    // the end of the path, so an empty path or a trailing backslash gives one empty part to look
    // up.
    while (start <= keyPath.size()) {
        const std::size_t end = keyPath.find('\\', start);
        std::string part =
            keyPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (char& c : part)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(other.db(), "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2",
                               -1, &st, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_int64(st, 1, key);
        // The name is bound as a blob because SQLite never finds a blob equal to a text, even with
        // the same bytes.
        sqlite3_bind_blob(st, 2, part.data(), static_cast<int>(part.size()), SQLITE_TRANSIENT);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        if (found) key = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        if (!found) {
            subKeys = valuesBelow = 0;
            return true;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    sqlite3_stmt* st = nullptr;
    // Counts one level down only: two sub-keys holding 3 and 5 values give 2 and 8. Values of the
    // key itself and of deeper keys are not included.
    if (sqlite3_prepare_v2(other.db(),
                           "SELECT (SELECT count(*) FROM keys WHERE parent = ?1),"
                           " (SELECT count(*) FROM vals WHERE key IN"
                           "  (SELECT id FROM keys WHERE parent = ?1))",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int64(st, 1, key);
    const bool ok = sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        subKeys = static_cast<long>(sqlite3_column_int64(st, 0));
        valuesBelow = static_cast<long>(sqlite3_column_int64(st, 1));
    }
    sqlite3_finalize(st);
    return ok;
}

bool RegistryReplaceWith(const std::string& backup) {
    Store* s = g_store.get();
    // The backup is checked before anything is touched, because the copy begins by deleting every
    // row of the open store.
    if (!s || s->depth > 0 || !RegistryFileIntact(backup)) return false;
    // ATTACH cannot run inside a transaction; the copy itself is one.
    if (!Exec(s->db, "ATTACH DATABASE " + Quoted(backup) + " AS backup")) return false;
    // The chain stops at the first step that fails. The rows keep their ids, so each parent and
    // key column still points at the right row after the copy.
    const bool copied = BeginLevel(s) &&
                        Exec(s->db,
                             "DELETE FROM vals; DELETE FROM keys;"
                             " INSERT INTO keys SELECT id, parent, name, folded FROM backup.keys;"
                             " INSERT INTO vals SELECT id, key, name, folded, type, data"
                             " FROM backup.vals;") &&
                        EndLevel(s, true);
    // The depth tells whether a level is still open: none is when BeginLevel failed or EndLevel
    // already closed it.
    if (!copied && s->depth > 0) EndLevel(s, false);
    // Detaching fails while a transaction still uses the attached file, so it has to follow the
    // end of the level.
    Exec(s->db, "DETACH DATABASE backup");
    // After the copy the same id may belong to another key, so nothing remembered by key id can be
    // kept. This also runs when the copy failed.
    s->keyGen.clear();
    ++g_epoch;
    return copied;
}

std::string RegistrySetAside(const std::string& path, const std::string& stamp) {
    const std::string aside = path + ".damaged-" + stamp;
    // The store itself moves first; if that fails, the journal has not been touched and the store
    // is still complete under its old name.
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    // The journal holds pages of the same file: it goes along, the index of it is rebuilt.
    const std::string wal = path + "-wal";
    struct stat st {};
    // SQLite looks for the journal under the name of the database plus "-wal", so the suffix goes
    // after the stamp: s.db.damaged-1 needs s.db.damaged-1-wal.
    if (::stat(wal.c_str(), &st) == 0) std::rename(wal.c_str(), (aside + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    return aside;
}

long RegistrySalvageInto(const std::string& damaged) {
    Store* s = g_store.get();
    if (!s || s->depth > 0) return -1;
    OtherFile other(damaged);
    if (!BeginLevel(s)) return -1;
    long rows = 0;
    // Row by row in id order; past a damaged page the scan goes on from further ids, so that
    // the damage costs only the rows it holds.
    const auto copy = [&](const char* select, const char* insert, int columns) {
        if (!other.db()) return;
        sqlite3_stmt* from = nullptr;
        sqlite3_stmt* to = nullptr;
        if (sqlite3_prepare_v2(other.db(), select, -1, &from, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(s->db, insert, -1, &to, nullptr) == SQLITE_OK) {
            sqlite3_int64 next = 0;
            for (int misses = 0; misses < 48;) {
                sqlite3_reset(from);
                sqlite3_bind_int64(from, 1, next);
                int rc;
                bool moved = false;
                while ((rc = sqlite3_step(from)) == SQLITE_ROW) {
                    for (int c = 0; c < columns; ++c)
                        sqlite3_bind_value(to, c + 1, sqlite3_column_value(from, c));
                    if (sqlite3_step(to) == SQLITE_DONE) ++rows;
                    sqlite3_reset(to);
                    next = sqlite3_column_int64(from, 0) + 1;
                    moved = true;
                }
                if (rc == SQLITE_DONE) break;
                if (moved) misses = 0;
                next += sqlite3_int64{1} << misses++;
            }
        }
        sqlite3_finalize(from);
        sqlite3_finalize(to);
    };
    copy("SELECT id, parent, name, folded FROM keys WHERE id > 3 AND id >= ?1 ORDER BY id",
         "INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES (?1, ?2, ?3, ?4)", 4);
    copy("SELECT id, key, name, folded, type, data FROM vals WHERE id >= ?1 ORDER BY id",
         "INSERT OR IGNORE INTO vals(id, key, name, folded, type, data)"
         " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
         6);
    // Past a damaged interior page no search reaches the rows below it: every readable page is
    // read on its own for the rows the search missed.
    rows += SalvagePages(s->db, damaged);
    // Values whose key did not survive, and keys whose parent did not, cannot be reached.
    Exec(s->db, "DELETE FROM vals WHERE key NOT IN (SELECT id FROM keys)");
    if (!EndLevel(s, true)) return -1;
    s->keyGen.clear();
    ++g_epoch;
    return rows;
}
