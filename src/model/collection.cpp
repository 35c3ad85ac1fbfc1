/*
 * Keeps the bookmark collection's globals, finds the bookmarks of one group through a cached
 * index, and picks names that don't clash within a group. Lookups compare the index with the array
 * and remake it only when stale. The naming functions read a group's runs from that index, fill a
 * NameSlots table with the names already held, then claim from it. Groups must be set before names
 * are claimed, since the group decides which names count as taken.
 */
#include "model/collection.h"

#include <unordered_set>

#include "platform/ground/strings.h"

CStringArray g_groups;
CBookmarkArray g_bookmarks;
std::string g_currentGroup;
CBookmarkArray g_deletedBookmarks;
bool g_collectionPartial = false;

namespace {

struct GroupIndex {
    std::uint64_t changes = 0;
    const CBookmark* data = nullptr;
    std::size_t size = 0;
    bool made = false;
    std::unordered_map<std::string, std::vector<BookmarkRun>, NoCaseHash, NoCaseEqual> runs;
};

GroupIndex& Index() {
    static GroupIndex index;
    return index;
}

// Groups A, A, B, a give A the runs {0,2} and {3,1}, and B the run {2,1}. The pointer to the last
// group's runs survives later insertions, because an unordered_map doesn't move its elements when
// it rehashes.
void MakeIndex(GroupIndex& index) {
    index.runs.clear();
    std::vector<BookmarkRun>* last = nullptr;
    std::string_view lastGroup;
    for (std::size_t i = 0; i < g_bookmarks.size(); ++i) {
        const std::string_view group = g_bookmarks[i].m_group;
        // Bookmarks of a group mostly lie together and share their group's text.
        const bool same = last != nullptr &&
                          ((group.data() == lastGroup.data() && group.size() == lastGroup.size()) ||
                           EqualNoCase(group, lastGroup));
        if (!same) {
            auto found = index.runs.find(group);
            if (found == index.runs.end()) found = index.runs.try_emplace(std::string(group)).first;
            last = &found->second;
            lastGroup = group;
        }
        const auto place = static_cast<std::uint32_t>(i);
        if (!last->empty() && last->back().first + last->back().count == place)
            ++last->back().count;
        else
            last->push_back(BookmarkRun{place, 1});
    }
    index.changes = CGroupText::Changes();
    index.data = g_bookmarks.data();
    index.size = g_bookmarks.size();
    index.made = true;
}

}  // namespace

const std::vector<BookmarkRun>& BookmarksOfGroup(std::string_view group) {
    static const std::vector<BookmarkRun> kNone;
    GroupIndex& index = Index();
    // The change count alone would miss a swap of whole arrays, which touches no group text; the
    // data pointer and size catch that. A returned reference holds only until the next remake.
    if (!index.made || index.changes != CGroupText::Changes() || index.data != g_bookmarks.data() ||
        index.size != g_bookmarks.size())
        MakeIndex(index);
    const auto found = index.runs.find(group);
    return found == index.runs.end() ? kNone : found->second;
}

void ResetCollection() {
    // Swapping with empty arrays gives their storage back too.
    CStringArray().swap(g_groups);
    // The index needs no reset here: destroying the old bookmarks raises the change count.
    CBookmarkArray().swap(g_bookmarks);
    std::string().swap(g_currentGroup);
    CBookmarkArray().swap(g_deletedBookmarks);
    g_collectionPartial = false;
}

std::string& NameSlots::SlotOf(std::string_view group, std::string_view name) {
    // The zero byte keeps group "ab" with name "c" apart from group "a" with name "bc". The next
    // call overwrites the result.
    m_slot.assign(group).push_back('\0');
    m_slot.append(name);
    return m_slot;
}

NameSlots::NameSlots(const CBookmarkArray& bookmarks, const CBookmark* skip) {
    m_urls.reserve(bookmarks.size());
    for (const CBookmark& bookmark : bookmarks) {
        // Compared by address, so skip must point into this very array; an equal copy would still
        // hold its slot.
        if (&bookmark != skip) Hold(bookmark);
    }
}

void NameSlots::Hold(const CBookmark& bookmark) {
    m_urls.try_emplace(SlotOf(bookmark.m_group, bookmark.m_name), bookmark.m_url);
}

std::string NameSlots::Claim(std::string_view group, std::string_view name, std::string_view url) {
    bool exactCopy = false;
    return Claim(group, name, url, exactCopy);
}

std::string NameSlots::Claim(std::string_view group, std::string_view name, std::string_view url,
                             bool& exactCopy) {
    // With "News" held for u1 and "News (2)" for u2, a claim of "News" for u3 gets "News (3)",
    // while one for u2 gets "News (2)" as an exact copy.
    for (int n = 1;; ++n) {
        std::string candidate(name);
        if (n > 1) candidate += " (" + std::to_string(n) + ")";
        const auto slot = m_urls.find(std::string_view(SlotOf(group, candidate)));
        exactCopy = slot != m_urls.end();
        if (!exactCopy) {
            // m_slot still holds the key that SlotOf built for this candidate.
            m_urls.emplace(m_slot, url);
            return candidate;
        }
        if (slot->second == url) return candidate;
    }
}

std::string FreeBookmarkName(std::string_view group, std::string_view name, std::string_view url,
                             const CBookmark* self) {
    // The group's own bookmarks, from the index: no look at the rest of the collection.
    NameSlots slots;
    for (const BookmarkRun& run : BookmarksOfGroup(group)) {
        for (std::size_t i = run.first; i < std::size_t{run.first} + run.count; ++i)
            if (&g_bookmarks[i] != self) slots.Hold(g_bookmarks[i]);
    }
    return slots.Claim(group, name, url);
}

void ClaimFreeNames(const std::vector<CBookmark*>& newcomers) {
    if (newcomers.empty()) return;
    const std::unordered_set<const CBookmark*> coming(newcomers.begin(), newcomers.end());
    std::unordered_set<std::string, NoCaseHash, NoCaseEqual> groups;
    NameSlots slots;
    for (const CBookmark* newcomer : newcomers) {
        // Each group is loaded once, however many newcomers it has.
        if (!groups.emplace(newcomer->m_group).second) continue;
        for (const BookmarkRun& run : BookmarksOfGroup(newcomer->m_group)) {
            for (std::size_t i = run.first; i < std::size_t{run.first} + run.count; ++i)
                if (!coming.contains(&g_bookmarks[i])) slots.Hold(g_bookmarks[i]);
        }
    }
    // Runs after all settled names are held, so the order of newcomers decides only among
    // themselves. Renaming leaves the index valid, as only group texts are counted.
    for (CBookmark* newcomer : newcomers)
        newcomer->m_name = slots.Claim(newcomer->m_group, newcomer->m_name, newcomer->m_url);
}
