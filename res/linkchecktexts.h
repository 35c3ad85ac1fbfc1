#pragma once
// What Check Links asks and tells the user.

#include <cstddef>
#include <string>

#include "res/translation.h"

namespace res::linkchecktext {

// Asked before the whole collection is checked: every site it names is contacted.
inline std::string AskCheckCollection(std::size_t addresses) {
    return TrN(
        "Check Links contacts the site of the collection's one web address to see whether "
        "its page is still there.\n\nCheck it now?",
        "Check Links contacts the sites of all %n web addresses in the collection to see "
        "whether their pages are still there.\n\nCheck them now?",
        static_cast<long>(addresses));
}

inline std::string Links(std::size_t n) {
    return TrN("%n link", "%n links", static_cast<long>(n));
}

// Nothing to check: in the whole collection, or in the named group.
inline constexpr const char* kNothingToCheck = "There is no http or https address to check.";
inline std::string NothingToCheckInGroup(const std::string& group) {
    return Fill(Tr("The group \"%1\" has no http or https address to check."), {group});
}

// The progress dialog's line while the check runs.
inline std::string Progress(std::size_t checked, std::size_t total) {
    return Fill(
        TrN("Checked %1 of %n link...", "Checked %1 of %n links...", static_cast<long>(total)),
        {std::to_string(checked)});
}

// The results dialog's columns.
inline constexpr const char* kNameColumn = "Name";
inline constexpr const char* kAddressColumn = "Address";
inline constexpr const char* kVerdictColumn = "Verdict";
inline constexpr const char* kNewAddressColumn = "New address";

// The verdicts and the reasons the check gives, as the results list shows them ("refused:
// timed out"): each is translated where it is shown.
inline constexpr const char* kVerdictWords[] = {"unchecked",
                                                "alive",
                                                "moved",
                                                "refused",
                                                "dead",
                                                "skipped",
                                                "not an http or https address",
                                                "malformed address",
                                                "name lookup failed",
                                                "cancelled",
                                                "timed out",
                                                "out of memory",
                                                "libcurl refused the request",
                                                "redirect without a usable address",
                                                "redirects to a non-web address",
                                                "redirect loop",
                                                "too large",
                                                "no such host",
                                                "connection refused"};

// The line over the results, then what OK does.
inline std::string Counts(bool cancelled, std::size_t checked, std::size_t total, std::size_t dead,
                          std::size_t moved, std::size_t refused) {
    const std::string text =
        cancelled ? Fill(Tr("Cancelled after %1 of %2"), {std::to_string(checked), Links(total)})
                  : Fill(Tr("Checked %1"), {Links(total)});
    return Fill(Tr("%1: %2 dead, %3 moved, %4 refused.\n"),
                {text, std::to_string(dead), std::to_string(moved), std::to_string(refused)});
}
inline constexpr const char* kWhatOkDoes =
    "OK applies the ticked rows: dead and refused links are deleted (Restore Deleted Items "
    "brings them back), moved links take their new address.";

// The box shown when no bookmark is to be listed.
inline std::string NothingFound(bool cancelled, std::size_t checked, std::size_t total) {
    if (!cancelled) {
        return TrN("The link is alive.", "All %n links are alive.", static_cast<long>(total));
    }
    if (checked == 0) return Tr("The check was cancelled before any link answered.");
    return Fill(
        Tr("The check was cancelled after %1 of %2; none of them is dead, moved or refused."),
        {std::to_string(checked), Links(total)});
}

// Added to the results when no host name could be looked up at all: those links are refused
// rather than dead.
inline constexpr const char* kNetworkUnreachable =
    "No host name could be looked up: the network seems to be unreachable, so the links whose "
    "host was not found are kept and not ticked. Check again once the network is back.";

}  // namespace res::linkchecktext
