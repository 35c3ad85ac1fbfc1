// The Chromium family: profile folders and their Bookmarks JSON file.

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/folderpath.h"
#include "interchange/text.h"
#include "platform/system/files.h"
#include "res/profiletexts.h"

namespace interchange {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Chromium writes about 460 bytes a bookmark: this holds over a quarter of a million.
constexpr std::size_t kMaxChromiumBookmarksBytes = 128u << 20;

struct Install {
    const char* browser;
    const char* folder;
    const char* kind;
};

constexpr std::array<Install, 12> kInstalls = {{
    {"Chromium", ".config/chromium", nullptr},
    {"Chrome", ".config/google-chrome", nullptr},
    {"Brave", ".config/BraveSoftware/Brave-Browser", nullptr},
    {"Edge", ".config/microsoft-edge", nullptr},
    {"Vivaldi", ".config/vivaldi", nullptr},
    {"Chromium", ".var/app/org.chromium.Chromium/config/chromium", "flatpak"},
    {"Chrome", ".var/app/com.google.Chrome/config/google-chrome", "flatpak"},
    {"Brave", ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser", "flatpak"},
    {"Edge", ".var/app/com.microsoft.Edge/config/microsoft-edge", "flatpak"},
    {"Vivaldi", ".var/app/com.vivaldi.Vivaldi/config/vivaldi", "flatpak"},
    {"Chromium", "snap/chromium/common/chromium", "snap"},
    {"Brave", "snap/brave/current/.config/BraveSoftware/Brave-Browser", "snap"},
}};

// "Default" first, then by name with numbers compared by value ("Profile 2" < "Profile 10").
bool ProfileOrder(const std::string& a, const std::string& b) {
    if ((a == "Default") != (b == "Default")) return a == "Default";
    std::size_t i = 0, j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            std::string_view na = std::string_view(a).substr(i, ei - i);
            std::string_view nb = std::string_view(b).substr(j, ej - j);
            while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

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

std::vector<BrowserProfile> FindChromiumProfiles(const std::string& home) {
    std::vector<BrowserProfile> profiles;
    for (const Install& install : kInstalls) {
        const fs::path folder = fs::path(home) / install.folder;
        std::error_code error;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code ignored;
            if (it->is_directory(ignored) &&
                fs::is_regular_file(it->path() / "Bookmarks", ignored)) {
                names.push_back(it->path().filename().string());
            }
        }
        std::sort(names.begin(), names.end(), ProfileOrder);
        for (const std::string& name : names) {
            std::string label = std::string(install.browser) + " (" + name;
            if (install.kind) label += std::string(", ") + install.kind;
            label += ")";
            profiles.push_back(BrowserProfile{std::move(label), Browser::Chromium,
                                              (folder / name / "Bookmarks").string()});
        }
    }
    return profiles;
}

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

LinkSet ReadChromiumBookmarks(const std::string& bookmarksFile) {
    const WholeFile file = ReadWholeFile(bookmarksFile, kMaxChromiumBookmarksBytes);
    switch (file.status) {
        case WholeFile::Read:
            return ParseChromiumBookmarks(file.bytes);
        case WholeFile::NotRegular:
            return FailedRead(ReadStatus::CannotRead, res::profiletext::kBookmarkFileNotRegular);
        case WholeFile::TooLarge:
            return FailedRead(ReadStatus::CannotRead, res::profiletext::kBookmarkFileTooLarge);
        case WholeFile::Failed:
            break;
    }
    return FailedRead(ReadStatus::CannotRead, "The bookmark file cannot be read.");
}

}  // namespace interchange
