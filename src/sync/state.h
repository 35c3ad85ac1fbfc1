#pragma once
// What one machine knows of the synced collection: every group and bookmark with the hybrid
// logical clock stamp of its last change, deletions kept as stamped tombstones.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    std::string name;
    Stamp changed;
    bool deleted = false;
    friend bool operator==(const SyncedGroup&, const SyncedGroup&) = default;
};

struct SyncedBookmark {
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

// How long a deletion is remembered; older tombstones are dropped. Age is measured against the
// stamps of the merged files, not against any machine's wall clock (see ExpiryReference).
inline constexpr std::int64_t kTombstoneLifetimeMs = 180LL * 24 * 60 * 60 * 1000;

// How far ahead of this machine's wall clock a stamp may be and still move its clock.
inline constexpr std::int64_t kMaxClockLeadMs = 24LL * 60 * 60 * 1000;

// The stamp just after a version: what a change replacing it gets at least, so that a change
// made after seeing a version wins over it whatever the clocks say.
Stamp SuccessorOf(const Stamp& replaced, const std::string& machine);

// The time tombstones are aged against: per machine, the newest wall ms among the stamps it made
// (changes and settled versions, of every state given); of these the lower median. The same
// states give the same reference on every machine, and one machine far ahead or behind (or a
// file of the year 9999) cannot move it: with two machines the one behind decides.
std::int64_t ExpiryReference(const std::vector<const MachineState*>& states);

// A new random machine id (16 lower-case hex digits), made once per store.
std::string NewMachineId();

// ASCII letters folded to lower case, every other byte kept: the store's rule for names.
std::string FoldName(const std::string& text);

}  // namespace vmsync
