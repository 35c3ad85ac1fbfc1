// Falkon: a profile's bookmarks.json.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "interchange/detailtext.h"
#include "interchange/folderpath.h"
#include "interchange/formats.h"
#include "interchange/jsonformats.h"
#include "interchange/text.h"

namespace interchange {

using nlohmann::json;

namespace {

struct Root {
    const char* key;
    const char* name;  // nullptr: the menu, whose own links form "Bookmarks Menu"
};
constexpr std::array<Root, 3> kRoots = {{{"bookmark_menu", nullptr},
                                         {"bookmark_bar", "Bookmarks Toolbar"},
                                         {"other", "Other Bookmarks"}}};

}  // namespace

namespace jsonformat {

// The "bookmark_menu" key under "roots" is what marks the format. Falkon below expects a document
// that passed this test, since at("roots") throws when the key is absent.
bool IsFalkon(const json& document) {
    if (!document.is_object()) return false;
    const auto roots = document.find("roots");
    return roots != document.end() && roots->is_object() && roots->contains("bookmark_menu");
}

LinkSet Falkon(const json& document) {
    const json& roots = document.at("roots");
    text::GroupBuilder groups;
    for (const Root& root : kRoots) {
        const auto found = roots.find(root.key);
        // A root that is absent or no object is passed over, so the remaining ones are still read.
        if (found == roots.end() || !found->is_object()) continue;
        struct Visit {
            const json* folder;
            std::string path;
        };
        // An empty path stands for the menu itself. Its own links go to "Bookmarks Menu", while
        // its subfolders are joined to the empty path and so do not carry that name. The Visit
        // pointers point into document, which stays unchanged during the walk.
        std::vector<Visit> stack{{&*found, root.name ? root.name : std::string()}};
        while (!stack.empty()) {
            Visit visit = std::move(stack.back());
            stack.pop_back();
            const std::size_t slot =
                groups.Open(visit.path.empty() ? std::string("Bookmarks Menu") : visit.path);
            const auto children = visit.folder->find("children");
            if (children == visit.folder->end() || !children->is_array()) continue;
            std::vector<Visit> subfolders;
            for (const json& child : *children) {
                if (!child.is_object()) continue;
                const std::string type = StringField(child, "type");
                if (type == "url") {
                    std::string address(text::TrimHtmlSpace(StringField(child, "url")));
                    // Tested before NameOr, which falls back to the address and needs something
                    // visible in it.
                    if (detail::IsSkipped(address)) continue;
                    CDetails details;
                    details.note = detail::NoteText(StringField(child, "description"));
                    details.keyword = text::VisibleText(StringField(child, "keyword"));
                    // Braced initialisers run left to right, so NameOr reads address before the
                    // next one moves it away. Swapping them, or using a parenthesised call, would
                    // lose the fallback name.
                    Link link{detail::NameOr(StringField(child, "name"), address),
                              std::move(address)};
                    link.details = CDetailsRef(std::move(details));
                    groups.Add(slot, std::move(link));
                } else if (type == "folder") {
                    subfolders.push_back(
                        {&child, JoinFolderPath(visit.path,
                                                text::VisibleText(StringField(child, "name")))});
                }
            }
            // The stack hands out the last entry first. Pushing in reverse means that of
            // subfolders A and B, A and all below it are walked before B.
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
                stack.push_back(std::move(*it));
            }
        }
    }
    LinkSet result;
    result.origin = Origin::Falkon;
    result.groups = groups.Take(false);
    return result;
}

}  // namespace jsonformat

LinkSet ReadFalkonBookmarks(std::string_view bytes) {
    const json document = jsonformat::Parse(bytes);
    // A failed parse is told by the discarded value, and both failures give the same message.
    if (document.is_discarded() || !jsonformat::IsFalkon(document)) {
        return FailedRead(ReadStatus::Malformed, "The file is not a Falkon bookmark file.");
    }
    return jsonformat::Falkon(document);
}

}  // namespace interchange
