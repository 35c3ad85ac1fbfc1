#pragma once
// Random sync runs with a causal check: several stores, each driven through the program's own
// runs (a store file per machine, the window's commands, Sync Now, the folder watch, the
// clock), each syncing through a folder of its own that a simulated sync engine fills with the
// other machines' files (late, stale, as the engines' conflict copies, or not at all while a
// machine is away). Every command's change is recorded with what its machine had seen; at the
// end all machines are brought together and the check tells what went wrong.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace synccheck {

// What a run stresses besides ordinary edits.
enum class Kind {
    Plain,    // ordinary clocks, everyday edits, renames and moves
    Skew,     // clocks mildly (minutes) and wildly (years) off
    Case,     // group names that differ only in letter case, case-only renames
    Offline,  // a machine away for 200 days while the others edit and delete
    Engine,   // stale files, files late or going back, the engines' conflict copies
    Restore,  // Restore From Backup, Restore Deleted, Import Set, Merge Set
    All,      // everything at once
};
inline constexpr Kind kKinds[] = {Kind::Plain,  Kind::Skew,    Kind::Case, Kind::Offline,
                                  Kind::Engine, Kind::Restore, Kind::All};

const char* KindName(Kind kind);
std::optional<Kind> KindNamed(const std::string& name);

struct Options {
    std::uint64_t seed = 1;
    int stores = 3;
    Kind kind = Kind::All;
    // Machine runs before the machines are brought together (0: the kind's default).
    int steps = 0;
    // Each step on stderr.
    bool verbose = false;
    // Renames of bookmarks and groups (other than in letter case), moves, and edits of name
    // and address at once among the commands.
    bool renames = true;
};

struct Outcome {
    // One line each: what went wrong. Empty: the run converged and kept what it must.
    std::vector<std::string> failures;
    int runs = 0;      // program runs made
    int events = 0;    // changes recorded
    int checked = 0;   // bookmarks whose ending the check judged
    int unjudged = 0;  // bookmarks shown twice during the run (not judged)
};

// One run; the folder is made and removed inside.
Outcome RunOnce(const Options& options);

// "seed 17, 3 stores, kind case": what reproduces a run.
std::string Describe(const Options& options);

}  // namespace synccheck
