#pragma once
// Backups of the store in the folder "backups" beside it: one a day at the first start of the
// day (the newest 15 kept), and one before each command that replaces the whole collection
// (the newest 5 kept). A store in memory has none.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

struct StoreBackup {
    std::string path;
    std::time_t when = 0;
    bool daily = false;
};

inline constexpr int kDailyBackupsKept = 15;
inline constexpr int kSafetyBackupsKept = 5;

// The folder of the open store's backups; empty for a store in memory.
std::string BackupFolder();
// Every backup, newest first: of the open store, or in a folder of backups.
std::vector<StoreBackup> ListBackups();
std::vector<StoreBackup> ListBackupsIn(const std::string& folder);
// The backups folder of a store file.
std::string BackupFolderOf(const std::string& storePath);
// Today's backup when there is none yet. False only when one was due and could not be made.
bool MakeDailyBackupIfDue();
// The same as work for a worker: what it needs of the open store (its file, the folder, the
// time) is taken now, on the window's thread; the work itself reads the store file through a
// connection of its own and touches only files, so it may run while the window uses the store.
using DailyBackupWork = std::function<bool()>;
DailyBackupWork DailyBackupWorkNow();
// A backup of the store as it is now. False when it could not be made.
bool MakeSafetyBackup();
// "2026-12-22 09:14 (3 groups, 120 bookmarks)"
std::string DescribeBackup(const StoreBackup& backup);
