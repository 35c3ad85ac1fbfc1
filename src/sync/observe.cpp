// From the collection to this machine's state: the first state, and stamping what changed since
// the state last written.

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sync/merge.h"
#include "sync/names.h"
#include "sync/versions.h"

namespace vmsync {

using detail::BookmarkKey;
using detail::NameIndex;
using detail::NameKey;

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
    seen.clear();
    for (const CBookmark& bookmark : bookmarks) {
        if (!seen.insert(BookmarkKey(bookmark.m_group, bookmark.m_name)).second) continue;
        state.bookmarks.push_back({bookmark.m_group,
                                   bookmark.m_name,
                                   bookmark.m_url,
                                   GenesisStamp(bookmark.m_url),
                                   {},
                                   {},
                                   false,
                                   {},
                                   detail::FirstDetails(bookmark.m_details)});
    }
    return state;
}

namespace {

// An entry of the previous state: moved out when Observe may take it, else copied.
template <bool kTake, typename Entry>
decltype(auto) Take(Entry& entry) {
    if constexpr (kTake) {
        return std::move(entry);
    } else {
        return static_cast<const Entry&>(entry);
    }
}

// The clock catches up with every stamp of the previous state not too far ahead of this
// machine's wall clock.
void ObserveStamps(const MachineState& previous, HybridClock& clock, std::int64_t nowMs) {
    for (const SyncedGroup& group : previous.groups) clock.Observe(group.changed, nowMs);
    for (const SyncedBookmark& bookmark : previous.bookmarks) {
        clock.Observe(bookmark.changed, nowMs);
        for (const Stamp& version : bookmark.seen) clock.Observe(version, nowMs);
        const SyncedDetails& details = bookmark.details;
        if (details.Empty()) continue;
        clock.Observe(details.noteChanged, nowMs);
        clock.Observe(details.keywordChanged, nowMs);
        for (const SyncedTag& tag : details.tags) clock.Observe(tag.changed, nowMs);
    }
}

// The stamps of this machine's changes: each at the time its command ran on the hybrid clock
// (after every stamp the clock had observed), always after the version it replaces, even one
// stamped by a clock far ahead that this clock did not follow, and never one stamp twice.
class Stamper {
  public:
    Stamper(HybridClock& clock, std::int64_t nowMs, const ChangeTimes& times)
        : m_clock(clock), m_nowMs(nowMs), m_times(times) {}
    Stamper(const Stamper&) = delete;
    Stamper& operator=(const Stamper&) = delete;
    // The clock moves on to the newest stamp given.
    ~Stamper() {
        if (m_newest) m_clock.Observe(*m_newest);
    }

    Stamp ForBookmark(std::string_view group, std::string_view name, const Stamp* replaced) {
        return Make(m_times.ForBookmark(group, name, m_nowMs), replaced);
    }
    Stamp ForGroup(std::string_view group, const Stamp* replaced) {
        return Make(m_times.ForGroup(group, m_nowMs), replaced);
    }

  private:
    Stamp Make(std::int64_t atMs, const Stamp* replaced) {
        Stamp stamp = m_clock.At(atMs);
        // Just after a version far ahead that the clock did not follow: the clock stays.
        const bool successor = replaced != nullptr && !(stamp > *replaced);
        if (successor) stamp = SuccessorOf(*replaced, m_clock.machine());
        auto [next, fresh] = m_nextCounter.try_emplace(stamp.wallMs, stamp.counter);
        if (!fresh && next->second > stamp.counter) stamp.counter = next->second;
        next->second = stamp.counter == std::numeric_limits<std::uint32_t>::max()
                           ? stamp.counter
                           : stamp.counter + 1;
        if (!successor && (!m_newest || stamp > *m_newest)) m_newest = stamp;
        return stamp;
    }

