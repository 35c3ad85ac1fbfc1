#include "model/collection.h"

CStringArray g_groups;
CBookmarkArray g_bookmarks;
std::string g_currentGroup;
CBookmarkArray g_deletedBookmarks;

void ResetCollection() {
    g_groups = {};
    g_bookmarks = {};
    g_currentGroup.clear();
    g_deletedBookmarks = {};
}
