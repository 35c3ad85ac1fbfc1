// Import from a browser, the side of the files: the profiles found under a home folder, a
// consistent private copy of a Firefox database that Firefox may be writing, a Chromium-family
// Bookmarks file read whole, and the sentence for each reason a read failed. What the files
// hold is read by the interchange library (interchange/browsers.h).

#include "interchangeui/browserfiles.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "interchange/favicons.h"
#include "interchange/formats.h"
#include "interchange/text.h"
#include "interchange/xbel.h"
#include "platform/system/filecopy.h"
#include "platform/system/files.h"
#include "res/profiletexts.h"

namespace interchange {

namespace fs = std::filesystem;

namespace {

// ---- Firefox's profiles.ini ----

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        // The "\r" is what std::getline leaves of a line that ends in "\r\n".
        text.remove_suffix(1);
    }
    return std::string(text);
}

// One profile section of the file. A key that is absent leaves its field empty or false, and the
// callers skip a profile without a path.
struct IniProfile {
    std::string name;
    std::string path;
    bool relative = false;
};

// Reads line by line, with inProfile telling whether keys belong to the last entry of the result.
// A file that is missing or cannot be opened gives no lines and so an empty list.
std::vector<IniProfile> ReadProfilesIni(const fs::path& file) {
    std::vector<IniProfile> profiles;
    std::ifstream in(file);
    std::string line;
    bool inProfile = false;
    while (std::getline(in, line)) {
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed.front() == '[') {
            // "[Profile0]" starts an entry; another section, such as "[General]", switches
            // inProfile off, so its keys cannot end up in the profile before it.
            inProfile = text::StartsWithNoCase(trimmed, "[profile");
            if (inProfile) profiles.emplace_back();
            continue;
        }
        // Also what makes back() below valid: inProfile is true only after an entry was added.
        if (!inProfile) continue;
        // Split at the first "=", so a value may contain more of them.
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
        // MakePrivateTempFolder failed and there is nothing to remove. Users of the class test
        // path() for this before copying.
        if (m_path.empty()) return;
        // The overload with an error code is used because a destructor must not throw.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // Two objects with one path would let the first destructor delete the folder under the other.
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
    // Whether the log exists is part of the comparison, so a log that appears or goes away counts
    // as a change.
    friend bool operator==(const DatabaseLook&, const DatabaseLook&) = default;
};

DatabaseLook LookAtDatabase(const std::string& places) {
    // "-wal" behind the database's name is where SQLite keeps the write-ahead log.
    return {LookAtFile(places), LookAtFile(places + "-wal")};
}

// A file's time stamp moves in clock ticks (a few milliseconds): a write in the same tick as
// the last one may leave it as it was. A look that close to the last write waits a moment.
std::int64_t g_settleNs = 20'000'000;
// The first try does not pause, so the pauses add up to 59 times 25 ms, about 1.5 seconds; the
// time spent copying comes on top.
constexpr int kCopyTries = 60;
constexpr auto kCopyPause = std::chrono::milliseconds(25);

bool JustWritten(const FileLook& file, std::int64_t now) {
    // A log that does not exist must not hold up the copy.
    if (!file.exists) return false;
    const std::int64_t age = now - std::max(file.modifiedNs, file.changedNs);
    // With 20 ms to settle, a file written 12 ms ago is too fresh and one written 20 ms ago is
    // not. A time stamp ahead of the clock gives a negative age and counts as settled; otherwise
    // such a file would keep every try waiting.
    return age >= 0 && age < g_settleNs;
}

// Failed means that copying did not work although the files stayed the same; Busy means that no
// try found them settled and unchanged.
enum class Copied { Yes, Missing, NotRegular, Failed, Busy };

