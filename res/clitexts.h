/*
 * Words what the command line prints: help texts, refusals and result lines. Fixed texts are
 * constants; functions build the lines that carry values, mostly by translating a pattern with Tr
 * and letting Fill put the arguments in by number. Nothing is printed here, each function returns
 * its string. Usage errors and result lines bring their own newline, while bare reasons such as
 * kEmptyAddress and NoSuchGroup end without one, which suits Refused.
 */
#pragma once
// What the command line (`vellumark COMMAND ...`) tells the user: its help, its refusals and
// the lines it prints.

#include <string>
#include <string_view>

#include "res/translation.h"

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
    return Fill(Tr("vellumark: unknown command '%1'. Try 'vellumark --help'.\n"), {command});
}
// %1 stands twice in the pattern, so command fills both places: "list" and "--foo" give "vellumark
// list: unknown option '--foo'. Try 'vellumark list --help'."
inline std::string UnknownOption(std::string_view command, std::string_view option) {
    return Fill(Tr("vellumark %1: unknown option '%2'. Try 'vellumark %1 --help'.\n"),
                {command, option});
}
inline std::string UnknownWindowOption(std::string_view option) {
    return Fill(Tr("vellumark: unknown option or argument '%1'. Try 'vellumark --help'.\n"),
                {option});
}
inline std::string MissingValue(std::string_view command, std::string_view option) {
    return Fill(Tr("vellumark %1: option '%2' needs a value. Try 'vellumark %1 --help'.\n"),
                {command, option});
}
// The pattern already says "Usage:" and ends the line, so usage needs neither, unlike the first
// line of the help constants. It goes in without Tr.
inline std::string WrongArguments(std::string_view command, std::string_view usage) {
    return Fill(Tr("vellumark %1: wrong arguments. Usage: %2\n"), {command, usage});
}
// The formats are spelled out here and again in kExportHelp, so a new one has to go into both.
inline std::string UnknownFormat(std::string_view format) {
    return Fill(Tr("vellumark export: unknown format '%1' (html, browser, vlm or json).\n"),
                {format});
}
// The store refused, or the command could not be done: "vellumark add: REASON".
inline std::string Refused(std::string_view command, std::string_view reason) {
    // reason is translated here, so a constant can be handed in as plain English. It must come
    // without a newline, since one is added: "add" with kEmptyAddress gives "vellumark add: The
    // address must not be empty."
    return "vellumark " + std::string(command) + ": " + Tr(std::string(reason)) + "\n";
}
inline std::string NoSuchBookmark(std::string_view group, std::string_view name) {
    // The group comes first in the parameters but the name fills %1, so the list swaps them. Both
    // have the same type, and a mix-up would still compile.
    return Fill(Tr("There is no bookmark \"%1\" in the group \"%2\"."), {name, group});
}
inline std::string NoSuchGroup(std::string_view group) {
    return Fill(Tr("There is no group \"%1\"."), {group});
}
inline constexpr const char* kEmptyAddress = "The address must not be empty.";
// A tab or line break in the address would split the one-line record that BookmarkLine builds.
inline constexpr const char* kControlInAddress =
    "The address must not hold control characters (a line break, a tab).";
inline constexpr const char* kNothingToExport = "The store holds no group: no file was written.";

// A bookmark on one line: "NAME <TAB> URL <TAB> GROUP".
inline std::string BookmarkLine(std::string_view group, std::string_view name,
                                std::string_view url) {
    // The columns are name, address, group, which is not the parameter order. Neither Tr nor Fill
    // takes part, so the record has the same shape in every language.
    return std::string(name) + "\t" + std::string(url) + "\t" + std::string(group) + "\n";
}
inline std::string AddedLine(std::string_view group, std::string_view name, std::string_view url,
                             bool groupMade, bool exactCopy) {
    // The two flags are independent, which makes four cases. Each is a whole pattern rather than
    // pieces glued together, so a translation can order the words as it needs.
    if (exactCopy) {
        return Fill(groupMade ? Tr("Already there: %1 (%2) in %3 (a new group)\n")
                              : Tr("Already there: %1 (%2) in %3\n"),
                    {name, url, group});
    }
    return Fill(
        groupMade ? Tr("Added: %1 (%2) in %3 (a new group)\n") : Tr("Added: %1 (%2) in %3\n"),
        {name, url, group});
}
inline std::string DeletedLine(std::string_view group, std::string_view name) {
    return Fill(Tr("Deleted: %1 from %2\n"), {name, group});
}
inline std::string MovedLine(std::string_view from, std::string_view to, std::string_view name) {
    // name fills %1 although it is the last parameter; from and to follow as %2 and %3.
    return Fill(Tr("Moved: %1 from %2 to %3\n"), {name, from, to});
}
inline std::string ExportedLine(std::string_view path) {
    return Fill(Tr("Exported to %1\n"), {path});
}
inline std::string ImportedLine(std::size_t groups, std::size_t bookmarks) {
    // Each count goes in as a finished phrase with its own plural form, bookmarks first: groups 2
    // and bookmarks 1 give "The store now holds 1 bookmark in 2 groups."
    return Fill(Tr("The store now holds %1 in %2.\n"),
                {TrN("%n bookmark", "%n bookmarks", static_cast<long>(bookmarks)),
                 TrN("%n group", "%n groups", static_cast<long>(groups))});
}
inline std::string MergedLine(std::size_t links, std::size_t added, std::size_t groups) {
    // added goes in as a bare number because the links before it already name the noun: 5, 3 and 1
    // give "Read 5 links: added 3 in 1 group."
    return Fill(Tr("Read %1: added %2 in %3.\n"),
                {TrN("%n link", "%n links", static_cast<long>(links)), std::to_string(added),
                 TrN("%n group", "%n groups", static_cast<long>(groups))});
}
inline std::string BackupLine(std::string_view folder) {
    return Fill(Tr("A backup of the store as it was is in %1.\n"), {folder});
}

}  // namespace res::clitext