    HybridClock& m_clock;
    std::int64_t m_nowMs;
    const ChangeTimes& m_times;
    std::unordered_map<std::int64_t, std::uint32_t> m_nextCounter;  // by wall ms
    std::optional<Stamp> m_newest;
};

// The groups: unchanged ones keep their entries, new or renamed ones get a stamp, those gone
// become tombstones, and tombstones stay.
std::vector<SyncedGroup> StampGroups(const std::vector<SyncedGroup>& previous,
                                     const CStringArray& groups, Stamper& stamper,
                                     const ChangeTimes& times) {
    std::vector<SyncedGroup> stamped;
    std::unordered_map<std::string, const SyncedGroup*> oldGroups;
    for (const SyncedGroup& group : previous) oldGroups.try_emplace(FoldName(group.name), &group);
    std::unordered_set<std::string> present;
    for (const std::string& name : groups) present.insert(FoldName(name));
    // A group renamed: its new entry and its old one's tombstone are one change (one stamp).
    std::unordered_map<std::string, std::pair<Stamp, std::string>> renamedTo;  // by old key
    std::unordered_set<std::string> done;
    for (const std::string& name : groups) {
        std::string key = FoldName(name);
        if (!done.insert(key).second) continue;
        const auto old = oldGroups.find(key);
        if (old != oldGroups.end() && !old->second->deleted && old->second->name == name) {
            stamped.push_back(*old->second);
            continue;
        }
        const SyncedGroup* origin = nullptr;
        if (old == oldGroups.end() || old->second->deleted) {
            const auto move = times.groupMoves.find(key);
            if (move != times.groupMoves.end()) {
                const auto from = oldGroups.find(FoldName(move->second));
                if (from != oldGroups.end() && !from->second->deleted &&
                    !present.contains(from->first) && !renamedTo.contains(from->first))
                    origin = from->second;
            }
        }
        if (origin != nullptr) {
            Stamp replaced = origin->changed;
            if (old != oldGroups.end()) replaced = std::max(replaced, old->second->changed);
            const Stamp stamp = stamper.ForGroup(name, &replaced);
            renamedTo.emplace(FoldName(origin->name), std::make_pair(stamp, name));
            stamped.push_back({name, stamp, false});
            continue;
        }
        // New, back, or renamed (its spelling changed by the user).
        const Stamp* replaced = old == oldGroups.end() ? nullptr : &old->second->changed;
        stamped.push_back({name, stamper.ForGroup(name, replaced), false});
    }
    for (const SyncedGroup& group : previous) {
        const std::string key = FoldName(group.name);
        if (present.contains(key) || oldGroups.at(key) != &group) continue;
        if (const auto renamed = renamedTo.find(key); renamed != renamedTo.end()) {
            stamped.push_back({group.name, renamed->second.first, true, renamed->second.second});
        } else if (!group.deleted) {
            stamped.push_back({group.name, stamper.ForGroup(group.name, &group.changed), true});
        } else {
            stamped.push_back(group);
        }
    }
    return stamped;
}

// Which previous entry each bookmark continues (the first of its name), found before any entry
// is taken, as the keys look into the previous state.
struct Continuation {
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kRepeated = kNone - 1;  // a second bookmark under one name
    std::vector<bool> firstOfName;                       // per previous entry
    std::vector<bool> stillThere;                        // per previous entry
    std::vector<std::size_t> continues;  // per bookmark: a previous entry, kNone, kRepeated
    // Per bookmark: the previous entry it was renamed or moved from (its entry there becomes a
    // tombstone of the same change), else kNone; then continues is the tombstone (or kNone)
    // that its own name held.
    std::vector<std::size_t> movedFrom;
};

Continuation MatchPrevious(const std::vector<SyncedBookmark>& previous,
                           const CBookmarkArray& bookmarks, const ChangeTimes& times) {
    const std::size_t oldCount = previous.size();
    Continuation match{std::vector<bool>(oldCount, false), std::vector<bool>(oldCount, false),
                       std::vector<std::size_t>(bookmarks.size(), Continuation::kNone),
                       std::vector<std::size_t>(bookmarks.size(), Continuation::kNone)};
    NameIndex oldIndex(
        [&](std::size_t i) {
            return NameKey{previous[i].group, previous[i].name};
        },
        oldCount);
    for (std::size_t i = 0; i < oldCount; ++i) {
        match.firstOfName[i] =
            oldIndex.TryEmplace(NameKey{previous[i].group, previous[i].name}, i).second;
    }
    // Names no previous entry has.
    NameIndex fresh([&](std::size_t k) {
        return NameKey{bookmarks[k].m_group, bookmarks[k].m_name};
    });
    for (std::size_t k = 0; k < bookmarks.size(); ++k) {
        const NameKey key{bookmarks[k].m_group, bookmarks[k].m_name};
        const std::size_t old = oldIndex.Find(key);
        if (old == oldIndex.npos) {
            if (!fresh.TryEmplace(key, k).second) match.continues[k] = Continuation::kRepeated;
        } else if (match.stillThere[old]) {
            match.continues[k] = Continuation::kRepeated;
        } else {
            match.stillThere[old] = true;
            match.continues[k] = old;
        }
    }
    if (times.moves.empty() && times.groupMoves.empty()) return match;
    // A bookmark where nothing live was, that the commands renamed or moved from a place now
    // empty: one change from there.
    for (std::size_t k = 0; k < bookmarks.size(); ++k) {
        const std::size_t here = match.continues[k];
        if (here == Continuation::kRepeated ||
            (here != Continuation::kNone && !previous[here].deleted))
            continue;
        const CBookmark& bookmark = bookmarks[k];
        std::string group, name;
        if (const auto move = times.moves.find(ChangeTimes::Key(bookmark.m_group, bookmark.m_name));
            move != times.moves.end()) {
            group = move->second.group;
            name = move->second.name;
        } else if (const auto renamed =
                       times.groupMoves.find(ChangeTimes::GroupKey(bookmark.m_group));
                   renamed != times.groupMoves.end()) {
            group = renamed->second;
            name = bookmark.m_name;
        } else {
            continue;
        }
        const std::size_t from = oldIndex.Find(NameKey{group, name});
        if (from == oldIndex.npos || previous[from].deleted || match.stillThere[from]) continue;
        match.stillThere[from] = true;
        match.movedFrom[k] = from;
    }
    return match;
}

Stamp NewestDetailStamp(const SyncedDetails& details) {
    Stamp newest = std::max(details.noteChanged, details.keywordChanged);
    for (const SyncedTag& tag : details.tags) newest = std::max(newest, tag.changed);
    return newest;
}

// The collection's bookmarks: unchanged ones keep their entries, the others get a stamp and
// settle the version they replace.
// A bookmark renamed or moved: its new entry continues the one it came from (its seen, its
// details' stamps) and that one becomes a tombstone of the same stamp telling where it went.
template <typename Previous>
void StampMove(Previous& previous, const CBookmark& bookmark, const Continuation& match,
               std::size_t k, Stamper& stamper, std::vector<SyncedBookmark>& stamped,
               std::vector<SyncedBookmark>& moved) {
    constexpr bool kTake = !std::is_const_v<Previous>;
    auto& from = previous[match.movedFrom[k]];
    const auto* here =
        match.continues[k] == Continuation::kNone ? nullptr : &previous[match.continues[k]];
    Stamp replaced = from.changed;
    if (here != nullptr) replaced = std::max(replaced, here->changed);
    const Stamp stamp = stamper.ForBookmark(bookmark.m_group, bookmark.m_name, &replaced);
    SyncedBookmark tombstone{
        from.group, from.name, from.url,         stamp,          from.seen, {}, true,
        {},         {},        bookmark.m_group, bookmark.m_name};
    Know(tombstone.seen, from.changed);
    SyncedBookmark entry{bookmark.m_group, bookmark.m_name, bookmark.m_url, stamp, {}, {}, false};
    entry.details = detail::StampDetails(from.details, bookmark.m_details, [&] { return stamp; });
    entry.seen = Take<kTake>(from.seen);
    Know(entry.seen, from.changed);
    if (here != nullptr) {
        for (const Stamp& version : here->seen) Know(entry.seen, version);
        Know(entry.seen, here->changed);
    }
    stamped.push_back(std::move(entry));
    moved.push_back(std::move(tombstone));
}

template <typename Previous>
void StampBookmarks(Previous& previous, const CBookmarkArray& bookmarks, const Continuation& match,
                    Stamper& stamper, std::vector<SyncedBookmark>& stamped,
                    std::vector<SyncedBookmark>& moved) {
    constexpr bool kTake = !std::is_const_v<Previous>;
    stamped.reserve(bookmarks.size());
    for (std::size_t k = 0; k < bookmarks.size(); ++k) {
        const CBookmark& bookmark = bookmarks[k];
        if (match.continues[k] == Continuation::kRepeated) continue;
        if (match.movedFrom[k] != Continuation::kNone) {
            StampMove(previous, bookmark, match, k, stamper, stamped, moved);
            continue;
        }
        auto* old =
            match.continues[k] == Continuation::kNone ? nullptr : &previous[match.continues[k]];
        // A change of details alone stamps the details changed, not the bookmark.
        const auto details = [&](const SyncedDetails& before) {
            return detail::StampDetails(before, bookmark.m_details, [&] {
                const Stamp newest = NewestDetailStamp(before);
                return stamper.ForBookmark(bookmark.m_group, bookmark.m_name, &newest);
            });
        };
        if (old != nullptr && !old->deleted && detail::SameBookmarkInGroup(*old, bookmark)) {
            if (detail::SameDetails(old->details, bookmark.m_details)) {
                stamped.push_back(Take<kTake>(*old));
            } else {
                SyncedDetails changedDetails = details(old->details);
                stamped.push_back(Take<kTake>(*old));
                stamped.back().details = std::move(changedDetails);
            }
            continue;
        }
        SyncedBookmark changed{
            bookmark.m_group,
            bookmark.m_name,
            bookmark.m_url,
            stamper.ForBookmark(bookmark.m_group, bookmark.m_name, old ? &old->changed : nullptr),
            {},
            {},
            false};
        // A bookmark renamed or readdressed keeps the stamps of the details it kept; one new
        // (or back after a deletion) has its details stamped now.
        changed.details = details(old != nullptr && !old->deleted ? old->details : SyncedDetails{});
        if (old != nullptr) {
            changed.seen = Take<kTake>(old->seen);
            Know(changed.seen, old->changed);
        }
        stamped.push_back(std::move(changed));
    }
}

// The previous entries no bookmark continues: live ones become tombstones, tombstones stay
// for good).
template <typename Previous>
void BuryGone(Previous& previous, const Continuation& match, Stamper& stamper,
              std::vector<SyncedBookmark>& stamped) {
    constexpr bool kTake = !std::is_const_v<Previous>;
    for (std::size_t i = 0; i < previous.size(); ++i) {
        if (!match.firstOfName[i] || match.stillThere[i]) continue;
        auto& bookmark = previous[i];
        if (!bookmark.deleted) {
            SyncedBookmark tombstone{
                bookmark.group,
                bookmark.name,
                {},
                stamper.ForBookmark(bookmark.group, bookmark.name, &bookmark.changed),
                Take<kTake>(bookmark.seen),
                {},
                true};
            Know(tombstone.seen, bookmark.changed);
            stamped.push_back(std::move(tombstone));
        } else {
            stamped.push_back(Take<kTake>(bookmark));
        }
    }
}

// Observe over a previous state it may take entries from (an rvalue) or must copy (a const one).
template <typename Previous>
MachineState ObserveFrom(Previous&& previous, const CStringArray& groups,
                         const CBookmarkArray& bookmarks, HybridClock& clock, std::int64_t nowMs,
                         const ChangeTimes& times) {
    ObserveStamps(previous, clock, nowMs);
    MachineState state;
    state.machine = previous.machine;
    state.label = previous.label;
    Stamper stamper(clock, nowMs, times);
    state.groups = StampGroups(previous.groups, groups, stamper, times);
    const Continuation match = MatchPrevious(previous.bookmarks, bookmarks, times);
    std::vector<SyncedBookmark> moved;
    StampBookmarks(previous.bookmarks, bookmarks, match, stamper, state.bookmarks, moved);
    BuryGone(previous.bookmarks, match, stamper, state.bookmarks);
    for (SyncedBookmark& tombstone : moved) state.bookmarks.push_back(std::move(tombstone));
    return state;
}

}  // namespace