// Copies the database and its log into the folder as name and name plus "-wal". A try is look,
// copy, look again, and any difference starts the next one. The look that the copy matches is put
// into copied on Yes alone, so a caller can tell later whether the database has moved on.
Copied CopyDatabase(const std::string& places, const fs::path& folder, DatabaseLook& copied,
                    const char* name = "places.sqlite") {
    const std::string copy = (folder / name).string();
    const std::string copyLog = copy + "-wal";
    for (int attempt = 0; attempt < kCopyTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kCopyPause);
        const DatabaseLook before = LookAtDatabase(places);
        if (!before.database.exists) return Copied::Missing;
        if (!before.database.regular) return Copied::NotRegular;
        // No log at all is fine: the database file is then the whole state.
        if (before.log.exists && !before.log.regular) return Copied::NotRegular;
        const std::int64_t now = FileClockNs();
        if (JustWritten(before.database, now) || JustWritten(before.log, now)) continue;
        std::error_code ignored;
        // A log left by an earlier try or round would be taken by SQLite as belonging to the new
        // copy, even when the database has no log now.
        fs::remove(copyLog, ignored);
        switch (CopyRegularFile(places, copy)) {
            case FileCopy::Copied:
                break;
            case FileCopy::Missing:
            case FileCopy::NotRegular:
            case FileCopy::Failed:
                // A copy may fail because the file was being replaced. Only when nothing has
                // changed is the failure reported.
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
        // This comparison is what makes the two copies one state: it covers the database and the
        // log from before the first read to after the last.
        if (LookAtDatabase(places) != before) continue;
        copied = before;
        return Copied::Yes;
    }
    return Copied::Busy;
}

// The sites' icons of the profile's favicons.sqlite beside places.sqlite, copied the same way;
// icons are an extra, so a copy or read that fails gives none and says nothing.
std::vector<LinkSet::Icon> FirefoxIcons(const std::string& placesFile, const fs::path& folder,
                                        std::chrono::milliseconds budget) {
    const std::string favicons = (fs::path(placesFile).parent_path() / "favicons.sqlite").string();
    DatabaseLook copied;
    if (!LookAtFile(favicons).exists) return {};
    // The separate name lets the icons share the folder with the copy of places.sqlite. The look
    // is not needed here, as the icons are not tried again.
    if (CopyDatabase(favicons, folder, copied, "favicons.sqlite") != Copied::Yes) return {};
    return ReadIconStoreCopy((folder / "favicons.sqlite").string(), IconStore::Firefox, budget);
}

// The sentence for a read of the copy that gave no bookmarks.
LinkSet PlacesLinks(PlacesRead read, std::chrono::milliseconds budget) {
    // The status matters to ReadFirefoxBookmarks: it may copy again after Malformed, while a read
    // that was too slow is CannotRead and final.
    switch (read.failure) {
        case PlacesFailure::None:
            return std::move(read.links);
        case PlacesFailure::TooSlow: {
            // Rounded up, so a budget of 1,500 ms is reported as 2 seconds; a budget of zero is
            // reported as 1.
            const auto seconds = std::chrono::ceil<std::chrono::seconds>(budget).count();
            return FailedRead(ReadStatus::CannotRead,
                              res::profiletext::FirefoxTooSlow(seconds > 0 ? seconds : 1));
        }
        case PlacesFailure::EntryTooLong:
            return FailedRead(ReadStatus::Malformed, res::profiletext::kFirefoxEntryTooLong);
        case PlacesFailure::NotFirefox:
            break;
    }
    return FailedRead(ReadStatus::Malformed, res::profiletext::kNotFirefoxDatabase);
}

// ---- The Chromium family's profile folders ----

// Chromium writes about 460 bytes a bookmark: this holds over a quarter of a million.
constexpr std::size_t kMaxChromiumBookmarksBytes = 128u << 20;

// The folder is relative to the home. A null kind marks a native install; any other is shown in
// the profile's label.
struct Install {
    const char* browser;
    const char* folder;
    const char* kind;
};

// The order here is the order in which FindChromiumProfiles lists the installs.
constexpr std::array<Install, 12> kInstalls = {{
    {"Chromium", ".config/chromium", nullptr},
    {"Chrome", ".config/google-chrome", nullptr},
    {"Brave", ".config/BraveSoftware/Brave-Browser", nullptr},
    {"Edge", ".config/microsoft-edge", nullptr},
    {"Vivaldi", ".config/vivaldi", nullptr},
    {"Chromium", ".var/app/org.chromium.Chromium/config/chromium", "flatpak"},
    {"Chrome", ".var/app/com.google.Chrome/config/google-chrome", "flatpak"},
    {"Brave", ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser", "flatpak"},
    {"Edge", ".var/app/com.microsoft.Edge/config/microsoft-edge", "flatpak"},
    {"Vivaldi", ".var/app/com.vivaldi.Vivaldi/config/vivaldi", "flatpak"},
    {"Chromium", "snap/chromium/common/chromium", "snap"},
    {"Brave", "snap/brave/current/.config/BraveSoftware/Brave-Browser", "snap"},
}};

// "Default" first, then by name with numbers compared by value ("Profile 2" < "Profile 10").
bool ProfileOrder(const std::string& a, const std::string& b) {
    // When both or neither are "Default" the comparison goes on, so two equal names come out as
    // not less, as std::sort requires.
    if ((a == "Default") != (b == "Default")) return a == "Default";
    std::size_t i = 0, j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        // For "Profile 2" and "Profile 10" the texts match up to the numbers, where the runs are
        // "2" and "10"; the shorter run is the smaller number, so "Profile 2" comes first.
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            std::string_view na = std::string_view(a).substr(i, ei - i);
            std::string_view nb = std::string_view(b).substr(j, ej - j);
            while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
            // Without leading zeros a longer run is the larger number, and runs of one length
            // compare as text. Nothing is converted, so a number of any length cannot overflow.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            // Equal numbers are passed over as a whole, even if one was written with more zeros.
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name has run out: the one with less left comes first, "Work" before "Work 2".
    return a.size() - i < b.size() - j;
}

}  // namespace

