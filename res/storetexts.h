/*
 * Builds the messages as finished strings: a function looks its English pattern up with Tr or TrN,
 * then Fill puts the arguments in place of %1, %2 and so on, in list order. Causes and errors
 * arrive as English text and go through Tr here, while paths, names and times are filled in as
 * they come. The constants are plain English that has not been through Tr, so code that shows one
 * has to translate it itself. Nothing here keeps state, and no call depends on an earlier one.
 */
#pragma once
// What the store tells the user: a store it had to mend or can only read, why a change is
// refused, what could not be saved, where the bookmarks were kept, and the offer to bring kept
// bookmarks back.

#include <cstddef>
#include <string>
#include <string_view>

#include "res/translation.h"

namespace res::storetext {

inline std::string JournalSetAside(const std::string& aside) {
    return Fill(Tr("The bookmark store had the journal of another database beside it. The journal "
                   "was kept as %1, and the store was opened without it."),
                {aside});
}
// The path is that of the store, not of the journal, unlike the argument of JournalSetAside.
inline std::string JournalNotSetAside(const std::string& path) {
    return Fill(Tr("The bookmark store %1 cannot be opened. Its journal belongs to another "
                   "database and could not be put aside."),
                {path});
}
// The cause stands between two sentences of the pattern, so it must be a full sentence with its
// own full stop.
inline std::string OpenForReading(const std::string& path, const std::string& cause) {
    return Fill(Tr("The bookmark store %1 can only be read. %2 Your bookmarks are shown, but no "
                   "change can be made until Vellumark is started again with a store it can "
                   "write."),
                {path, Tr(cause)});
}
inline std::string ChangeRefused(const std::string& cause) {
    return Fill(Tr("This change cannot be made: the bookmark store can only be read. %1"),
                {Tr(cause)});
}
// The leading space lets this be appended straight to a title.
inline constexpr const char* kReadOnlyTitle = " (read-only)";

// A damaged store at start: set aside, then brought back from a backup or salvaged.
inline std::string CannotOpen(const std::string& path, const std::string& cause) {
    return Fill(Tr("The bookmark store %1 cannot be opened. %2"), {path, Tr(cause)});
}
// Worded as a whole sentence so that it fits as the cause of CannotOpen, where it follows a
// finished sentence.
inline constexpr const char* kDamagedNotSetAside = "It is damaged and could not be put aside.";
inline std::string RestoredFromBackup(const std::string& aside, const std::string& backup) {
    return Fill(Tr("The bookmark store was damaged. It was kept as %1, and your bookmarks were "
                   "brought back from the backup of %2."),
                {aside, backup});
}
inline std::string Salvaged(const std::string& aside, bool anythingRead) {
    // Both patterns use only %1, so one argument list serves either choice. A pattern that gains a
    // placeholder needs its value added here.
    return Fill(anythingRead
                    ? Tr("The bookmark store was damaged, and there was no backup to bring it back "
                         "from. It was kept as %1; what could still be read of it was saved into "
                         "a new store.")
                    : Tr("The bookmark store was damaged, and there was no backup to bring it back "
                         "from. It was kept as %1; nothing of it could be read, so a new empty "
                         "store was made."),
                {aside});
}

// A backup as Restore From Backup lists it: "2026-05-01 09:30 (3 groups, 1 bookmark)".
inline std::string BackupUnreadable(const std::string& when) {
    return Fill(Tr("%1 (cannot be read)"), {when});
}
inline std::string BackupSummary(const std::string& when, long groups, long bookmarks) {
    // One TrN call handles one count, so each count gets its own plural form before Fill joins
    // them: 3 and 1 give "3 groups" and "1 bookmark" for %2 and %3.
    return Fill(Tr("%1 (%2, %3)"), {when, TrN("%n group", "%n groups", groups),
                                    TrN("%n bookmark", "%n bookmarks", bookmarks)});
}

inline std::string AddedLine(std::string_view name, std::string_view url, std::string_view group) {
    return Fill(Tr("added: %1 (%2) in %3"), {name, url, group});
}
inline std::string ChangedLine(std::string_view oldName, std::string_view oldGroup,
                               std::string_view name, std::string_view url,
                               std::string_view group) {
    // The old name and group come first, then the new name, address and group. Moving News from
    // Daily to Media as Press gives "changed: News in Daily to Press (address) in Media".
    return Fill(Tr("changed: %1 in %2 to %3 (%4) in %5"), {oldName, oldGroup, name, url, group});
}
inline std::string DeletedLine(std::string_view name, std::string_view group) {
    return Fill(Tr("deleted: %1 in %2"), {name, group});
}
inline std::string AddedGroupLine(std::string_view group) {
    return Fill(Tr("added: the group %1"), {group});
}
inline std::string DeletedGroupLine(std::string_view group) {
    return Fill(Tr("deleted: the group %1"), {group});
}
inline std::string RenamedGroupLine(std::string_view from, std::string_view to) {
    return Fill(Tr("renamed: the group %1 to %2"), {from, to});
}
inline constexpr const char* kWholeCollectionLine = "replaced: every bookmark, by Import Set";
inline constexpr const char* kSettingsLine = "the settings";
inline std::string MoreLines(std::size_t count) {
    // The line break comes first, so this is appended to a list whose last line has no break of
    // its own. It stays outside TrN, which keeps it out of the text to translate.
    return "\n" +
           TrN("... and %n more change", "... and %n more changes", static_cast<long>(count));
}

// The exit could store nothing, and the set file in the state folder failed too.
inline std::string RescueFileFailed(const std::string& storeCause, const std::string& fileError) {
    // The text explains OK and Cancel by name, so the dialog that shows it must offer exactly
    // those buttons with those effects. The pattern puts no full stop after either cause.
    return Fill(Tr("Vellumark could not store your changes. %1\n\nNor could it keep your "
                   "bookmarks as a set file: %2\n\nOK chooses another place for the set file "
                   "(another disk or a USB stick). Cancel closes without saving them."),
                {Tr(storeCause), Tr(fileError)});
}
inline std::string NotSaved(const std::string& changes) {
    return Fill(Tr("These changes were not saved and are lost:\n\n%1"), {changes});
}
// Keeps the introduction and the start of the changes on one line, and adds no line break at the
// end.
inline std::string NotSavedToStderr(const std::string& changes) {
    return Fill(Tr("These changes were not saved: %1"), {changes});
}
inline constexpr const char* kRescueDialogTitle = "Save Your Bookmarks";

// At start: bookmarks that an earlier run could not store and kept in a set file.
inline std::string OfferKeptBookmarks(const std::string& path) {
    // As in RescueFileFailed, the wording is tied to the buttons: OK has to merge the file and
    // Cancel has to leave it in place.
    return Fill(Tr("Unsaved bookmarks were kept in %1 when Vellumark last closed.\n\nOK merges "
                   "them into your bookmarks. Cancel leaves the file where it is."),
                {path});
}

// A literal, so the English text is there without allocating anything when memory has run out.
inline constexpr const char* kOutOfMemory =
    "There was not enough memory to finish the last command. Your stored bookmarks are safe; "
    "close other programs and try again.";

}  // namespace res::storetext
