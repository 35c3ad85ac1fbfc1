/*
 * Turns a bookmark collection into a state of stamped entries and merges the states of several
 * machines into one plan. FirstState stamps a collection that has no state yet, and the Observe
 * overloads compare a previous state with the present collection, stamping changes and leaving
 * tombstones for what is gone. Merge gathers the records of its input states into slots by
 * case-folded group and name, picks a winner for each slot, and places rival addresses under free
 * names. It then lets the winners absorb the versions they beat, and derives the lists, counts and
 * summary from them. The steps of Merge depend on their order: sources are worked out while the
 * winners are intact, and the new state takes the winners at the end.
 */
#include "sync/merge.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vmsync {

namespace {

// Folds ASCII letters alone, whatever the locale. Bytes of multi-byte UTF-8 characters pass
// unchanged, so names that differ in the case of accented letters stay different names.
char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The zero byte keeps the two parts apart: group "ab" with name "c" and group "a" with name "bc"
// give different keys. It also sorts below other bytes, so sorted keys run by group first and then
// by name.
std::string BookmarkKey(std::string_view group, std::string_view name) {
    std::string key;
    key.reserve(group.size() + 1 + name.size());
    for (const char c : group) key += Folded(c);
    key += '\0';
    for (const char c : name) key += Folded(c);
    return key;
}

// A bookmark's group and name, compared and hashed ignoring ASCII case without building a key.
struct NameKey {
    // Views, not copies: the strings behind them must stay in place and unchanged for as long as
    // an index or a slot uses the key.
    std::string_view group;
    std::string_view name;
};

// FNV-1a over the folded bytes. It must fold exactly as NameKeyEqual does, or two spellings of one
// name would land in different cells and count as two bookmarks.
struct NameKeyHash {
    std::size_t operator()(const NameKey& key) const {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : key.group)
            hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
        // 0x100 lies outside the range of a byte, so the mark between group and name cannot be
        // mistaken for a character of either.
        hash = (hash ^ 0x100) * 1099511628211ull;
        for (const char c : key.name)
            hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
        // Mixed, so that the low bits an index takes depend on every byte.
        hash ^= hash >> 33;
        hash *= 0xff51afd7ed558ccdull;
        hash ^= hash >> 33;
        return static_cast<std::size_t>(hash);
    }
};

bool EqualFolded(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so names of different lengths cannot be equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && Folded(a[i]) != Folded(b[i])) return false;
    }
    return true;
}

struct NameKeyEqual {
    bool operator()(const NameKey& a, const NameKey& b) const {
        return EqualFolded(a.group, b.group) && EqualFolded(a.name, b.name);
    }
};

// Positions by name for the large lookups of a sync: open addressing in one array of small
// cells, as a node per entry makes every lookup of a 100,000-entry map a chase through memory.
// KeyOf(position) gives the name held at a position.
template <typename KeyOf>
class NameIndex {
  public:
    // Marks an empty cell and is also what Find returns for an absent key, so it cannot serve as a
    // real position.
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    // Grow makes at least 16 cells even when nothing is expected, so Probe has an array to look
    // into from the start.
    explicit NameIndex(KeyOf keyOf, std::size_t expected = 0) : m_keyOf(std::move(keyOf)) {
        Grow(expected);
    }

    void Reserve(std::size_t entries) { Grow(entries); }

    // The position holding the key, or position, which holds it from now on (then true).
    std::pair<std::size_t, bool> TryEmplace(const NameKey& key, std::size_t position) {
        // Keeps the array at most half full, so a probe meets an empty cell and ends. With 16
        // cells the ninth entry gives 18 > 16 and the array grows to 32. This must come before
        // Probe, as growing would leave its cell reference dangling.
        if ((m_used + 1) * 2 > m_cells.size()) Grow(m_used + 1);
        const std::size_t hash = NameKeyHash()(key);
        Cell& cell = Probe(key, hash);
        if (cell.position != npos) return {cell.position, false};
        // The key itself is not stored and keyOf is not asked about the new position here, so a
        // caller may add the element for that position right after this call, as Merge does with
        // its slots.
        cell = Cell{hash, position};
        ++m_used;
        return {position, true};
    }

    std::size_t Find(const NameKey& key) const {
        // Probe writes nothing, so the cast merely shares its code. For an absent key it returns
        // the empty cell, whose position is npos.
        return const_cast<NameIndex*>(this)->Probe(key, NameKeyHash()(key)).position;
    }

  private:
    struct Cell {
        // Kept so that Grow can move cells without asking for names, and so that Probe compares
        // names only where the full hashes agree.
        std::size_t hash = 0;
        std::size_t position = npos;
    };

