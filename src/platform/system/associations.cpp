// The desktop's associations behind HKEY_CLASSES_ROOT: which desktop entry opens a MIME type
// (mimeapps.list files, then mimeinfo.cache) and the command line that entry runs.

#include "platform/system/associations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/ground/strings.h"

namespace {

// A key file: groups of key=value lines, in file order.
struct KeyFile {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // A group header that appears twice makes two elements here. Group returns the first, so keys
    // below the second are not found.
    std::vector<std::pair<std::string, Entries>> groups;

    const Entries* Group(std::string_view name) const {
        for (const auto& [groupName, entries] : groups) {
            if (groupName == name) return &entries;
        }
        return nullptr;
    }
};

// The result is a view into text and lives no longer than the caller's buffer. A carriage return
// counts as a blank, so lines ending in CRLF read like the others.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Adds the file's groups to file and skips lines it can't use, so false means only that the path
// is no regular file or can't be opened. The stat comes first because opening a FIFO for reading
// would wait for a writer.
bool ReadKeyFile(const std::string& path, KeyFile& file) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        // A lone "[" fails the second test, so size() - 2 can't wrap below zero.
        if (text.front() == '[' && text.back() == ']') {
            file.groups.emplace_back(std::string(text.substr(1, text.size() - 2)),
                                     KeyFile::Entries{});
            continue;
        }
        const std::size_t equals = text.find('=');
        // Only the first equals sign splits: "Exec=app --x=1 %u" gives the key "Exec" and the
        // value "app --x=1 %u". Lines before the first group header are dropped, since back()
        // needs a group to exist.
        if (equals == std::string_view::npos || file.groups.empty()) continue;
        file.groups.back().second.emplace_back(std::string(Trim(text.substr(0, equals))),
                                               std::string(Trim(text.substr(equals + 1))));
    }
    return true;
}

// The value of key in a group; MIME types compare ignoring case, desktop keys exactly.
const std::string* Find(const KeyFile::Entries* entries, std::string_view key, bool ignoreCase) {
    // Null is accepted so that the result of Group can be passed straight in. For a repeated key
    // the first value wins, and the pointer returned is good only while the KeyFile lives
    // unchanged.
    if (entries == nullptr) return nullptr;
    for (const auto& [name, value] : *entries) {
        if (ignoreCase ? EqualNoCase(name, key) : name == key) return &value;
    }
    return nullptr;
}

// Empty items are dropped, so the usual closing semicolon adds nothing: "a.desktop;b.desktop;"
// gives two ids.
std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> items;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        const std::string_view item = Trim(list.substr(0, end));
        if (!item.empty()) items.emplace_back(item);
        // Without this break npos + 1 would wrap to 0, nothing would be removed from the list and
        // the loop would not end.
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return items;
}

// --- Where the files are --------------------------------------------------------------------

std::string Home() {
    // A relative HOME is passed over for the password database. When neither gives a folder the
    // result is empty, and FindPlaces then leaves out the folders below home.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return {};
}

// One base folder from the environment; relative paths do not count.
std::vector<std::string> BaseDir(const char* variable, const std::string& fallback) {
    // The result holds one folder or none, so callers can loop over it without a separate test for
    // a missing one.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return {value};
    }
    if (fallback.empty()) return {};
    return {fallback};
}

std::vector<std::string> BaseDirs(const char* variable, std::string_view fallback) {
    std::string_view list = fallback;
    // An empty variable counts as unset. A set one replaces the fallback entirely: if it lists
    // only relative paths, the result is empty.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0') {
        list = value;
    }
    std::vector<std::string> dirs;
    while (!list.empty()) {
        const std::size_t end = list.find(':');
        const std::string_view dir = list.substr(0, end);
        if (!dir.empty() && dir.front() == '/') dirs.emplace_back(dir);
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return dirs;
}

