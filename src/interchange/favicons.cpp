/*
 * Picks one icon for each page from a browser's icon database. The connection is opened read-only
 * and limited in value size and running time, then the tables are checked to be plain ones before
 * the queries for the chosen store run. Rows are gathered in a map holding the best icon so far by
 * page address, with a separate list keeping the order in which pages first appeared. Failing to
 * open, check or prepare gives an empty result, while a query that stops midway keeps the icons
 * already gathered.
 */
#include "interchange/favicons.h"

#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace interchange {
namespace {

// The same limit as the 100000 in the queries; a change has to be made in both places.
constexpr int kMaxIconBytes = 100 * 1000;

// sqlite3_close refuses to close while statements are open, so each Statement must be declared
// after the connection's owner and thus be destroyed before it.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct Deadline {
    std::chrono::steady_clock::time_point end;
    // A result other than 0 makes SQLite interrupt the running statement, whose step then returns
    // an error instead of a row.
    static int Progress(void* self) {
        return std::chrono::steady_clock::now() > static_cast<Deadline*>(self)->end ? 1 : 0;
    }
};

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
    return Statement(raw);
}

// Each of the tables is a plain table: no view or virtual table stands in for one.
bool PlainTables(sqlite3* db, const std::vector<const char*>& names) {
    const Statement query = Prepare(db, "SELECT type, sql FROM sqlite_master WHERE name = ?1");
    if (query == nullptr) return false;
    for (const char* name : names) {
        // A statement that has been stepped must be reset before a new value can be bound.
        sqlite3_reset(query.get());
        sqlite3_bind_text(query.get(), 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(query.get()) != SQLITE_ROW) return false;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 1));
        if (type == nullptr || sql == nullptr || std::string_view(type) != "table") return false;
        // A virtual table also has the type "table"; only its text, "CREATE VIRTUAL TABLE", tells
        // it apart.
        if (std::string_view(sql).substr(0, 12) != "CREATE TABLE") return false;
    }
    return true;
}

struct Best {
    std::string bytes;
    int width = 0;
};

// Width 32 gives 0, widths 16 and 48 both give 16, and 64 gives 32.
int Distance(int width) {
    // An icon without a known width (0) counts as 16 pixels, what a /favicon.ico mostly is.
    return std::abs((width > 0 ? width : 16) - 32);
}

}  // namespace

std::vector<LinkSet::Icon> ReadIconStoreCopy(const std::string& copy, IconStore store,
                                             std::chrono::milliseconds budget) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because a failed open can still hand back a handle that
    // needs closing.
    const std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    if (opened != SQLITE_OK) return {};
    sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, 16 * 1000 * 1000);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    Deadline deadline{std::chrono::steady_clock::now() + budget};
    // The clock is looked at about every 1000 steps of SQLite's virtual machine. The handler keeps
    // a pointer to deadline, which must live as long as statements run.
    sqlite3_progress_handler(db.get(), 1000, &Deadline::Progress, &deadline);

    std::vector<const char*> tables;
    std::vector<const char*> queries;
    if (store == IconStore::Firefox) {
        tables = {"moz_icons", "moz_icons_to_pages", "moz_pages_w_icons"};
        queries = {
            "SELECT p.page_url, i.data, i.width FROM moz_pages_w_icons p"
            " JOIN moz_icons_to_pages m ON m.page_id = p.id JOIN moz_icons i ON i.id = m.icon_id"
            " WHERE length(i.data) BETWEEN 1 AND 100000",
            // A site's own /favicon.ico is kept for every page of it, without a mapping.
            "SELECT icon_url, data, width FROM moz_icons WHERE root = 1"
            " AND length(data) BETWEEN 1 AND 100000",
        };
    } else {
        tables = {"favicons", "favicon_bitmaps", "icon_mapping"};
        queries = {
            "SELECT m.page_url, b.image_data, b.width FROM icon_mapping m"
            " JOIN favicon_bitmaps b ON b.icon_id = m.icon_id"
            " WHERE length(b.image_data) BETWEEN 1 AND 100000",
        };
    }
    if (!PlainTables(db.get(), tables)) return {};
    std::unordered_map<std::string, Best> best;
    std::vector<std::string> order;
    for (const char* sql : queries) {
        const Statement query = Prepare(db.get(), sql);
        if (query == nullptr) return {};
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
            const auto* page = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
            // The blob is fetched before its size, so the size is that of the blob as returned.
            const void* data = sqlite3_column_blob(query.get(), 1);
            const int size = sqlite3_column_bytes(query.get(), 1);
            const int width = sqlite3_column_int(query.get(), 2);
            if (page == nullptr || data == nullptr || size <= 0 || size > kMaxIconBytes) continue;
            auto [it, added] = best.try_emplace(page);
            if (added) order.push_back(page);
            // The first icon of a page is taken whatever its width; a later one must be strictly
            // nearer, so ties keep the earlier. With widths 16, 64 and 32 the first stays over the
            // second and the third replaces it.
            if (added || Distance(width) < Distance(it->second.width)) {
                it->second.bytes.assign(static_cast<const char*>(data),
                                        static_cast<std::size_t>(size));
                it->second.width = width;
            }
        }
        // Stopped by the budget or a damaged page: what was read stands.
        if (step != SQLITE_DONE) break;
    }
    // order names each page once, so its bytes can be moved out of the map.
    std::vector<LinkSet::Icon> icons;
    icons.reserve(order.size());
    for (const std::string& page : order)
        icons.push_back({page, std::move(best[page].bytes), false});
    return icons;
}

}  // namespace interchange
