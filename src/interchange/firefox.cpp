// Firefox: the bookmarks of a private copy of places.sqlite.

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/folderpath.h"
#include "interchange/text.h"

namespace interchange {

namespace {

// Closing fails while a statement is still open, so statements have to be destroyed before the
// connection's owner.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Null on failure; the cause stays with the connection, where ReadLimits::Failed looks it up.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* value = sqlite3_column_text(statement, column);
    if (value == nullptr) return {};
    // The length comes from SQLite, so text holding a zero byte is kept whole. It is asked for
    // after the text, as the conversion to text can change it.
    return std::string(reinterpret_cast<const char*>(value),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

struct Entry {
    std::int64_t id;
    int type;
    std::string title;
    // Empty for folders and separators, and for a bookmark whose place is not in moz_places.
    // ColumnText alone would turn that into an empty address.
    std::optional<std::string> url;
    std::int64_t place = 0;  // fk: the place of a bookmark, of its tags and its keyword
    std::int64_t added = 0;  // seconds since 1970
    std::int64_t changed = 0;
};

// Firefox's times are microseconds since 1970; 0 for none.
std::int64_t FirefoxTime(sqlite3_stmt* row, int column) {
    // Also covers the NULLs that ReadPlaces selects when the date columns are absent. An integer
    // such as 1704448800123456 becomes 1704448800.
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return 0;
    const std::int64_t micros = sqlite3_column_int64(row, column);
    return micros > 0 ? micros / 1'000'000 : 0;
}

// Whether the file's table has the column (older or trimmed files lack the dates).
bool HasColumn(sqlite3* db, const char* table, const char* column) {
    Statement query =
        Prepare(db, "SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = lower(?)");
    if (!query) return false;
    sqlite3_bind_text(query.get(), 1, table, -1, SQLITE_STATIC);
    sqlite3_bind_text(query.get(), 2, column, -1, SQLITE_STATIC);
    return sqlite3_step(query.get()) == SQLITE_ROW;
}

// The keywords by place, where the file has a plain table of them.
std::unordered_map<std::int64_t, std::string> Keywords(sqlite3* db) {
    // Keywords are an extra: without a usable table, or when a step fails, the map is returned as
    // far as it got and no failure is reported.
    std::unordered_map<std::int64_t, std::string> keywords;
    {
        // LIKE ignores the case of ASCII letters, so "CREATE TABLE" matches, while a virtual
        // table's "CREATE VIRTUAL TABLE" does not.
        Statement plain = Prepare(db,
                                  "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND "
                                  "lower(name) = 'moz_keywords' AND sql LIKE 'create table%'");
        if (!plain || sqlite3_step(plain.get()) != SQLITE_ROW) return keywords;
    }
    if (!HasColumn(db, "moz_keywords", "keyword") || !HasColumn(db, "moz_keywords", "place_id"))
        return keywords;
    Statement query = Prepare(db, "SELECT place_id, keyword FROM main.moz_keywords ORDER BY id");
    if (!query) return keywords;
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        std::string keyword = ColumnText(query.get(), 1);
        // try_emplace keeps the first entry, so a place with several keywords gets the one with
        // the lowest id.
        if (!keyword.empty()) keywords.try_emplace(sqlite3_column_int64(query.get(), 0), keyword);
    }
    return keywords;
}

constexpr int kTypeBookmark = 1;
constexpr int kTypeFolder = 2;

struct Root {
    const char* guid;
    const char* name;  // nullptr: the menu, whose own links form "Bookmarks Menu"
};
// Firefox gives its root folders these fixed twelve-character guids, filled up with underscores,
// so they are found whatever their row ids. ReadPlaces walks them in this order.
constexpr std::array<Root, 4> kRoots = {{{"menu________", nullptr},
                                         {"toolbar_____", "Bookmarks Toolbar"},
                                         {"unfiled_____", "Other Bookmarks"},
                                         {"mobile______", "Mobile Bookmarks"}}};

// No bookmark of Firefox comes near this (it keeps addresses to 1 MB, titles to 4 KB).
constexpr int kMaxEntryBytes = 16 << 20;

PlacesRead NotRead(PlacesFailure failure) {
    PlacesRead read;
    read.failure = failure;
    return read;
}

// The tables are read only where they are plain tables of the file: a view or a virtual
// table by those names could run without end or make values of any size.
bool HasPlainTables(sqlite3* db) {
    Statement query = Prepare(db,
                              "SELECT lower(name), type, sql FROM main.sqlite_schema "
                              "WHERE lower(name) IN ('moz_bookmarks', 'moz_places')");
    if (!query) return false;
    std::set<std::string> plain;
    int step;
    int rows = 0;
    while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
        // Counts each object found under the two names, plain or not. Together with the set this
        // demands exactly one plain table for each, and the step result makes sure that the
        // listing was not cut short.
        ++rows;
        const std::string sql = ColumnText(query.get(), 2);
        if (ColumnText(query.get(), 1) == "table" && text::StartsWithNoCase(sql, "create table")) {
            plain.insert(ColumnText(query.get(), 0));
        }
    }
    return step == SQLITE_DONE && rows == 2 && plain.size() == 2;
}

// The reasons a read of the copy stopped, for the box.
class ReadLimits {
  public:
    // SQLite is given a pointer to this object, which is why it cannot be copied. It has to be
    // destroyed while the connection is still open, since the destructor takes the handler off
    // again.
    ReadLimits(sqlite3* db, std::chrono::milliseconds budget)
        : m_db(db), m_end(std::chrono::steady_clock::now() + budget) {
        // A value longer than this makes the step fail with SQLITE_TOOBIG, which Failed reports as
        // EntryTooLong.
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxEntryBytes);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        // Progress is called about every 1000 virtual machine steps, so one long query is stopped
        // as well, not just the gap between two.
        sqlite3_progress_handler(db, 1000, &ReadLimits::Progress, this);
    }
    ~ReadLimits() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    ReadLimits(const ReadLimits&) = delete;
    ReadLimits& operator=(const ReadLimits&) = delete;

