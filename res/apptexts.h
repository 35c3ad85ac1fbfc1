#pragma once
// What the start, the exit, the shared store session and the command line tell the user.

#include <string>

#include "res/translation.h"

namespace res::apptext {

// The command line: --help and --version on standard output, the missing display on standard
// error.
inline constexpr const char* kUsage =
    "Usage: vellumark [OPTION]...\n"
    "   or: vellumark COMMAND [ARGUMENT]...\n"
    "   or: vellumark FILE.VLM...   (the window asks: import or merge the set file)\n"
    "Keeps your web addresses in named groups and opens them in your web browser.\n"
    "\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    show the version and exit\n"
    "\n"
    "Commands, run without a window (vellumark COMMAND --help tells more):\n"
    "  add URL          add a bookmark\n"
    "  list             list the bookmarks\n"
    "  groups           list the groups\n"
    "  find WORD...     find bookmarks as Edit > Find does\n"
    "  export [FILE]    write the bookmarks to a file\n"
    "  import FILE      read bookmarks from a file\n"
    "  delete GROUP NAME        delete a bookmark\n"
    "  move GROUP NAME TARGET   move a bookmark to another group\n"
    "\n"
    "Qt's own options (such as -platform NAME) are taken as well.\n"
    "The bookmarks are kept in $XDG_DATA_HOME/vellumark (~/.local/share/vellumark),\n"
    "the window's size and place in $XDG_CONFIG_HOME/vellumark (~/.config/vellumark).\n";
inline std::string Version(const std::string& version) {
    return "vellumark " + version + "\n";
}
inline constexpr const char* kCannotOpenDisplay =
    "vellumark: cannot open the display; run it in a desktop session "
    "(DISPLAY or WAYLAND_DISPLAY)\n";
inline constexpr const char* kNoDisplay =
    "vellumark: no display; run it in a desktop session (DISPLAY or "
    "WAYLAND_DISPLAY)\n";

// The main list's two columns.
inline constexpr const char* kNameColumn = "Bookmark Name";
inline constexpr const char* kAddressColumn = "Univeral Resource Locator";

// A progress line while a command waits for work on a worker: the rest of the collection at
// the start, and what runs at the exit.
inline constexpr const char* kReadingCollection = "Reading the bookmarks...";
inline constexpr const char* kFinishingWork = "Finishing the work in progress...";

// At start, when the store holds no group.
inline constexpr const char* kNoSavedGroups =
    "There are no saved groups. Trying to restore groups from the file...";
inline constexpr const char* kGroupsNotRestored =
    "Groups are not restored. To add new bookmarks, you need to create at least "
    "one group.";

// The exit, when the store will not take the changes.
inline std::string SavedInSetFile(const std::string& path) {
    return Fill(Tr("Your bookmarks were saved in %1. Use Import Set to bring them back once the "
                   "store can be written."),
                {path});
}
inline std::string StoreAtExitFailed(const std::string& cause) {
    return Fill(Tr("Vellumark could not store your changes. %1\n\nOK tries again. Cancel saves "
                   "your bookmarks as a set file."),
                {Tr(cause)});
}
// Standard error, when nobody is there to answer a box; each line ends in a newline.
inline std::string ErrorLine(const std::string& text) {
    return "vellumark: " + text + "\n";
}
inline std::string SetFileFailedLine(const std::string& cause, const std::string& fileError,
                                     const std::string& notSaved) {
    return "vellumark: " + cause + " " + fileError + " " + notSaved + "\n";
}
inline std::string SavedInSetFileLine(const std::string& cause, const std::string& path) {
    return "vellumark: " + Fill(Tr("%1 The bookmarks were saved in %2"), {Tr(cause), path}) + "\n";
}

// The store session every command shares.
inline std::string ChangeNotStored(const std::string& cause) {
    return Fill(Tr("Vellumark could not store your last change. %1\n\nThe change stays in the "
                   "window and is stored with your next change or when you exit."),
                {Tr(cause)});
}
inline std::string BackupFailed(const std::string& folder) {
    return Fill(Tr("Vellumark could not make a backup of your bookmarks in %1. Your bookmarks are "
                   "safe in the store; the backup is tried again later."),
                {folder});
}

}  // namespace res::apptext