    // The key's cell, or the empty one where it belongs.
    Cell& Probe(const NameKey& key, std::size_t hash) {
        // Works as a remainder because the size is a power of two; the step below wraps round to
        // the first cell in the same way.
        const std::size_t mask = m_cells.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Cell& cell = m_cells[at];
            if (cell.position == npos) return cell;
            if (cell.hash == hash && NameKeyEqual()(m_keyOf(cell.position), key)) return cell;
        }
    }

    // Doubles from 16 until there are two cells per entry: 100 entries need 200 cells and get 256.
    // It does not shrink, so a smaller request changes nothing.
    void Grow(std::size_t entries) {
        std::size_t size = 16;
        while (size < entries * 2) size *= 2;
        if (size <= m_cells.size()) return;
        std::vector<Cell> old = std::exchange(m_cells, std::vector<Cell>(size));
        const std::size_t mask = size - 1;
        // The old cells hold distinct names, so each one needs just the next empty cell and no
        // comparison.
        for (const Cell& cell : old) {
            if (cell.position == npos) continue;
            std::size_t at = cell.hash & mask;
            while (m_cells[at].position != npos) at = (at + 1) & mask;
            m_cells[at] = cell;
        }
    }

    KeyOf m_keyOf;
    std::vector<Cell> m_cells;
    // Filled cells. There is no removal, so the count does not fall and probe chains stay
    // unbroken.
    std::size_t m_used = 0;
};

// Wall time 1700, counter 3 and machine "desk" give "1700.3.desk". The machine comes last, so dots
// within it cannot blur the two numbers.
std::string StampText(const Stamp& stamp) {
    return std::to_string(stamp.wallMs) + '.' + std::to_string(stamp.counter) + '.' + stamp.machine;
}

// Who a kept copy is: the same change of the same bookmark, wherever a merge has put it.
std::string Identity(const SyncedBookmark& bookmark) {
    std::string identity = FoldName(bookmark.group);
    identity += '\0';
    // A copy goes by the name it was made from, so "Docs (2)" made from "Docs" has the same
    // identity as the "Docs" version with that stamp and address.
    identity += FoldName(bookmark.from.empty() ? bookmark.name : bookmark.from);
    identity += '\0';
    identity += StampText(bookmark.changed);
    identity += '\0';
    identity += bookmark.url;
    return identity;
}

// Subtracting from a time near the lowest value would overflow, which is undefined for signed
// integers. The cutoff then stays at the lowest value, and as no stamp is below that, nothing
// expires.
std::int64_t ExpiryCutoff(std::int64_t nowMs) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    return nowMs < kLowest + kTombstoneLifetimeMs ? kLowest : nowMs - kTombstoneLifetimeMs;
}

// Live entries do not expire, however old. A tombstone stamped exactly at the cutoff is still
// kept.
bool Expired(bool deleted, const Stamp& changed, std::int64_t cutoff) {
    return deleted && changed.wallMs < cutoff;
}

// The total order that picks a winner, the same on every machine: the newest stamp, then (for
// files that disagree under one stamp) a live entry over a tombstone, then the bytes.
bool Newer(const SyncedBookmark& a, const SyncedBookmark& b) {
    if (a.changed != b.changed) return a.changed > b.changed;
    if (a.deleted != b.deleted) return !a.deleted;
    if (a.url != b.url) return a.url > b.url;
    if (a.name != b.name) return a.name > b.name;
    if (a.group != b.group) return a.group > b.group;
    if (a.from != b.from) return a.from > b.from;
    // Compared last so that records differing in nothing but their history still have a fixed
    // order, and the winner does not depend on the order in which files are read.
    return a.seen > b.seen;
}

// The names compared here may differ in letter case alone. If "Docs" and "docs" are both live
// under one stamp, "docs" wins, as lower-case letters have the higher byte values.
bool Newer(const SyncedGroup& a, const SyncedGroup& b) {
    if (a.changed != b.changed) return a.changed > b.changed;
    if (a.deleted != b.deleted) return !a.deleted;
    return a.name > b.name;
}

// One change of one bookmark, whatever each file knew besides.
bool SameVersion(const SyncedBookmark& a, const SyncedBookmark& b) {
    return a.changed == b.changed && a.deleted == b.deleted && a.url == b.url && a.name == b.name &&
           a.group == b.group && a.from == b.from;
}

// Compares exact bytes, unlike the name keys: "Docs" renamed to "docs" is the same slot but a
// changed bookmark.
bool SameBookmark(const SyncedBookmark& a, const CBookmark& b) {
    return a.url == b.m_url && a.name == b.m_name && a.group == b.m_group;
}

CBookmark ToBookmark(const SyncedBookmark& bookmark) {
    return CBookmark{bookmark.url, bookmark.name, bookmark.group};
}

struct Candidate {
    // Points into a state given to Merge, which must not change while slots exist.
    const SyncedBookmark* record;
    std::size_t source;  // 0: mine, k: others[k - 1]
};

