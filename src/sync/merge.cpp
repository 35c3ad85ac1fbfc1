// Merge: the other machines' states into this machine's, as the collection after it, its
// changes, what each file brought and the state to write.

#include "sync/merge.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sync/slots.h"

namespace vmsync {

using namespace detail;

namespace {

// The states of a merge by source: 0 is mine, k is others[k - 1].
struct Sources {
    const MachineState& mine;
    const std::vector<MachineState>& others;
    std::size_t size() const { return others.size() + 1; }
    const MachineState& operator[](std::size_t source) const {
        return source == 0 ? mine : others[source - 1];
    }
};

struct GroupSlot {
    std::vector<std::pair<const SyncedGroup*, std::size_t>> candidates;
    std::optional<SyncedGroup> winner;
    std::size_t winnerSource = 0;
};

struct GroupTable {
    std::vector<GroupSlot> slots;  // in the order of first sight: mine's first
    std::unordered_map<std::string, std::size_t> slotOf;
    const GroupSlot& Of(const std::string& name) const { return slots[slotOf.at(FoldName(name))]; }
};

// Every bookmark's candidates, slots in the order of first sight: mine's first. Whether some
// record is a copy an earlier merge kept.
bool GatherBookmarks(const Sources& sources, SlotTable& table) {
    std::size_t total = 0;
    for (std::size_t s = 0; s < sources.size(); ++s) total += sources[s].bookmarks.size();
    table.index.Reserve(total);
    table.slots.reserve(total + 16);
    bool anyCopies = false;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        for (const SyncedBookmark& record : sources[s].bookmarks) {
            const NameKey key{record.group, record.name};
            const auto [slot, fresh] = table.index.TryEmplace(key, table.slots.size());
            if (fresh) table.slots.push_back(Slot{key, {}, std::nullopt, 0, false, nullptr});
            table.slots[slot].candidates.push_back({&record, s});
            if (s == 0 && !record.deleted) table.slots[slot].before = &record;
            if (!record.from.empty()) anyCopies = true;
        }
    }
    return anyCopies;
}

// The winner of each name has now settled every other version there.
void SettleSeen(std::vector<Slot>& slots) {
    for (Slot& slot : slots) {
        if (!slot.winner || slot.copy) continue;
        for (const Candidate& c : slot.candidates) {
            for (const Stamp& version : c.record->seen) Know(slot.winner->seen, version);
            if (c.record->changed != slot.winner->changed)
                Know(slot.winner->seen, c.record->changed);
        }
    }
}

// The winner's details, merged detail by detail from every live version of this bookmark: its
// own, those with its address and those it replaced (a concurrent change to another address
// keeps its details in its copy), leaving out versions a deletion there had settled.
void SettleDetails(std::vector<Slot>& slots) {
    for (Slot& slot : slots) {
        if (!slot.winner || slot.winner->deleted || slot.copy || slot.candidates.size() < 2)
            continue;
        if (std::all_of(slot.candidates.begin(), slot.candidates.end(),
                        [](const Candidate& c) { return c.record->details.Empty(); }))
            continue;
        const SyncedBookmark& winner = *slot.winner;
        std::vector<const SyncedDetails*> versions{&winner.details};
        for (const Candidate& c : slot.candidates) {
            const SyncedBookmark& r = *c.record;
            if (r.deleted || r.details.Empty()) continue;
            if (r.url != winner.url && !Covers(winner.seen, r.changed)) continue;
            const bool buried = std::any_of(
                slot.candidates.begin(), slot.candidates.end(), [&](const Candidate& d) {
                    return d.record->deleted && d.record->changed > r.changed &&
                           Covers(d.record->seen, r.changed);
                });
            if (!buried) versions.push_back(&r.details);
        }
        if (versions.size() > 1) slot.winner->details = MergeDetails(versions);
    }
}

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

GroupTable GatherGroups(const Sources& sources) {
    GroupTable table;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        for (const SyncedGroup& group : sources[s].groups) {
            auto [it, fresh] = table.slotOf.try_emplace(FoldName(group.name), table.slots.size());
            if (fresh) table.slots.emplace_back();
            table.slots[it->second].candidates.emplace_back(&group, s);
        }
    }
    return table;
}

