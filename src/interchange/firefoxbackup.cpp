// Firefox's bookmark backups: the mozLz4 container unpacked by liblz4, and the JSON tree of
// the bookmarks inside.

#include <lz4.h>

#include <array>
#include <cstdint>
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

// The length is given because the header ends in a NUL byte: built from the bare literal, the view
// would stop at 7 bytes.
constexpr std::string_view kMozLz4Magic{"mozLz40\0", 8};

struct Root {
    const char* guid;
    const char* rootName;  // the "root" member Firefox gives its roots
    const char* name;      // nullptr: the menu
};
// FirefoxBackup keeps the roots it finds under the same indexes, and reads them in this order
// whatever their order in the file.
constexpr std::array<Root, 4> kRoots = {
    {{"menu________", "bookmarksMenuFolder", nullptr},
     {"toolbar_____", "toolbarFolder", "Bookmarks Toolbar"},
     {"unfiled_____", "unfiledBookmarksFolder", "Other Bookmarks"},
     {"mobile______", "mobileFolder", "Mobile Bookmarks"}}};

// An integer typeCode decides alone, even against a "type" that says otherwise; the string counts
// only when typeCode is missing or not an integer.
bool IsContainer(const json& node) {
    if (!node.is_object()) return false;
    const auto code = node.find("typeCode");
    if (code != node.end() && code->is_number_integer()) return code->get<std::int64_t>() == 2;
    return jsonformat::StringField(node, "type") == "text/x-moz-place-container";
}

bool IsPlace(const json& node) {
    if (!node.is_object()) return false;
    const auto code = node.find("typeCode");
    if (code != node.end() && code->is_number_integer()) return code->get<std::int64_t>() == 1;
    return jsonformat::StringField(node, "type") == "text/x-moz-place";
}

// The description Firefox kept as an annotation (older backups).
std::string Description(const json& node) {
    const auto annos = node.find("annos");
    if (annos == node.end() || !annos->is_array()) return {};
    for (const json& anno : *annos) {
        if (anno.is_object() &&
            jsonformat::StringField(anno, "name") == "bookmarkProperties/description") {
            return jsonformat::StringField(anno, "value");
        }
    }
    return {};
}

Link BookmarkLink(const json& node, std::string address) {
    CDetails details;
    details.tags = detail::SplitTags(jsonformat::StringField(node, "tags"), ',');
    details.keyword = text::VisibleText(jsonformat::StringField(node, "keyword"));
    details.note = detail::NoteText(Description(node));
    details.added = detail::SecondsOf(jsonformat::NumberField(node, "dateAdded"), 1'000'000);
    details.changed = detail::SecondsOf(jsonformat::NumberField(node, "lastModified"), 1'000'000);
    // Braces evaluate their items from left to right, so NameOr reads the address before it is
    // moved from; parentheses would not promise that order.
    Link link{detail::NameOr(jsonformat::StringField(node, "title"), address), std::move(address)};
    link.details = CDetailsRef(std::move(details));
    return link;
}

}  // namespace

bool IsMozLz4(std::string_view bytes) {
    return bytes.substr(0, kMozLz4Magic.size()) == kMozLz4Magic;
}

