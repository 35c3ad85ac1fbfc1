#pragma once
// What the set files, the internet documents and the shortcut files tell the user: the titles
// and filters of their file dialogs, and their messages.

#include <string>
#include <vector>

#include "res/translation.h"

namespace res::filetext {

// A file dialog's filter: pairs of a description and its patterns, each followed by "|", and
// one "|" more at the end.
inline constexpr const char* kSetFilter = "Vellumark Data Files|*.VLM||";
inline constexpr const char* kHtmlFilter = "Internet Document (HTML)|*.htm||";
inline constexpr const char* kShortcutFilter = "URL files|*.URL||";

inline constexpr const char* kExportSetTitle = "Export Set";
inline constexpr const char* kImportSetTitle = "Import Set";
inline constexpr const char* kMergeSetTitle = "Merge Set";
inline constexpr const char* kSaveAsHtmlTitle = "Save As Internet Document";
inline constexpr const char* kSaveGroupAsHtmlTitle = "Save Group As Internet Document";
inline constexpr const char* kExportUrlTitle = "Export URL";

inline constexpr const char* kWrongFormat = "Wrong file format.";
inline std::string HoldsNoGroups(const std::string& path) {
    return Fill(Tr("%1 holds no groups."), {path});
}

// A set file opened from the desktop (the file manager, or `vellumark FILE.VLM`).
inline std::string OpenSetQuestion(const std::string& path) {
    return Fill(Tr("Open the set file %1?\n\nImport replaces the whole collection with the file's "
                   "groups and bookmarks (Restore From Backup can bring the collection back). "
                   "Merge adds the groups and bookmarks the collection does not hold yet."),
                {path});
}
inline std::string SetFileNotFound(const std::string& path) {
    return Fill(Tr("%1 cannot be found."), {path});
}
inline std::string NotASetFile(const std::string& path) {
    return Fill(Tr("%1 is not a file that can be opened as a set file."), {path});
}
inline std::string NotALocalFile(const std::string& request) {
    return Fill(Tr("%1 names no file on this computer."), {request});
}

// Shortcut files dropped on the window that gave no bookmark; each line "NAME: why".
inline constexpr const char* kCannotBeRead = "cannot be read";
inline constexpr const char* kNotRegularFile = "not a regular file";
inline constexpr const char* kLargerThanOneMegabyte = "larger than 1 MB";
inline constexpr const char* kHoldsNoAddress = "holds no address";
inline std::string FilesNotAdded(const std::vector<std::string>& lines) {
    std::string text = Tr("These files were not added:");
    for (const std::string& line : lines) text.append("\n").append(line);
    return text;
}

}  // namespace res::filetext