MachineState Observe(const MachineState& previous, const CStringArray& groups,
                     const CBookmarkArray& bookmarks, HybridClock& clock, std::int64_t nowMs,
                     const ChangeTimes& times) {
    return ObserveFrom(previous, groups, bookmarks, clock, nowMs, times);
}

MachineState Observe(MachineState&& previous, const CStringArray& groups,
                     const CBookmarkArray& bookmarks, HybridClock& clock, std::int64_t nowMs,
                     const ChangeTimes& times) {
    return ObserveFrom(std::move(previous), groups, bookmarks, clock, nowMs, times);
}

std::string ChangeTimes::Key(std::string_view group, std::string_view name) {
    return BookmarkKey(group, name);
}

std::string ChangeTimes::GroupKey(std::string_view group) {
    std::string key(group);
    for (char& c : key) c = detail::Folded(c);
    return key;
}

void ChangeTimes::NoteBookmark(std::string_view group, std::string_view name, std::int64_t ms) {
    std::int64_t& at = bookmarks[Key(group, name)];
    at = std::max(at, ms);
}

void ChangeTimes::NoteGroup(std::string_view group, std::int64_t ms) {
    std::int64_t& at = groups[GroupKey(group)];
    at = std::max(at, ms);
}

void ChangeTimes::NoteMove(std::string_view fromGroup, std::string_view fromName,
                           std::string_view toGroup, std::string_view toName) {
    const std::string from = Key(fromGroup, fromName);
    const std::string to = Key(toGroup, toName);
    Place origin{std::string(fromGroup), std::string(fromName)};
    if (const auto earlier = moves.find(from); earlier != moves.end()) {
        origin = std::move(earlier->second);
        moves.erase(earlier);
    }
    if (Key(origin.group, origin.name) == to) {
        moves.erase(to);  // moved back where it was
    } else {
        moves[to] = std::move(origin);
    }
}

