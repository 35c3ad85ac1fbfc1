/*
 * Creates or opens a database file and runs a whole SQL script on it in one call.
 */
#include "support/sqlitefile.h"

#include <sqlite3.h>

#include <cstdio>

bool MakeSqliteFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        // A failed open can still leave a handle to release.
        sqlite3_close(db);
        return false;
    }
    char* error = nullptr;
    const bool made = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!made) std::fprintf(stderr, "%s: %s\n", path.c_str(), error != nullptr ? error : "?");
    sqlite3_free(error);
    sqlite3_close(db);
    return made;
}
