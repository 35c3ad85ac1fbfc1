#pragma once
// What one machine knows of the synced collection: every group and bookmark with the hybrid
// logical clock stamp of its last change, deletions kept as stamped tombstones.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vmsync {

// A hybrid logical clock reading: wall time in ms, a counter for changes within one ms or made
// while the wall clock is behind, and the machine id that breaks the remaining ties.
struct Stamp {
    std::int64_t wallMs = 0;
    std::uint32_t counter = 0;
    std::string machine;
    friend auto operator<=>(const Stamp&, const Stamp&) = default;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

// The stamp of what existed before sync was first turned on: older than any change since. A
// bookmark's names its address (by a 64-bit FNV-1a digest) instead of a machine, so that the
// same old bookmark on two machines is one version and two old addresses are two.
Stamp GenesisStamp(std::string_view url = {});

// Adds a version to a list of seen versions (the newest of each machine).
void Know(std::vector<Stamp>& seen, const Stamp& version);
// Whether the list has seen the version (or a newer one of the same machine).
bool Covers(const std::vector<Stamp>& seen, const Stamp& version);

// Gives this machine's stamps: each newer than every stamp it gave or observed before, so a
// machine whose wall clock runs late still stamps its changes after those it has seen.
class HybridClock {
  public:
    explicit HybridClock(std::string machine) : m_machine(std::move(machine)) {}
    Stamp Now(std::int64_t wallMs);
    // The reading a change made at wallMs gets, without moving the clock: wallMs when newer
    // than every reading given or observed, else just after the newest. Changes made at
    // different times since the last sync are stamped so, each at its own time.
    Stamp At(std::int64_t wallMs) const;
    void Observe(const Stamp& seen);
    // The same, bounded by this machine's wall clock: a stamp more than kMaxClockLeadMs ahead of
    // wallMs is not observed, so a file from a clock years ahead cannot drag this one along.
    void Observe(const Stamp& seen, std::int64_t wallMs);
    const std::string& machine() const { return m_machine; }
    // The newest reading given or observed (wall ms and counter).
    std::int64_t lastWallMs() const { return m_wallMs; }
    std::uint32_t lastCounter() const { return m_counter; }

  private:
    std::string m_machine;
    std::int64_t m_wallMs = 0;
    std::uint32_t m_counter = 0;
};

struct SyncedGroup {
    SyncedGroup() = default;
    SyncedGroup(std::string name, Stamp changed, bool deleted, std::string to = {})
        : name(std::move(name)), changed(std::move(changed)), deleted(deleted), to(std::move(to)) {}

    std::string name;
    Stamp changed;
    bool deleted = false;
    // A group's tombstone left by a rename: the name it was renamed to (its entry there has the
    // same stamp), else empty.
    std::string to;
    friend bool operator==(const SyncedGroup&, const SyncedGroup&) = default;
};

// One tag of a bookmark, or one removed: each stamped on its own (an empty stamp: as it was
// before sync stamped details, older than any change).
struct SyncedTag {
    std::string text;
    Stamp changed;
    bool removed = false;
    friend bool operator==(const SyncedTag&, const SyncedTag&) = default;
};

// A bookmark's details as synced: the note and the keyword each with the stamp of its last
// change, the tags one by one, the dates as they are. An empty stamp is a detail never changed
// since sync stamped details (older than any change); a file of a version without details has
// none, and so changes none.
struct SyncedDetails {
    std::string note;
    Stamp noteChanged;
    std::string keyword;
    Stamp keywordChanged;
    std::vector<SyncedTag> tags;  // in the bookmark's order, removed ones after
    std::int64_t added = 0;       // seconds since 1970, 0 when unknown
    std::int64_t edited = 0;
    bool Empty() const {
        return note.empty() && noteChanged == Stamp{} && keyword.empty() &&
               keywordChanged == Stamp{} && tags.empty() && added == 0 && edited == 0;
    }
    friend bool operator==(const SyncedDetails&, const SyncedDetails&) = default;
};

struct SyncedBookmark {
    SyncedBookmark() = default;
    SyncedBookmark(std::string group, std::string name, std::string url, Stamp changed,
                   std::vector<Stamp> seen, std::string from, bool deleted, Stamp of = {},
                   SyncedDetails details = {}, std::string toGroup = {}, std::string toName = {})
        : group(std::move(group)),
          name(std::move(name)),
          url(std::move(url)),
          changed(std::move(changed)),
          seen(std::move(seen)),
          from(std::move(from)),
          deleted(deleted),
          of(std::move(of)),
          details(std::move(details)),
          toGroup(std::move(toGroup)),
          toName(std::move(toName)) {}

    std::string group;
    std::string name;
    std::string url;  // empty in a tombstone
    Stamp changed;
    // The versions of this bookmark its writer had seen and settled: the newest stamp of each
    // machine, sorted by machine. A version covered here is no conflict with this one.
    std::vector<Stamp> seen;
    // For a copy the merge kept under "NAME (2)": the name it was made under, else empty.
    std::string from;
    bool deleted = false;
    // For a copy: the version it keeps (its own stamp, `changed`, is the copy's), else empty.
    Stamp of;
    SyncedDetails details;
    // A tombstone left by a rename or move (one change with the entry it made, which has the
    // same stamp): where the bookmark went, and in url the address it had. A change of the
    // bookmark made elsewhere without seeing the move follows it there.
    std::string toGroup;
    std::string toName;
    bool Moved() const { return deleted && !toName.empty(); }
    friend bool operator==(const SyncedBookmark&, const SyncedBookmark&) = default;
};

// One machine's file: its whole collection and recent deletions. Live groups and bookmarks are
// in this machine's order; tombstones follow them.
struct MachineState {
    std::string machine;  // the id of the file's writer
    std::string label;    // a name for people (the host name), shown in summaries
    std::vector<SyncedGroup> groups;
    std::vector<SyncedBookmark> bookmarks;
    friend bool operator==(const MachineState&, const MachineState&) = default;
};

// Deletions are remembered for good: a tombstone stays in every state (a few dozen bytes) as
// long as the folder may hold a file of a machine that still has what it deleted, which is
// always (a machine away for months, a file restored, a share back after a while).

// How far ahead of this machine's wall clock a stamp may be and still move its clock.
inline constexpr std::int64_t kMaxClockLeadMs = 24LL * 60 * 60 * 1000;

// The stamp just after a version: what a change replacing it gets at least, so that a change
// made after seeing a version wins over it whatever the clocks say.
Stamp SuccessorOf(const Stamp& replaced, const std::string& machine);

// A new random machine id (16 lower-case hex digits), made once per store.
std::string NewMachineId();

// ASCII letters folded to lower case, every other byte kept: the store's rule for names.
std::string FoldName(const std::string& text);

}  // namespace vmsync
