// Copies of the store: consistent backups of the open store, a store replaced by a backup in one
// transaction, a damaged file set aside, and what can still be read of it saved into a new one.

#include "platform/registry/backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/registry/internal.h"

using namespace registry_detail;

namespace {

// A connection to another store file, read only, closed when it goes.
class OtherFile {
  public:
    explicit OtherFile(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~OtherFile() { sqlite3_close(m_db); }
    OtherFile(const OtherFile&) = delete;
    OtherFile& operator=(const OtherFile&) = delete;
    sqlite3* db() const { return m_db; }

  private:
    sqlite3* m_db = nullptr;
};

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// 'text' as an SQL string literal.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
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
    if (!s || s->depth > 0) return false;
    // VACUUM INTO writes one consistent copy; it lands under its name only when complete.
    const std::string partial = file + ".partial";
    ::unlink(partial.c_str());
    if (!Exec(s->db, "VACUUM INTO " + Quoted(partial))) {
        ::unlink(partial.c_str());
        return false;
    }
    ::chmod(partial.c_str(), 0600);
    if (std::rename(partial.c_str(), file.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

StoreProblem RegistryCheckFile(const std::string& path, bool& blank) {
    return CheckFileReadOnly(path, blank);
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

bool RegistryFileSummary(const std::string& file, const std::string& keyPath, long& subKeys,
                         long& valuesBelow) {
    OtherFile other(file);
    if (!other.db()) return false;
    // Walks the path from HKEY_CURRENT_USER (key 2) comparing names as the store does.
    sqlite3_int64 key = 2;
    std::size_t start = 0;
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
    if (!s || s->depth > 0 || !RegistryFileIntact(backup)) return false;
    // ATTACH cannot run inside a transaction; the copy itself is one.
    if (!Exec(s->db, "ATTACH DATABASE " + Quoted(backup) + " AS backup")) return false;
    const bool copied = BeginLevel(s) &&
                        Exec(s->db,
                             "DELETE FROM vals; DELETE FROM keys;"
                             " INSERT INTO keys SELECT id, parent, name, folded FROM backup.keys;"
                             " INSERT INTO vals SELECT id, key, name, folded, type, data"
                             " FROM backup.vals;") &&
                        EndLevel(s, true);
    if (!copied && s->depth > 0) EndLevel(s, false);
    Exec(s->db, "DETACH DATABASE backup");
    s->keyGen.clear();
    ++g_epoch;
    return copied;
}

std::string RegistrySetAside(const std::string& path, const std::string& stamp) {
    const std::string aside = path + ".damaged-" + stamp;
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    // The journal holds pages of the same file: it goes along, the index of it is rebuilt.
    const std::string wal = path + "-wal";
    struct stat st {};
    if (::stat(wal.c_str(), &st) == 0) std::rename(wal.c_str(), (aside + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    return aside;
}

long RegistrySalvageInto(const std::string& damaged) {
    Store* s = g_store.get();
    if (!s || s->depth > 0) return -1;
    OtherFile other(damaged);
    if (!other.db()) return -1;
    if (!BeginLevel(s)) return -1;
    long rows = 0;
    // Row by row in id order; past a damaged page the scan goes on from further ids, so that
    // the damage costs only the rows it holds.
    const auto copy = [&](const char* select, const char* insert, int columns) {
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
    // Values whose key did not survive, and keys whose parent did not, cannot be reached.
    Exec(s->db, "DELETE FROM vals WHERE key NOT IN (SELECT id FROM keys)");
    if (!EndLevel(s, true)) return -1;
    s->keyGen.clear();
    ++g_epoch;
    return rows;
}
