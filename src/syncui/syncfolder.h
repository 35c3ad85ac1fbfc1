#pragma once
// The sync's side of the folder: the other machines' files read (only regular files, never
// through a link), the engines' conflict copies of this machine's own file removed once merged,
// and the digest that knows a file's bytes again without keeping them.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sync/merge.h"
#include "sync/state.h"

struct FolderRead {
    std::vector<vmsync::MachineState> states;
    std::vector<std::string> names;                            // of each state's file
    std::vector<std::pair<std::string, std::string>> skipped;  // name, why
    // The engine's conflict copies of this machine's own file: the state's index and a digest
    // of the bytes read, to remove each once it is merged and the own file written.
    std::vector<std::pair<std::size_t, std::string>> ownCopies;
    // The digest of every file read, its name and bytes: the same when the folder holds what
    // an earlier read found. unchanged: it was that one, and nothing was parsed.
    std::string digest;
    bool unchanged = false;
};

// The size and a 64-bit digest of bytes.
std::string FileDigest(std::string_view bytes);

// Every machine file in the folder but this machine's own (id), as the sync reads them; readHook
// (tests) is told each path before it is read.
// With unlessDigest, a folder whose files are those of that digest is not parsed (unchanged).
FolderRead ReadOtherFiles(const std::string& folder, const std::string& id,
                          const std::function<void(const std::string& path)>& readHook,
                          const std::string& unlessDigest = {});

// The engine's conflict copies of the own file that this sync merged (but those refused),
// removed while each is still the regular file that was read.
void RemoveMergedOwnCopies(const std::string& folder, const FolderRead& read,
                           const std::set<std::size_t>& refused);

// One sync's work that needs no window, the store or any global: the local changes stamped
// (each at its command's time), the other machines' files read and merged, and the bytes of
// this machine's file to write. A function of its inputs alone, so it may run on a worker; the
// caller asks the failsafe's questions (merging again with MergeWithout) and applies the plan.
struct SyncInputs {
    std::string folder;  // resolved
    std::string id;
    vmsync::MachineState previous;  // taken
    CStringArray groups;            // the collection as the sync starts
    CBookmarkArray bookmarks;
    vmsync::ChangeTimes times;
    std::int64_t nowMs = 0;
    std::function<void(const std::string& path)> readHook;
    // The digest of the folder as the last sync read it, when nothing changed here since: a
    // folder still so is not merged (read.unchanged, mine is previous as it was).
    std::string unlessDigest;
};

struct SyncPrepared {
    vmsync::MachineState mine;  // after Observe
    FolderRead read;
    vmsync::MergePlan plan;
};

SyncPrepared PrepareSync(SyncInputs inputs);
// The plan again without the files refused (their states are taken out of read).
vmsync::MergePlan MergeWithout(const vmsync::MachineState& mine, FolderRead& read,
                               const std::set<std::size_t>& refused, std::int64_t nowMs);
