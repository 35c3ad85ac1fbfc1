#pragma once
// What the command line (`vellumark COMMAND ...`) tells the user: its help, its refusals and
// the lines it prints.

#include <string>
#include <string_view>

namespace res::clitext {

// Each command's help, its first line its usage.
inline constexpr const char* kAddHelp =
    "Usage: vellumark add URL [--name NAME] [--group GROUP] [--tags A,B] [--note TEXT] [--json]\n"
    "Adds a bookmark and prints it as it was stored.\n"
    "\n"
    "  --name NAME    its name (default: the address); a name the group holds already\n"
    "                 with another address takes the first free \"NAME (2)\", \"NAME (3)\"...\n"
    "  --group GROUP  its group (default: the group the window showed last); a group\n"
    "                 that does not exist is made\n"
    "  --tags A,B     its tags, separated by commas\n"
    "  --note TEXT    its note\n"
    "  --json         print it as one JSON object\n";
inline constexpr const char* kListHelp =
    "Usage: vellumark list [--group GROUP] [--json]\n"
    "Lists the bookmarks of every group, or of one group: name, address and group,\n"
    "separated by tabs, one bookmark a line.\n"
    "\n"
    "  --group GROUP  only this group's bookmarks\n"
    "  --json         one JSON object a bookmark, one a line\n";
inline constexpr const char* kGroupsHelp =
    "Usage: vellumark groups [--json]\n"
    "Lists the group names in the window's order, one a line.\n"
    "\n"
    "  --json         one JSON object ({\"group\": NAME}) a line\n";
inline constexpr const char* kFindHelp =
    "Usage: vellumark find WORD... [--json]\n"
    "Lists the bookmarks whose name, address or group holds every word, as Edit > Find\n"
    "finds them (ignoring case and accents; #WORD matches a tag).\n"
    "\n"
    "  --json         one JSON object a bookmark, one a line\n";
inline constexpr const char* kExportHelp =
    "Usage: vellumark export [--format html|browser|vlm|json] [FILE|-]\n"
    "Writes every bookmark to FILE, or to standard output (- or no FILE).\n"
    "\n"
    "  --format vlm      a set file, as File > Export Set writes it (the default)\n"
    "  --format html     an HTML document, as Save as HTML writes it\n"
    "  --format browser  a bookmark file browsers import, as Export for Browsers writes it\n"
    "  --format json     one JSON object a bookmark, one a line\n";
inline constexpr const char* kImportHelp =
    "Usage: vellumark import [--merge] FILE\n"
    "Reads a set file (.VLM), a browser's bookmark file or an HTML document.\n"
    "A set file replaces every bookmark, as File > Import Set does; with --merge only\n"
    "what the store does not hold yet is added, as Merge Set does. The links of a\n"
    "bookmark file or document are added, as Extract Links adds them. A backup of the\n"
    "store is made first (File > Restore From Backup brings it back).\n"
    "\n"
    "  --merge        add to the bookmarks instead of replacing them\n";
inline constexpr const char* kDeleteHelp =
    "Usage: vellumark delete GROUP NAME\n"
    "Deletes the bookmark NAME of the group GROUP (both ignoring case).\n";
inline constexpr const char* kMoveHelp =
    "Usage: vellumark move GROUP NAME TARGET\n"
    "Moves the bookmark NAME of the group GROUP into the group TARGET, which must\n"
    "exist; a name TARGET holds already takes the first free \"NAME (2)\".\n";

inline std::string UnknownCommand(std::string_view command) {
    return "vellumark: unknown command '" + std::string(command) + "'. Try 'vellumark --help'.\n";
}
inline std::string UnknownOption(std::string_view command, std::string_view option) {
    return "vellumark " + std::string(command) + ": unknown option '" + std::string(option) +
           "'. Try 'vellumark " + std::string(command) + " --help'.\n";
}
inline std::string UnknownWindowOption(std::string_view option) {
    return "vellumark: unknown option or argument '" + std::string(option) +
           "'. Try 'vellumark --help'.\n";
}
inline std::string MissingValue(std::string_view command, std::string_view option) {
    return "vellumark " + std::string(command) + ": option '" + std::string(option) +
           "' needs a value. Try 'vellumark " + std::string(command) + " --help'.\n";
}
inline std::string WrongArguments(std::string_view command, std::string_view usage) {
    return "vellumark " + std::string(command) + ": wrong arguments. Usage: " + std::string(usage) +
           "\n";
}
inline std::string UnknownFormat(std::string_view format) {
    return "vellumark export: unknown format '" + std::string(format) +
           "' (html, browser, vlm or json).\n";
}
// The store refused, or the command could not be done: "vellumark add: REASON".
inline std::string Refused(std::string_view command, std::string_view reason) {
    return "vellumark " + std::string(command) + ": " + std::string(reason) + "\n";
}
inline std::string NoSuchBookmark(std::string_view group, std::string_view name) {
    return "There is no bookmark \"" + std::string(name) + "\" in the group \"" +
           std::string(group) + "\".";
}
inline std::string NoSuchGroup(std::string_view group) {
    return "There is no group \"" + std::string(group) + "\".";
}
inline constexpr const char* kEmptyAddress = "The address must not be empty.";
inline constexpr const char* kControlInAddress =
    "The address must not hold control characters (a line break, a tab).";
inline constexpr const char* kNothingToExport = "The store holds no group: no file was written.";

// A bookmark on one line: "NAME <TAB> URL <TAB> GROUP".
inline std::string BookmarkLine(std::string_view group, std::string_view name,
                                std::string_view url) {
    return std::string(name) + "\t" + std::string(url) + "\t" + std::string(group) + "\n";
}
inline std::string AddedLine(std::string_view group, std::string_view name, std::string_view url,
                             bool groupMade, bool exactCopy) {
    std::string line = exactCopy ? "Already there: " : "Added: ";
    line += std::string(name) + " (" + std::string(url) + ") in " + std::string(group);
    if (groupMade) line += " (a new group)";
    return line + "\n";
}
inline std::string DeletedLine(std::string_view group, std::string_view name) {
    return "Deleted: " + std::string(name) + " from " + std::string(group) + "\n";
}
inline std::string MovedLine(std::string_view from, std::string_view to, std::string_view name) {
    return "Moved: " + std::string(name) + " from " + std::string(from) + " to " + std::string(to) +
           "\n";
}
inline std::string ExportedLine(std::string_view path) {
    return "Exported to " + std::string(path) + "\n";
}
inline std::string ImportedLine(std::size_t groups, std::size_t bookmarks) {
    return "The store now holds " + std::to_string(bookmarks) + " bookmark" +
           (bookmarks == 1 ? "" : "s") + " in " + std::to_string(groups) + " group" +
           (groups == 1 ? "" : "s") + ".\n";
}
inline std::string MergedLine(std::size_t links, std::size_t added, std::size_t groups) {
    return "Read " + std::to_string(links) + " link" + (links == 1 ? "" : "s") + ": added " +
           std::to_string(added) + " in " + std::to_string(groups) + " group" +
           (groups == 1 ? "" : "s") + ".\n";
}
inline std::string BackupLine(std::string_view folder) {
    return "A backup of the store as it was is in " + std::string(folder) + ".\n";
}

}  // namespace res::clitext