// The newest stamp wins; a deleted group that still has a live bookmark comes back.
void PickGroupWinners(GroupTable& groups, const std::vector<Slot>& slots, std::size_t sources) {
    std::unordered_set<std::string> liveBookmarkGroups;
    for (const Slot& slot : slots) {
        if (slot.winner && !slot.winner->deleted) {
            liveBookmarkGroups.insert(FoldName(slot.winner->group));
        }
    }
    // Two renames of one group made without seeing each other: the newer's name is the group's,
    // and the other's new group, as that rename made it, goes (its bookmarks followed the newer).
    std::unordered_map<std::string, Stamp> retracted;  // folded name -> the newer rename's stamp
    for (const GroupSlot& slot : groups.slots) {
        const SyncedGroup* newest = nullptr;
        for (const auto& [group, source] : slot.candidates) {
            if (group->deleted && !group->to.empty() && (!newest || Newer(*group, *newest)))
                newest = group;
        }
        if (!newest) continue;
        for (const auto& [group, source] : slot.candidates) {
            if (group->deleted && !group->to.empty() && group->changed != newest->changed &&
                !EqualFolded(group->to, newest->to))
                retracted.emplace(FoldName(group->to), newest->changed);
        }
    }
    for (GroupSlot& slot : groups.slots) {
        for (const auto& [group, source] : slot.candidates) {
            if (!slot.winner || Newer(*group, *slot.winner)) slot.winner = *group;
        }
        if (!retracted.empty() && !slot.winner->deleted) {
            const auto newer = retracted.find(FoldName(slot.winner->name));
            // Only the entry the other rename made, not one changed since.
            bool made = false;
            for (const GroupSlot& other : groups.slots) {
                for (const auto& [group, source] : other.candidates) {
                    made = made || (group->deleted && EqualFolded(group->to, slot.winner->name) &&
                                    group->changed == slot.winner->changed);
                }
            }
            if (newer != retracted.end() && made) {
                slot.winner->deleted = true;
                slot.winner->to.clear();
            }
        }
        slot.winnerSource = std::numeric_limits<std::size_t>::max();
        for (const auto& [group, source] : slot.candidates) {
            if (*group == *slot.winner) slot.winnerSource = std::min(slot.winnerSource, source);
        }
        // A deleted group that still has a live bookmark comes back under its tombstone's
        // stamp: a live entry beats a tombstone of the same stamp, on every machine alike.
        if (slot.winner->deleted && liveBookmarkGroups.contains(FoldName(slot.winner->name))) {
            slot.winner->deleted = false;
            slot.winnerSource = sources;
        }
    }
}

// A bookmark as the collection shows it: in its group's settled spelling (the last group asked
// for kept, as bookmarks of one group mostly follow each other).
class Spellings {
  public:
    explicit Spellings(const GroupTable& groups) : m_groups(groups) {}
    CBookmark Shown(const SyncedBookmark& bookmark) {
        CBookmark shown = ToBookmark(bookmark);
        if (!m_last || !EqualFolded(*m_last, bookmark.group)) {
            m_last = &bookmark.group;
            const auto slot = m_groups.slotOf.find(FoldName(bookmark.group));
            m_spelling = slot == m_groups.slotOf.end() ? nullptr
                                                       : &m_groups.slots[slot->second].winner->name;
        }
        if (m_spelling) shown.m_group = *m_spelling;
        return shown;
    }

  private:
    const GroupTable& m_groups;
    const std::string* m_last = nullptr;
    const std::string* m_spelling = nullptr;
};

// The collection: the live groups in order, and the live bookmarks. Gives the live groups'
// folded names.
std::unordered_set<std::string> FillCollection(MergePlan& plan, const GroupTable& groups,
                                               const std::vector<Slot>& slots) {
    std::unordered_set<std::string> shownGroups;
    for (const GroupSlot& slot : groups.slots) {
        if (slot.winner->deleted) continue;
        plan.groups.push_back(slot.winner->name);
        shownGroups.insert(FoldName(slot.winner->name));
    }
    Spellings spellings(groups);
    for (const Slot& slot : slots) {
        if (slot.winner && !slot.winner->deleted)
            plan.bookmarks.push_back(spellings.Shown(*slot.winner));
    }
    return shownGroups;
}

