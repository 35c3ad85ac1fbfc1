// Firefox: profiles.ini and places.sqlite.

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/folderpath.h"
#include "interchange/text.h"
#include "platform/system/filecopy.h"
#include "platform/system/files.h"
#include "res/profiletexts.h"

namespace interchange {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

struct IniProfile {
    std::string name;
    std::string path;
    bool relative = false;
};

std::vector<IniProfile> ReadProfilesIni(const fs::path& file) {
    std::vector<IniProfile> profiles;
    std::ifstream in(file);
    std::string line;
    bool inProfile = false;
    while (std::getline(in, line)) {
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed.front() == '[') {
            inProfile = text::StartsWithNoCase(trimmed, "[profile");
            if (inProfile) profiles.emplace_back();
            continue;
        }
        if (!inProfile) continue;
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = text::AsciiLower(Trimmed(trimmed.substr(0, equals)));
        const std::string value = Trimmed(trimmed.substr(equals + 1));
        if (key == "name") profiles.back().name = value;
        if (key == "path") profiles.back().path = value;
        if (key == "isrelative") profiles.back().relative = value == "1";
    }
    return profiles;
}

// ---- A private copy of the database ----

class PrivateFolder {
  public:
    PrivateFolder() : m_path(MakePrivateTempFolder("vellumark-places")) {}
    ~PrivateFolder() {
        if (m_path.empty()) return;
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    fs::path path() const { return m_path; }

  private:
    std::string m_path;
};

// ---- A consistent copy of a database that Firefox may be writing ----

// Firefox keeps places.sqlite locked while it runs, so it is copied with plain reads, which
// neither disturb nor wait for it. The database and its write-ahead log are one state only
// when neither changed while both were copied: each try looks at both before and after.
struct DatabaseLook {
    FileLook database;
    FileLook log;
    friend bool operator==(const DatabaseLook&, const DatabaseLook&) = default;
};

DatabaseLook LookAtDatabase(const std::string& places) {
    return {LookAtFile(places), LookAtFile(places + "-wal")};
}

// A file's time stamp moves in clock ticks (a few milliseconds): a write in the same tick as
// the last one may leave it as it was. A look that close to the last write waits a moment.
constexpr std::int64_t kSettleNs = 20'000'000;
constexpr int kCopyTries = 60;
constexpr auto kCopyPause = std::chrono::milliseconds(25);

bool JustWritten(const FileLook& file, std::int64_t now) {
    if (!file.exists) return false;
    const std::int64_t age = now - std::max(file.modifiedNs, file.changedNs);
    return age >= 0 && age < kSettleNs;
}

enum class Copied { Yes, Missing, NotRegular, Failed, Busy };

Copied CopyDatabase(const std::string& places, const fs::path& folder, DatabaseLook& copied) {
    const std::string copy = (folder / "places.sqlite").string();
    const std::string copyLog = copy + "-wal";
    for (int attempt = 0; attempt < kCopyTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kCopyPause);
        const DatabaseLook before = LookAtDatabase(places);
        if (!before.database.exists) return Copied::Missing;
        if (!before.database.regular) return Copied::NotRegular;
        if (before.log.exists && !before.log.regular) return Copied::NotRegular;
        const std::int64_t now = FileClockNs();
        if (JustWritten(before.database, now) || JustWritten(before.log, now)) continue;
        std::error_code ignored;
        fs::remove(copyLog, ignored);
        switch (CopyRegularFile(places, copy)) {
            case FileCopy::Copied:
                break;
            case FileCopy::Missing:
            case FileCopy::NotRegular:
            case FileCopy::Failed:
                if (LookAtDatabase(places) != before) continue;
                return Copied::Failed;
        }
        if (before.log.exists) {
            const FileCopy log = CopyRegularFile(places + "-wal", copyLog);
            if (log != FileCopy::Copied) {
                // A log that went away was checkpointed meanwhile.
                if (LookAtDatabase(places) != before) continue;
                return Copied::Failed;
            }
        }
        if (LookAtDatabase(places) != before) continue;
        copied = before;
        return Copied::Yes;
    }
    return Copied::Busy;
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* value = sqlite3_column_text(statement, column);
    if (value == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(value),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

struct Entry {
    std::int64_t id;
    int type;
    std::string title;
    std::optional<std::string> url;
};

constexpr int kTypeBookmark = 1;
constexpr int kTypeFolder = 2;

struct Root {
    const char* guid;
    const char* name;  // nullptr: the menu, whose own links form "Bookmarks Menu"
};
constexpr std::array<Root, 4> kRoots = {{{"menu________", nullptr},
                                         {"toolbar_____", "Bookmarks Toolbar"},
                                         {"unfiled_____", "Other Bookmarks"},
                                         {"mobile______", "Mobile Bookmarks"}}};

// No bookmark of Firefox comes near this (it keeps addresses to 1 MB, titles to 4 KB).
constexpr int kMaxEntryBytes = 16 << 20;

constexpr const char* kNotFirefox = "The file is not a Firefox bookmark database.";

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
    ReadLimits(sqlite3* db, std::chrono::milliseconds budget)
        : m_db(db), m_budget(budget), m_end(std::chrono::steady_clock::now() + budget) {
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxEntryBytes);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_progress_handler(db, 1000, &ReadLimits::Progress, this);
    }
    ~ReadLimits() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    ReadLimits(const ReadLimits&) = delete;
    ReadLimits& operator=(const ReadLimits&) = delete;