namespace jsonformat {

bool IsFirefoxBackup(const json& document) {
    if (!IsContainer(document)) return false;
    return StringField(document, "guid") == "root________" ||
           StringField(document, "root") == "placesRoot";
}

LinkSet FirefoxBackup(const json& document) {
    const auto children = document.find("children");
    std::vector<const json*> roots(kRoots.size(), nullptr);
    if (children != document.end() && children->is_array()) {
        for (const json& child : *children) {
            if (!IsContainer(child)) continue;
            const std::string guid = StringField(child, "guid");
            const std::string rootName = StringField(child, "root");
            for (std::size_t i = 0; i < kRoots.size(); ++i) {
                // The first child to match a root keeps it; a later one with the same guid or root
                // name does not replace it.
                if (roots[i] == nullptr &&
                    (guid == kRoots[i].guid || rootName == kRoots[i].rootName)) {
                    roots[i] = &child;
                }
            }
        }
    }
    text::GroupBuilder groups;
    for (std::size_t i = 0; i < kRoots.size(); ++i) {
        if (roots[i] == nullptr) continue;
        struct Visit {
            const json* folder;
            std::string path;
        };
        // The menu starts with an empty path, so its folder "Work" becomes the path "Work", while
        // the toolbar's becomes "Bookmarks Toolbar / Work". The name "Bookmarks Menu" is put in
        // only when the group is opened.
        std::vector<Visit> stack{{roots[i], kRoots[i].name ? kRoots[i].name : std::string()}};
        while (!stack.empty()) {
            Visit visit = std::move(stack.back());
            stack.pop_back();
            const std::size_t slot =
                groups.Open(visit.path.empty() ? std::string("Bookmarks Menu") : visit.path);
            const auto entries = visit.folder->find("children");
            if (entries == visit.folder->end() || !entries->is_array()) continue;
            std::vector<Visit> subfolders;
            for (const json& entry : *entries) {
                if (IsPlace(entry)) {
                    std::string address(text::TrimHtmlSpace(StringField(entry, "uri")));
                    if (detail::IsSkipped(address)) continue;
                    groups.Add(slot, BookmarkLink(entry, std::move(address)));
                } else if (IsContainer(entry)) {
                    // JoinFolderPath gives back the parent's path once that has 253 bytes (253 + 3
                    // >= 256), so folders deeper down open the same group name as their parent.
                    subfolders.push_back(
                        {&entry, JoinFolderPath(visit.path,
                                                text::VisibleText(StringField(entry, "title")))});
                }
            }
            // Pushed backwards because the stack gives back the last one first: of subfolders A
            // and B, B goes in first, so A and everything inside it is read before B.
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
                stack.push_back(std::move(*it));
            }
        }
    }
    LinkSet result;
    result.origin = Origin::FirefoxBackup;
    result.groups = groups.Take(false);
    return result;
}

}  // namespace jsonformat

LinkSet ReadFirefoxBackup(std::string_view bytes) {
    const LinkSet malformed =
        FailedRead(ReadStatus::Malformed, "The file is not a Firefox bookmark backup.");
    // Declared outside the branch because bytes is pointed at it, and Parse reads those bytes
    // after the branch has ended.
    std::string unpacked;
    if (IsMozLz4(bytes)) {
        // The header takes 8 bytes and the size 4; with fewer than 12 the reads below would run
        // past the end.
        if (bytes.size() < kMozLz4Magic.size() + 4) return malformed;
        const auto* size =
            reinterpret_cast<const unsigned char*>(bytes.data()) + kMozLz4Magic.size();
        // The bytes 00 10 00 00 give 0x1000, or 4096, whatever the machine's own byte order.
        const std::uint32_t declared = std::uint32_t(size[0]) | std::uint32_t(size[1]) << 8 |
                                       std::uint32_t(size[2]) << 16 | std::uint32_t(size[3]) << 24;
        const std::string_view block = bytes.substr(kMozLz4Magic.size() + 4);
        // LZ4 packs at most 255 bytes into one: a size past that (or past the bound) lies.
        if (declared > kMaxUnpackedBytes || declared / 255 > block.size() + 1 ||
            block.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
            return FailedRead(ReadStatus::Malformed,
                              "The Firefox bookmark backup is damaged: its size is wrong.");
        }
        // Memory is taken only after the size has passed the checks: a block of 10 bytes admits at
        // most 3059 (3059 / 255 = 11 = 10 + 1), and 3060 is refused. The same limits keep both
        // sizes within the int that LZ4 takes.
        unpacked.resize(declared);
        const int got =
            LZ4_decompress_safe(block.data(), unpacked.data(), static_cast<int>(block.size()),
                                static_cast<int>(declared));
        // A result shorter than declared is refused too: the bytes after it would still be the
        // zeros resize wrote, and they would reach the JSON parser.
        if (got < 0 || static_cast<std::uint32_t>(got) != declared) {
            return FailedRead(ReadStatus::Malformed, "The Firefox bookmark backup is damaged.");
        }
        bytes = unpacked;
    }
    // Plain JSON comes straight here. Parse answers broken or too large JSON with a discarded
    // value instead of throwing, so that case and JSON without the right root folder end in the
    // same result.
    const json document = jsonformat::Parse(bytes);
    if (document.is_discarded() || !jsonformat::IsFirefoxBackup(document)) return malformed;
    return jsonformat::FirefoxBackup(document);
}

}  // namespace interchange
