#pragma once
// What the commands on bookmarks, groups, the clipboard, the view and the backups tell the
// user.

#include <cstddef>
#include <string>

#include "res/translation.h"

namespace res::commandtext {

// A command that works on the selected bookmark, with none selected.
inline constexpr const char* kNothingToEdit = "Nothing is selected -- nothing to edit!";
inline constexpr const char* kNothingToMove = "Nothing is selected -- nothing to move!";
inline constexpr const char* kNothingToDelete = "Nothing is selected -- nothing to delete!";
inline constexpr const char* kNothingToCopy = "Nothing is selected -- nothing to copy!";

// Adding bookmarks (typed, pasted, dropped or from files) while there is no group.
inline constexpr const char* kNeedOneGroup = "To add bookmarks you need at least one group.";

// What the address field of Add URL starts with.
inline constexpr const char* kNewAddress = "http://";

inline constexpr const char* kDeleteBookmark = "The currently selected URL will be deleted...";
inline constexpr const char* kDeleteGroup = "The currently selected group will be deleted...";
inline constexpr const char* kNoGroupToDelete = "There are no groups -- noting to delete.";
inline constexpr const char* kUniqueGroup =
    "Each group must have the unique name. Please type in another.";
inline constexpr const char* kUnstorableGroup =
    "A group name must not be empty, contain a backslash or be longer than 225 characters.";

// The details' fields of Add URL and Edit, and the line below them.
inline constexpr const char* kTagsLabel = "Tags:";
inline constexpr const char* kKeywordLabel = "Keyword:";
inline constexpr const char* kNoteLabel = "Note:";
inline std::string DatesLine(const std::string& added, const std::string& changed) {
    return Fill(Tr("Added: %1    Changed: %2"), {added, changed});
}
inline constexpr const char* kUnknownDate = "unknown";
inline std::string KeywordTaken(const std::string& keyword, const std::string& name,
                                const std::string& group) {
    return Fill(Tr("The keyword \"%1\" is already used by \"%2\" in the group \"%3\". Please "
                   "type in another."),
                {keyword, name, group});
}
inline constexpr const char* kKeywordOneWord =
    "A keyword must be one word, without spaces. Please type in another.";
// Rename Group and Delete Group of a group with subgroups ("A / B" under "A").
inline std::string RenameSubgroups(std::size_t count) {
    return TrN("Rename its subgroup too?", "Rename its %n subgroups too?",
               static_cast<long>(count));
}
inline std::string DeleteSubgroups(std::size_t count) {
    return TrN("Delete its subgroup and its bookmarks too?",
               "Delete its %n subgroups and their bookmarks too?", static_cast<long>(count));
}

// Restore Deleted Items.
inline constexpr const char* kRestoringItems = "Restoring items...";
inline std::string RestoringGroup(const std::string& group) {
    return Fill(Tr("Restoring group: %1..."), {group});
}

inline constexpr const char* kRestartToSee = "You need to restart Vellumark to see the changes.";

// Restore From Backup; chosen: the backup's description.
inline constexpr const char* kNoBackupYet = "There is no backup to restore from yet.";
inline std::string AskRestoreBackup(const std::string& chosen) {
    return Fill(Tr("Your bookmarks will be replaced by those of the backup of %1. A backup of the "
                   "bookmarks you have now is made first."),
                {chosen});
}
inline constexpr const char* kSafetyBackupFailed =
    "Nothing was changed: a backup of your present bookmarks could not be made.";
inline std::string BackupUnreadable(const std::string& chosen) {
    return Fill(Tr("Nothing was changed: the backup of %1 could not be read."), {chosen});
}

}  // namespace res::commandtext