    // Reads the connection's latest error, so it has to be called straight after the failing step,
    // before another SQLite call replaces that error. Lateness is tested first because an
    // interrupted statement leaves an error code of its own.
    PlacesRead Failed() const {
        if (m_late) return NotRead(PlacesFailure::TooSlow);
        if (sqlite3_errcode(m_db) == SQLITE_TOOBIG) {
            return NotRead(PlacesFailure::EntryTooLong);
        }
        return NotRead(PlacesFailure::NotFirefox);
    }

  private:
    static int Progress(void* self) {
        auto* limits = static_cast<ReadLimits*>(self);
        // Once set, m_late stays set, so a later statement on the connection is interrupted too.
        if (std::chrono::steady_clock::now() > limits->m_end) limits->m_late = true;
        return limits->m_late ? 1 : 0;
    }

    // Borrowed: the connection is closed by its owner in ReadPlacesCopy.
    sqlite3* m_db;
    std::chrono::steady_clock::time_point m_end;
    bool m_late = false;
};

// Works in stages: root ids by guid, then all entries grouped by parent, then tags and keywords by
// place, and last a walk from each root that builds the groups. The walk runs on the maps alone,
// so they must be complete first. Any error in reading roots or entries gives up the whole read,
// so a partial tree is not passed off as the full one.
PlacesRead ReadPlaces(sqlite3* db, const ReadLimits& limits) {
    if (!HasPlainTables(db)) return limits.Failed();
    std::unordered_map<std::string, std::int64_t> roots;
    {
        Statement query =
            Prepare(db, "SELECT id, guid FROM main.moz_bookmarks WHERE guid IN (?, ?, ?, ?, ?)");
        if (!query) return limits.Failed();
        // The five placeholders are the entries of kRoots plus the tags root, and parameters count
        // from 1. Another root needs another placeholder in the query.
        for (int i = 0; i < static_cast<int>(kRoots.size()); ++i) {
            sqlite3_bind_text(query.get(), i + 1, kRoots[i].guid, -1, SQLITE_STATIC);
        }
        sqlite3_bind_text(query.get(), static_cast<int>(kRoots.size()) + 1, "tags________", -1,
                          SQLITE_STATIC);
        int step;
        while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
            roots.emplace(ColumnText(query.get(), 1), sqlite3_column_int64(query.get(), 0));
        }
        if (step != SQLITE_DONE) return limits.Failed();
    }
    // One known root is enough. The tags root does not count, as it holds no bookmarks of its own
    // to show.
    if (std::none_of(kRoots.begin(), kRoots.end(),
                     [&](const Root& root) { return roots.contains(root.guid); }))
        return NotRead(PlacesFailure::NotFirefox);

    std::unordered_map<std::int64_t, std::vector<Entry>> children;
    {
        // Dates are read only when both columns exist; otherwise two NULLs take their place, so
        // the column numbers used below hold either way.
        const bool dated = HasColumn(db, "moz_bookmarks", "dateAdded") &&
                           HasColumn(db, "moz_bookmarks", "lastModified");
        // The LEFT JOIN keeps folders, which have no place. Sorting by parent and position puts
        // each list in children in the order shown in Firefox, with the id settling equal
        // positions.
        const std::string sql =
            std::string("SELECT b.id, b.type, b.parent, b.title, p.url, b.fk, ") +
            (dated ? "b.dateAdded, b.lastModified " : "NULL, NULL ") +
            "FROM main.moz_bookmarks b LEFT JOIN main.moz_places p ON p.id = b.fk "
            "ORDER BY b.parent, b.position, b.id";
        Statement query = Prepare(db, sql.c_str());
        if (!query) return limits.Failed();
        int step;
        while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = query.get();
            Entry entry{sqlite3_column_int64(row, 0), sqlite3_column_int(row, 1),
                        ColumnText(row, 3), std::nullopt};
            if (sqlite3_column_type(row, 4) != SQLITE_NULL) entry.url = ColumnText(row, 4);
            // A NULL fk reads as 0, which the tag stage below takes as no place.
            entry.place = sqlite3_column_int64(row, 5);
            entry.added = FirefoxTime(row, 6);
            entry.changed = FirefoxTime(row, 7);
            children[sqlite3_column_int64(row, 2)].push_back(std::move(entry));
        }
        if (step != SQLITE_DONE) return limits.Failed();
    }

    // Tags: each folder under the tags root is a tag, its bookmarks the places carrying it.
    std::unordered_map<std::int64_t, std::vector<std::string>> tagsOf;
    // A tag folder "news" holding an entry with place 7 gives tagsOf[7] = {"news"}, and every
    // bookmark of place 7 receives that tag in the walk, in whichever folder it lies.
    if (const auto tagsRoot = roots.find("tags________"); tagsRoot != roots.end()) {
        if (const auto tagFolders = children.find(tagsRoot->second); tagFolders != children.end()) {
            for (const Entry& folder : tagFolders->second) {
                if (folder.type != kTypeFolder || folder.title.empty()) continue;
                const auto tagged = children.find(folder.id);
                if (tagged == children.end()) continue;
                for (const Entry& entry : tagged->second) {
                    if (entry.type != kTypeBookmark || entry.place == 0) continue;
                    std::vector<std::string>& tags = tagsOf[entry.place];
                    // Two tag folders with the same title, or a place listed twice in one, would
                    // otherwise repeat the tag.
                    if (std::find(tags.begin(), tags.end(), folder.title) == tags.end())
                        tags.push_back(folder.title);
                }
            }
        }
    }
    const std::unordered_map<std::int64_t, std::string> keywords = Keywords(db);

    text::GroupBuilder groups;
    // A damaged database could make a folder its own ancestor: visit each folder once.
    std::unordered_set<std::int64_t> visited;
    for (const Root& root : kRoots) {
        const auto found = roots.find(root.guid);
        if (found == roots.end()) continue;
        struct Visit {
            std::int64_t id;
            std::string path;
        };
        // An empty path stands for the menu itself: its own links go to "Bookmarks Menu", while
        // its subfolders are joined to the empty path.
        std::vector<Visit> stack{{found->second, root.name ? root.name : std::string()}};
        while (!stack.empty()) {
            Visit visit = std::move(stack.back());
            stack.pop_back();
            // visited is shared by all roots. If folder 5 holds 6 and 6 holds 5, the second
            // arrival at 5 ends here, and the loop runs out of work.
            if (!visited.insert(visit.id).second) continue;
            // Opened before the children are looked up, so a folder without any still reaches the
            // builder.
            const std::size_t slot =
                groups.Open(visit.path.empty() ? std::string("Bookmarks Menu") : visit.path);
            const auto listed = children.find(visit.id);
            if (listed == children.end()) continue;
            std::vector<Visit> subfolders;
            for (const Entry& entry : listed->second) {
                // Entries that are neither bookmark nor folder, such as separators, match no
                // branch and are left out, as are bookmarks without an address.
                if (entry.type == kTypeBookmark && entry.url && !IsSkippedAddress(*entry.url)) {
                    CDetails details;
                    if (const auto tags = tagsOf.find(entry.place); tags != tagsOf.end())
                        details.tags = tags->second;
                    if (const auto keyword = keywords.find(entry.place); keyword != keywords.end())
                        details.keyword = keyword->second;
                    details.added = entry.added;
                    details.changed = entry.changed;
                    // Title and address are copied because children is only read here. An empty
                    // title falls back to the address.
                    groups.Add(slot, Link{entry.title.empty() ? *entry.url : entry.title,
                                          *entry.url, CDetailsRef(std::move(details))});
                } else if (entry.type == kTypeFolder) {
                    subfolders.push_back({entry.id, JoinFolderPath(visit.path, entry.title)});
                }
            }
            // Reversed onto the stack, so folders are met in their own order.
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
                stack.push_back(std::move(*it));
            }
        }
    }
    PlacesRead read;
    read.links.origin = Origin::Firefox;
    read.links.groups = groups.Take(false);
    return read;
}

}  // namespace

PlacesRead ReadPlacesCopy(const std::string& copy, std::chrono::milliseconds budget) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes ownership before the check, since a failed open may still return a handle. Declared
    // ahead of limits, so the handler is removed before the connection closes.
    const std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    // Opening hardly touches the contents: a file that is no database usually fails only at the
    // first statement, inside ReadPlaces.
    if (opened != SQLITE_OK) return NotRead(PlacesFailure::NotFirefox);
    // The budget starts running here and covers all the queries together, not each one.
    const ReadLimits limits(db.get(), budget);
    return ReadPlaces(db.get(), limits);
}

}  // namespace interchange
