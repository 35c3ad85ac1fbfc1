// Conflict copies: concurrent changes of one bookmark kept under "NAME (2)", and a copy kept by
// an earlier merge held under one name only.

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sync/slots.h"

namespace vmsync::detail {

namespace {

std::string StampText(const Stamp& stamp) {
    return std::to_string(stamp.wallMs) + '.' + std::to_string(stamp.counter) + '.' + stamp.machine;
}

// Who a kept copy is: the same change of the same bookmark, wherever a merge has put it.
std::string Identity(const SyncedBookmark& bookmark) {
    std::string identity = FoldName(bookmark.group);
    identity += '\0';
    identity += FoldName(bookmark.from.empty() ? bookmark.name : bookmark.from);
    identity += '\0';
    // A copy is the version it keeps (a copy of an earlier version has that as its stamp).
    identity += StampText(bookmark.of != Stamp{} ? bookmark.of : bookmark.changed);
    identity += '\0';
    identity += bookmark.url;
    return identity;
}

// A slot where a live version has another address than the winner: only there can a copy
// be kept.
bool MayConflict(const Slot& slot) {
    if (!slot.winner || slot.winner->deleted) return false;
    return std::any_of(slot.candidates.begin(), slot.candidates.end(), [&](const Candidate& c) {
        return !c.record->deleted && c.record->url != slot.winner->url;
    });
}

// Slots in key order, so that every machine settles copies the same way: all of them, or only
// those that may conflict.
std::vector<std::size_t> SortedSlots(const std::vector<Slot>& slots, bool all) {
    std::vector<std::size_t> sorted;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (all || MayConflict(slots[i])) sorted.push_back(i);
    }
    std::vector<std::string> keys(slots.size());
    for (const std::size_t i : sorted) keys[i] = BookmarkKey(slots[i].key.group, slots[i].key.name);
    std::sort(sorted.begin(), sorted.end(),
              [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return sorted;
}

// A copy a merge kept lives under one name only: never over the bookmark it copies, else the
// first in key order keeps it. Leaves the identities of every live winner in liveIdentities.
void HoldCopiesOnce(std::vector<Slot>& slots, const std::vector<std::size_t>& sorted,
                    std::unordered_set<std::string>& liveIdentities) {
    for (const Slot& slot : slots) {
        if (slot.winner && !slot.winner->deleted && slot.winner->from.empty()) {
            liveIdentities.insert(Identity(*slot.winner));
        }
    }
    for (std::size_t index : sorted) {
        Slot& slot = slots[index];
        while (slot.winner && !slot.winner->deleted && !slot.winner->from.empty() &&
               !liveIdentities.insert(Identity(*slot.winner)).second) {
            const std::string taken = Identity(*slot.winner);
            std::erase_if(slot.candidates, [&](const Candidate& c) {
                return !c.record->deleted && !c.record->from.empty() &&
                       Identity(*c.record) == taken;
            });
            PickWinner(slot);
        }
        if (slot.winner && !slot.winner->deleted) liveIdentities.insert(Identity(*slot.winner));
    }
}

// The live versions of a slot that the winner had not settled (that very version of this
// bookmark: another file's settling, or a version of another bookmark, does not count), and
// that have another address than the winner: newest first, each change once.
std::vector<const SyncedBookmark*> LosersOf(const Slot& slot) {
    const SyncedBookmark& winner = *slot.winner;
    const std::vector<Stamp>& seen = winner.seen;
    // An address a settled version had is one the winner's writer knew and replaced.
    std::unordered_set<std::string> seenUrls;
    for (const Candidate& c : slot.candidates) {
        if (Covers(seen, c.record->changed)) seenUrls.insert(c.record->url);
    }
    std::vector<const SyncedBookmark*> losers;
    for (const Candidate& c : slot.candidates) {
        const SyncedBookmark& r = *c.record;
        if (r.deleted || r.url == winner.url || Covers(seen, r.changed)) continue;
        if (seenUrls.contains(r.url)) continue;
        if (std::none_of(losers.begin(), losers.end(),
                         [&](const SyncedBookmark* l) { return SameVersion(*l, r); })) {
            losers.push_back(&r);
        }
    }
    std::sort(losers.begin(), losers.end(),
              [](const SyncedBookmark* a, const SyncedBookmark* b) { return Newer(*a, *b); });
    return losers;
}

// Keeps a losing version under the first free "NAME (n)" of the winner's group (free: nothing
// live there, or the same address, which absorbs it); a copy changed or deleted since stays as
// it is. The copy is stamped on its own, after any deletion it takes the name from, so an older
// deletion of another bookmark once under that name cannot delete it on any machine.
void KeepCopy(SlotTable& table, const NameKey& slotKey, const SyncedBookmark& winner,
              const SyncedBookmark& loser, std::unordered_set<std::string>& liveIdentities) {
    const std::string& home = loser.from.empty() ? loser.name : loser.from;
    const Stamp& version = loser.of != Stamp{} ? loser.of : loser.changed;
    const Stamp own = CopyStamp(version);
    for (int n = 2;; ++n) {
        std::string name = home + " (" + std::to_string(n) + ")";
        const NameKey probe{slotKey.group, name};
        if (NameKeyEqual()(probe, slotKey)) continue;
        std::size_t at = table.index.Find(probe);
        if (at == table.index.npos) {
            const NameKey key{slotKey.group, table.madeNames.emplace_back(name)};
            at = table.index.TryEmplace(key, table.slots.size()).first;
            table.slots.push_back(Slot{key, {}, std::nullopt, 0, false, nullptr});
        }
        Slot& target = table.slots[at];
        const std::optional<SyncedBookmark>& there = target.winner;
        if (there && !there->deleted && there->url == loser.url) return;
        // The copy was changed or deleted there.
        if (there && (Covers(there->seen, own) || Covers(there->seen, version))) return;
        if (there && !there->deleted) continue;
        Stamp stamp = own;
        if (there && !(stamp > there->changed)) stamp = SuccessorOf(there->changed, own.machine);
        SyncedBookmark copy{winner.group, std::move(name), loser.url, stamp,        {},
                            home,         false,           version,   loser.details};
        liveIdentities.insert(Identity(copy));
        target.winner = std::move(copy);
        target.copy = true;
        return;
    }
}

}  // namespace

void SettleCopies(SlotTable& table, bool anyCopies) {
    std::vector<Slot>& slots = table.slots;
    if (!anyCopies && std::none_of(slots.begin(), slots.end(), MayConflict)) return;
    std::unordered_set<std::string> liveIdentities;
    if (anyCopies) HoldCopiesOnce(slots, SortedSlots(slots, true), liveIdentities);
    // Only slots that may conflict keep copies: after the copies' winners changed above, leave
    // the others out as well.
    const std::vector<std::size_t> sorted = SortedSlots(slots, false);
    const std::size_t original = slots.size();
    for (std::size_t index : sorted) {
        if (index >= original || slots[index].copy) continue;
        if (!slots[index].winner || slots[index].winner->deleted) continue;
        // Slots are added below: keep what is needed of this one by value.
        const NameKey slotKey = slots[index].key;
        const SyncedBookmark winner = *slots[index].winner;
        for (const SyncedBookmark* loser : LosersOf(slots[index])) {
            if (anyCopies && liveIdentities.contains(Identity(*loser))) continue;
            KeepCopy(table, slotKey, winner, *loser, liveIdentities);
        }
    }
}

}  // namespace vmsync::detail
