#pragma once
// What Sync Now, Sync Settings and the automatic syncs tell the user.

#include <cstddef>
#include <string>

namespace res::synctext {

// The title of the folder dialog Sync Settings opens.
inline constexpr const char* kFolderDialogTitle = "Sync Folder";

inline constexpr const char* kNoFolder =
    "No sync folder is set yet. Choose one with File > Sync Settings, then sync.";

inline std::string FolderDoesNotExist(const std::string& folder) {
    return "The folder " + folder +
           " does not exist. Choose a folder that your sync program "
           "carries.";
}
inline std::string FolderNotWritable(const std::string& folder) {
    return "Vellumark cannot write in " + folder + ". Choose a folder you may write in.";
}
inline std::string FolderIsStoreFolder(const std::string& folder) {
    return folder +
           " holds Vellumark's own store, which must never be synced. Choose the "
           "folder your sync program carries.";
}
inline std::string FolderMissing(const std::string& folder) {
    return "The sync folder " + folder +
           " cannot be found, so nothing was synced. Is its "
           "drive or share connected?";
}
inline std::string SkippedFiles(const std::string& list) {
    return "Vellumark left out these files of the sync folder and synced the rest:\n\n" + list;
}
// A line of the list above: a file and why it was left out, with the label of its machine
// when one is known from its other files.
inline std::string SkippedFile(const std::string& file, const std::string& why) {
    return file + ": " + why;
}
inline std::string SkippedFileOf(const std::string& file, const std::string& machine,
                                 const std::string& why) {
    return file + " (from " + machine + "): " + why;
}
inline std::string ConfirmDeletions(const std::string& file, const std::string& machine,
                                    std::size_t count) {
    return "The sync file " + file + " (from " + machine + ") deletes " + std::to_string(count) +
           " of your bookmarks" +
           ".\n\nOK deletes them. Cancel keeps your bookmarks and takes nothing from that file "
           "this time.";
}
inline std::string ConfirmAdditions(const std::string& file, const std::string& machine,
                                    std::size_t count) {
    return "The sync file " + file + " (from " + machine + ") adds " + std::to_string(count) +
           " bookmarks to yours at once" +
           ".\n\nOK adds them. Cancel keeps your bookmarks as they are and takes nothing from "
           "that file this time.";
}
inline std::string CannotWriteOwnFile(const std::string& path, const std::string& reason) {
    return "Vellumark could not write " + path + ": " + reason +
           ". Your bookmarks are safe in the store; the file is written at the next sync.";
}
inline std::string OversizedLeftOut(std::size_t count) {
    return (count == 1 ? std::string("1 bookmark is") : std::to_string(count) + " bookmarks are") +
           " too large to sync (over 1 MB of address, name and details) and stay on this "
           "computer only; the rest of your bookmarks sync as usual.";
}
inline std::string Synced(const std::string& summary) {
    return "Synced: " + summary;
}
inline constexpr const char* kNoChanges = "Synced: no changes";
inline constexpr const char* kSyncing = "Reading and merging the sync folder...";

// The summary after "Synced: ", of the changes each file brought and the copies kept:
// "3 added, 1 deleted from laptop; 1 group added from desk; 1 kept as a copy".
inline std::string CountAdded(std::size_t count) {
    return std::to_string(count) + " added";
}
inline std::string CountChanged(std::size_t count) {
    return std::to_string(count) + " changed";
}
inline std::string CountDeleted(std::size_t count) {
    return std::to_string(count) + " deleted";
}
inline std::string CountGroupsAdded(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " group added" : " groups added");
}
inline std::string CountGroupsDeleted(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " group deleted" : " groups deleted");
}
inline std::string CountKeptCopies(std::size_t count) {
    return std::to_string(count) + " kept as a copy";
}
// changes: the counts above joined with kCountSeparator; machine: a label or a machine id.
inline std::string ChangesFrom(const std::string& changes, const std::string& machine) {
    return changes + " from " + machine;
}
inline constexpr const char* kCountSeparator = ", ";
inline constexpr const char* kSummarySeparator = "; ";
// A sync that changed the collection with nothing any file brought (a group brought back).
inline constexpr const char* kSummaryNoChanges = "No changes";
inline constexpr const char* kTooLarge = "larger than 100 MB";
inline constexpr const char* kLink = "a symbolic link (sync reads no file through a link)";
inline std::string CannotRead(const std::string& reason) {
    return "could not be read (" + reason + ")";
}

}  // namespace res::synctext
