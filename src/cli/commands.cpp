// The commands of `vellumark COMMAND ...`: their arguments read, the store operations of
// cli/store.h run, and what they did printed.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/host.h"
#include "cli/store.h"
#include "files/documents.h"
#include "files/setfile.h"
#include "interchange/bookmarkfile.h"
#include "interchangeui/linkimport.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/system/textfile.h"
#include "res/apptexts.h"
#include "res/browsertexts.h"
#include "res/clitexts.h"
#include "res/filetexts.h"
#include "res/storetexts.h"
#include "res/translation.h"
#include "store/backups.h"
#include "store/pending.h"
#include "syncui/sync.h"
#include "window/session.h"

namespace cli {

namespace {

namespace text = res::clitext;

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kWrongUse = 2;

// A bookmark file or document read whole up to this size, as Extract Links reads one.
constexpr std::size_t kMaxDocumentBytes = 128u << 20;

// Written by length, so a zero byte in a bookmark does not cut the output. No line end is added:
// callers bring their own.
void Out(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}
void Err(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

// One command's arguments: its options (each with a value or a flag) and the rest in order.
struct Option {
    // Spelled with its dashes, since Parse compares it with the argument as typed.
    std::string_view name;
    bool takesValue = false;
};
struct Arguments {
    // Also holds a lone "-" and whatever follows "--", dashes or not.
    std::vector<std::string> words;
    // In the order given, repeats included; a flag is stored with an empty value.
    std::vector<std::pair<std::string, std::string>> options;  // name, value
    bool help = false;

    bool Has(std::string_view name) const {
        for (const auto& [n, v] : options)
            if (n == name) return true;
        return false;
    }
    // Nothing when the option was not given, which differs from an empty value: `--name=` gives
    // "".
    std::optional<std::string> Value(std::string_view name) const {
        std::optional<std::string> value;
        // The last one given counts, as with most programs.
        for (const auto& [n, v] : options)
            if (n == name) value = v;
        return value;
    }
};

// False (the message printed) for an option the command does not know or one without its
// value. "--" ends the options; "-" alone is a word (standard output or input).
bool Parse(std::string_view command, int argc, char** argv, const std::vector<Option>& known,
           Arguments& out) {
    // The arguments start at 2 because argv[0] is the program and argv[1] the command.
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            out.words.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing goes on after a help flag, so a wrong option later in the line still fails. The
        // commands look at help before they count words, so `add --help` needs no address.
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only a "--" argument is split, and at its first "=": `--name=a=b` gives the name
        // "--name" and the value "a=b".
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        const Option* option = nullptr;
        for (const Option& o : known)
            if (o.name == name) option = &o;
        if (option == nullptr) {
            Err(text::UnknownOption(command, name));
            return false;
        }
        // A flag given a value, such as `--json=1`, is refused with the whole argument in the
        // message.
        if (!option->takesValue) {
            if (inlineValue) {
                Err(text::UnknownOption(command, arg));
                return false;
            }
            out.options.emplace_back(std::string(name), std::string());
            continue;
        }
        if (inlineValue) {
            out.options.emplace_back(std::string(name), std::string(*inlineValue));
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like: `--name --json` names the
            // bookmark "--json" and sets no flag. The increment keeps the loop from reading it
            // again.
            out.options.emplace_back(std::string(name), std::string(argv[++i]));
        } else {
            Err(text::MissingValue(command, name));
            return false;
        }
    }
    return true;
}

// The help's first line without its "Usage: " (in any language: up to the program's name).
std::string_view UsageLine(std::string_view help) {
    // Without a line break find gives npos and substr takes the whole text. The result is a view
    // into help, so the caller has to keep that text alive.
    std::string_view usage = help.substr(0, help.find('\n'));
    if (const std::size_t program = usage.find("vellumark "); program != std::string_view::npos) {
        usage.remove_prefix(program);
    }
    return usage;
}

int WrongArguments(std::string_view command, const char* help) {
    // Held in a local because UsageLine returns a view into it.
    const std::string shown = res::Tr(help);
    Err(text::WrongArguments(command, UsageLine(shown)));
    return kWrongUse;
}

// Returns the exit code as well, so that a command can end with `return Refuse(...)`.
int Refuse(std::string_view command, std::string_view reason) {
    Err(text::Refused(command, reason));
    return kRefused;
}

// Opens the user's store; false (told) when it cannot be opened. A notice the window would
// show at its start (a recovery, a store only to read) goes to standard error.
bool Open(std::string_view command) {
    // On failure OpenStore puts the opening's notice into the reason, so it is printed once as the
    // refusal and not again as a notice.
    const Opened opened = OpenStore();
    if (!opened.outcome.ok) {
        Refuse(command, opened.outcome.reason);
        return false;
    }
    if (!opened.notice.empty()) Err(opened.notice + "\n");
    return true;
}

void PrintBookmarks(const std::vector<CBookmark>& bookmarks, bool json) {
    std::string out;
    for (const CBookmark& b : bookmarks) {
        if (json)
            out += BookmarkJson(b) + "\n";
        else
            out += text::BookmarkLine(b.m_group, b.m_name, b.m_url);
        // Hands the text on once it passes 64 KiB, so a large collection is not held a second time
        // as one string. The exchange leaves out empty for the next lines, and the call after the
        // loop writes the remainder.
        if (out.size() > (1u << 16)) Out(std::exchange(out, {}));
    }
    Out(out);
}

// --- The commands ----------------------------------------------------------------------------

int Add(int argc, char** argv) {
    // The arguments are checked in full before the store is opened, so help or a wrong command
    // line never touches it. The other commands keep the same order.
    Arguments args;
    if (!Parse("add", argc, argv,
               {{"--name", true},
                {"--group", true},
                {"--tags", true},
                {"--note", true},
                {"--json", false}},
               args))
        return kWrongUse;
    // The comma operator prints the help and then yields the exit code.
    if (args.help) return Out(res::Tr(text::kAddHelp)), kDone;
    if (args.words.size() != 1 || args.words[0].empty())
        return WrongArguments("add", text::kAddHelp);
    if (!Open("add")) return kRefused;
    NewBookmark request;
    request.url = args.words[0];
    // An option left out and an empty one mean the same to AddBookmark: without a name the address
    // serves as the name, without a group DefaultGroup chooses one.
    request.name = args.Value("--name").value_or("");
    request.group = args.Value("--group").value_or("");
    request.tags = args.Value("--tags").value_or("");
    request.note = args.Value("--note").value_or("");
    const Added added = AddBookmark(request);
    if (!added.outcome.ok) return Refuse("add", added.outcome.reason);
    // The bookmark as stored, not as asked for: the group may have the store's spelling and the
    // name may have been changed on storing, so the output has to come from here.
    const CBookmark& b = added.bookmark;
    if (args.Has("--json"))
        Out(BookmarkJson(b) + "\n");
    else
        Out(text::AddedLine(b.m_group, b.m_name, b.m_url, added.groupMade, added.exactCopy));
    return kDone;
}

int List(int argc, char** argv) {
    Arguments args;
    if (!Parse("list", argc, argv, {{"--group", true}, {"--json", false}}, args)) return kWrongUse;
    if (args.help) return Out(res::Tr(text::kListHelp)), kDone;
    if (!args.words.empty()) return WrongArguments("list", text::kListHelp);
    if (!Open("list")) return kRefused;
    // Read here although ListBookmarks reads too: that one returns an empty list on failure, which
    // would look like an empty store. It also fills g_groups for the check below.
    if (const Outcome read = ReadCollection(); !read.ok) return Refuse("list", read.reason);
    const std::optional<std::string> group = args.Value("--group");
    // ListBookmarks gives an empty list for a group that does not exist, so an unknown name is
    // told apart here. Case is ignored, as elsewhere for groups.
    if (group) {
        bool exists = false;
        for (const std::string& g : g_groups) exists = exists || EqualNoCase(g, *group);
        if (!exists) return Refuse("list", text::NoSuchGroup(*group));
    }
    // An empty group name asks ListBookmarks for the bookmarks of every listed group.
    PrintBookmarks(ListBookmarks(group.value_or("")), args.Has("--json"));
    return kDone;
}

int GroupNames(int argc, char** argv) {
    Arguments args;
    if (!Parse("groups", argc, argv, {{"--json", false}}, args)) return kWrongUse;
    if (args.help) return Out(res::Tr(text::kGroupsHelp)), kDone;
    if (!args.words.empty()) return WrongArguments("groups", text::kGroupsHelp);
    if (!Open("groups")) return kRefused;
    const bool json = args.Has("--json");
    std::string out;
    // Asks the store for the group names alone, so no bookmarks are loaded for this command.
    for (const std::string& group : cli::Groups()) {
        if (json) {
            out += GroupJson(group) + "\n";
        } else {
            out += group + "\n";
        }
    }
    Out(out);
    return kDone;
}

int Find(int argc, char** argv) {
    Arguments args;
    if (!Parse("find", argc, argv, {{"--json", false}}, args)) return kWrongUse;
    if (args.help) return Out(res::Tr(text::kFindHelp)), kDone;
    if (args.words.empty()) return WrongArguments("find", text::kFindHelp);
    if (!Open("find")) return kRefused;
    std::string query;
    // Words are joined with one blank, so `find red car` and `find "red car"` search for the same
    // text.
    for (const std::string& word : args.words) {
        if (!query.empty()) query += ' ';
        query += word;
    }
    if (const Outcome read = ReadCollection(); !read.ok) return Refuse("find", read.reason);
    // A search without a match prints nothing and still counts as done.
    PrintBookmarks(Search(query), args.Has("--json"));
    return kDone;
}

// The bytes of a file one of the program's writers made (they write to a path), for standard
// output: written into a private folder, read back, and removed.
bool WrittenBytes(void (*write)(const std::string& path), std::string& bytes) {
    const std::string folder = MakePrivateTempFolder("vellumark-export");
    if (folder.empty()) return false;
    const std::string path = folder + "/export";
    bool read = false;
    try {
        write(path);
        // The size limit is the largest std::size_t, so the program's own export is not held to
        // the limit for imported files.
        WholeFile file = ReadWholeFile(path, std::size_t(-1));
        read = file.status == WholeFile::Read;
        bytes = std::move(file.bytes);
    } catch (...) {
        // Cleaned up here before the exception goes on to Export, which reports it. The file goes
        // first because rmdir removes only an empty folder.
        DeleteFileA(path);
        ::rmdir(folder.c_str());
        throw;
    }
    DeleteFileA(path);
    ::rmdir(folder.c_str());
    return read;
}

void WriteBrowserFile(const std::string& path) {
    // Built in full before the file is opened, so a failure while building leaves an existing file
    // alone.
    const std::string bytes = interchange::WriteBookmarkFile(g_groups, g_bookmarks, CurrentTime());
    CStdioFile file(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
    file.WriteString(bytes);
    file.Close();
}

void WriteJsonLines(const std::string& path) {
    std::string bytes;
    for (const CBookmark& b : ListBookmarks()) bytes += BookmarkJson(b) + "\n";
    // Lines end in "\n", as JSON lines do: written whole, or the file stays as it was.
    const std::filesystem::path target(path);
    // A bare file name such as "out.json" has no parent path; its folder is then ".", the current
    // one.
    const std::string folder =
        target.has_parent_path() ? target.parent_path().string() : std::string(".");
    if (!WriteFileByRename(folder, target.filename().string(), bytes)) {
        // Copied at once, because building the exception could change errno. Throwing the type the
        // other writers' file errors have lets Export report them in one place.
        const int error = errno;
        throw CFileException(CFileException::CauseFromErrno(error), path, error);
    }
}

int Export(int argc, char** argv) {
    Arguments args;
    if (!Parse("export", argc, argv, {{"--format", true}}, args)) return kWrongUse;
    if (args.help) return Out(res::Tr(text::kExportHelp)), kDone;
    if (args.words.size() > 1) return WrongArguments("export", text::kExportHelp);
    const std::string format = args.Value("--format").value_or("vlm");
    // Stays null for a format none of the lines below knows, which is refused before the store is
    // opened. The writers share one signature: they take a path and read the collection from the
    // globals.
    void (*write)(const std::string&) = nullptr;
    if (format == "vlm") write = &WriteSetFile;
    if (format == "html") write = &WriteSetHtml;
    if (format == "browser") write = &WriteBrowserFile;
    if (format == "json") write = &WriteJsonLines;
    if (write == nullptr) return Err(text::UnknownFormat(format)), kWrongUse;
    if (!Open("export")) return kRefused;
    if (const Outcome read = ReadCollection(); !read.ok) return Refuse("export", read.reason);
    // Without a file name the export goes to standard output, the same as "-".
    const std::string target = args.words.empty() ? "-" : args.words[0];
    // A set file of no group is no file at all (Export Set writes none).
    if (write == &WriteSetFile && g_groups.empty() && target != "-")
        return Refuse("export", text::kNothingToExport);
    try {
        if (target == "-") {
            std::string bytes;
            // The host keeps the texts of the boxes it was told, so what the writer or reader said
            // becomes the reason.
            if (!WrittenBytes(write, bytes)) return Refuse("export", TakeToldBoxes());
            Out(bytes);
        } else {
            write(target);
            // Goes to standard error, so that standard output carries nothing but exported data.
            Err(text::ExportedLine(target));
        }
    } catch (const CFileException& error) {
        return Refuse("export", error.ErrorMessage());
    }
    return kDone;
}

// The settings as stored, to be written back after Import Set replaced the stored tree (the
// window writes its own; the command line keeps the ones it found).
struct StoredSetting {
    const char* name;
    int value;
    // False when the store had no such value; it is then not written back, so the import does not
    // create a setting that was absent.
    bool stored;
};
StoredSetting g_settings[] = {{"View Mode", 0, false},
                              {"Icon Style", 0, false},
                              {"Auto Export", 0, false},
                              {"Delete Source", 0, false}};
// Passed as the default when reading, so getting it back means that nothing is stored.
constexpr int kNoSetting = -0x7fffffff;

// Has to run while the old stored tree is still there: once it is replaced, these values could no
// longer be read.
void RememberSettings() {
    for (StoredSetting& s : g_settings) {
        s.value = static_cast<int>(GetProfileInt("Settings", s.name, kNoSetting));
        s.stored = s.value != kNoSetting;
    }
}

// Runs as the callback given to PendWholeCollection. It stops at the first value that cannot be
// written and returns false; the kept store values follow only when all settings went through.
bool WriteBackSettings() {
    for (const StoredSetting& s : g_settings)
        if (s.stored && !WriteProfileInt("Settings", s.name, s.value)) return false;
    return WriteKeptStoreValues();
}

// The ending decides alone, in either case: "links.vlm" is a set file whatever it holds. Other
// names are judged by their first line that is not blank.
bool IsSetFile(const std::string& path, const std::string& bytes) {
    if (path.size() >= 4 && EqualNoCase(std::string_view(path).substr(path.size() - 4), ".VLM"))
        return true;
    // A set file's first line that is not blank is a "[group]" line; a JSON export's "[{" or
    // "[]" is none.
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    // An empty or blank file is not a set file, so Import passes it to ImportLinks.
    if (first == std::string::npos) return false;
    std::string_view line = std::string_view(bytes).substr(first);
    line = line.substr(0, line.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    // "[Work]" passes. "[]" fails on its length, and `[{"a":1}]` on its second character. The
    // length test comes first, so line[1] is always within the line.
    return line.size() > 2 && line.front() == '[' && line.back() == ']' && line[1] != '{' &&
           line[1] != '"' && line[1] != '[';
}

// Links of a bookmark file or document, added as Extract Links adds them, without the
// question: the command line was the user's answer.
int ImportLinks(const std::string& path, const std::string& bytes) {
    interchange::LinkSet set = ReadDocumentLinks(path, bytes);
    if (!set.ok()) return Refuse("import", res::browsertext::NothingRead(path, set.error));
    if (set.LinkCount() == 0) return Refuse("import", res::browsertext::HoldsNoLinks(path));
    // Counted before the set is moved into the plan, as the count is still needed for the printed
    // line.
    const std::size_t links = set.LinkCount();
    const std::string onShow = DefaultGroup();
    LinkImportPlan plan =
        PlanLinkImport(std::move(set), onShow.empty() ? kExtractedLinksGroup : onShow);
    // Links were found but the plan adds none, so there is no backup and no write, and the line
    // reports 0 bookmarks and 0 groups.
    if (plan.bookmarks.empty()) {
        Out(text::MergedLine(links, 0, 0));
        return kDone;
    }
    // As the window says it: the import goes on, the store keeps everything.
    if (!MakeSafetyBackup())
        Err(text::Refused("import", res::apptext::BackupFailed(BackupFolder())));
    // Holds views of the strings in plan.newGroups, which must therefore stay in place while it is
    // used. Lookups ignore case.
    const std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> fresh(
        plan.newGroups.begin(), plan.newGroups.end());
    // A new group is pended as a whole, so its bookmarks are not pended one by one. With two links
    // for an existing "Work" and three for a new "Links", this pends one group and two bookmarks.
    for (const std::string& group : plan.groups)
        if (fresh.contains(group)) PendStoredGroup(group);
    for (const CBookmark& bookmark : plan.bookmarks)
        if (!fresh.contains(bookmark.m_group)) PendAddedBookmark(bookmark);
    // Both counts are taken before the bookmarks are moved out of the plan.
    const std::size_t added = plan.bookmarks.size();
    const std::size_t groups = plan.groups.size();
    // Only noted as pending so far, the new groups and bookmarks have to be in the globals before
    // StorePendingChanges runs.
    g_groups.insert(g_groups.end(), plan.newGroups.begin(), plan.newGroups.end());
    g_bookmarks.insert(g_bookmarks.end(), std::make_move_iterator(plan.bookmarks.begin()),
                       std::make_move_iterator(plan.bookmarks.end()));
    if (!StorePendingChanges()) return Refuse("import", StoreFailureText());
    Out(text::MergedLine(links, added, groups));
    return kDone;
}

int Import(int argc, char** argv) {
    Arguments args;
    if (!Parse("import", argc, argv, {{"--merge", false}}, args)) return kWrongUse;
    if (args.help) return Out(res::Tr(text::kImportHelp)), kDone;
    if (args.words.size() != 1) return WrongArguments("import", text::kImportHelp);
    const std::string path = args.words[0];
    if (!Open("import")) return kRefused;
    // Refused before the file is read, since no import could be stored.
    if (RegistryStoreReadOnly())
        return Refuse("import",
                      res::storetext::ChangeRefused(RegistryProblemText(RegistryReadOnlyCause())));
    // What Import Set would take away with the stored tree, as the window names it.
    KeepStoreValuesAcrossReplacement({&RememberSyncValues, &WriteRememberedSyncValues});
    const WholeFile file = ReadWholeFile(path, kMaxDocumentBytes);
    // Each status but Read returns, so the code below works with the bytes of a file read whole.
    switch (file.status) {
        case WholeFile::Read:
            break;
        case WholeFile::Failed:
            return Refuse("import", CFileException(CFileException::CauseFromErrno(file.error), path,
                                                   file.error)
                                        .ErrorMessage());
        case WholeFile::NotRegular:
            return Refuse("import", res::browsertext::NotAFile(path));
        case WholeFile::TooLarge:
            return Refuse("import", res::browsertext::TooLarge(path));
    }
    // The collection has to be loaded before either import: a merge adds to it, and the counts
    // below mark where its old entries end.
    if (const Outcome read = ReadCollection(); !read.ok) return Refuse("import", read.reason);
    // ImportLinks only ever adds, so --merge makes no difference to such a file.
    if (!IsSetFile(path, file.bytes)) return ImportLinks(path, file.bytes);

    const bool merge = args.Has("--merge");
    // The merge branch takes what lies from these positions on as new: with 3 groups before and 5
    // after, it pends those at 3 and 4.
    const std::size_t groupsBefore = g_groups.size();
    const std::size_t bookmarksBefore = g_bookmarks.size();
    const SetReadResult result = merge ? MergeSetFile(path) : ImportSetFile(path);
    if (result == SetReadResult::noGroup)
        return Refuse("import", res::filetext::HoldsNoGroups(path));
    if (g_setReadFailed != 0) return Refuse("import", TakeToldBoxes());
    // The file brought nothing that differs, so neither a backup nor a write is made; the totals
    // are printed all the same.
    if (g_setReadChanged == 0) {
        Out(text::ImportedLine(g_groups.size(), g_bookmarks.size()));
        return kDone;
    }
    // The collection as it was can be brought back with Restore From Backup.
    const bool backedUp = MakeSafetyBackup();
    // Told, but the import goes on. The backup has to come before StorePendingChanges, while the
    // store still holds the old collection.
    if (!backedUp) Err(text::Refused("import", res::apptext::BackupFailed(BackupFolder())));
    if (merge) {
        // Only additions: what another running copy stored meanwhile stays.
        std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> fresh;
        // The views in fresh point into g_groups, which does not change until both loops are done.
        // As in ImportLinks, a new group stands for its bookmarks.
        for (std::size_t i = groupsBefore; i < g_groups.size(); ++i) {
            PendStoredGroup(g_groups[i]);
            fresh.insert(g_groups[i]);
        }
        for (std::size_t i = bookmarksBefore; i < g_bookmarks.size(); ++i)
            if (!fresh.contains(g_bookmarks[i].m_group)) PendAddedBookmark(g_bookmarks[i]);
    } else {
        // Both are remembered now because storing the whole collection replaces the tree they are
        // read from; WriteBackSettings puts them back.
        RememberSettings();
        RememberKeptStoreValues();
        PendWholeCollection(&WriteBackSettings);
    }
    if (!StorePendingChanges()) return Refuse("import", StoreFailureText());
    // These are the totals of the collection after the import, not the number added, which is what
    // ImportLinks prints.
    Out(text::ImportedLine(g_groups.size(), g_bookmarks.size()));
    if (backedUp) Err(text::BackupLine(BackupFolder()));
    return kDone;
}

int Delete(int argc, char** argv) {
    Arguments args;
    if (!Parse("delete", argc, argv, {}, args)) return kWrongUse;
    if (args.help) return Out(res::Tr(text::kDeleteHelp)), kDone;
    if (args.words.size() != 2) return WrongArguments("delete", text::kDeleteHelp);
    if (!Open("delete")) return kRefused;
    const Changed deleted = DeleteBookmark(args.words[0], args.words[1]);
    if (!deleted.outcome.ok) return Refuse("delete", deleted.outcome.reason);
    // Printed from the bookmark as it was stored, so the line shows the store's spelling even when
    // the words were typed in another case.
    Out(text::DeletedLine(deleted.before.m_group, deleted.before.m_name));
    return kDone;
}

int Move(int argc, char** argv) {
    Arguments args;
    if (!Parse("move", argc, argv, {}, args)) return kWrongUse;
    if (args.help) return Out(res::Tr(text::kMoveHelp)), kDone;
    if (args.words.size() != 3) return WrongArguments("move", text::kMoveHelp);
    if (!Open("move")) return kRefused;
    // The words are the group, the bookmark's name and the target group, in that order. The target
    // must exist already: MoveBookmark refuses an unknown one.
    const Changed moved = MoveBookmark(args.words[0], args.words[1], args.words[2]);
    if (!moved.outcome.ok) return Refuse("move", moved.outcome.reason);
    // The name comes from after the move, because it may have changed to stay free of the target
    // group's names.
    Out(text::MovedLine(moved.before.m_group, moved.after.m_group, moved.after.m_name));
    return kDone;
}

struct Command {
    std::string_view name;
    // Gets the process's own argc and argv, unshifted, which is why Parse skips two entries.
    int (*run)(int, char**);
};
// The one table behind both IsCommand and RunCommand: an entry here makes a command recognised and
// runnable.
constexpr Command kCommands[] = {{"add", &Add},       {"list", &List},     {"groups", &GroupNames},
                                 {"find", &Find},     {"export", &Export}, {"import", &Import},
                                 {"delete", &Delete}, {"move", &Move}};

}  // namespace

bool IsCommand(std::string_view word) {
    for (const Command& c : kCommands)
        if (c.name == word) return true;
    return false;
}

int RunCommand(int argc, char** argv) {
    // Without an argument the name is empty, matches no entry and ends as an unknown command.
    const std::string_view name = argc > 1 ? argv[1] : "";
    for (const Command& c : kCommands) {
        if (c.name != name) continue;
        // Installed before the command runs, so that boxes shown by shared code find a host; with
        // no sink they go to standard error.
        UseWindowlessHost(nullptr);
        int code = kRefused;
        // File errors and exhausted memory become a refusal with exit code 1, and control still
        // reaches the flush and CloseStore below. Other exceptions are not caught here.
        try {
            code = c.run(argc, argv);
        } catch (const CFileException& error) {
            code = Refuse(name, error.ErrorMessage());
        } catch (const std::bad_alloc&) {
            code = Refuse(name, res::storetext::kOutOfMemory);
        }
        std::fflush(stdout);
        // Also reached after help or a wrong command line, when no store was opened. It drops
        // changes still pending, so a command has to store its own before it returns.
        CloseStore();
        return code;
    }
    Err(text::UnknownCommand(name));
    return kWrongUse;
}

}  // namespace cli
