#pragma once
// What Find and Find Duplicates show the user beside the counts the find library words.

#include <cstddef>
#include <string>

#include "res/translation.h"

namespace res::findtext {

// The lists' column headings.
inline constexpr const char* kNameColumn = "Name";
inline constexpr const char* kGroupColumn = "Group";
inline constexpr const char* kAddressColumn = "Address";
inline constexpr const char* kSetColumn = "Set";

// Added to the count of matches when not all of them are listed.
inline std::string FirstListed(std::size_t listed) {
    return TrN(" (the first %n are listed)", " (the first %n are listed)",
               static_cast<long>(listed));
}

// While the index or the scan runs on a worker.
inline constexpr const char* kPreparingFind = "Preparing the search...";
inline constexpr const char* kLookingForDuplicates = "Looking for duplicates...";
inline constexpr const char* kNoDuplicates = "No duplicate bookmarks were found.";

}  // namespace res::findtext
