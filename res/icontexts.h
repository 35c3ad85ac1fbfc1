#pragma once
// What Fetch Icons asks and tells the user.

#include <cstddef>
#include <string>

#include "res/translation.h"

namespace res::icontext {

inline std::string Sites(std::size_t n) {
    return TrN("%n site", "%n sites", static_cast<long>(n));
}

// Asked before the sites of the whole collection are contacted.
inline std::string AskFetchCollection(std::size_t sites) {
    if (sites == 1)
        return Tr("Fetch Icons asks the collection's one site for its icon.\n\nFetch it now?");
    return Fill(Tr("Fetch Icons asks each of the %1 of the collection for its icon.\n\nFetch them "
                   "now?"),
                {Sites(sites)});
}

inline constexpr const char* kNothingToFetch =
    "There is no http or https site to fetch an icon of.";
inline std::string NothingToFetchInGroup(const std::string& group) {
    return Fill(Tr("The group \"%1\" has no http or https site to fetch an icon of."), {group});
}

// The progress dialog's line while the icons are fetched.
inline std::string Progress(std::size_t done, std::size_t total) {
    return Fill(Tr("Fetching icons: %1 of %2..."), {std::to_string(done), Sites(total)});
}

// Once the fetch ended (or was cancelled), in one box for all the sites.
inline std::string Fetched(bool cancelled, std::size_t kept, std::size_t asked) {
    const std::string text =
        Fill(Tr("Icons were found for %1 of %2."), {std::to_string(kept), Sites(asked)});
    return cancelled ? Fill(Tr("Fetch Icons was cancelled. %1"), {text}) : text;
}

}  // namespace res::icontext
