#pragma once
// What the main window's group list and status bar tell the user.

#include <cstddef>
#include <string>

#include "res/translation.h"

namespace res::displaytext {

inline constexpr const char* kNoGroups = "There are no groups.";

// The status bar: "3 bookmarks in Work, 120 bookmarks in all" once the whole collection is
// read, without the total before.
inline constexpr const char* kNoGroupsStatus = "No groups";

// The columns of the details (View, Show Tags and Dates) and the row's tooltip.
inline constexpr const char* kTagsColumn = "Tags";
inline constexpr const char* kAddedColumn = "Added";
inline constexpr const char* kChangedColumn = "Changed";
inline std::string TagsTip(const std::string& tags) {
    return Fill(Tr("Tags: %1"), {tags});
}
inline std::string Bookmarks(std::size_t count) {
    return TrN("%n bookmark", "%n bookmarks", static_cast<long>(count));
}
inline std::string Counts(std::size_t shown, const std::string& group) {
    return Fill(Tr("%1 in %2"), {Bookmarks(shown), group});
}
inline std::string CountsWithTotal(std::size_t shown, const std::string& group, std::size_t total) {
    return Fill(Tr("%1 in %2, %3 in all"), {Bookmarks(shown), group, Bookmarks(total)});
}

}  // namespace res::displaytext
