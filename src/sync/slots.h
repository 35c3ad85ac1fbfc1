#pragma once
// The merge's working table: every bookmark name with the versions the files hold of it and
// the one that wins (inside the library; filled by merge.cpp, copies settled by copies.cpp).

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sync/names.h"
#include "sync/state.h"
#include "sync/versions.h"

namespace vmsync::detail {

struct Candidate {
    const SyncedBookmark* record;
    std::size_t source;  // 0: mine, k: others[k - 1]
};

struct Slot {
    NameKey key;  // into a record of the states, or into the merge's own names
    std::vector<Candidate> candidates;
    std::optional<SyncedBookmark> winner;  // after the merge; empty when nothing is left
    std::size_t winnerSource = 0;
    bool copy = false;  // the winner is a kept copy placed by this merge
    // Mine's live record here as the files had it (before any followed a move).
    const SyncedBookmark* before = nullptr;
};

struct SlotKeyOf {
    const std::vector<Slot>* slots;
    NameKey operator()(std::size_t slot) const { return (*slots)[slot].key; }
};

// The slots in the order of first sight and their index by name. It stays where it was made,
// as the index looks into the slots and the slots' keys into madeNames.
struct SlotTable {
    SlotTable() = default;
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    std::vector<Slot> slots;
    NameIndex<SlotKeyOf> index{SlotKeyOf{&slots}};
    std::deque<std::string> madeNames;  // the names of kept copies, which slot keys look into
    // Versions the merge made: changes that followed a bookmark's move (see FollowMoves).
    std::deque<SyncedBookmark> madeRecords;
};

// The newest of the slot's candidates, or none when it has none left. A kept copy is deleted
// only by a deletion of that copy (one whose writer had it): a deletion of another bookmark
// once under its name, however new, does not touch it.
inline void PickWinner(Slot& slot) {
    const SyncedBookmark* best = nullptr;
    for (const Candidate& c : slot.candidates) {
        if (!best || Newer(*c.record, *best)) best = c.record;
    }
    if (best && best->deleted) {
        const SyncedBookmark* tombstone = best;
        for (const Candidate& c : slot.candidates) {
            const SyncedBookmark& r = *c.record;
            if (r.deleted || r.of == Stamp{} || Covers(tombstone->seen, r.changed) ||
                Covers(tombstone->seen, CopyStamp(r.of)))
                continue;
            if (best == tombstone || Newer(r, *best)) best = &r;
        }
    }
    slot.winner.reset();
    if (best) slot.winner = *best;
}

// Before the winners are picked: a change made at a bookmark's old place without seeing its
// rename or move follows it to its new place (one change there with the move when one changed
// the address and the other did not, else a conflict there as any); of two moves of one
// version made without seeing each other, the newer decides where the bookmark is, and what
// the other made follows it there.
void FollowMoves(SlotTable& table);

// After every slot has its winner: a copy earlier merges kept lives under one name only, and
// concurrent changes to other addresses are kept under free names "NAME (2)", "NAME (3)"...
// (new slots at the end of the table). anyCopies: some candidate is such a copy.
void SettleCopies(SlotTable& table, bool anyCopies);

}  // namespace vmsync::detail
