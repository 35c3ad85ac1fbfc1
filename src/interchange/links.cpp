/*
 * Totals links over the groups, builds failed results and tells readers which addresses to drop.
 */
#include "interchange/links.h"

#include <string_view>
#include <utility>

#include "interchange/text.h"

namespace interchange {

std::size_t LinkSet::LinkCount() const {
    std::size_t count = 0;
    for (const LinkGroup& group : groups) count += group.links.size();
    return count;
}

LinkSet FailedRead(ReadStatus status, std::string error) {
    // Origin stays None and groups stay empty, so a failure carries no links.
    LinkSet result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

bool IsSkippedAddress(const std::string& address) {
    // An address of blanks alone counts as empty.
    const std::string_view trimmed = text::TrimHtmlSpace(address);
    return trimmed.empty() || text::StartsWithNoCase(trimmed, "place:") ||
           text::StartsWithNoCase(trimmed, "javascript:");
}

}  // namespace interchange
