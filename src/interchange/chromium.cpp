// The Chromium family: the Bookmarks JSON file of a profile.

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/folderpath.h"
#include "interchange/text.h"

namespace interchange {

using nlohmann::json;

namespace {

std::string StringField(const json& node, const char* key) {
    const auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

struct Root {
    const char* key;
    const char* fallbackName;
};
constexpr std::array<Root, 3> kRoots = {{{"bookmark_bar", "Bookmarks bar"},
                                         {"other", "Other bookmarks"},
                                         {"synced", "Mobile bookmarks"}}};

}  // namespace

LinkSet ParseChromiumBookmarks(std::string_view bytes) {
    const LinkSet malformed =
        FailedRead(ReadStatus::Malformed, "The file is not a Chromium bookmark file.");
    json document;
    try {
        document = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    } catch (const json::exception&) {
        // Parsing without exceptions still throws on a few inputs (a nesting too deep).
        return malformed;
    }
    if (document.is_discarded() || !document.is_object()) return malformed;
    const auto roots = document.find("roots");
    if (roots == document.end() || !roots->is_object()) return malformed;

    text::GroupBuilder groups;
    for (const Root& root : kRoots) {
        const auto found = roots->find(root.key);
        if (found == roots->end() || !found->is_object()) continue;
        std::string name = BoundedFolderPath(StringField(*found, "name"));
        if (name.empty()) name = root.fallbackName;
        struct Visit {
            const json* folder;
            std::string path;
        };
        // Folders nest as deep as the file does: walk them without recursion.
        std::vector<Visit> stack{{&*found, std::move(name)}};
        while (!stack.empty()) {
            Visit visit = std::move(stack.back());
            stack.pop_back();
            const std::size_t slot = groups.Open(visit.path);
            const auto children = visit.folder->find("children");
            if (children == visit.folder->end() || !children->is_array()) continue;
            std::vector<Visit> subfolders;
            for (const json& child : *children) {
                if (!child.is_object()) continue;
                const std::string type = StringField(child, "type");
                if (type == "url") {
                    std::string address = StringField(child, "url");
                    if (IsSkippedAddress(address)) continue;
                    std::string title = StringField(child, "name");
                    if (title.empty()) title = address;
                    groups.Add(slot, Link{std::move(title), std::move(address)});
                } else if (type == "folder") {
                    subfolders.push_back(
                        {&child, JoinFolderPath(visit.path, StringField(child, "name"))});
                }
            }
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
                stack.push_back(std::move(*it));
            }
        }
    }
    LinkSet result;
    result.origin = Origin::Chromium;
    result.groups = groups.Take(false);
    return result;
}

}  // namespace interchange
