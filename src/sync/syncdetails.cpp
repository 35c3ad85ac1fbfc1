// A bookmark's details in the synced state: converted, stamped and merged detail by detail.

#include "sync/syncdetails.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "sync/names.h"

namespace vmsync::detail {

namespace {

// The key under which "Work" and "work" meet as one tag. It is used for lookup alone, so entries
// keep the spelling they were given.
std::string TagKey(const std::string& text) {
    std::string key = text;
    for (char& c : key) c = Folded(c);
    return key;
}

// Which of two entries of one tag wins: the newer stamp, at one stamp the tag kept, then the
// bytes (the same on every machine).
bool NewerTag(const SyncedTag& a, const SyncedTag& b) {
    if (a.changed != b.changed) return a.changed > b.changed;
    if (a.removed != b.removed) return !a.removed;
    return a.text > b.text;
}

// The dates carry no stamp and so don't count here. Details that were never stamped give the empty
// Stamp, which sorts them last in MergeDetails.
Stamp Newest(const SyncedDetails& details) {
    Stamp newest = std::max(details.noteChanged, details.keywordChanged);
    for (const SyncedTag& tag : details.tags) newest = std::max(newest, tag.changed);
    return newest;
}

// An order of versions under one newest stamp, by their bytes.
bool Before(const SyncedDetails& a, const SyncedDetails& b) {
    // Larger values come first, and full equality gives false, as std::stable_sort requires. The
    // dates and the note's and keyword's own stamps are left out: versions differing in these
    // alone merge to the same result in either order.
    if (a.note != b.note) return a.note > b.note;
    if (a.keyword != b.keyword) return a.keyword > b.keyword;
    if (a.tags.size() != b.tags.size()) return a.tags.size() > b.tags.size();
    for (std::size_t k = 0; k < a.tags.size(); ++k) {
        if (a.tags[k].text != b.tags[k].text) return a.tags[k].text > b.tags[k].text;
        if (a.tags[k].removed != b.tags[k].removed) return !a.tags[k].removed;
        if (a.tags[k].changed != b.tags[k].changed) return a.tags[k].changed > b.tags[k].changed;
    }
    return false;
}

}  // namespace

CDetailsRef ToDetails(const SyncedDetails& details) {
    CDetails shown;
    for (const SyncedTag& tag : details.tags) {
        if (!tag.removed) shown.tags.push_back(tag.text);
    }
    shown.note = details.note;
    shown.keyword = details.keyword;
    shown.added = details.added;
    shown.changed = details.edited;
    return CDetailsRef(std::move(shown));
}

bool SameDetails(const SyncedDetails& synced, const CDetailsRef& shown) {
    const CDetails& d = shown.Get();
    if (synced.note != d.note || synced.keyword != d.keyword || synced.added != d.added ||
        synced.edited != d.changed)
        return false;
    std::size_t k = 0;
    // Removed tags are skipped while k counts the shown tags matched so far. Order and spelling
    // both matter: a, x (removed), b equals a, b but not b, a. The final check catches shown tags
    // left over.
    for (const SyncedTag& tag : synced.tags) {
        if (tag.removed) continue;
        if (k == d.tags.size() || d.tags[k] != tag.text) return false;
        ++k;
    }
    return k == d.tags.size();
}

SyncedDetails FirstDetails(const CDetailsRef& shown) {
    SyncedDetails details;
    if (!shown) return details;
    const CDetails& d = shown.Get();
    details.note = d.note;
    details.keyword = d.keyword;
    std::unordered_map<std::string, bool> taken;
    for (const std::string& tag : d.tags) {
        // The first spelling of a tag wins, so "Work", "home", "work" become "Work", "home".
        if (taken.emplace(TagKey(tag), true).second) details.tags.push_back({tag, {}, false});
    }
    details.added = std::max<std::int64_t>(d.added, 0);
    details.edited = std::max<std::int64_t>(d.changed, 0);
    return details;
}

SyncedDetails StampDetails(const SyncedDetails& previous, const CDetailsRef& shown,
                           const std::function<Stamp()>& stamp) {
    // A change of dates or of tag order alone gets past this too; it is taken over below without
    // asking for a stamp.
    if (SameDetails(previous, shown)) return previous;
    std::optional<Stamp> made;
    // Asks for the stamp at the first real change and reuses it, so everything changed in one call
    // carries the same stamp.
    const auto now = [&]() -> const Stamp& {
        if (!made) made = stamp();
        return *made;
    };
    const CDetails& d = shown.Get();
    SyncedDetails details;
    details.note = d.note;
    details.noteChanged = d.note == previous.note ? previous.noteChanged : now();
    details.keyword = d.keyword;
    details.keywordChanged = d.keyword == previous.keyword ? previous.keywordChanged : now();
    details.added = std::max<std::int64_t>(d.added, 0);
    details.edited = std::max<std::int64_t>(d.changed, 0);
    std::unordered_map<std::string, const SyncedTag*> before;
    // The pointers refer into previous.tags, which stays untouched for the whole call.
    for (const SyncedTag& tag : previous.tags) before.emplace(TagKey(tag.text), &tag);
    std::unordered_map<std::string, bool> kept;
    for (const std::string& text : d.tags) {
        std::string key = TagKey(text);
        if (!kept.emplace(key, true).second) continue;
        const auto old = before.find(key);
        // A tag keeps its old stamp when it was live with this exact spelling. A respelled tag, or
        // one that comes back after its removal, gets the new stamp; with the old one, the removal
        // could win again in a merge.
        if (old != before.end() && !old->second->removed && old->second->text == text) {
            details.tags.push_back(*old->second);
        } else {
            details.tags.push_back({text, now(), false});
        }
    }
    std::vector<SyncedTag> removed;
    for (const SyncedTag& tag : previous.tags) {
        if (kept.contains(TagKey(tag.text))) continue;
        // A tag no longer shown stays as a removed entry, so that other machines learn of it. One
        // already removed keeps its stamp: renewing it each time would let an old removal beat a
        // later addition elsewhere.
        removed.push_back(tag.removed ? tag : SyncedTag{tag.text, now(), true});
    }
    details.tags.insert(details.tags.end(), removed.begin(), removed.end());
    return details;
}

SyncedDetails MergeDetails(const std::vector<const SyncedDetails*>& given) {
    SyncedDetails merged;
    // Past this point there is at least one version, which the note and keyword pointers rely on
    // when they are read after the loop.
    if (given.empty()) return merged;
    // The newest version first, the same on every machine: its tags' order leads.
    std::vector<const SyncedDetails*> versions = given;
    std::vector<std::pair<Stamp, const SyncedDetails*>> keyed;
    // Each version's newest stamp is computed once here instead of at every comparison of the
    // sort.
    for (const SyncedDetails* v : versions) keyed.emplace_back(Newest(*v), v);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first > y.first;
        return Before(*x.second, *y.second);
    });
    for (std::size_t k = 0; k < keyed.size(); ++k) versions[k] = keyed[k].second;
    const SyncedDetails* note = nullptr;
    const SyncedDetails* keyword = nullptr;
    std::vector<SyncedTag> tags;
    std::unordered_map<std::string, std::size_t> tagAt;
    for (const SyncedDetails* v : versions) {
        // Note and keyword are chosen independently. If A has its note at 10 and keyword at 3, and
        // B has them at 7 and 8, the result takes A's note and B's keyword. At equal stamps the
        // larger text wins, whichever version came first.
        if (!note || v->noteChanged > note->noteChanged ||
            (v->noteChanged == note->noteChanged && v->note > note->note))
            note = v;
        if (!keyword || v->keywordChanged > keyword->keywordChanged ||
            (v->keywordChanged == keyword->keywordChanged && v->keyword > keyword->keyword))
            keyword = v;
        for (const SyncedTag& tag : v->tags) {
            // tagAt maps a tag's key to its index in tags. A newer entry from a later version
            // replaces the old one in place, so the tag keeps the position where it first
            // appeared.
            const auto [at, fresh] = tagAt.try_emplace(TagKey(tag.text), tags.size());
            if (fresh) {
                tags.push_back(tag);
            } else if (NewerTag(tag, tags[at->second])) {
                tags[at->second] = tag;
            }
        }
        // Zero means unknown and must not win as the earliest: additions of 0, 500 and 300 give
        // 300.
        if (v->added != 0 && (merged.added == 0 || v->added < merged.added))
            merged.added = v->added;
        merged.edited = std::max(merged.edited, v->edited);
    }
    merged.note = note->note;
    merged.noteChanged = note->noteChanged;
    merged.keyword = keyword->keyword;
    merged.keywordChanged = keyword->keywordChanged;
    // The tags kept in the order they first came (the winner's first), the removed after.
    std::stable_partition(tags.begin(), tags.end(), [](const SyncedTag& t) { return !t.removed; });
    merged.tags = std::move(tags);
    return merged;
}

}  // namespace vmsync::detail