struct Slot {
    NameKey key;  // into a record of the states, or into the merge's own names
    // Empty in a slot made for a kept copy, and also where dropping repeated copies removed the
    // last record.
    std::vector<Candidate> candidates;
    std::optional<SyncedBookmark> winner;  // after the merge; empty when nothing is left
    std::size_t winnerSource = 0;
    bool copy = false;  // the winner is a kept copy placed by this merge
};

struct GroupSlot {
    std::vector<std::pair<const SyncedGroup*, std::size_t>> candidates;
    std::optional<SyncedGroup> winner;
    std::size_t winnerSource = 0;
};

// The file a winning record came from: the one written by the machine that made the change
// when it is among them, else the first file that has it.
std::size_t SourceOf(const Slot& slot) {
    // Mine is returned as soon as it holds the winning version; otherwise the lowest source number
    // counts. The maximum remains if no candidate holds that version.
    std::size_t first = std::numeric_limits<std::size_t>::max();
    for (const Candidate& c : slot.candidates) {
        if (!SameVersion(*c.record, *slot.winner)) continue;
        if (c.source == 0) return 0;
        first = std::min(first, c.source);
    }
    return first;
}

std::string CountText(std::size_t count, const char* what) {
    return std::to_string(count) + " " + what;
}

}  // namespace

// Order is kept, and of names that differ in ASCII case alone the first bookmark stays. Bookmarks
// are stamped by way of their address, groups with the plain genesis stamp, and no clock is
// involved.
MachineState FirstState(const std::string& machine, const std::string& label,
                        const CStringArray& groups, const CBookmarkArray& bookmarks) {
    MachineState state;
    state.machine = machine;
    state.label = label;
    const Stamp genesis = GenesisStamp();
    std::unordered_set<std::string> seen;
    for (const std::string& group : groups) {
        if (seen.insert(FoldName(group)).second) state.groups.push_back({group, genesis, false});
    }
    // Reused for bookmark keys, so the group names must go first.
    seen.clear();
    for (const CBookmark& bookmark : bookmarks) {
        if (!seen.insert(BookmarkKey(bookmark.m_group, bookmark.m_name)).second) continue;
        state.bookmarks.push_back({bookmark.m_group,
                                   bookmark.m_name,
                                   bookmark.m_url,
                                   GenesisStamp(bookmark.m_url),
                                   {},
                                   {},
                                   false});
    }
    return state;
}

