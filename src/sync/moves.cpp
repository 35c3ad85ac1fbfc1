// Renames and moves as one change: what was changed elsewhere at the old place follows the
// bookmark to its new one.

#include <algorithm>
#include <string>
#include <vector>

#include "sync/slots.h"

namespace vmsync::detail {

namespace {

bool Concurrent(const SyncedBookmark& a, const SyncedBookmark& b) {
    return !Covers(a.seen, b.changed) && !Covers(b.seen, a.changed) && a.changed != b.changed;
}

// The stamp of a change the merge made of two: after both, in a machine space of its own.
Stamp JoinedStamp(const Stamp& a, const Stamp& b) {
    const Stamp& newer = std::max(a, b);
    Stamp joined = SuccessorOf(newer, "&" + newer.machine);
    return joined;
}

std::size_t SlotFor(SlotTable& table, const std::string& group, const std::string& name) {
    const NameKey probe{group, name};
    std::size_t at = table.index.Find(probe);
    if (at != table.index.npos) return at;
    const std::string& storedGroup = table.madeNames.emplace_back(group);
    const std::string& storedName = table.madeNames.emplace_back(name);
    const NameKey key{storedGroup, storedName};
    at = table.index.TryEmplace(key, table.slots.size()).first;
    table.slots.push_back(Slot{key, {}, std::nullopt, 0, false, nullptr});
    return at;
}

// The newest live version at the slot that is the move's entry or made after seeing it.
const SyncedBookmark* MoveEntry(const Slot& slot, const SyncedBookmark& move) {
    const SyncedBookmark* entry = nullptr;
    for (const Candidate& c : slot.candidates) {
        const SyncedBookmark& r = *c.record;
        if (r.deleted || !(r.changed == move.changed || Covers(r.seen, move.changed))) continue;
        if (!entry || Newer(r, *entry)) entry = &r;
    }
    return entry;
}

// A version made without seeing the move, taken to the move's place; the slot it went to.
std::size_t Follow(SlotTable& table, const Candidate& change, const std::string& baseUrl,
                   const SyncedBookmark& move, const std::string& toGroup,
                   const std::string& toName) {
    const SyncedBookmark& e = *change.record;
    const std::size_t target = SlotFor(table, toGroup, toName);
    const SyncedBookmark* entry = MoveEntry(table.slots[target], move);
    SyncedBookmark followed = e;
    followed.group = entry ? entry->group : toGroup;
    followed.name = entry ? entry->name : toName;
    followed.from.clear();
    followed.of = Stamp{};
    followed.toGroup.clear();
    followed.toName.clear();
    if (e.url == baseUrl && entry) {
        followed.url = entry->url;  // no change of address: the details only
    } else if (entry && entry->url == move.url) {
        // The move kept the address, this change set it: one change at the new place.
        followed.changed = JoinedStamp(entry->changed, e.changed);
        for (const Stamp& version : entry->seen) Know(followed.seen, version);
        Know(followed.seen, entry->changed);
        Know(followed.seen, e.changed);
    }
    table.slots[target].candidates.push_back(
        {&table.madeRecords.emplace_back(std::move(followed)), change.source});
    return target;
}

bool HasMove(const Slot& slot) {
    return std::any_of(slot.candidates.begin(), slot.candidates.end(),
                       [](const Candidate& c) { return c.record->Moved(); });
}

}  // namespace

void FollowMoves(SlotTable& table) {
    bool any = false;
    for (const Slot& slot : table.slots) {
        for (const Candidate& c : slot.candidates) any = any || c.record->Moved();
        if (any) break;
    }
    if (!any) return;
    // Every slot with a move, and again each that a change followed into (a bookmark moved
    // twice), a few times at most.
    std::vector<std::size_t> work;
    for (std::size_t index = table.slots.size(); index-- > 0;) {
        if (HasMove(table.slots[index])) work.push_back(index);
    }
    std::vector<int> visits(table.slots.size(), 0);
    const auto followed = [&](std::size_t target) {
        if (target >= visits.size()) visits.resize(target + 1, 0);
        if (visits[target] < 4 && HasMove(table.slots[target])) work.push_back(target);
    };
    while (!work.empty()) {
        const std::size_t index = work.back();
        work.pop_back();
        if (index >= visits.size()) visits.resize(index + 1, 0);
        ++visits[index];
        const SyncedBookmark* move = nullptr;  // the newest move from here
        for (const Candidate& c : table.slots[index].candidates) {
            if (c.record->Moved() && (!move || Newer(*c.record, *move))) move = c.record;
        }
        if (!move) continue;
        const SyncedBookmark newest = *move;  // slots are added below
        // Moves made without seeing the newest: what they made follows it.
        std::vector<SyncedBookmark> otherMoves;
        for (const Candidate& c : table.slots[index].candidates) {
            const SyncedBookmark& r = *c.record;
            if (r.Moved() && Concurrent(r, newest) &&
                !(EqualFolded(r.toGroup, newest.toGroup) && EqualFolded(r.toName, newest.toName)))
                otherMoves.push_back(r);
        }
        // Where the bookmark goes: the newer move's place, but a group or name only the other
        // move changed is the other's (a move and a rename made apart are one move and rename).
        std::string toGroup = newest.toGroup, toName = newest.toName;
        for (const SyncedBookmark& other : otherMoves) {
            if (!EqualFolded(other.toGroup, other.group) &&
                EqualFolded(newest.toGroup, newest.group))
                toGroup = other.toGroup;
            if (!EqualFolded(other.toName, other.name) && EqualFolded(newest.toName, newest.name))
                toName = other.toName;
        }
        if (!EqualFolded(toGroup, newest.toGroup) || !EqualFolded(toName, newest.toName)) {
            // The newer move's own entry goes there too.
            const std::size_t there = SlotFor(table, newest.toGroup, newest.toName);
            std::vector<Candidate> made;
            std::erase_if(table.slots[there].candidates, [&](const Candidate& c) {
                const SyncedBookmark& r = *c.record;
                const bool ofMove =
                    !r.deleted && (r.changed == newest.changed || Covers(r.seen, newest.changed));
                if (ofMove) made.push_back(c);
                return ofMove;
            });
            const std::size_t target = SlotFor(table, toGroup, toName);
            for (const Candidate& c : made) {
                SyncedBookmark moved = *c.record;
                moved.group = toGroup;
                moved.name = toName;
                table.slots[target].candidates.push_back(
                    {&table.madeRecords.emplace_back(std::move(moved)), c.source});
            }
            followed(target);
        }
        for (const SyncedBookmark& other : otherMoves) {
            const std::size_t there = SlotFor(table, other.toGroup, other.toName);
            std::vector<Candidate> made;
            std::erase_if(table.slots[there].candidates, [&](const Candidate& c) {
                const SyncedBookmark& r = *c.record;
                const bool ofMove =
                    !r.deleted && (r.changed == other.changed || Covers(r.seen, other.changed));
                if (ofMove) made.push_back(c);
                return ofMove;
            });
            for (const Candidate& c : made)
                followed(Follow(table, c, other.url, newest, toGroup, toName));
        }
        // Changes made here without seeing the move.
        std::vector<Candidate> changes;
        std::erase_if(table.slots[index].candidates, [&](const Candidate& c) {
            const SyncedBookmark& r = *c.record;
            const bool follows = !r.deleted && r.from.empty() && Concurrent(r, newest);
            if (follows) changes.push_back(c);
            return follows;
        });
        for (const Candidate& c : changes)
            followed(Follow(table, c, newest.url, newest, toGroup, toName));
    }
}

}  // namespace vmsync::detail
