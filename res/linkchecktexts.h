#pragma once
// What Check Links asks and tells the user.

#include <cstddef>
#include <string>

namespace res::linkchecktext {

// Asked before the whole collection is checked: every site it names is contacted.
inline std::string AskCheckCollection(std::size_t addresses) {
    if (addresses == 1) {
        return "Check Links contacts the site of the collection's one web address to see whether "
               "its page is still there.\n\nCheck it now?";
    }
    return "Check Links contacts the sites of all " + std::to_string(addresses) +
           " web addresses in the collection to see whether their pages are still there.\n\n"
           "Check them now?";
}

// Added to the results when no host name could be looked up at all: those links are refused
// rather than dead.
inline constexpr const char* kNetworkUnreachable =
    "No host name could be looked up: the network seems to be unreachable, so the links whose "
    "host was not found are kept and not ticked. Check again once the network is back.";

}  // namespace res::linkchecktext
