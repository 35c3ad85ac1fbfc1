// Firefox: profiles.ini and places.sqlite.

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/text.h"
#include "platform/system/files.h"

namespace interchange {

namespace fs = std::filesystem;

namespace {

// A carriage return is cut only at the end: getline leaves one there when profiles.ini has CRLF
// lines, and it would otherwise become part of a path.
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
            // Only the start is compared, so [Profile0] and [Profile12] each begin a new entry. A
            // section such as [General] switches reading off, which keeps its keys from
            // overwriting those of the profile before it.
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
    // An empty path means that no folder could be made; the user of this class has to test for it
    // before building file names on it.
    PrivateFolder() : m_path(MakePrivateTempFolder("vellumark-places")) {}
    ~PrivateFolder() {
        if (m_path.empty()) return;
        std::error_code ignored;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        fs::remove_all(m_path, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    fs::path path() const { return m_path; }

  private:
    std::string m_path;
};

// Missing is kept apart from Failed because the two files copied differ: without the database
// there is nothing to read, while a write-ahead log may well be absent.
enum class Copied { Yes, Missing, Failed };

// Plain reads take no lock, so a running Firefox is neither disturbed nor waited for.
Copied CopyFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    const fs::file_status status = fs::status(from, error);
    // Tested before the error code, which may be set as well when the file does not exist.
    if (status.type() == fs::file_type::not_found) return Copied::Missing;
    if (error || status.type() != fs::file_type::regular) return Copied::Failed;
    return CopyWholeFile(from.string(), to.string()) ? Copied::Yes : Copied::Failed;
}

struct DatabaseCloser {
    // sqlite3_close refuses while statements are unfinalized; those of ReadPlaces end with their
    // blocks or with its return, before this runs.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Null when the SQL does not compile against this file, for instance because moz_bookmarks does
// not exist. ReadPlaces reports that as malformed.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
}

// The text is fetched before its length, since fetching may convert the value and change the byte
// count. It is copied because SQLite's pointer ends with the next step; NULL reads as empty.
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

// Finds the ids of the roots, loads the whole tree with one query into lists keyed by parent, then
// walks it from each root. The walk keeps its own stack, so deep nesting does not use up the call
// stack.
LinkSet ReadPlaces(sqlite3* db) {
    const LinkSet malformed =
        FailedRead(ReadStatus::Malformed, "The file is not a Firefox bookmark database.");
    std::unordered_map<std::string, std::int64_t> roots;
    {
        Statement query =
            Prepare(db, "SELECT id, guid FROM moz_bookmarks WHERE guid IN (?, ?, ?, ?)");
        if (!query) return malformed;
        for (int i = 0; i < static_cast<int>(kRoots.size()); ++i) {
            // Parameters count from 1. SQLITE_STATIC lets SQLite keep the pointers uncopied, which
            // holds because the guids are string literals.
            sqlite3_bind_text(query.get(), i + 1, kRoots[i].guid, -1, SQLITE_STATIC);
        }
        int step;
        while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
            roots.emplace(ColumnText(query.get(), 1), sqlite3_column_int64(query.get(), 0));
        }
        if (step != SQLITE_DONE) return malformed;
    }
    if (roots.empty()) return malformed;

    std::unordered_map<std::int64_t, std::vector<Entry>> children;
    {
        // LEFT JOIN keeps the folders, which have no address. Rows arrive sorted by position
        // within each parent, so the lists in children need no sorting; the id settles equal
        // positions.
        Statement query = Prepare(db,
                                  "SELECT b.id, b.type, b.parent, b.title, p.url "
                                  "FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk "
                                  "ORDER BY b.parent, b.position, b.id");
        if (!query) return malformed;
        int step;
        while ((step = sqlite3_step(query.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = query.get();
            Entry entry{sqlite3_column_int64(row, 0), sqlite3_column_int(row, 1),
                        ColumnText(row, 3), std::nullopt};
            if (sqlite3_column_type(row, 4) != SQLITE_NULL) entry.url = ColumnText(row, 4);
            children[sqlite3_column_int64(row, 2)].push_back(std::move(entry));
        }
        if (step != SQLITE_DONE) return malformed;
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
        // The menu starts with an empty path: its own group is called "Bookmarks Menu" below, but
        // that name is not handed to JoinPath as the parent of its subfolders.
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
                    subfolders.push_back({entry.id, text::JoinPath(visit.path, entry.title)});
                }
            }
            // Reversed onto the stack, so folders are met in their own order.
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
                // For subfolders A and B the stack receives B, then A: A is taken next, with
                // everything beneath it, and B only after that.
                stack.push_back(std::move(*it));
            }
        }
    }
    LinkSet result;
    result.origin = Origin::Firefox;
    result.groups = groups.Take(false);
    return result;
}

}  // namespace

