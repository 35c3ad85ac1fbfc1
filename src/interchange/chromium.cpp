// The Chromium family: the Bookmarks JSON file of a profile.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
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

// A missing field and one of another type both give an empty string, so a badly typed file does
// not make get throw.
std::string StringField(const json& node, const char* key) {
    const auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A Chromium time: microseconds since 1601 as a decimal string; seconds since 1970, 0 for none.
std::int64_t ChromiumTime(const json& node, const char* key) {
    // The whole text must be a number: "13350000000000000" gives 13350000000 seconds since 1601
    // and 1705526400 since 1970. Empty, trailing or overflowing text gives 0, as does a time up to
    // 1970.
    const std::string text = StringField(node, key);
    std::int64_t micros = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), micros);
    if (ec != std::errc{} || end != text.data() + text.size() || micros <= 0) return 0;
    constexpr std::int64_t kFrom1601To1970 = 11'644'473'600;
    const std::int64_t seconds = micros / 1'000'000 - kFrom1601To1970;
    return seconds > 0 ? seconds : 0;
}

// fallbackName is used when the file gives the root no name.
struct Root {
    const char* key;
    const char* fallbackName;
};
// The order here is the order in which the roots are walked.
constexpr std::array<Root, 3> kRoots = {{{"bookmark_bar", "Bookmarks bar"},
                                         {"other", "Other bookmarks"},
                                         {"synced", "Mobile bookmarks"}}};

}  // namespace

LinkSet ParseChromiumBookmarks(std::string_view bytes) {
    const LinkSet malformed =
        FailedRead(ReadStatus::Malformed, "The file is not a Chromium bookmark file.");
    json document;
    try {
        // The last argument turns exceptions off, so bad syntax comes back as a discarded value,
        // tested below.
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
        // A missing root is passed over and the others are still read.
        if (found == roots->end() || !found->is_object()) continue;
        std::string name = BoundedFolderPath(StringField(*found, "name"));
        if (name.empty()) name = root.fallbackName;
        struct Visit {
            const json* folder;
            std::string path;
        };
        // Folders nest as deep as the file does: walk them without recursion.
        std::vector<Visit> stack{{&*found, std::move(name)}};
        // Visits hold pointers into document, which stays unchanged until the walk ends.
        while (!stack.empty()) {
            // Taken out before the pop, as the pushes below may move the stack's storage.
            Visit visit = std::move(stack.back());
            stack.pop_back();
            // Opened before the children are looked at, so a folder's slot is asked for ahead of
            // those of its subfolders, and its links go there directly.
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
                    // Copied, not moved: address is still needed for the link.
                    if (title.empty()) title = address;
                    CDetails details;
                    details.added = ChromiumTime(child, "date_added");
                    // The last change Chromium keeps of a link is its last use, where it has
                    // one; a newer one writes date_modified too.
                    details.changed = std::max(ChromiumTime(child, "date_last_used"),
                                               ChromiumTime(child, "date_modified"));
                    groups.Add(slot, Link{std::move(title), std::move(address),
                                          CDetailsRef(std::move(details))});
                } else if (type == "folder") {
                    subfolders.push_back(
                        {&child, JoinFolderPath(visit.path, StringField(child, "name"))});
                }
            }
            // Pushed last to first so that the first comes off first: A, B, C go on as C, B, A,
            // and A with all below it is walked before B.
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
