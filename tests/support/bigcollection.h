#pragma once
// A large collection for benchmarks: 100,000 bookmarks in 60 groups, realistic names (some
// with accents, one in 200 in Windows-1252) and addresses of 60 characters.

#include <cstddef>

#include "model/collection.h"

struct BigCollection {
    CBookmarkArray bookmarks;
    CStringArray groups;
};

inline constexpr std::size_t kBigCollectionSize = 100000;

// Made once, the same on every run.
const BigCollection& RealisticCollection();

// The bookmarks with about one in twenty made another one's address written differently
// (upper-case scheme and host, a trailing "/", a fragment).
CBookmarkArray WithDuplicates(CBookmarkArray bookmarks);