// One entry per file of others, each named for people.
void StartFiles(MergePlan& plan, const std::vector<MachineState>& others) {
    plan.deletionsByFile.resize(others.size());
    plan.additionsByFile.resize(others.size());
    plan.changesByFile.resize(others.size());
    for (std::size_t k = 0; k < others.size(); ++k) {
        plan.deletionsByFile[k].file = k;
        plan.additionsByFile[k].file = k;
        plan.changesByFile[k].from = others[k].label.empty() ? others[k].machine : others[k].label;
    }
}

// What a source brought, or nothing for mine and for what no file holds (source == sources).
FileChanges* BroughtBy(MergePlan& plan, std::size_t source) {
    return source >= 1 && source <= plan.changesByFile.size() ? &plan.changesByFile[source - 1]
                                                              : nullptr;
}

// The files whose tombstones delete the slot's bookmark; a file that lists the same tombstone
// twice still deletes it once. Only the files of the machine that made the deletion count, and
// only while no other machine's file holds it: a machine that passed it on took it (its user
// was asked there), so a mass deletion is asked about once, where it first arrives from its
// author, naming the author's machine.
void CountDeletion(MergePlan& plan, const Slot& slot, const std::vector<MachineState>& others) {
    const std::string& author = slot.winner->changed.machine;
    for (const Candidate& c : slot.candidates) {
        if (c.source > 0 && others[c.source - 1].machine != author &&
            SameVersion(*c.record, *slot.winner))
            return;
    }
    std::vector<bool> counted(plan.deletionsByFile.size(), false);
    for (const Candidate& c : slot.candidates) {
        if (c.source > 0 && !counted[c.source - 1] && SameVersion(*c.record, *slot.winner)) {
            counted[c.source - 1] = true;
            ++plan.deletionsByFile[c.source - 1].count;
        }
    }
}

// The files that hold the bookmark new to mine as the merge takes it: each would add it alone,
// so each is counted (as each file whose tombstone deletes a bookmark is).
void CountAddition(MergePlan& plan, const Slot& slot) {
    std::vector<bool> counted(plan.additionsByFile.size(), false);
    for (const Candidate& c : slot.candidates) {
        if (c.source > 0 && !counted[c.source - 1] && SameVersion(*c.record, *slot.winner)) {
            counted[c.source - 1] = true;
            ++plan.additionsByFile[c.source - 1].count;
        }
    }
}

// The bookmarks added, changed and deleted against mine, which file each came from, and the
// files over the failsafe's limit.
void FindBookmarkChanges(MergePlan& plan, const MachineState& mine,
                         const std::vector<MachineState>& others, const GroupTable& groups,
                         const std::vector<Slot>& slots, std::size_t sources) {
    // Mine's bookmarks as its collection shows them: in mine's spelling of their group.
    std::unordered_map<std::string, const std::string*> mineSpelling;
    for (const SyncedGroup& group : mine.groups) {
        if (!group.deleted) mineSpelling.try_emplace(FoldName(group.name), &group.name);
    }
    const auto shownBefore = [&](const SyncedBookmark& record) {
        CBookmark shown = ToBookmark(record);
        const auto spelling = mineSpelling.find(FoldName(record.group));
        if (spelling != mineSpelling.end()) shown.m_group = *spelling->second;
        return shown;
    };
    Spellings spellings(groups);
    std::size_t mineLive = 0;
    for (const Slot& slot : slots) {
        const SyncedBookmark* before = slot.before;
        if (before) ++mineLive;
        const bool liveAfter = slot.winner && !slot.winner->deleted;
        if (slot.copy) plan.copies.push_back({spellings.Shown(*slot.winner), slot.winner->from});
        if (!before && !liveAfter) continue;
        const CBookmark after = liveAfter ? spellings.Shown(*slot.winner) : CBookmark{};
        if (before && liveAfter && shownBefore(*before) == after) continue;
        FileChanges* brought =
            BroughtBy(plan, slot.copy || !slot.winner ? sources : SourceOf(slot));
        if (!before) {
            plan.added.push_back(after);
            if (brought) ++brought->added;
            if (!slot.copy) CountAddition(plan, slot);
        } else if (liveAfter) {
            plan.updated.push_back({shownBefore(*before), after});
            if (brought) ++brought->updated;
        } else {
            plan.deleted.push_back(shownBefore(*before));
            if (brought) ++brought->deleted;
            if (slot.winner) CountDeletion(plan, slot, others);
        }
    }
    for (FileDeletions& file : plan.deletionsByFile) {
        file.overLimit =
            file.count > kFailsafeMinDeletions && file.count * 100 > mineLive * kFailsafePercent;
    }
    for (FileAdditions& file : plan.additionsByFile) {
        file.overLimit = file.count > kFailsafeMinAdditions &&
                         file.count * 100 > mineLive * kFailsafeAdditionPercent;
    }
}