void ChangeTimes::NoteGroupMove(std::string_view from, std::string_view to) {
    std::string origin(from);
    if (const auto earlier = groupMoves.find(GroupKey(from)); earlier != groupMoves.end()) {
        origin = std::move(earlier->second);
        groupMoves.erase(earlier);
    }
    if (GroupKey(origin) == GroupKey(to)) {
        groupMoves.erase(GroupKey(to));
    } else {
        groupMoves[GroupKey(to)] = std::move(origin);
    }
}

std::int64_t ChangeTimes::ForGroup(std::string_view group, std::int64_t nowMs) const {
    std::int64_t at = whole;
    if (!groups.empty()) {
        const auto found = groups.find(GroupKey(group));
        if (found != groups.end()) at = std::max(at, found->second);
    }
    return at > 0 ? at : nowMs;
}

std::int64_t ChangeTimes::ForBookmark(std::string_view group, std::string_view name,
                                      std::int64_t nowMs) const {
    std::int64_t at = whole;
    if (!groups.empty()) {
        const auto found = groups.find(GroupKey(group));
        if (found != groups.end()) at = std::max(at, found->second);
    }
    if (!bookmarks.empty()) {
        const auto found = bookmarks.find(Key(group, name));
        if (found != bookmarks.end()) at = std::max(at, found->second);
    }
    return at > 0 ? at : nowMs;
}

}  // namespace vmsync
