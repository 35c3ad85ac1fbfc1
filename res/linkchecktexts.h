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

inline std::string Links(std::size_t n) {
    return std::to_string(n) + " " + (n == 1 ? "link" : "links");
}

// Nothing to check: in the whole collection, or in the named group.
inline constexpr const char* kNothingToCheck = "There is no http or https address to check.";
inline std::string NothingToCheckInGroup(const std::string& group) {
    return "The group \"" + group + "\" has no http or https address to check.";
}

// The progress dialog's line while the check runs.
inline std::string Progress(std::size_t checked, std::size_t total) {
    return "Checked " + std::to_string(checked) + " of " + std::to_string(total) + " " +
           (total == 1 ? "link..." : "links...");
}

// The results dialog's columns.
inline constexpr const char* kNameColumn = "Name";
inline constexpr const char* kAddressColumn = "Address";
inline constexpr const char* kVerdictColumn = "Verdict";
inline constexpr const char* kNewAddressColumn = "New address";

// The line over the results, then what OK does.
inline std::string Counts(bool cancelled, std::size_t checked, std::size_t total, std::size_t dead,
                          std::size_t moved, std::size_t refused) {
    std::string text = cancelled
                           ? "Cancelled after " + std::to_string(checked) + " of " + Links(total)
                           : "Checked " + Links(total);
    return text + ": " + std::to_string(dead) + " dead, " + std::to_string(moved) + " moved, " +
           std::to_string(refused) + " refused.\n";
}
inline constexpr const char* kWhatOkDoes =
    "OK applies the ticked rows: dead and refused links are deleted (Restore Deleted Items "
    "brings them back), moved links take their new address.";

// The box shown when no bookmark is to be listed.
inline std::string NothingFound(bool cancelled, std::size_t checked, std::size_t total) {
    if (!cancelled) {
        if (total == 1) return "The link is alive.";
        return "All " + std::to_string(total) + " links are alive.";
    }
    if (checked == 0) return "The check was cancelled before any link answered.";
    return "The check was cancelled after " + std::to_string(checked) + " of " + Links(total) +
           "; none of them is dead, moved or refused.";
}

// Added to the results when no host name could be looked up at all: those links are refused
// rather than dead.
inline constexpr const char* kNetworkUnreachable =
    "No host name could be looked up: the network seems to be unreachable, so the links whose "
    "host was not found are kept and not ticked. Check again once the network is back.";

}  // namespace res::linkchecktext
