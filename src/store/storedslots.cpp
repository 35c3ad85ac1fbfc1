/*
 * Records touched store slots without duplicates, then pends a deletion for each and pends again
 * the listed bookmarks that still sit in one.
 */
#include "store/storedslots.h"

#include <unordered_set>

#include "platform/ground/strings.h"
#include "store/pending.h"

void StoredSlots::Add(const std::string& group, const std::string& name) {
    // The folded set decides whether a slot is new, while m_slots keeps the first spelling given:
    // "News" then "news" leaves the single entry "News".
    if (m_folded.emplace(FoldCase(group), FoldCase(name)).second) {
        m_slots.emplace_back(group, name);
    }
}

bool StoredSlots::Holds(const CBookmark& bookmark) const {
    return m_folded.contains({FoldCase(bookmark.m_group), FoldCase(bookmark.m_name)});
}

void ResyncStoredSlots(const StoredSlots& slots) {
    for (const auto& [group, name] : slots.Slots()) PendDeletedValue(group, name);
    const std::unordered_set<std::string, NoCaseHash, NoCaseEqual> listed(g_groups.begin(),
                                                                          g_groups.end());
    for (const CBookmark& bookmark : g_bookmarks) {
        if (slots.Holds(bookmark) && listed.contains(bookmark.m_group)) {
            PendStoredBookmark(bookmark);
        }
    }
}
