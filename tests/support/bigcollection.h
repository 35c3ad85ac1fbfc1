#pragma once
// Large collections for benchmarks: realistic names (some with accents, one in 200 in
// Windows-1252) and addresses of 60 characters, each group's bookmarks side by side as a load
// from the store leaves them. The same arguments make the same collection on every run.

#include <cstddef>

#include "model/collection.h"

struct BigCollection {
    CBookmarkArray bookmarks;
    CStringArray groups;
};

inline constexpr std::size_t kBigCollectionSize = 100000;

// 100,000 bookmarks in 60 groups, made once.
const BigCollection& RealisticCollection();

// `bookmarks` bookmarks spread evenly over `groups` groups (at least one).
BigCollection MakeBigCollection(std::size_t bookmarks, std::size_t groups);

// The bookmarks with about one in twenty made another one's address written differently
// (upper-case scheme and host, a trailing "/", a fragment).
CBookmarkArray WithDuplicates(CBookmarkArray bookmarks);
