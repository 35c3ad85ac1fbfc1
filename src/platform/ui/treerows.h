#pragma once
// A list of names drawn as a tree: "A / B" under "A". The combo boxes that show their entries as
// a tree (the group selector, Move To's targets) and the scenario tool's dump both draw from here.

#include <string>
#include <string_view>
#include <vector>

struct TreeRow {
    std::string text;  // the last part of the path
    int depth = 0;
    int entry = -1;   // the entry the row chooses; -1 for a heading that only holds others
    int parent = -1;  // the row it hangs under, -1 at the top
};

// The rows of entries, parents before their children, siblings in the order the entries first
// name them. A part is matched to a row ignoring ASCII case, so "work / Docs" hangs under the
// group "Work"; every entry gets a row of its own (two groups differing only in case are two
// rows). A path whose parent is not an entry gets a heading. An entry with an empty part (the
// separator at either end, or twice in a row) is not split. Without a separator every entry is
// a row of its own at the top.
std::vector<TreeRow> TreeRows(const std::vector<std::string>& entries, std::string_view separator);

// The rows of the entries' tree that choose an entry, in drawn order: what stepping to the next
// or previous group walks.
std::vector<int> TreeEntryOrder(const std::vector<TreeRow>& rows);
