#pragma once
// The collection as tests compare it: bookmarks as (name, address) pairs.

#include <string>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs in order, for comparing where the order does not matter.
Pairs Sorted(Pairs pairs);
// The bookmarks of a group in the collection's order, compared exactly.
Pairs InGroup(const std::string& group);