namespace {

// A folder that may hold a profiles.ini; a null kind marks a native install, as in Install.
struct FirefoxInstall {
    fs::path folder;
    const char* kind;
};

std::vector<FirefoxInstall> FirefoxInstalls(const std::string& home) {
    using Install = FirefoxInstall;
    // Firefox 147 and later keep new profiles in the XDG configuration folder; older ones
    // and every profile made before stay in ~/.mozilla.
    std::vector<Install> installs = {{fs::path(home) / ".mozilla/firefox", nullptr},
                                     {fs::path(home) / ".config/mozilla/firefox", nullptr}};
    const std::string configHome = UserFolder("XDG_CONFIG_HOME", ".config");
    // This may name a folder that is already in the list. Both callers keep a set of the paths
    // seen, which drops the repeats.
    if (!configHome.empty())
        installs.push_back({fs::path(configHome) / "mozilla/firefox", nullptr});
    installs.push_back({fs::path(home) / "snap/firefox/common/.mozilla/firefox", "snap"});
    installs.push_back({fs::path(home) / "snap/firefox/common/.config/mozilla/firefox", "snap"});
    installs.push_back(
        {fs::path(home) / ".var/app/org.mozilla.firefox/.mozilla/firefox", "flatpak"});
    installs.push_back(
        {fs::path(home) / ".var/app/org.mozilla.firefox/config/mozilla/firefox", "flatpak"});
    return installs;
}

}  // namespace

