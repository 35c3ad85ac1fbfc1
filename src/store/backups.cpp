#include "store/backups.h"

#include <algorithm>
#include <cstdio>

#include "platform/registry/backup.h"
#include "platform/registry/filereader.h"
#include "platform/system/filecopy.h"
#include "platform/system/files.h"
#include "res/storetexts.h"
#include "store/registrystore.h"

namespace {

constexpr const char* kDailyPrefix = "daily-";
constexpr const char* kSafetyPrefix = "before-";
constexpr const char* kSuffix = ".sqlite3";

std::string Stamp(std::time_t when, const char* format) {
    char text[32] = "";
    std::tm local{};
    if (localtime_r(&when, &local) != nullptr) std::strftime(text, sizeof text, format, &local);
    return text;
}

// The kind and time a backup's name tells: PREFIX-YYYY-MM-DD-HHMMSS.sqlite3.
bool ParseName(const std::string& name, StoreBackup& backup) {
    const bool daily = name.rfind(kDailyPrefix, 0) == 0;
    const std::string prefix = daily ? kDailyPrefix : kSafetyPrefix;
    if (!daily && name.rfind(prefix, 0) != 0) return false;
    // The stamp takes 17 characters and the suffix 8, so a daily name is 6 + 17 + 8 = 31 long.
    if (name.size() != prefix.size() + 17 + 8 || name.compare(prefix.size() + 17, 8, kSuffix) != 0)
        return false;
    std::tm local{};
    // The name holds local time without a daylight saving mark; -1 makes mktime work it out.
    local.tm_isdst = -1;
    if (std::sscanf(name.c_str() + prefix.size(), "%4d-%2d-%2d-%2d%2d%2d", &local.tm_year,
                    &local.tm_mon, &local.tm_mday, &local.tm_hour, &local.tm_min,
                    &local.tm_sec) != 6)
        return false;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    backup.daily = daily;
    backup.when = std::mktime(&local);
    return backup.when != -1;
}

// Keeps the backup just made and the newest others of its kind, `kept` in all. The one just
// made is the present even when the clock was set back and its name tells an older time.
void Prune(const std::string& folder, bool daily, int kept, const std::string& justMade) {
    int seen = 1;
    for (const StoreBackup& backup : ListBackupsIn(folder)) {
        if (backup.daily != daily || backup.path == justMade) continue;
        if (++seen > kept) DeleteFileA(backup.path);
    }
}

// How long an unfinished copy stays unwritten before it counts as left by a program that was
// ended halfway through a backup (a backup is written in seconds).
constexpr int kAbandonedAfterSeconds = 600;

// Removes the unfinished copies (NAME.partial) of our own backups that nothing writes any more.
void RemoveAbandonedCopies(const std::string& folder) {
    const std::string partial = ".partial";
    for (const std::string& name : FilesInFolder(folder)) {
        if (name.size() <= partial.size() ||
            name.compare(name.size() - partial.size(), partial.size(), partial) != 0)
            continue;
        StoreBackup backup;
        if (!ParseName(name.substr(0, name.size() - partial.size()), backup)) continue;
        RegistryRemoveAbandonedCopy(folder + "/" + name, kAbandonedAfterSeconds);
    }
}

// storeFile empty: a copy through the open store; otherwise through a connection of its own
// to that file (the work of a worker, touching nothing of the open store).
bool MakeBackupIn(const std::string& folder, const std::string& storeFile, const std::string& name,
                  bool daily, int kept) {
    if (folder.empty()) return true;
    const std::string path = folder + "/" + name;
    if (!MakeFoldersFor(path)) return false;
    RemoveAbandonedCopies(folder);
    if (!(storeFile.empty() ? RegistryBackupTo(path) : RegistryFileBackupTo(storeFile, path)))
        return false;
    Prune(folder, daily, kept, path);
    return true;
}

bool MakeDailyBackupIn(const std::string& folder, const std::string& storeFile, std::time_t now) {
    const std::string today = kDailyPrefix + Stamp(now, "%Y-%m-%d-");
    if (folder.empty()) return true;
    // Only a whole backup counts: an unfinished copy of one is no backup of the day.
    for (const std::string& existing : FilesInFolder(folder)) {
        StoreBackup backup;
        if (existing.rfind(today, 0) == 0 && ParseName(existing, backup)) return true;
    }
    return MakeBackupIn(folder, storeFile, kDailyPrefix + Stamp(now, "%Y-%m-%d-%H%M%S") + kSuffix,
                        true, kDailyBackupsKept);
}

}  // namespace

std::string BackupFolderOf(const std::string& storePath) {
    if (storePath.empty()) return {};
    const std::size_t slash = storePath.rfind('/');
    // "data/a.db" gives "data/backups"; a bare file name gives a folder relative to the working
    // directory.
    return slash == std::string::npos ? std::string("backups")
                                      : storePath.substr(0, slash) + "/backups";
}

std::string BackupFolder() {
    return BackupFolderOf(RegistryStorePath());
}

std::vector<StoreBackup> ListBackups() {
    return ListBackupsIn(BackupFolder());
}

std::vector<StoreBackup> ListBackupsIn(const std::string& folder) {
    std::vector<StoreBackup> backups;
    if (folder.empty()) return backups;
    for (const std::string& name : FilesInFolder(folder)) {
        StoreBackup backup;
        if (!ParseName(name, backup)) continue;
        backup.path = folder + "/" + name;
        backups.push_back(std::move(backup));
    }
    std::sort(backups.begin(), backups.end(), [](const StoreBackup& a, const StoreBackup& b) {
        // Equal times fall back to the path, which keeps the order definite.
        return a.when != b.when ? a.when > b.when : a.path > b.path;
    });
    return backups;
}

bool MakeDailyBackupIfDue() {
    return MakeDailyBackupIn(BackupFolder(), {}, CurrentTime());
}

DailyBackupWork DailyBackupWorkNow() {
    const std::string store = RegistryStorePath();
    const std::string folder = BackupFolderOf(store);
    const std::time_t now = CurrentTime();
    return [store, folder, now] { return MakeDailyBackupIn(folder, store, now); };
}

bool MakeSafetyBackup() {
    const std::string folder = BackupFolder();
    // Two commands within a second (an import, then a merge) each keep their own: a name taken
    // already moves on to the next second, so the earlier state is never written over.
    std::time_t when = CurrentTime();
    std::string name = kSafetyPrefix + Stamp(when, "%Y-%m-%d-%H%M%S") + kSuffix;
    for (int tries = 0; !folder.empty() && tries < 60 && LookAtFile(folder + "/" + name).exists;
         ++tries)
        name = kSafetyPrefix + Stamp(++when, "%Y-%m-%d-%H%M%S") + kSuffix;
    return MakeBackupIn(folder, {}, name, false, kSafetyBackupsKept);
}

std::string DescribeBackup(const StoreBackup& backup) {
    long groups = 0, bookmarks = 0;
    const std::string text = Stamp(backup.when, "%Y-%m-%d %H:%M");
    if (!RegistryFileSummary(backup.path, std::string(kGroupsKeyPath), groups, bookmarks))
        return res::storetext::BackupUnreadable(text);
    return res::storetext::BackupSummary(text, groups, bookmarks);
}