namespace {

// Observe over a previous state it may take entries from (an rvalue) or must copy (a const one).
template <typename Previous>
MachineState ObserveFrom(Previous&& previous, const CStringArray& groups,
                         const CBookmarkArray& bookmarks, HybridClock& clock, std::int64_t nowMs) {
    // A const state deduces a const type and is copied from; an rvalue deduces a plain one and is
    // moved from.
    constexpr bool kTake = !std::is_const_v<std::remove_reference_t<Previous>>;
    // decltype(auto) passes the reference on as it is, so the copy or move happens once, at the
    // place that stores the entry.
    const auto take = [](auto& entry) -> decltype(auto) {
        if constexpr (kTake) {
            return std::move(entry);
        } else {
            return static_cast<const std::remove_reference_t<decltype(entry)>&>(entry);
        }
    };
    // The clock must see the old stamps before the first call of Now below: a hybrid clock can
    // then give later stamps even if the wall clock has gone back.
    for (const SyncedGroup& group : previous.groups) clock.Observe(group.changed);
    for (const SyncedBookmark& bookmark : previous.bookmarks) {
        clock.Observe(bookmark.changed);
        for (const Stamp& version : bookmark.seen) clock.Observe(version);
    }
    const std::int64_t cutoff = ExpiryCutoff(nowMs);
    MachineState state;
    state.machine = previous.machine;
    state.label = previous.label;

    // For a repeated name the first entry stays. The pointers hold through both group loops
    // because groups are copied, not taken, from previous.
    std::unordered_map<std::string, const SyncedGroup*> oldGroups;
    for (const SyncedGroup& group : previous.groups)
        oldGroups.try_emplace(FoldName(group.name), &group);
    std::unordered_set<std::string> present;
    for (const std::string& name : groups) {
        std::string key = FoldName(name);
        if (!present.insert(key).second) continue;
        const auto old = oldGroups.find(key);
        // An unchanged group keeps its stamp. One that is new, was deleted before, or is spelled
        // differently, such as "Work" now "work", gets a fresh stamp so that it beats the older
        // entry elsewhere.
        if (old != oldGroups.end() && !old->second->deleted && old->second->name == name) {
            state.groups.push_back(*old->second);
        } else {
            state.groups.push_back({name, clock.Now(nowMs), false});
        }
    }
    for (const SyncedGroup& group : previous.groups) {
        const std::string key = FoldName(group.name);
        // Skips groups that are still present and later repeats of a name, so one name leaves at
        // most one tombstone.
        if (present.contains(key) || oldGroups.at(key) != &group) continue;
        if (!group.deleted) {
            state.groups.push_back({group.name, clock.Now(nowMs), true});
        } else if (!Expired(true, group.changed, cutoff)) {
            // Keeps its old stamp; a new one would restart its lifetime with every call.
            state.groups.push_back(group);
        }
    }

    // Which previous entry each bookmark continues (the first of its name), found before any
    // entry is taken, as the keys look into previous.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    // Two markers at the top of the range, beyond any real index: kNone is a new name, kRepeated a
    // bookmark to leave out because its name came earlier in the list.
    constexpr std::size_t kRepeated = kNone - 1;
    const std::size_t oldCount = previous.bookmarks.size();
    std::vector<bool> firstOfName(oldCount, false), stillThere(oldCount, false);
    std::vector<std::size_t> continues(bookmarks.size(), kNone);
    {
        NameIndex oldIndex(
            [&](std::size_t i) {
                return NameKey{previous.bookmarks[i].group, previous.bookmarks[i].name};
            },
            oldCount);
        for (std::size_t i = 0; i < oldCount; ++i) {
            const SyncedBookmark& old = previous.bookmarks[i];
            // True for the first entry of a name. Later repeats stay false, and the last loop
            // drops them without a tombstone.
            firstOfName[i] = oldIndex.TryEmplace(NameKey{old.group, old.name}, i).second;
        }
        // Names no previous entry has.
        NameIndex fresh([&](std::size_t k) {
            return NameKey{bookmarks[k].m_group, bookmarks[k].m_name};
        });
        for (std::size_t k = 0; k < bookmarks.size(); ++k) {
            const NameKey key{bookmarks[k].m_group, bookmarks[k].m_name};
            const std::size_t old = oldIndex.Find(key);
            if (old == oldIndex.npos) {
                // The first bookmark of a new name stays at kNone; further ones are marked as
                // repeats.
                if (!fresh.TryEmplace(key, k).second) continues[k] = kRepeated;
            } else if (stillThere[old]) {
                continues[k] = kRepeated;
            } else {
                stillThere[old] = true;
                continues[k] = old;
            }
        }
    }
    state.bookmarks.reserve(bookmarks.size());
    for (std::size_t k = 0; k < bookmarks.size(); ++k) {
        const CBookmark& bookmark = bookmarks[k];
        if (continues[k] == kRepeated) continue;
        // At most one bookmark continues a previous entry, because stillThere turns the second
        // into a repeat. So no entry is taken twice.
        auto* old = continues[k] == kNone ? nullptr : &previous.bookmarks[continues[k]];
        // An unchanged bookmark carries its whole entry over: stamp, history and the name it was
        // copied from. An edited copy falls through and gets an empty from, so it counts as a
        // bookmark of its own.
        if (old != nullptr && !old->deleted && SameBookmark(*old, bookmark)) {
            state.bookmarks.push_back(take(*old));
            continue;
        }
        SyncedBookmark changed{
            bookmark.m_group, bookmark.m_name, bookmark.m_url, clock.Now(nowMs), {}, {}, false};
        if (old != nullptr) {
            changed.seen = take(old->seen);
            // The new version records the one it replaces. If stamp 5 is edited at stamp 9, the
            // entry stamped 9 has seen 5, and a merge with a file still holding 5 keeps no copy of
            // the old address.
            Know(changed.seen, old->changed);
        }
        state.bookmarks.push_back(std::move(changed));
    }
    for (std::size_t i = 0; i < oldCount; ++i) {
        if (!firstOfName[i] || stillThere[i]) continue;
        auto& bookmark = previous.bookmarks[i];
        if (!bookmark.deleted) {
            // The address is dropped, but the name and history stay, so that a merge can tell
            // which versions this deletion knew of.
            SyncedBookmark tombstone{
                bookmark.group, bookmark.name, {}, clock.Now(nowMs), take(bookmark.seen), {}, true};
            Know(tombstone.seen, bookmark.changed);
            state.bookmarks.push_back(std::move(tombstone));
        } else if (!Expired(true, bookmark.changed, cutoff)) {
            state.bookmarks.push_back(take(bookmark));
        }
    }
    return state;
}

}  // namespace

MachineState Observe(const MachineState& previous, const CStringArray& groups,
                     const CBookmarkArray& bookmarks, HybridClock& clock, std::int64_t nowMs) {
    return ObserveFrom(previous, groups, bookmarks, clock, nowMs);
}

// Uses up previous: its kept entries and histories are moved out, so the caller should not read
// its bookmarks afterwards.
MachineState Observe(MachineState&& previous, const CStringArray& groups,
                     const CBookmarkArray& bookmarks, HybridClock& clock, std::int64_t nowMs) {
    return ObserveFrom(std::move(previous), groups, bookmarks, clock, nowMs);
}