// Goes through each install's profiles.ini and keeps the profiles whose places.sqlite is there.
// The installs' order decides the order of the list and, for a profile reached twice, which label
// it gets.
std::vector<BrowserProfile> FindFirefoxProfiles(const std::string& home) {
    using Install = FirefoxInstall;
    const std::vector<Install> installs = FirefoxInstalls(home);
    std::vector<BrowserProfile> profiles;
    std::set<fs::path> seen;
    std::set<std::string> labels;
    for (const Install& install : installs) {
        for (const IniProfile& entry : ReadProfilesIni(install.folder / "profiles.ini")) {
            if (entry.path.empty()) continue;
            const fs::path given(entry.path);
            // Joining with "/" lets an absolute path replace the folder, so a wrong IsRelative
            // does no harm to it, and a relative path is joined even without the flag.
            const fs::path directory =
                entry.relative || given.is_relative() ? install.folder / given : given;
            const fs::path places = directory / "places.sqlite";
            std::error_code error;
            if (!fs::is_regular_file(places, error)) continue;
            // The same profile through two folders (one a link to the other) is listed once.
            const fs::path canonical = fs::weakly_canonical(places, error);
            // If the path cannot be resolved, the path as found serves as the key, and the profile
            // is still listed.
            if (!seen.insert(error ? places : canonical).second) continue;
            const std::string name =
                entry.name.empty() ? directory.filename().string() : entry.name;
            // Gives "Firefox (default)" or "Firefox (default, snap)". The bracket is closed last,
            // so the folder can still be added, which is why the lookup appends the ")" itself.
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

// Copies the database, reads the copy and, when it reads as damaged, checks whether the original
// has changed since. The user's file is not opened as a database at any point.
LinkSet ReadFirefoxBookmarks(const std::string& placesFile, std::chrono::milliseconds budget) {
    // Lives until the function returns, so the copies of all rounds and of the icons are removed
    // on every way out.
    const PrivateFolder folder;
    if (folder.path().empty()) {
        return FailedRead(ReadStatus::CannotRead, res::profiletext::kNoPrivateFolder);
    }
    const LinkSet busy = FailedRead(ReadStatus::CannotRead, res::profiletext::kFirefoxBusy);
    // A copy that reads as damaged while the database changed meanwhile was taken mid-write.
    for (int round = 0; round < 3; ++round) {
        DatabaseLook copied;
        switch (CopyDatabase(placesFile, folder.path(), copied)) {
            case Copied::Yes:
                break;
            case Copied::Missing:
                return FailedRead(ReadStatus::CannotRead, res::profiletext::kFirefoxMissing);
            case Copied::NotRegular:
                return FailedRead(ReadStatus::CannotRead, res::profiletext::kFirefoxNotRegular);
            case Copied::Failed:
                return FailedRead(ReadStatus::CannotRead, res::profiletext::kFirefoxUnreadable);
            case Copied::Busy:
                return busy;
        }
        LinkSet read =
            PlacesLinks(ReadPlacesCopy((folder.path() / "places.sqlite").string(), budget), budget);
        // A good read is kept even if Firefox has written since, because the copy was one state. A
        // malformed one is believed when the database still looks as it did when copied; otherwise
        // the next round copies again.
        if (read.status != ReadStatus::Malformed || LookAtDatabase(placesFile) == copied) {
            if (read.ok()) read.icons = FirefoxIcons(placesFile, folder.path(), budget);
            return read;
        }
    }
    // Three copies read as malformed, and the database had changed after each.
    return busy;
}

namespace {

// The date of a backup's name, "bookmarks-2026-12-30_120_AbCd.jsonlz4": "2026-12-30", or
// empty for a name of another shape.
std::string BackupDate(const std::string& name) {
    constexpr std::string_view kPrefix = "bookmarks-";
    // The length is tested first, so the ten characters of the date are there to be cut out.
    if (name.compare(0, kPrefix.size(), kPrefix) != 0 || name.size() < kPrefix.size() + 10)
        return {};
    const std::string date = name.substr(kPrefix.size(), 10);
    // Checks the shape only: dashes at 4 and 7, digits elsewhere. With this fixed width, comparing
    // two dates as text puts them in order of time, which FindFirefoxBackups relies on.
    for (std::size_t i = 0; i < date.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) return {};
    }
    const bool known = name.ends_with(".jsonlz4") || name.ends_with(".json");
    return known ? date : std::string();
}

}  // namespace

// Takes the same way through the installs as FindFirefoxProfiles, but offers one entry a profile,
// its newest backup. The profile need not have a places.sqlite any more.
std::vector<BrowserProfile> FindFirefoxBackups(const std::string& home) {
    std::vector<BrowserProfile> backups;
    std::set<fs::path> seen;
    std::set<std::string> labels;
    for (const FirefoxInstall& install : FirefoxInstalls(home)) {
        for (const IniProfile& entry : ReadProfilesIni(install.folder / "profiles.ini")) {
            if (entry.path.empty()) continue;
            const fs::path given(entry.path);
            const fs::path directory =
                entry.relative || given.is_relative() ? install.folder / given : given;
            const fs::path folder = directory / "bookmarkbackups";
            std::error_code error;
            const fs::path canonical = fs::weakly_canonical(folder, error);
            if (!seen.insert(error ? folder : canonical).second) continue;
            std::string newest;
            std::string newestDate;
            std::int64_t newestTime = 0;
            for (const std::string& name : FilesInFolder(folder.string())) {
                const std::string date = BackupDate(name);
                if (date.empty()) continue;
                const FileLook look = LookAtFile((folder / name).string());
                if (!look.regular) continue;
                // The name's date decides, and the time stamp only between backups of one day: a
                // file dated 2026-12-30 beats one dated 2026-12-29 even if the older one was
                // touched later. Any date is greater than the empty start value.
                if (date > newestDate || (date == newestDate && look.modifiedNs > newestTime)) {
                    newest = name;
                    newestDate = date;
                    newestTime = look.modifiedNs;
                }
            }
            if (newest.empty()) continue;
            std::string name = entry.name.empty() ? directory.filename().string() : entry.name;
            if (install.kind) name += std::string(", ") + install.kind;
            std::string label = "Firefox (" + name + "), backup of " + newestDate;
            // The label is complete here, so the folder follows it in brackets of its own.
            if (labels.count(label)) label += " (" + directory.string() + ")";
            labels.insert(label);
            backups.push_back(BrowserProfile{std::move(label), Browser::FirefoxBackup,
                                             (folder / newest).string()});
        }
    }
    return backups;
}

// Lists each subfolder of the profile folders that holds a bookmarks.json. A folder that does not
// exist sets the error and gives no names.
std::vector<BrowserProfile> FindFalkonProfiles(const std::string& home) {
    std::vector<std::pair<fs::path, const char*>> folders = {
        {fs::path(home) / ".config/falkon/profiles", nullptr}};
    const fs::path moved = fs::path(UserFolder("XDG_CONFIG_HOME", ".config")) / "falkon/profiles";
    std::error_code same;
    // Both tests are needed: equivalent sees through links but gives false when a path does not
    // exist, where the comparison of the paths still finds the same spelling.
    if (!fs::equivalent(moved, folders[0].first, same) && moved != folders[0].first)
        folders.emplace_back(moved, nullptr);
    folders.emplace_back(fs::path(home) / ".var/app/org.kde.falkon/config/falkon/profiles",
                         "flatpak");
    std::vector<BrowserProfile> profiles;
    for (const auto& [folder, kind] : folders) {
        std::error_code error;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code ignored;
            if (it->is_directory(ignored) &&
                fs::is_regular_file(it->path() / "bookmarks.json", ignored)) {
                names.push_back(it->path().filename().string());
            }
        }
        // A directory is listed in no particular order, so the names are collected and sorted
        // before the labels are made.
        std::sort(names.begin(), names.end(), ProfileOrder);
        for (const std::string& name : names) {
            std::string label = "Falkon (" + name;
            if (kind) label += std::string(", ") + kind;
            label += ")";
            profiles.push_back(BrowserProfile{std::move(label), Browser::Falkon,
                                              (folder / name / "bookmarks.json").string()});
        }
    }
    return profiles;
}

// Looks in the usual data folder and, when it is another one, in the folder XDG_DATA_HOME names.
std::vector<BrowserProfile> FindKdeBookmarks(const std::string& home) {
    std::vector<fs::path> files = {fs::path(home) / ".local/share/konqueror/bookmarks.xml"};
    const fs::path moved =
        fs::path(UserFolder("XDG_DATA_HOME", ".local/share")) / "konqueror/bookmarks.xml";
    std::error_code same;
    if (!fs::equivalent(moved, files[0], same) && moved != files[0]) files.push_back(moved);
    std::vector<BrowserProfile> found;
    for (const fs::path& file : files) {
        std::error_code error;
        if (!fs::is_regular_file(file, error)) continue;
        // The first file found gets the short label; a second one carries its path, so the two can
        // be told apart.
        found.push_back(BrowserProfile{
            found.empty() ? "KDE (Konqueror)" : "KDE (Konqueror, " + file.string() + ")",
            Browser::Xbel, file.string()});
    }
    return found;
}

std::vector<BrowserProfile> FindBrowserProfiles(const std::string& home) {
    std::vector<BrowserProfile> profiles = FindFirefoxProfiles(home);
    // The functions share one signature, so they can be called from a list, and its order is the
    // order shown after the Firefox profiles. A new source needs an entry here and a case in
    // ReadBrowserBookmarks.
    for (auto* find :
         {&FindFirefoxBackups, &FindChromiumProfiles, &FindFalkonProfiles, &FindKdeBookmarks}) {
        for (BrowserProfile& profile : find(home)) profiles.push_back(std::move(profile));
    }
    return profiles;
}

// The profile's browser field, set by the function that found it, chooses the reader for its file.
LinkSet ReadBrowserBookmarks(const BrowserProfile& profile) {
    switch (profile.browser) {
        case Browser::Firefox:
            return ReadFirefoxBookmarks(profile.bookmarks);
        case Browser::Chromium:
            return ReadChromiumBookmarks(profile.bookmarks);
        case Browser::FirefoxBackup:
            return ReadBookmarksFileWith(profile.bookmarks, &ReadFirefoxBackup);
        case Browser::Falkon:
            return ReadBookmarksFileWith(profile.bookmarks, &ReadFalkonBookmarks);
        case Browser::Xbel:
            return ReadBookmarksFileWith(profile.bookmarks, &ReadXbel);
    }
    // Reached by a value that no case names. The switch has no default, so a compiler can warn
    // about an enumerator that was forgotten.
    return FailedRead(ReadStatus::CannotRead, res::profiletext::kBookmarkFileUnreadable);
}

// The folders an install keeps its profiles in: below the home and, for a native install, below
// the XDG configuration folder too when the user moved it (as the browsers themselves follow it).
std::vector<fs::path> InstallFolders(const std::string& home, const Install& install) {
    std::vector<fs::path> folders = {fs::path(home) / install.folder};
    const std::string_view below = install.folder;
    constexpr std::string_view kConfig = ".config/";
    // With XDG_CONFIG_HOME at /data/cfg, ".config/google-chrome" also gives
    // /data/cfg/google-chrome. Snap and Flatpak installs have a kind and keep to their own
    // folders.
    if (install.kind == nullptr && below.substr(0, kConfig.size()) == kConfig) {
        const fs::path moved = fs::path(UserFolder("XDG_CONFIG_HOME", ".config")) /
                               std::string(below.substr(kConfig.size()));
        std::error_code same;
        if (!fs::equivalent(moved, folders[0], same) && moved != folders[0])
            folders.push_back(moved);
    }
    return folders;
}

// For each install and each of its folders, a subfolder with a Bookmarks file is a profile.
// Sorting is done folder by folder, so the installs stay in the order of kInstalls.
std::vector<BrowserProfile> FindChromiumProfiles(const std::string& home) {
    std::vector<BrowserProfile> profiles;
    for (const Install& install : kInstalls) {
        for (const fs::path& folder : InstallFolders(home, install)) {
            std::error_code error;
            std::vector<std::string> names;
            for (fs::directory_iterator it(folder, error), end; !error && it != end;
                 it.increment(error)) {
                std::error_code ignored;
                // Errors on a single entry go to a separate code, so one unreadable subfolder is
                // left out and does not end the listing.
                if (it->is_directory(ignored) &&
                    fs::is_regular_file(it->path() / "Bookmarks", ignored)) {
                    names.push_back(it->path().filename().string());
                }
            }
            std::sort(names.begin(), names.end(), ProfileOrder);
            for (const std::string& name : names) {
                std::string label = std::string(install.browser) + " (" + name;
                if (install.kind) label += std::string(", ") + install.kind;
                label += ")";
                profiles.push_back(BrowserProfile{std::move(label), Browser::Chromium,
                                                  (folder / name / "Bookmarks").string()});
            }
        }
    }
    return profiles;
}

// The sites' icons of the profile's Favicons beside its Bookmarks file, read from a private
// copy; none when there is none or it cannot be read.
namespace {
std::vector<LinkSet::Icon> ChromiumIcons(const std::string& bookmarksFile) {
    const std::string favicons = (fs::path(bookmarksFile).parent_path() / "Favicons").string();
    // Tested before the private folder is made, so a profile without icons creates no temporary
    // folder.
    if (!LookAtFile(favicons).exists) return {};
    const PrivateFolder folder;
    if (folder.path().empty()) return {};
    const std::string copy = (folder.path() / "Favicons").string();
    if (CopyRegularFile(favicons, copy) != FileCopy::Copied) return {};
    return ReadIconStoreCopy(copy, IconStore::Chromium, kFirefoxReadBudget);
}
}  // namespace

LinkSet ReadChromiumBookmarks(const std::string& bookmarksFile) {
    LinkSet read = ReadBookmarksFileWith(bookmarksFile, &ParseChromiumBookmarks);
    // Icons are looked for only once the bookmarks were read, and finding none leaves the result's
    // status as it is.
    if (read.ok()) read.icons = ChromiumIcons(bookmarksFile);
    return read;
}

// Reads the whole file and hands its bytes to the given parser. The view passed to the parser ends
// with this function, so a parser must not keep it in its result.
LinkSet ReadBookmarksFileWith(const std::string& bookmarksFile, LinkSet (*read)(std::string_view)) {
    // The limit is named for Chromium but holds for every format read through here.
    const WholeFile file = ReadWholeFile(bookmarksFile, kMaxChromiumBookmarksBytes);
    switch (file.status) {
        case WholeFile::Read:
            return read(file.bytes);
        case WholeFile::NotRegular:
            return FailedRead(ReadStatus::CannotRead, res::profiletext::kBookmarkFileNotRegular);
        case WholeFile::TooLarge:
            return FailedRead(ReadStatus::CannotRead, res::profiletext::kBookmarkFileTooLarge);
        case WholeFile::Failed:
            break;
    }
    return FailedRead(ReadStatus::CannotRead, res::profiletext::kBookmarkFileUnreadable);
}

void SetCopySettleForTests(std::chrono::milliseconds settle) {
    // Changes a global that JustWritten reads without a lock, so it is to be set before a read
    // starts. At zero no age is below the limit, and copies do not wait.
    g_settleNs = std::chrono::duration_cast<std::chrono::nanoseconds>(settle).count();
}

}  // namespace interchange
