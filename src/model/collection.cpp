#include "model/collection.h"

#include "platform/ground/strings.h"

CStringArray g_groups;
CBookmarkArray g_bookmarks;
std::string g_currentGroup;
CBookmarkArray g_deletedBookmarks;

void ResetCollection() {
    // Swapping with empty arrays gives their storage back too.
    CStringArray().swap(g_groups);
    CBookmarkArray().swap(g_bookmarks);
    std::string().swap(g_currentGroup);
    CBookmarkArray().swap(g_deletedBookmarks);
}

std::string& NameSlots::SlotOf(std::string_view group, std::string_view name) {
    m_slot.assign(group).push_back('\0');
    m_slot.append(name);
    return m_slot;
}

NameSlots::NameSlots(const CBookmarkArray& bookmarks, const CBookmark* skip) {
    m_urls.reserve(bookmarks.size());
    for (const CBookmark& bookmark : bookmarks) {
        if (&bookmark != skip) Hold(bookmark);
    }
}

void NameSlots::Hold(const CBookmark& bookmark) {
    m_urls.try_emplace(SlotOf(bookmark.m_group, bookmark.m_name), bookmark.m_url);
}

std::string NameSlots::Claim(const std::string& group, const std::string& name,
                             const std::string& url) {
    bool exactCopy = false;
    return Claim(group, name, url, exactCopy);
}

std::string NameSlots::Claim(const std::string& group, const std::string& name,
                             const std::string& url, bool& exactCopy) {
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? name : name + " (" + std::to_string(n) + ")";
        const auto slot = m_urls.find(std::string_view(SlotOf(group, candidate)));
        exactCopy = slot != m_urls.end();
        if (!exactCopy) {
            m_urls.emplace(m_slot, url);
            return candidate;
        }
        if (slot->second == url) return candidate;
    }
}

std::string FreeBookmarkName(const std::string& group, const std::string& name,
                             const std::string& url, const CBookmark* self) {
    CBookmarkArray sameGroup;
    for (const CBookmark& bookmark : g_bookmarks) {
        if (&bookmark != self && EqualNoCase(bookmark.m_group, group))
            sameGroup.push_back(bookmark);
    }
    return NameSlots(sameGroup).Claim(group, name, url);
}