// The numbers are indexes into the others passed to Merge, counted from 0, not the source numbers
// used inside it, where 0 is mine.
std::vector<std::size_t> MergePlan::FilesOverDeletionLimit() const {
    std::vector<std::size_t> files;
    for (const FileDeletions& file : deletionsByFile) {
        if (file.overLimit) files.push_back(file.file);
    }
    return files;
}

MergePlan Merge(const MachineState& mine, const std::vector<MachineState>& others,
                std::int64_t nowMs) {
    const std::int64_t cutoff = ExpiryCutoff(nowMs);
    auto stateOf = [&](std::size_t source) -> const MachineState& {
        return source == 0 ? mine : others[source - 1];
    };
    const std::size_t sources = others.size() + 1;

    // Every bookmark's candidates, slots in the order of first sight: mine's first.
    std::vector<Slot> slots;
    // Looks a slot up by position at every call, so the index stays right when slots grows and its
    // elements move.
    NameIndex slotOf([&](std::size_t slot) { return slots[slot].key; });
    // A deque leaves existing elements in place when it grows at the end. In a vector, short
    // strings would move and the views in slot keys would dangle.
    std::deque<std::string> madeNames;  // the names of kept copies, which slot keys look into
    std::size_t total = 0;
    for (std::size_t s = 0; s < sources; ++s) total += stateOf(s).bookmarks.size();
    slotOf.Reserve(total);
    slots.reserve(total + 16);
    bool anyCopies = false;
    for (std::size_t s = 0; s < sources; ++s) {
        for (const SyncedBookmark& record : stateOf(s).bookmarks) {
            // An expired tombstone takes no part, so it no longer holds back a live record of its
            // name in another file.
            if (Expired(record.deleted, record.changed, cutoff)) continue;
            const NameKey key{record.group, record.name};
            // The position offered is the one the next push_back fills, so the two lines belong
            // together.
            const auto [slot, fresh] = slotOf.TryEmplace(key, slots.size());
            if (fresh) slots.push_back(Slot{key, {}, std::nullopt, 0, false});
            slots[slot].candidates.push_back({&record, s});
            if (!record.from.empty()) anyCopies = true;
        }
    }
    // Copies the best record, so later changes to a winner leave the input states alone. It runs
    // again once candidates are removed, and leaves the slot empty when none remain.
    auto pickWinner = [](Slot& slot) {
        const SyncedBookmark* best = nullptr;
        for (const Candidate& c : slot.candidates) {
            if (!best || Newer(*c.record, *best)) best = c.record;
        }
        slot.winner.reset();
        if (best) slot.winner = *best;
    };
    for (Slot& slot : slots) pickWinner(slot);

    // Slots in key order, so that every machine settles copies the same way.
    std::vector<std::size_t> sorted;
    std::unordered_set<std::string> liveIdentities;
    // A slot where a live version has another address than the winner: only there can a copy
    // be kept.
    auto mayConflict = [](const Slot& slot) {
        if (!slot.winner || slot.winner->deleted) return false;
        return std::any_of(slot.candidates.begin(), slot.candidates.end(), [&](const Candidate& c) {
            return !c.record->deleted && c.record->url != slot.winner->url;
        });
    };
    auto sortSlots = [&](bool all) {
        sorted.clear();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (all || mayConflict(slots[i])) sorted.push_back(i);
        }
        // Indexed by slot number and built once, so that the sort does not build strings in its
        // comparisons.
        std::vector<std::string> keys(slots.size());
        for (const std::size_t i : sorted)
            keys[i] = BookmarkKey(slots[i].key.group, slots[i].key.name);
        std::sort(sorted.begin(), sorted.end(),
                  [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    };
    // With no earlier copies and no rival addresses there is nothing to drop or place, so the
    // sorting and the settling of copies are skipped.
    const bool anyConflicts = anyCopies || std::any_of(slots.begin(), slots.end(), mayConflict);
    if (anyConflicts) {
        sortSlots(anyCopies);
        // A copy a merge kept lives under one name only: never over the bookmark it copies,
        // else the first in key order keeps it.
        if (anyCopies) {
            // The originals go in first, before a copy is looked at, so an original keeps its
            // identity wherever it falls in key order.
            for (const Slot& slot : slots) {
                if (slot.winner && !slot.winner->deleted && slot.winner->from.empty()) {
                    liveIdentities.insert(Identity(*slot.winner));
                }
            }
            for (std::size_t index : sorted) {
                Slot& slot = slots[index];
                // A failed insert means this change is already live under another name. The copy
                // records with that identity are then removed and the next best candidate is
                // tried. Each round removes at least the current winner's record, so the loop
                // ends.
                while (slot.winner && !slot.winner->deleted && !slot.winner->from.empty() &&
                       !liveIdentities.insert(Identity(*slot.winner)).second) {
                    const std::string taken = Identity(*slot.winner);
                    std::erase_if(slot.candidates, [&](const Candidate& c) {
                        return !c.record->deleted && !c.record->from.empty() &&
                               Identity(*c.record) == taken;
                    });
                    pickWinner(slot);
                }
                // The new choice may be an original, which the loop condition did not register.
                // Inserting an identity again does nothing.
                if (slot.winner && !slot.winner->deleted) {
                    liveIdentities.insert(Identity(*slot.winner));
                }
            }
        }
        // Only slots that may conflict keep copies: after the copies' winners changed above,
        // leave the others out as well.
        if (anyCopies) sortSlots(false);
        // Concurrent changes to other addresses: the older ones are kept under free names.
        const std::size_t original = slots.size();
        for (std::size_t index : sorted) {
            // A slot filled by an earlier round of this loop holds a copy that does not come from
            // its own candidates, so they must not be weighed against it.
            if (index >= original || slots[index].copy) continue;
            if (!slots[index].winner || slots[index].winner->deleted) continue;
            // Slots are added below: keep what is needed of this one by value.
            const NameKey slotKey = slots[index].key;
            const SyncedBookmark winner = *slots[index].winner;
            std::vector<Stamp> seen;  // every version some file here had settled
            for (const Candidate& c : slots[index].candidates) {
                for (const Stamp& version : c.record->seen) Know(seen, version);
            }
            // An address a settled version had is one the winner's writer knew and replaced.
            std::unordered_set<std::string> seenUrls;
            for (const Candidate& c : slots[index].candidates) {
                if (Covers(seen, c.record->changed)) seenUrls.insert(c.record->url);
            }
            std::vector<const SyncedBookmark*> losers;
            for (const Candidate& c : slots[index].candidates) {
                const SyncedBookmark& r = *c.record;
                // Tombstones, the winning address itself and versions that some file had already
                // settled need no copy.
                if (r.deleted || r.url == winner.url || Covers(seen, r.changed)) continue;
                // If address A under stamp 5 is settled, the same address under an unsettled stamp
                // 6 is dropped too.
                if (seenUrls.contains(r.url)) continue;
                // Several files may hold the same version; it becomes one copy.
                if (std::none_of(losers.begin(), losers.end(),
                                 [&](const SyncedBookmark* l) { return SameVersion(*l, r); })) {
                    losers.push_back(&r);
                }
            }
            // Newest first, so the newest loser gets the lowest free number, in whatever order the
            // files were read.
            std::sort(
                losers.begin(), losers.end(),
                [](const SyncedBookmark* a, const SyncedBookmark* b) { return Newer(*a, *b); });
            for (const SyncedBookmark* loser : losers) {
                // An earlier merge may have kept this change already, perhaps under another
                // number; a second copy would repeat it.
                if (anyCopies && liveIdentities.contains(Identity(*loser))) continue;
                // Starting from the first name avoids piling up numbers: a rival of "Docs (2)"
                // that was copied from "Docs" tries "Docs (2)", then "Docs (3)", and not "Docs (2)
                // (2)".
                const std::string& home = loser->from.empty() ? loser->name : loser->from;
                for (int n = 2;; ++n) {
                    std::string name = home + " (" + std::to_string(n) + ")";
                    const NameKey probe{slotKey.group, name};
                    // The slot being settled may itself have a numbered name, and its winner must
                    // not be overwritten.
                    if (NameKeyEqual()(probe, slotKey)) continue;
                    std::size_t at = slotOf.Find(probe);
                    if (at == slotOf.npos) {
                        // The key must look into the stored string, not into the local name, which
                        // is moved into the copy below.
                        const NameKey key{slotKey.group, madeNames.emplace_back(name)};
                        at = slotOf.TryEmplace(key, slots.size()).first;
                        slots.push_back(Slot{key, {}, std::nullopt, 0, false});
                    }
                    // Taken after the push_back above, which may move the slots.
                    Slot& target = slots[at];
                    const std::optional<SyncedBookmark>& there = target.winner;
                    // The same address is already live under this name, so nothing needs adding.
                    if (there && !there->deleted && there->url == loser->url) break;
                    if (there && Covers(there->seen, loser->changed))
                        break;  // the copy was changed
                    // A live entry with another address takes the name, and so does a tombstone as
                    // new as the loser or newer; the next number is tried. With a loser stamped 7,
                    // a tombstone stamped 5 is replaced, while one stamped 7 or 9 is stepped over.
                    if (there && !(there->deleted && loser->changed > there->changed)) continue;
                    // Carries the loser's own stamp instead of a new one, so machines that merge
                    // the same records make the same copy and do not see each other's as a further
                    // change.
                    SyncedBookmark copy{
                        winner.group, std::move(name), loser->url, loser->changed, {}, home, false};
                    liveIdentities.insert(Identity(copy));
                    target.winner = std::move(copy);
                    target.copy = true;
                    break;
                }
            }
        }
    }
    // The winner of each name has now settled every other version there.
    for (Slot& slot : slots) {
        // A copy placed above stays as it was made, with an empty history.
        if (!slot.winner || slot.copy) continue;
        for (const Candidate& c : slot.candidates) {
            for (const Stamp& version : c.record->seen) Know(slot.winner->seen, version);
            // If 9 wins over 5 and 7, its history gains 5, 7 and whatever those records had seen.
            // Later merges then treat these versions as settled and make no copies of them.
            if (c.record->changed != slot.winner->changed)
                Know(slot.winner->seen, c.record->changed);
        }
    }

    MergePlan plan;
    plan.state.machine = mine.machine;
    plan.state.label = mine.label;

    // Groups: the newest stamp wins; order as first seen, mine's first.
    std::vector<GroupSlot> groupSlots;
    std::unordered_map<std::string, std::size_t> groupSlotOf;
    for (std::size_t s = 0; s < sources; ++s) {
        for (const SyncedGroup& group : stateOf(s).groups) {
            if (Expired(group.deleted, group.changed, cutoff)) continue;
            auto [it, fresh] = groupSlotOf.try_emplace(FoldName(group.name), groupSlots.size());
            if (fresh) groupSlots.emplace_back();
            groupSlots[it->second].candidates.emplace_back(&group, s);
        }
    }
    // Built after copies are placed, so a group that holds nothing but a kept copy also counts as
    // in use.
    std::unordered_set<std::string> liveBookmarkGroups;
    for (const Slot& slot : slots) {
        if (slot.winner && !slot.winner->deleted) {
            liveBookmarkGroups.insert(FoldName(slot.winner->group));
        }
    }
    for (GroupSlot& slot : groupSlots) {
        for (const auto& [group, source] : slot.candidates) {
            if (!slot.winner || Newer(*group, *slot.winner)) slot.winner = *group;
        }
        // The lowest source holding the winning entry gets the credit, so a group that mine
        // already had in this form is not put down to another file.
        slot.winnerSource = std::numeric_limits<std::size_t>::max();
        for (const auto& [group, source] : slot.candidates) {
            if (*group == *slot.winner) slot.winnerSource = std::min(slot.winnerSource, source);
        }
        // A deleted group that still has a live bookmark comes back under its tombstone's
        // stamp: a live entry beats a tombstone of the same stamp, on every machine alike.
        if (slot.winner->deleted && liveBookmarkGroups.contains(FoldName(slot.winner->name))) {
            slot.winner->deleted = false;
            // One past the last source: the merge itself brought the group back, so no file's
            // counts include it.
            slot.winnerSource = sources;
        }
    }

    // The collection: the live groups in order, and the live bookmarks.
    std::unordered_set<std::string> shownGroups;
    for (const GroupSlot& slot : groupSlots) {
        if (slot.winner->deleted) continue;
        plan.groups.push_back(slot.winner->name);
        shownGroups.insert(FoldName(slot.winner->name));
    }
    for (const Slot& slot : slots) {
        if (slot.winner && !slot.winner->deleted)
            plan.bookmarks.push_back(ToBookmark(*slot.winner));
    }

    // What changed against mine, and which file it came from.
    struct Counts {
        std::size_t added = 0, updated = 0, deleted = 0, groupsAdded = 0, groupsDeleted = 0;
    };
    std::vector<Counts> counts(sources);
    plan.deletionsByFile.resize(others.size());
    for (std::size_t k = 0; k < others.size(); ++k) plan.deletionsByFile[k].file = k;
    // Counts names, not records: a name that mine lists twice as live adds one. It is the base for
    // the deletion percentage.
    std::size_t mineLive = 0;
    for (const Slot& slot : slots) {
        const SyncedBookmark* before = nullptr;
        for (const Candidate& c : slot.candidates) {
            if (c.source == 0 && !c.record->deleted) before = c.record;
        }
        if (before) ++mineLive;
        const bool liveAfter = slot.winner && !slot.winner->deleted;
        // A copy is listed here and still goes through the comparison below, so it also appears in
        // added or updated unless mine already shows the same bookmark.
        if (slot.copy) {
            plan.copies.push_back({ToBookmark(*slot.winner), slot.winner->from});
        }
        if (!before && !liveAfter) continue;
        if (before && liveAfter && SameBookmark(*slot.winner, ToBookmark(*before))) continue;
        // Kept copies and slots left empty are this merge's own doing, so they get the number past
        // the last source and no file is credited.
        const std::size_t source = slot.copy || !slot.winner ? sources : SourceOf(slot);
        if (!before) {
            plan.added.push_back(ToBookmark(*slot.winner));
            if (source < sources) ++counts[source].added;
        } else if (liveAfter) {
            if (SameBookmark(*slot.winner, ToBookmark(*before))) continue;
            plan.updated.push_back({ToBookmark(*before), ToBookmark(*slot.winner)});
            if (source < sources) ++counts[source].updated;
        } else {
            plan.deleted.push_back(ToBookmark(*before));
            if (source < sources) ++counts[source].deleted;
            // No winner means that repeated copies were dropped, not that a tombstone won, so this
            // must not count towards a file's deletion limit.
            if (!slot.winner) continue;
            // A file that lists the same tombstone twice still deletes the bookmark once.
            std::vector<bool> counted(plan.deletionsByFile.size(), false);
            // Every file holding the winning tombstone is charged, not just the one credited
            // above. If two files carry the same deletion, both counts rise by one, so the limit
            // judges each file by itself.
            for (const Candidate& c : slot.candidates) {
                if (c.source > 0 && !counted[c.source - 1] &&
                    SameVersion(*c.record, *slot.winner)) {
                    counted[c.source - 1] = true;
                    ++plan.deletionsByFile[c.source - 1].count;
                }
            }
        }
    }
    for (FileDeletions& file : plan.deletionsByFile) {
        // Both limits must be exceeded. Multiplying avoids the rounding of an integer division: 30
        // deletions among 200 live names compare 3000 with 200 times the percentage.
        file.overLimit =
            file.count > kFailsafeMinDeletions && file.count * 100 > mineLive * kFailsafePercent;
    }
    std::unordered_set<std::string> mineGroups;
    for (const SyncedGroup& group : mine.groups) {
        if (!group.deleted) mineGroups.insert(FoldName(group.name));
    }
    for (const std::string& group : plan.groups) {
        if (mineGroups.contains(FoldName(group))) continue;
        plan.groupsAdded.push_back(group);
        const std::size_t source = groupSlots[groupSlotOf.at(FoldName(group))].winnerSource;
        if (source < sources) ++counts[source].groupsAdded;
    }
    for (const SyncedGroup& group : mine.groups) {
        if (group.deleted || shownGroups.contains(FoldName(group.name))) continue;
        plan.groupsDeleted.push_back(group.name);
        // The lookup cannot fail: a live group does not expire, so each one of mine has a slot.
        const std::size_t source = groupSlots[groupSlotOf.at(FoldName(group.name))].winnerSource;
        if (source < sources) ++counts[source].groupsDeleted;
    }

    // The state last, as it takes the winners.
    std::size_t kept = 0;
    for (const Slot& slot : slots) kept += slot.winner.has_value();
    plan.state.bookmarks.reserve(kept);
    // Live entries come first and tombstones after them, both in the order of first sight.
    for (const bool deleted : {false, true}) {
        for (const GroupSlot& slot : groupSlots) {
            if (slot.winner->deleted == deleted) plan.state.groups.push_back(*slot.winner);
        }
        for (Slot& slot : slots) {
            if (slot.winner && slot.winner->deleted == deleted) {
                // The winner's strings are gone after this, but its deleted flag is still
                // readable, so the second pass does not add a live entry again. Nothing below may
                // read the winners' text.
                plan.state.bookmarks.push_back(std::move(*slot.winner));
            }
        }
    }

    // "3 added, 1 deleted from laptop; 1 group added from desk; 1 kept as a copy"
    std::vector<std::string> parts;
    // Starts at 1, as what mine already had is no news to this machine.
    for (std::size_t s = 1; s < sources; ++s) {
        const Counts& c = counts[s];
        std::vector<std::string> pieces;
        if (c.added) pieces.push_back(CountText(c.added, "added"));
        if (c.updated) pieces.push_back(CountText(c.updated, "changed"));
        if (c.deleted) pieces.push_back(CountText(c.deleted, "deleted"));
        if (c.groupsAdded) {
            pieces.push_back(
                CountText(c.groupsAdded, c.groupsAdded == 1 ? "group added" : "groups added"));
        }
        if (c.groupsDeleted) {
            pieces.push_back(CountText(c.groupsDeleted,
                                       c.groupsDeleted == 1 ? "group deleted" : "groups deleted"));
        }
        if (pieces.empty()) continue;
        std::string part;
        for (const std::string& piece : pieces) part += (part.empty() ? "" : ", ") + piece;
        const MachineState& from = stateOf(s);
        // Falls back to the machine's id when it has no label.
        parts.push_back(part + " from " + (from.label.empty() ? from.machine : from.label));
    }
    // Copies are given as one total without a machine, since the merge made them.
    if (!plan.copies.empty()) parts.push_back(CountText(plan.copies.size(), "kept as a copy"));
    for (const std::string& part : parts) plan.summary += (plan.summary.empty() ? "" : "; ") + part;
    if (plan.summary.empty()) plan.summary = "No changes";
    return plan;
}

}  // namespace vmsync
