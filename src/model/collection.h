#pragma once
// The whole in-memory state of the bookmark manager: the group names in selector order, every
// bookmark of every group in one array, the group on show and what was deleted since start-up.

#include <string>
#include <vector>

struct CBookmark {
    std::string m_url;
    std::string m_name;
    std::string m_group;
    friend bool operator==(const CBookmark&, const CBookmark&) = default;
};

using CBookmarkArray = std::vector<CBookmark>;
using CStringArray = std::vector<std::string>;

extern CStringArray g_groups;
extern CBookmarkArray g_bookmarks;
extern std::string g_currentGroup;
extern CBookmarkArray g_deletedBookmarks;

// Upper bound in the framework's sense: size − 1, −1 when empty.
template <typename Array>
int GetUpperBound(const Array& a) {
    return static_cast<int>(a.size()) - 1;
}

// Empties the collection's four objects (their process-start value).
void ResetCollection();
