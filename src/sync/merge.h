#pragma once
// From the collection to this machine's synced state and back: stamping local changes, and
// merging the other machines' files into a plan the caller shows, confirms and applies.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/bookmark.h"
#include "sync/state.h"

namespace vmsync {

// The state of a collection when sync is first turned on: everything carries the genesis stamp,
// so any change made since on any machine is newer.
MachineState FirstState(const std::string& machine, const std::string& label,
                        const CStringArray& groups, const CBookmarkArray& bookmarks);

// When this machine's changes since the last sync were made (the times their commands ran, ms
// since 1970): by bookmark (group and name, ignoring ASCII case: the key of detail's
// BookmarkKey, see ChangeTimes::Key), by group (ignoring case) and for the whole collection (an
// import that replaced it), each 0 when not known. A change is stamped at the newest of the
// times that concern it, or at nowMs when none does (another running copy's change, a store
// read again).
struct ChangeTimes {
    std::unordered_map<std::string, std::int64_t> bookmarks;
    std::unordered_map<std::string, std::int64_t> groups;
    std::int64_t whole = 0;
    // Renames and moves since the last sync, so that each is one change: by the key (Key) a
    // bookmark went to, the group and name it came from; by a group's folded name (GroupKey),
    // the name it was renamed from. A chain of them is one move from its start.
    struct Place {
        std::string group;
        std::string name;
    };
    std::unordered_map<std::string, Place> moves;
    std::unordered_map<std::string, std::string> groupMoves;
    void NoteMove(std::string_view fromGroup, std::string_view fromName, std::string_view toGroup,
                  std::string_view toName);
    void NoteGroupMove(std::string_view from, std::string_view to);

    static std::string Key(std::string_view group, std::string_view name);
    static std::string GroupKey(std::string_view group);
    void NoteBookmark(std::string_view group, std::string_view name, std::int64_t ms);
    void NoteGroup(std::string_view group, std::int64_t ms);
    // The time to stamp a change of the bookmark, or of the group itself, with.
    std::int64_t ForBookmark(std::string_view group, std::string_view name,
                             std::int64_t nowMs) const;
    std::int64_t ForGroup(std::string_view group, std::int64_t nowMs) const;
    bool empty() const {
        return bookmarks.empty() && groups.empty() && whole == 0 && moves.empty() &&
               groupMoves.empty();
    }
};

// The new local state: previous (what this machine last wrote, or FirstState) with a fresh stamp
// for every group and bookmark added, changed (address or any byte of its name) or deleted since.
// Unchanged entries keep their stamps (a bookmark whose group is spelled otherwise is unchanged:
// the spelling is the group's); tombstones are kept for good. The clock first
// observes every stamp of previous up to kMaxClockLeadMs ahead of nowMs, and a change is always
// stamped after the version it replaces. A second bookmark under a name already
// taken in its group (ignoring ASCII case) is left out, as the store keeps only one.
// With times, each change is stamped when its command ran (on the hybrid clock: still after
// every stamp previous holds), not when the sync saw it.
MachineState Observe(const MachineState& previous, const CStringArray& groups,
                     const CBookmarkArray& bookmarks, HybridClock& clock, std::int64_t nowMs,
                     const ChangeTimes& times = {});
// The same, taking the unchanged entries out of previous instead of copying them.
MachineState Observe(MachineState&& previous, const CStringArray& groups,
                     const CBookmarkArray& bookmarks, HybridClock& clock, std::int64_t nowMs,
                     const ChangeTimes& times = {});

// A merge deleting more bookmarks than both of these because of one file must be confirmed.
inline constexpr std::size_t kFailsafeMinDeletions = 25;  // more than 25 bookmarks
inline constexpr std::size_t kFailsafePercent = 10;       // and more than 10 % of the collection
// A merge adding more bookmarks than both of these from one file must be confirmed too.
inline constexpr std::size_t kFailsafeMinAdditions = 1000;   // more than 1,000 bookmarks
inline constexpr std::size_t kFailsafeAdditionPercent = 50;  // and more than 50 % of the collection

struct BookmarkUpdate {
    CBookmark before;
    CBookmark after;
};

// A bookmark changed on two machines to two addresses before either synced: the older change
// is kept under a free name "NAME (2)", "NAME (3)"...
struct KeptCopy {
    CBookmark bookmark;  // as kept, under its new name
    std::string name;    // the name both changes were made under
};

// What one file brought: the changes against mine whose winning version came from it. Kept
// copies and a deleted group that comes back are no file's.
struct FileChanges {
    std::string from;  // the file's label, or its machine id when it has none
    std::size_t added = 0;
    std::size_t updated = 0;
    std::size_t deleted = 0;
    std::size_t groupsAdded = 0;
    std::size_t groupsDeleted = 0;
    friend bool operator==(const FileChanges&, const FileChanges&) = default;
};

// A group whose spelling the merge settled on differs from this machine's (only in case).
struct GroupRename {
    std::string before;
    std::string after;
    friend bool operator==(const GroupRename&, const GroupRename&) = default;
};

struct FileDeletions {
    std::size_t file = 0;   // index into others
    std::size_t count = 0;  // bookmarks of mine that its tombstones delete
    bool overLimit = false;
};

struct FileAdditions {
    std::size_t file = 0;   // index into others
    std::size_t count = 0;  // bookmarks new to mine that it holds as the merge takes them
    bool overLimit = false;
};

struct MergePlan {
    MachineState state;  // to write as this machine's file and pass to Observe next time
    // The collection after the merge, in this machine's order with newcomers appended.
    CStringArray groups;
    CBookmarkArray bookmarks;
    // The same as changes against mine's collection.
    CBookmarkArray added;  // kept copies included
    std::vector<BookmarkUpdate> updated;
    CBookmarkArray deleted;
    std::vector<KeptCopy> copies;
    CStringArray groupsAdded;
    CStringArray groupsDeleted;
    std::vector<GroupRename> groupsRenamed;      // to take the settled spelling
    std::vector<FileChanges> changesByFile;      // one per file of others
    std::vector<FileDeletions> deletionsByFile;  // one per file of others
    std::vector<FileAdditions> additionsByFile;  // one per file of others

    // The files whose deletions, or additions, need the user's OK; merge again without them
    // on Cancel.
    std::vector<std::size_t> FilesOverDeletionLimit() const;
    std::vector<std::size_t> FilesOverAdditionLimit() const;
    bool NeedsConfirmation() const {
        return !FilesOverDeletionLimit().empty() || !FilesOverAdditionLimit().empty();
    }
};

// Merges the other machines' states into mine (this machine's state after Observe). For each
// group and bookmark (ignoring ASCII case) the newest stamp wins, a group's spelling with it,
// and the collection's bookmarks take their group's spelling; tombstones are never dropped. The
// result depends only on the set of states, not on their order, on which of them is mine or on any
// wall clock (nowMs is not used), except for the order of the lists.
MergePlan Merge(const MachineState& mine, const std::vector<MachineState>& others,
                std::int64_t nowMs);

}  // namespace vmsync
