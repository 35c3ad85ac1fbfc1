/*
 * Turns the bookmarks of the global g_bookmarks into name and address pairs, which a test can sort
 * before comparing.
 */
#include "support/bookmarks.h"

#include <algorithm>

#include "model/collection.h"

Pairs Sorted(Pairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

Pairs InGroup(const std::string& group) {
    Pairs out;
    for (const CBookmark& b : g_bookmarks) {
        if (b.m_group == group) out.emplace_back(b.m_name, b.m_url);
    }
    return out;
}
