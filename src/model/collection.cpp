#include "model/collection.h"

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
