// Pinboard: the JSON export of a user's posts.

#include <string>
#include <utility>

#include "interchange/detailtext.h"
#include "interchange/formats.h"
#include "interchange/jsonformats.h"
#include "interchange/text.h"

namespace interchange {

using nlohmann::json;

namespace jsonformat {

// An array of objects, the first of which (if any) has an href.
bool IsPinboard(const json& document) {
    // Looks at the first element alone, so a long export is recognised without walking it, and an
    // empty array counts as an export with no posts. Later elements that are not objects are
    // passed over by Pinboard.
    if (!document.is_array()) return false;
    if (document.empty()) return true;
    const json& first = document.front();
    return first.is_object() && first.contains("href");
}

LinkSet Pinboard(const json& document) {
    text::GroupBuilder groups;
    const std::size_t slot = groups.Open("Pinboard");
    for (const json& post : document) {
        if (!post.is_object()) continue;
        std::string address(text::TrimHtmlSpace(StringField(post, "href")));
        if (detail::IsSkipped(address)) continue;
        CDetails details;
        details.tags = detail::SplitTags(StringField(post, "tags"), ' ');
        details.note = detail::NoteText(StringField(post, "extended"));
        details.added = detail::ParseIsoTime(StringField(post, "time")).value_or(0);
        details.changed = details.added;
        // Braced initialisers run left to right, so NameOr reads the address before the move takes
        // it away. Swapping the two members of Link would break that.
        Link link{detail::NameOr(StringField(post, "description"), address), std::move(address)};
        link.details = CDetailsRef(std::move(details));
        groups.Add(slot, std::move(link));
    }
    LinkSet result;
    result.origin = Origin::Pinboard;
    // The group is dropped when no post gave a link, so such an export comes back as Ok with no
    // groups at all.
    result.groups = groups.Take(false);
    return result;
}

}  // namespace jsonformat

LinkSet ReadPinboardJson(std::string_view bytes) {
    const json document = jsonformat::Parse(bytes);
    if (document.is_discarded() || !jsonformat::IsPinboard(document)) {
        return FailedRead(ReadStatus::Malformed, "The file is not a Pinboard export.");
    }
    return jsonformat::Pinboard(document);
}

}  // namespace interchange
