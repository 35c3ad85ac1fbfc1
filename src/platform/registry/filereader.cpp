// Reading a store file through a connection of its own: the work of a worker thread, which may
// run while the window's thread uses the open store. Nothing here touches the open store or the
// registry's globals; SQLite keeps the two connections apart (the file is in WAL mode, so the
// reader sees one committed state and never holds up a writer).

#include "platform/registry/filereader.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

class Reader {
  public:
    explicit Reader(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        // A reader never checkpoints the journal into the file when it closes.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
        // A scan reads each page once: a large cache would only hold what is not read again.
        sqlite3_exec(m_db, "PRAGMA cache_size=-1024", nullptr, nullptr, nullptr);
    }
    ~Reader() {
        for (sqlite3_stmt* s : m_statements) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    sqlite3* db() const { return m_db; }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
        m_statements.push_back(s);
        return s;
    }

  private:
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

std::string_view Bytes(sqlite3_stmt* row, int column) {
    const void* p = sqlite3_column_blob(row, column);
    const int n = sqlite3_column_bytes(row, column);
    return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
             : std::string_view();
}

// The id of HKEY_CURRENT_USER\keyPath, walked as the store compares names; 0 when missing,
// -1 when the file could not be read.
sqlite3_int64 FindKey(Reader& reader, std::string_view keyPath) {
    sqlite3_stmt* child = reader.Prepare("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
    if (child == nullptr) return -1;
    sqlite3_int64 key = 2;
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        const std::size_t end = keyPath.find('\\', start);
        std::string part(keyPath.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        for (char& c : part)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        sqlite3_reset(child);
        sqlite3_bind_int64(child, 1, key);
        sqlite3_bind_blob64(child, 2, part.data(), part.size(), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(child);
        if (rc == SQLITE_DONE) return 0;
        if (rc != SQLITE_ROW) return -1;
        key = sqlite3_column_int64(child, 0);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return key;
}

}  // namespace

LONG RegistryFileVisitSubKeyValues(const std::string& file, std::string_view keyPath,
                                   std::vector<std::string>& subKeys,
                                   std::vector<std::size_t>& valueCounts,
                                   const std::function<void(const SubKeyValue&)>& visit,
                                   const std::function<bool()>& stop) {
    subKeys.clear();
    valueCounts.clear();
    Reader reader(file);
    if (reader.db() == nullptr) return ERROR_CANTREAD;
    // One read transaction: every query below sees the same committed state.
    if (sqlite3_exec(reader.db(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return ERROR_CANTREAD;
    const sqlite3_int64 key = FindKey(reader, keyPath);
    if (key < 0) return ERROR_CANTREAD;
    if (key == 0) return ERROR_FILE_NOT_FOUND;
    std::unordered_map<sqlite3_int64, std::size_t> placeOf;
    {
        sqlite3_stmt* list =
            reader.Prepare("SELECT id, name FROM keys WHERE parent = ?1 ORDER BY folded");
        if (list == nullptr) return ERROR_CANTREAD;
        sqlite3_bind_int64(list, 1, key);
        int rc;
        while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
            placeOf.emplace(sqlite3_column_int64(list, 0), subKeys.size());
            subKeys.emplace_back(Bytes(list, 1));
        }
        if (rc != SQLITE_DONE) return ERROR_CANTREAD;
    }
    valueCounts.assign(subKeys.size(), 0);
    sqlite3_stmt* count = reader.Prepare("SELECT count(*) FROM vals WHERE key = ?1");
    if (count == nullptr) return ERROR_CANTREAD;
    for (const auto& [id, place] : placeOf) {
        sqlite3_reset(count);
        sqlite3_bind_int64(count, 1, id);
        if (sqlite3_step(count) != SQLITE_ROW) return ERROR_CANTREAD;
        valueCounts[place] = static_cast<std::size_t>(sqlite3_column_int64(count, 0));
    }
    if (subKeys.empty()) return ERROR_SUCCESS;
    // One scan of every value in creation order: the order each key lists its values in.
    sqlite3_stmt* row = reader.Prepare("SELECT key, name, type, data FROM vals ORDER BY id");
    if (row == nullptr) return ERROR_CANTREAD;
    sqlite3_int64 lastKey = 0;
    std::size_t lastPlace = 0;
    bool lastListed = false;
    int rc;
    std::size_t rows = 0;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (stop && (++rows & 4095) == 0 && stop()) return ERROR_CANTREAD;
        const sqlite3_int64 id = sqlite3_column_int64(row, 0);
        if (id != lastKey || lastKey == 0) {
            const auto it = placeOf.find(id);
            lastKey = id;
            lastListed = it != placeOf.end();
            if (lastListed) lastPlace = it->second;
        }
        if (!lastListed) continue;
        SubKeyValue value;
        value.subKey = lastPlace;
        value.name = Bytes(row, 1);
        value.type = static_cast<DWORD>(sqlite3_column_int64(row, 2));
        value.data = Bytes(row, 3);
        visit(value);
    }
    return rc == SQLITE_DONE ? ERROR_SUCCESS : ERROR_CANTREAD;
}

bool RegistryFileBackupTo(const std::string& store, const std::string& file) {
    Reader reader(store);
    if (reader.db() == nullptr) return false;
    // VACUUM INTO writes one consistent copy; it lands under its name only when complete.
    const std::string partial = file + ".partial";
    ::remove(partial.c_str());
    sqlite3_stmt* vacuum = reader.Prepare("VACUUM INTO ?1");
    bool made = vacuum != nullptr &&
                sqlite3_bind_text(vacuum, 1, partial.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                sqlite3_step(vacuum) == SQLITE_DONE;
    if (made) ::chmod(partial.c_str(), 0600);
    if (made) made = std::rename(partial.c_str(), file.c_str()) == 0;
    if (!made) ::remove(partial.c_str());
    return made;
}

FileCheck RegistryFileCheck(const std::string& file) {
    Reader reader(file);
    if (reader.db() == nullptr) return FileCheck::Unknown;
    sqlite3_stmt* check = reader.Prepare("PRAGMA quick_check");
    if (check == nullptr) return FileCheck::Unknown;
    const int rc = sqlite3_step(check);
    if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB) return FileCheck::Damaged;
    if (rc != SQLITE_ROW) return FileCheck::Unknown;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    // One line "ok" and nothing more.
    if (text == nullptr || std::strcmp(text, "ok") != 0) return FileCheck::Damaged;
    return sqlite3_step(check) == SQLITE_DONE ? FileCheck::Intact : FileCheck::Damaged;
}