// Both lists run from the user's own folders to the system's. DefaultHandler and EntryCommand stop
// at the first match, so this order decides which setting wins.
struct Places {
    std::vector<std::string> mimeappsLists;    // in lookup order
    std::vector<std::string> applicationDirs;  // in lookup order
};

Places FindPlaces() {
    const std::string home = Home();
    // Without a home the fallback must be empty: "" + "/.config" would name a folder at the root.
    std::vector<std::string> configDirs =
        BaseDir("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config");
    for (std::string& dir : BaseDirs("XDG_CONFIG_DIRS", "/etc/xdg")) configDirs.push_back(dir);

    Places places;
    for (std::string& dir : BaseDir("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share")) {
        places.applicationDirs.push_back(dir + "/applications");
    }
    for (std::string& dir : BaseDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) {
        places.applicationDirs.push_back(dir + "/applications");
    }

    std::vector<std::string> desktops;
    if (const char* current = std::getenv("XDG_CURRENT_DESKTOP"); current != nullptr) {
        std::string_view list = current;
        while (!list.empty()) {
            const std::size_t end = list.find(':');
            if (const std::string_view name = list.substr(0, end); !name.empty()) {
                // The name is folded because it becomes part of a file name in addLists, and file
                // names are compared exactly.
                desktops.push_back(FoldCase(name));
            }
            if (end == std::string_view::npos) break;
            list.remove_prefix(end + 1);
        }
    }
    // Within one folder the lists of the current desktops come before the general one. For
    // desktops "x" and "y" the order is x-mimeapps.list, y-mimeapps.list, mimeapps.list.
    auto addLists = [&](const std::string& dir) {
        for (const std::string& desktop : desktops) {
            places.mimeappsLists.push_back(dir + "/" + desktop + "-mimeapps.list");
        }
        places.mimeappsLists.push_back(dir + "/mimeapps.list");
    };
    // Every configuration folder comes before the application folders, so a list in the latter
    // counts only where the former settle nothing.
    for (const std::string& dir : configDirs) addLists(dir);
    for (const std::string& dir : places.applicationDirs) addLists(dir);
    return places;
}

// --- Desktop entries ------------------------------------------------------------------------

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file of an entry id below dir: "a-b.desktop" may be "a-b.desktop" or "a/b.desktop".
std::optional<std::string> EntryFile(const std::string& dir, std::string_view id) {
    if (const std::string direct = dir + "/" + std::string(id); IsFile(direct)) return direct;
    // Each dash is tried as a folder border. For "a-b-c.desktop" that means folder "a" with
    // "b-c.desktop", which may split again into "a/b/c.desktop", and then folder "a-b" with
    // "c.desktop". The recursion ends because each call gets a shorter id.
    for (std::size_t dash = id.find('-'); dash != std::string_view::npos;
         dash = id.find('-', dash + 1)) {
        const std::string sub = dir + "/" + std::string(id.substr(0, dash));
        if (IsDir(sub)) {
            // A folder that exists but lacks the entry doesn't end the search; a later dash may
            // still lead to it.
            if (auto found = EntryFile(sub, id.substr(dash + 1))) return found;
        }
    }
    return std::nullopt;
}

// The string escapes of desktop entry values; any other backslash stays for the Exec quoting.
std::string Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A pair of backslashes is consumed together, so in "\\s" the second one can't start an
        // escape: the result is a backslash and an s, not a backslash and a blank. A backslash at
        // the very end is kept.
        if (value[i] == '\\' && i + 1 < value.size()) {
            switch (value[i + 1]) {
                case 's':
                    out += ' ';
                    ++i;
                    continue;
                case 'n':
                    out += '\n';
                    ++i;
                    continue;
                case 't':
                    out += '\t';
                    ++i;
                    continue;
                case 'r':
                    out += '\r';
                    ++i;
                    continue;
                case '\\':
                    out += '\\';
                    ++i;
                    continue;
                default:
                    // This leaves only the switch. The backslash is then copied below, and the
                    // character after it is handled in the next round.
                    break;
            }
        }
        out += value[i];
    }
    return out;
}