    LinkSet Failed() const {
        if (m_late) {
            const auto seconds = std::chrono::ceil<std::chrono::seconds>(m_budget).count();
            return FailedRead(ReadStatus::CannotRead,
                              res::profiletext::FirefoxTooSlow(seconds > 0 ? seconds : 1));
        }
        if (sqlite3_errcode(m_db) == SQLITE_TOOBIG) {
            return FailedRead(ReadStatus::Malformed, res::profiletext::kFirefoxEntryTooLong);
        }
        return FailedRead(ReadStatus::Malformed, kNotFirefox);
    }

  private:
    static int Progress(void* self) {
        auto* limits = static_cast<ReadLimits*>(self);
        if (std::chrono::steady_clock::now() > limits->m_end) limits->m_late = true;
        return limits->m_late ? 1 : 0;
    }

    sqlite3* m_db;
    std::chrono::milliseconds m_budget;
    std::chrono::steady_clock::time_point m_end;
    bool m_late = false;
};

LinkSet ReadPlaces(sqlite3* db, const ReadLimits& limits) {
    if (!HasPlainTables(db)) return limits.Failed();
    std::unordered_map<std::string, std::int64_t> roots;
    {
        Statement query =
            Prepare(db, "SELECT id, guid FROM main.moz_bookmarks WHERE guid IN (?, ?, ?, ?)");
        if (!query) return limits.Failed();
        for (int i = 0; i < static_cast<int>(kRoots.size()); ++i) {
            sqlite3_bind_text(query.get(), i + 1, kRoots[i].guid, -1, SQLITE_STATIC);
        }
        int step;
        while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
            roots.emplace(ColumnText(query.get(), 1), sqlite3_column_int64(query.get(), 0));
        }
        if (step != SQLITE_DONE) return limits.Failed();
    }
    if (roots.empty()) return FailedRead(ReadStatus::Malformed, kNotFirefox);

    std::unordered_map<std::int64_t, std::vector<Entry>> children;
    {
        Statement query =
            Prepare(db,
                    "SELECT b.id, b.type, b.parent, b.title, p.url "
                    "FROM main.moz_bookmarks b LEFT JOIN main.moz_places p ON p.id = b.fk "
                    "ORDER BY b.parent, b.position, b.id");
        if (!query) return limits.Failed();
        int step;
        while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = query.get();
            Entry entry{sqlite3_column_int64(row, 0), sqlite3_column_int(row, 1),
                        ColumnText(row, 3), std::nullopt};
            if (sqlite3_column_type(row, 4) != SQLITE_NULL) entry.url = ColumnText(row, 4);
            children[sqlite3_column_int64(row, 2)].push_back(std::move(entry));
        }
        if (step != SQLITE_DONE) return limits.Failed();
    }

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
        std::vector<Visit> stack{{found->second, root.name ? root.name : std::string()}};
        while (!stack.empty()) {
            Visit visit = std::move(stack.back());
            stack.pop_back();
            if (!visited.insert(visit.id).second) continue;
            const std::size_t slot =
                groups.Open(visit.path.empty() ? std::string("Bookmarks Menu") : visit.path);
            const auto listed = children.find(visit.id);
            if (listed == children.end()) continue;
            std::vector<Visit> subfolders;
            for (const Entry& entry : listed->second) {
                if (entry.type == kTypeBookmark && entry.url && !IsSkippedAddress(*entry.url)) {
                    groups.Add(slot,
                               Link{entry.title.empty() ? *entry.url : entry.title, *entry.url});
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
    LinkSet result;
    result.origin = Origin::Firefox;
    result.groups = groups.Take(false);
    return result;
}

LinkSet ReadCopy(const fs::path& copy, std::chrono::milliseconds budget) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    if (opened != SQLITE_OK) return FailedRead(ReadStatus::Malformed, kNotFirefox);
    const ReadLimits limits(db.get(), budget);
    return ReadPlaces(db.get(), limits);
}

}  // namespace