// The groups added and deleted against mine, and which file each came from.
void FindGroupChanges(MergePlan& plan, const MachineState& mine, const GroupTable& groups,
                      const std::unordered_set<std::string>& shownGroups) {
    std::unordered_set<std::string> mineGroups;
    for (const SyncedGroup& group : mine.groups) {
        if (group.deleted) continue;
        mineGroups.insert(FoldName(group.name));
        const GroupSlot& settled = groups.Of(group.name);
        if (!settled.winner->deleted && settled.winner->name != group.name)
            plan.groupsRenamed.push_back({group.name, settled.winner->name});
    }
    for (const std::string& group : plan.groups) {
        if (mineGroups.contains(FoldName(group))) continue;
        plan.groupsAdded.push_back(group);
        if (FileChanges* brought = BroughtBy(plan, groups.Of(group).winnerSource))
            ++brought->groupsAdded;
    }
    for (const SyncedGroup& group : mine.groups) {
        if (group.deleted || shownGroups.contains(FoldName(group.name))) continue;
        plan.groupsDeleted.push_back(group.name);
        if (FileChanges* brought = BroughtBy(plan, groups.Of(group.name).winnerSource))
            ++brought->groupsDeleted;
    }
}

// The state last, as it takes the winners: live entries first, then tombstones.
void TakeState(MergePlan& plan, const GroupTable& groups, std::vector<Slot>& slots) {
    std::size_t kept = 0;
    for (const Slot& slot : slots) kept += slot.winner.has_value();
    plan.state.bookmarks.reserve(kept);
    for (const bool deleted : {false, true}) {
        for (const GroupSlot& slot : groups.slots) {
            if (slot.winner->deleted == deleted) plan.state.groups.push_back(*slot.winner);
        }
        for (Slot& slot : slots) {
            if (slot.winner && slot.winner->deleted == deleted) {
                plan.state.bookmarks.push_back(std::move(*slot.winner));
            }
        }
    }
}

}  // namespace

// The numbers are indexes into the others passed to Merge, counted from 0, not the source numbers
// used inside it, where 0 is mine.
std::vector<std::size_t> MergePlan::FilesOverDeletionLimit() const {
    std::vector<std::size_t> files;
    for (const FileDeletions& file : deletionsByFile) {
        if (file.overLimit) files.push_back(file.file);
    }
    return files;
}

std::vector<std::size_t> MergePlan::FilesOverAdditionLimit() const {
    std::vector<std::size_t> files;
    for (const FileAdditions& file : additionsByFile) {
        if (file.overLimit) files.push_back(file.file);
    }
    return files;
}

MergePlan Merge(const MachineState& mine, const std::vector<MachineState>& others,
                std::int64_t /*nowMs*/) {
    const Sources sources{mine, others};
    SlotTable table;
    const bool anyCopies = GatherBookmarks(sources, table);
    FollowMoves(table);
    for (Slot& slot : table.slots) PickWinner(slot);
    SettleCopies(table, anyCopies);
    SettleDetails(table.slots);
    SettleSeen(table.slots);

    MergePlan plan;
    plan.state.machine = mine.machine;
    plan.state.label = mine.label;
    GroupTable groups = GatherGroups(sources);
    PickGroupWinners(groups, table.slots, sources.size());
    const std::unordered_set<std::string> shownGroups = FillCollection(plan, groups, table.slots);
    StartFiles(plan, others);
    FindBookmarkChanges(plan, mine, others, groups, table.slots, sources.size());
    FindGroupChanges(plan, mine, groups, shownGroups);
    TakeState(plan, groups, table.slots);
    return plan;
}

}  // namespace vmsync