// An Exec line as a command template: the address field codes become %1, the others go.
std::string CommandTemplate(std::string_view exec) {
    std::string out;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        // A percent sign at the very end has no code after it and is copied as it stands.
        if (exec[i] != '%' || i + 1 == exec.size()) {
            out += exec[i];
            continue;
        }
        // The index moves past the code letter, so unknown codes vanish with their percent sign
        // but the blanks around them stay: "app %i %U" becomes "app  %1" with two blanks. "%%"
        // gives one percent sign.
        const char code = exec[++i];
        if (code == 'u' || code == 'U' || code == 'f' || code == 'F') {
            out += "%1";
        } else if (code == '%') {
            out += '%';
        }
    }
    return out;
}

// The command template of an installed application entry; none when the id is not installed
// (no file, hidden, not an application, nothing to run). The first folder holding the id wins.
std::optional<std::string> EntryCommand(const Places& places, std::string_view id) {
    // ".desktop" has 8 characters, so at least one must come before it; testing the length first
    // also keeps size() - 8 from wrapping. A slash is refused because EntryFile joins the id to
    // the folder as it stands.
    if (id.size() <= 8 || id.substr(id.size() - 8) != ".desktop" ||
        id.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    for (const std::string& dir : places.applicationDirs) {
        const std::optional<std::string> path = EntryFile(dir, id);
        if (!path) continue;
        KeyFile file;
        if (!ReadKeyFile(*path, file)) return std::nullopt;
        const KeyFile::Entries* entry = file.Group("Desktop Entry");
        const std::string* type = Find(entry, "Type", false);
        const std::string* hidden = Find(entry, "Hidden", false);
        const std::string* exec = Find(entry, "Exec", false);
        // This returns instead of going on to the next folder, so an entry with Hidden=true in the
        // user's folder also hides the system's entry of the same id. A file without the "Desktop
        // Entry" group ends here too, as Find then gives null for each key.
        if (type == nullptr || *type != "Application" || (hidden && *hidden == "true") ||
            exec == nullptr || exec->empty()) {
            return std::nullopt;
        }
        // The string escapes must go first, since the Exec text exists only after them: "app\s%u"
        // becomes "app %u" and then "app %1".
        return CommandTemplate(Unescape(*exec));
    }
    return std::nullopt;
}

struct Handler {
    std::string id;
    std::string command;
};

// The application that opens a MIME type: the first installed default of the lists in lookup
// order, else the first installed added association not removed before, else mimeinfo.cache.
std::optional<Handler> DefaultHandler(const Places& places, std::string_view mimeType) {
    // The lists are read once and kept in lookup order, because two passes go over them.
    // Unreadable ones are left out.
    std::vector<KeyFile> lists;
    for (const std::string& path : places.mimeappsLists) {
        KeyFile file;
        if (ReadKeyFile(path, file)) lists.push_back(std::move(file));
    }
    auto installed = [&](const std::string& id) -> std::optional<Handler> {
        if (auto command = EntryCommand(places, id)) return Handler{id, std::move(*command)};
        return std::nullopt;
    };
    // This pass covers all lists before any added association is looked at, so a default in the
    // last list beats an addition in the first. Ids that aren't installed are passed over for the
    // next one.
    for (const KeyFile& list : lists) {
        if (const std::string* ids = Find(list.Group("Default Applications"), mimeType, true)) {
            for (const std::string& id : SplitList(*ids)) {
                if (auto handler = installed(id)) return handler;
            }
        }
    }
    std::set<std::string> removed;
    for (const KeyFile& list : lists) {
        // A list's removals are noted before its own additions are tried. They therefore hold for
        // this list, the later ones and the caches, but not for additions in earlier lists.
        if (const std::string* ids = Find(list.Group("Removed Associations"), mimeType, true)) {
            for (std::string& id : SplitList(*ids)) removed.insert(std::move(id));
        }
        if (const std::string* ids = Find(list.Group("Added Associations"), mimeType, true)) {
            for (const std::string& id : SplitList(*ids)) {
                if (removed.count(id) != 0) continue;
                if (auto handler = installed(id)) return handler;
            }
        }
    }
    // By now removed holds the removals of all lists, so an id removed in any of them is not taken
    // from a cache.
    for (const std::string& dir : places.applicationDirs) {
        KeyFile cache;
        if (!ReadKeyFile(dir + "/mimeinfo.cache", cache)) continue;
        if (const std::string* ids = Find(cache.Group("MIME Cache"), mimeType, true)) {
            for (const std::string& id : SplitList(*ids)) {
                if (removed.count(id) != 0) continue;
                if (auto handler = installed(id)) return handler;
            }
        }
    }
    return std::nullopt;
}

// Unlike SplitList this keeps empty parts, so a doubled backslash inside a path makes an empty
// name that matches no key. One closing backslash adds no part. The parts are views into path.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t end = path.find('\\');
        parts.push_back(path.substr(0, end));
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return parts;
}