std::vector<BrowserProfile> FindFirefoxProfiles(const std::string& home) {
    struct Install {
        fs::path folder;
        const char* kind;
    };
    // Firefox 147 and later keep new profiles in the XDG configuration folder; older ones
    // and every profile made before stay in ~/.mozilla.
    std::vector<Install> installs = {{fs::path(home) / ".mozilla/firefox", nullptr},
                                     {fs::path(home) / ".config/mozilla/firefox", nullptr}};
    const std::string configHome = UserFolder("XDG_CONFIG_HOME", ".config");
    if (!configHome.empty())
        installs.push_back({fs::path(configHome) / "mozilla/firefox", nullptr});
    installs.push_back({fs::path(home) / "snap/firefox/common/.mozilla/firefox", "snap"});
    installs.push_back({fs::path(home) / "snap/firefox/common/.config/mozilla/firefox", "snap"});
    installs.push_back(
        {fs::path(home) / ".var/app/org.mozilla.firefox/.mozilla/firefox", "flatpak"});
    installs.push_back(
        {fs::path(home) / ".var/app/org.mozilla.firefox/config/mozilla/firefox", "flatpak"});

    std::vector<BrowserProfile> profiles;
    std::set<fs::path> seen;
    std::set<std::string> labels;
    for (const Install& install : installs) {
        for (const IniProfile& entry : ReadProfilesIni(install.folder / "profiles.ini")) {
            if (entry.path.empty()) continue;
            const fs::path given(entry.path);
            const fs::path directory =
                entry.relative || given.is_relative() ? install.folder / given : given;
            const fs::path places = directory / "places.sqlite";
            std::error_code error;
            if (!fs::is_regular_file(places, error)) continue;
            // The same profile through two folders (one a link to the other) is listed once.
            const fs::path canonical = fs::weakly_canonical(places, error);
            if (!seen.insert(error ? places : canonical).second) continue;
            const std::string name =
                entry.name.empty() ? directory.filename().string() : entry.name;
            std::string label = "Firefox (" + name;
            if (install.kind) label += std::string(", ") + install.kind;
            // Two profiles of one name in the old and the new folder: the folder tells them apart.
            if (labels.count(label + ")")) label += ", " + directory.string();
            label += ")";
            labels.insert(label);
            profiles.push_back(BrowserProfile{std::move(label), Browser::Firefox, places.string()});
        }
    }
    return profiles;
}

LinkSet ReadFirefoxBookmarks(const std::string& placesFile, std::chrono::milliseconds budget) {
    const PrivateFolder folder;
    if (folder.path().empty()) {
        return FailedRead(ReadStatus::CannotRead, "No private temporary folder could be made.");
    }
    const LinkSet busy = FailedRead(ReadStatus::CannotRead, res::profiletext::kFirefoxBusy);
    // A copy that reads as damaged while the database changed meanwhile was taken mid-write.
    for (int round = 0; round < 3; ++round) {
        DatabaseLook copied;
        switch (CopyDatabase(placesFile, folder.path(), copied)) {
            case Copied::Yes:
                break;
            case Copied::Missing:
                return FailedRead(ReadStatus::CannotRead,
                                  "The Firefox bookmark database is missing.");
            case Copied::NotRegular:
                return FailedRead(ReadStatus::CannotRead, res::profiletext::kFirefoxNotRegular);
            case Copied::Failed:
                return FailedRead(ReadStatus::CannotRead,
                                  "The Firefox bookmark database cannot be read.");
            case Copied::Busy:
                return busy;
        }
        LinkSet read = ReadCopy(folder.path() / "places.sqlite", budget);
        if (read.status != ReadStatus::Malformed || LookAtDatabase(placesFile) == copied) {
            return read;
        }
    }
    return busy;
}

std::vector<BrowserProfile> FindBrowserProfiles(const std::string& home) {
    std::vector<BrowserProfile> profiles = FindFirefoxProfiles(home);
    for (BrowserProfile& profile : FindChromiumProfiles(home))
        profiles.push_back(std::move(profile));
    return profiles;
}

LinkSet ReadBrowserBookmarks(const BrowserProfile& profile) {
    return profile.browser == Browser::Firefox ? ReadFirefoxBookmarks(profile.bookmarks)
                                               : ReadChromiumBookmarks(profile.bookmarks);
}

}  // namespace interchange
