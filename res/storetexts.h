#pragma once
// What the store tells the user: a store it had to mend or can only read, why a change is
// refused, what could not be saved, where the bookmarks were kept, and the offer to bring kept
// bookmarks back.

#include <cstddef>
#include <string>
#include <string_view>

namespace res::storetext {

inline std::string JournalSetAside(const std::string& aside) {
    return "The bookmark store had the journal of another database beside it. The journal was "
           "kept as " +
           aside + ", and the store was opened without it.";
}
inline std::string JournalNotSetAside(const std::string& path) {
    return "The bookmark store " + path +
           " cannot be opened. Its journal belongs to another database and could not be put "
           "aside.";
}
inline std::string OpenForReading(const std::string& path, const std::string& cause) {
    return "The bookmark store " + path + " can only be read. " + cause +
           " Your bookmarks are shown, but no change can be made until Vellumark is started "
           "again with a store it can write.";
}
inline std::string ChangeRefused(const std::string& cause) {
    return "This change cannot be made: the bookmark store can only be read. " + cause;
}
inline constexpr const char* kReadOnlyTitle = " (read-only)";

// A damaged store at start: set aside, then brought back from a backup or salvaged.
inline std::string CannotOpen(const std::string& path, const std::string& cause) {
    return "The bookmark store " + path + " cannot be opened. " + cause;
}
inline constexpr const char* kDamagedNotSetAside = "It is damaged and could not be put aside.";
inline std::string RestoredFromBackup(const std::string& aside, const std::string& backup) {
    return "The bookmark store was damaged. It was kept as " + aside +
           ", and your bookmarks were brought back from the backup of " + backup + ".";
}
inline std::string Salvaged(const std::string& aside, bool anythingRead) {
    return "The bookmark store was damaged, and there was no backup to bring it back from. "
           "It was kept as " +
           aside +
           (anythingRead ? "; what could still be read of it was saved into a new store."
                         : "; nothing of it could be read, so a new empty store was made.");
}

// A backup as Restore From Backup lists it: "2026-05-01 09:30 (3 groups, 1 bookmark)".
inline std::string BackupUnreadable(const std::string& when) {
    return when + " (cannot be read)";
}
inline std::string BackupSummary(const std::string& when, long groups, long bookmarks) {
    return when + " (" + std::to_string(groups) + (groups == 1 ? " group, " : " groups, ") +
           std::to_string(bookmarks) + (bookmarks == 1 ? " bookmark)" : " bookmarks)");
}

inline std::string AddedLine(std::string_view name, std::string_view url, std::string_view group) {
    return "added: " + std::string(name) + " (" + std::string(url) + ") in " + std::string(group);
}
inline std::string ChangedLine(std::string_view oldName, std::string_view oldGroup,
                               std::string_view name, std::string_view url,
                               std::string_view group) {
    return "changed: " + std::string(oldName) + " in " + std::string(oldGroup) + " to " +
           std::string(name) + " (" + std::string(url) + ") in " + std::string(group);
}
inline std::string DeletedLine(std::string_view name, std::string_view group) {
    return "deleted: " + std::string(name) + " in " + std::string(group);
}
inline std::string AddedGroupLine(std::string_view group) {
    return "added: the group " + std::string(group);
}
inline std::string DeletedGroupLine(std::string_view group) {
    return "deleted: the group " + std::string(group);
}
inline std::string RenamedGroupLine(std::string_view from, std::string_view to) {
    return "renamed: the group " + std::string(from) + " to " + std::string(to);
}
inline constexpr const char* kWholeCollectionLine = "replaced: every bookmark, by Import Set";
inline constexpr const char* kSettingsLine = "the settings";
inline std::string MoreLines(std::size_t count) {
    return "\n... and " + std::to_string(count) + (count == 1 ? " more change" : " more changes");
}

// The exit could store nothing, and the set file in the state folder failed too.
inline std::string RescueFileFailed(const std::string& storeCause, const std::string& fileError) {
    return "Vellumark could not store your changes. " + storeCause +
           "\n\nNor could it keep your bookmarks as a set file: " + fileError +
           "\n\nOK chooses another place for the set file (another disk or a USB stick). Cancel "
           "closes without saving them.";
}
inline std::string NotSaved(const std::string& changes) {
    return "These changes were not saved and are lost:\n\n" + changes;
}
inline std::string NotSavedToStderr(const std::string& changes) {
    return "These changes were not saved: " + changes;
}
inline constexpr const char* kRescueDialogTitle = "Save Your Bookmarks";

// At start: bookmarks that an earlier run could not store and kept in a set file.
inline std::string OfferKeptBookmarks(const std::string& path) {
    return "Unsaved bookmarks were kept in " + path +
           " when Vellumark last closed.\n\nOK merges them into your bookmarks. Cancel leaves "
           "the file where it is.";
}

inline constexpr const char* kOutOfMemory =
    "There was not enough memory to finish the last command. Your stored bookmarks are safe; "
    "close other programs and try again.";

}  // namespace res::storetext