// Both questions go through Lookup and differ only for keys without a default value: for
// "ftp\shell" with a handler installed, KeyExists gives true and DefaultValue false. The class
// keeps nothing between calls.
class DesktopAssociationView : public AssociationView {
  public:
    bool DefaultValue(std::string_view classesPath, std::string& out) override {
        std::optional<std::string> value;
        if (!Lookup(classesPath, value) || !value) return false;
        out = std::move(*value);
        return true;
    }

    bool KeyExists(std::string_view classesPath) override {
        std::optional<std::string> ignored;
        return Lookup(classesPath, ignored);
    }

  private:
    // Whether the key exists, and its default value when it has one.
    static bool Lookup(std::string_view classesPath, std::optional<std::string>& value) {
        const std::vector<std::string_view> parts = SplitPath(classesPath);
        if (parts.empty()) return false;
        const Places places = FindPlaces();
        if (EqualNoCase(parts[0], ".htm") || EqualNoCase(parts[0], ".html")) {
            // The extension keys have no subkeys, so any longer path is refused before the lists
            // are searched.
            if (parts.size() != 1) return false;
            const std::optional<Handler> handler = DefaultHandler(places, "text/html");
            if (!handler) return false;
            value = handler->id;
            return true;
        }
        std::optional<std::string> command;
        if (EqualNoCase(parts[0], "ftp")) {
            std::optional<Handler> handler = DefaultHandler(places, "x-scheme-handler/ftp");
            // The http handler is asked only when no installed application is found for ftp.
            if (!handler) handler = DefaultHandler(places, "x-scheme-handler/http");
            if (handler) command = std::move(handler->command);
        } else {
            // Any other first part is taken as a desktop entry id. EntryCommand compares it with
            // file names exactly, while the key names after it match ignoring case.
            command = EntryCommand(places, parts[0]);
        }
        // Without a command the shorter paths don't exist either, so "ftp" alone is a key only
        // when a handler was found.
        if (!command) return false;
        static constexpr std::string_view kCommandPath[] = {"shell", "open", "command"};
        // This test must come before the loop: with at most 4 parts i reaches 3, and
        // kCommandPath[2] is the last element.
        if (parts.size() > 4) return false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (!EqualNoCase(parts[i], kCommandPath[i - 1])) return false;
        }
        // Shorter paths such as "ftp\shell\open" exist as keys without a value; only the full path
        // carries the command.
        if (parts.size() == 4) value = std::move(*command);
        return true;
    }
};

}  // namespace

std::shared_ptr<AssociationView> MakeDesktopAssociationView() {
    return std::make_shared<DesktopAssociationView>();
}
