#pragma once
// What Sync Now, Sync Settings and the automatic syncs tell the user.

#include <cstddef>
#include <string>

#include "res/translation.h"

namespace res::synctext {

// The title of the folder dialog Sync Settings opens.
inline constexpr const char* kFolderDialogTitle = "Sync Folder";

inline constexpr const char* kNoFolder =
    "No sync folder is set yet. Choose one with File > Sync Settings, then sync.";

inline std::string FolderDoesNotExist(const std::string& folder) {
    return Fill(Tr("The folder %1 does not exist. Choose a folder that your sync program carries."),
                {folder});
}
inline std::string FolderNotWritable(const std::string& folder) {
    return Fill(Tr("Vellumark cannot write in %1. Choose a folder you may write in."), {folder});
}
inline std::string FolderIsStoreFolder(const std::string& folder) {
    return Fill(Tr("%1 holds Vellumark's own store, which must never be synced. Choose the folder "
                   "your sync program carries."),
                {folder});
}
inline std::string FolderMissing(const std::string& folder) {
    return Fill(Tr("The sync folder %1 cannot be found, so nothing was synced. Is its drive or "
                   "share connected?"),
                {folder});
}
inline std::string SkippedFiles(const std::string& list) {
    return Fill(Tr("Vellumark left out these files of the sync folder and synced the rest:\n\n%1"),
                {list});
}
// A line of the list above: a file and why it was left out, with the label of its machine
// when one is known from its other files.
inline std::string SkippedFile(const std::string& file, const std::string& why) {
    return file + ": " + Tr(why);
}
inline std::string SkippedFileOf(const std::string& file, const std::string& machine,
                                 const std::string& why) {
    return Fill(Tr("%1 (from %2): %3"), {file, machine, Tr(why)});
}
inline std::string ConfirmDeletions(const std::string& file, const std::string& machine,
                                    std::size_t count) {
    return Fill(TrN("The sync file %1 (from %2) deletes %n of your bookmarks.\n\nOK deletes them. "
                    "Cancel keeps your bookmarks and takes nothing from that file this time.",
                    "The sync file %1 (from %2) deletes %n of your bookmarks.\n\nOK deletes them. "
                    "Cancel keeps your bookmarks and takes nothing from that file this time.",
                    static_cast<long>(count)),
                {file, machine});
}
inline std::string ConfirmAdditions(const std::string& file, const std::string& machine,
                                    std::size_t count) {
    return Fill(TrN("The sync file %1 (from %2) adds %n bookmarks to yours at once.\n\nOK adds "
                    "them. Cancel keeps your bookmarks as they are and takes nothing from that "
                    "file this time.",
                    "The sync file %1 (from %2) adds %n bookmarks to yours at once.\n\nOK adds "
                    "them. Cancel keeps your bookmarks as they are and takes nothing from that "
                    "file this time.",
                    static_cast<long>(count)),
                {file, machine});
}
inline std::string CannotWriteOwnFile(const std::string& path, const std::string& reason) {
    return Fill(
        Tr("Vellumark could not write %1: %2. Your bookmarks are safe in the store; the file "
           "is written at the next sync."),
        {path, Tr(reason)});
}
inline std::string OversizedLeftOut(std::size_t count) {
    return TrN(
        "%n bookmark is too large to sync (over 1 MB of address, name and details) and "
        "stays on this computer only; the rest of your bookmarks sync as usual.",
        "%n bookmarks are too large to sync (over 1 MB of address, name and details) and "
        "stay on this computer only; the rest of your bookmarks sync as usual.",
        static_cast<long>(count));
}
inline std::string Synced(const std::string& summary) {
    return Fill(Tr("Synced: %1"), {summary});
}
inline constexpr const char* kNoChanges = "Synced: no changes";
inline constexpr const char* kSyncing = "Reading and merging the sync folder...";

// The summary after "Synced: ", of the changes each file brought and the copies kept:
// "3 added, 1 deleted from laptop; 1 group added from desk; 1 kept as a copy".
inline std::string CountAdded(std::size_t count) {
    return TrN("%n added", "%n added", static_cast<long>(count));
}
inline std::string CountChanged(std::size_t count) {
    return TrN("%n changed", "%n changed", static_cast<long>(count));
}
inline std::string CountDeleted(std::size_t count) {
    return TrN("%n deleted", "%n deleted", static_cast<long>(count));
}
inline std::string CountGroupsAdded(std::size_t count) {
    return TrN("%n group added", "%n groups added", static_cast<long>(count));
}
inline std::string CountGroupsDeleted(std::size_t count) {
    return TrN("%n group deleted", "%n groups deleted", static_cast<long>(count));
}
inline std::string CountKeptCopies(std::size_t count) {
    return TrN("%n kept as a copy", "%n kept as a copy", static_cast<long>(count));
}
// changes: the counts above joined with kCountSeparator; machine: a label or a machine id.
inline std::string ChangesFrom(const std::string& changes, const std::string& machine) {
    return Fill(Tr("%1 from %2"), {changes, machine});
}
inline constexpr const char* kCountSeparator = ", ";
inline constexpr const char* kSummarySeparator = "; ";
// A sync that changed the collection with nothing any file brought (a group brought back).
inline constexpr const char* kSummaryNoChanges = "No changes";
inline constexpr const char* kTooLarge = "larger than 100 MB";
inline constexpr const char* kLink = "a symbolic link (sync reads no file through a link)";
inline std::string CannotRead(const std::string& reason) {
    return Fill(Tr("could not be read (%1)"), {Tr(reason)});
}

}  // namespace res::synctext