std::vector<BrowserProfile> FindFirefoxProfiles(const std::string& home) {
    struct Install {
        const char* folder;
        const char* kind;
    };
    static constexpr std::array<Install, 3> installs = {
        {{".mozilla/firefox", nullptr},
         {"snap/firefox/common/.mozilla/firefox", "snap"},
         {".var/app/org.mozilla.firefox/.mozilla/firefox", "flatpak"}}};
    std::vector<BrowserProfile> profiles;
    std::set<fs::path> seen;
    for (const Install& install : installs) {
        const fs::path folder = fs::path(home) / install.folder;
        for (const IniProfile& entry : ReadProfilesIni(folder / "profiles.ini")) {
            if (entry.path.empty()) continue;
            const fs::path given(entry.path);
            // A relative path is joined to the install folder even when IsRelative is absent. An
            // absolute path wrongly marked relative survives too, since joining with an absolute
            // right side yields that side.
            const fs::path directory =
                entry.relative || given.is_relative() ? folder / given : given;
            const fs::path places = directory / "places.sqlite";
            std::error_code error;
            if (!fs::is_regular_file(places, error)) continue;
            const fs::path canonical = fs::weakly_canonical(places, error);
            // The same database can be reached through several entries or links, and the first one
            // met wins. If resolving fails, the unresolved path is the key.
            if (!seen.insert(error ? places : canonical).second) continue;
            const std::string name =
                entry.name.empty() ? directory.filename().string() : entry.name;
            std::string label = "Firefox (" + name;
            if (install.kind) label += std::string(", ") + install.kind;
            label += ")";
            profiles.push_back(BrowserProfile{std::move(label), Browser::Firefox, places.string()});
        }
    }
    return profiles;
}

LinkSet ReadFirefoxBookmarks(const std::string& placesFile) {
    // Declared before the connection and so destroyed after it: the database is closed before its
    // folder is removed.
    const PrivateFolder folder;
    if (folder.path().empty()) {
        return FailedRead(ReadStatus::CannotRead, "No private temporary folder could be made.");
    }
    // SQLite looks for the log under the database's own name plus "-wal", so the two copies must
    // keep matching names.
    const fs::path copy = folder.path() / "places.sqlite";
    switch (CopyFile(placesFile, copy)) {
        case Copied::Yes:
            break;
        case Copied::Missing:
            return FailedRead(ReadStatus::CannotRead, "The Firefox bookmark database is missing.");
        case Copied::Failed:
            return FailedRead(ReadStatus::CannotRead,
                              "The Firefox bookmark database cannot be read.");
    }
    // The newest changes of a running Firefox are only in its write-ahead log.
    if (CopyFile(placesFile + "-wal", folder.path() / "places.sqlite-wal") == Copied::Failed) {
        // A missing log is no error. One that exists but cannot be copied is, because the result
        // would silently lack the newest changes.
        return FailedRead(ReadStatus::CannotRead, "The Firefox bookmark database cannot be read.");
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is tested, since SQLite can return a handle that needs closing even
    // when opening fails.
    const std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    // A file that is no database often passes here, as SQLite puts off reading it; the first
    // Prepare in ReadPlaces then fails.
    if (opened != SQLITE_OK) {
        return FailedRead(ReadStatus::Malformed, "The file is not a Firefox bookmark database.");
    }
    return ReadPlaces(db.get());
}

std::vector<BrowserProfile> FindBrowserProfiles(const std::string& home) {
    std::vector<BrowserProfile> profiles = FindFirefoxProfiles(home);
    for (BrowserProfile& profile : FindChromiumProfiles(home))
        profiles.push_back(std::move(profile));
    return profiles;
}

// Any value other than Firefox goes to the Chromium reader, so a further browser needs its own
// case here.
LinkSet ReadBrowserBookmarks(const BrowserProfile& profile) {
    return profile.browser == Browser::Firefox ? ReadFirefoxBookmarks(profile.bookmarks)
                                               : ReadChromiumBookmarks(profile.bookmarks);
}

}  // namespace interchange
