#pragma once
// What Fetch Icons asks and tells the user.

#include <cstddef>
#include <string>

namespace res::icontext {

inline std::string Sites(std::size_t n) {
    return std::to_string(n) + " " + (n == 1 ? "site" : "sites");
}

// Asked before the sites of the whole collection are contacted.
inline std::string AskFetchCollection(std::size_t sites) {
    if (sites == 1)
        return "Fetch Icons asks the collection's one site for its icon.\n\nFetch it now?";
    return "Fetch Icons asks each of the " + Sites(sites) +
           " of the collection for its icon.\n\nFetch them now?";
}

inline constexpr const char* kNothingToFetch =
    "There is no http or https site to fetch an icon of.";
inline std::string NothingToFetchInGroup(const std::string& group) {
    return "The group \"" + group + "\" has no http or https site to fetch an icon of.";
}

// The progress dialog's line while the icons are fetched.
inline std::string Progress(std::size_t done, std::size_t total) {
    return "Fetching icons: " + std::to_string(done) + " of " + Sites(total) + "...";
}

// Once the fetch ended (or was cancelled), in one box for all the sites.
inline std::string Fetched(bool cancelled, std::size_t kept, std::size_t asked) {
    std::string text = cancelled ? "Fetch Icons was cancelled. " : "";
    return text + "Icons were found for " + std::to_string(kept) + " of " + Sites(asked) + ".";
}

}  // namespace res::icontext
