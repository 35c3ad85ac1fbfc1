/*
 * Turns the flat list of group names into nested folders by splitting each name at " / ", and
 * points each group's folder at its bookmarks, indexed beforehand by lower-cased group name.
 */
#include "interchange/foldertree.h"

#include "interchange/text.h"

namespace interchange {

std::vector<std::string> PathParts(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find(" / ", start);
        parts.push_back(
            name.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // One empty part undoes the whole split: "A / " gives "A" and then "", so the name comes
        // back as a single part.
        if (parts.back().empty()) return {name};
        if (end == std::string::npos) return parts;
        start = end + 3;
    }
}

Folder& Folder::Child(const std::string& part) {
    const auto [found, added] = byName.try_emplace(text::AsciiLower(part), nullptr);
    if (added) {
        // Each child has its own allocation, so the pointers in byName stay valid when the vector
        // grows.
        children.push_back(std::make_unique<Folder>());
        children.back()->name = part;
        found->second = children.back().get();
    }
    return *found->second;
}

FolderTree::FolderTree(const std::vector<std::string>& groups,
                       const std::vector<CBookmark>& bookmarks) {
    for (const CBookmark& bookmark : bookmarks) {
        members[text::AsciiLower(bookmark.m_group)].push_back(&bookmark);
    }
    for (const std::string& group : groups) {
        Folder* folder = &top;
        // A text that is not UTF-8 came from a set file written on Windows, shown as
        // Windows-1252.
        const std::string shown = text::IsValidUtf8(group) ? group : text::Windows1252ToUtf8(group);
        for (const std::string& part : PathParts(shown)) folder = &folder->Child(part);
        if (folder->isGroup) continue;
        folder->isGroup = true;
        // Looked up by the group's own bytes, not by shown, because members is keyed by the
        // unconverted m_group.
        const auto found = members.find(text::AsciiLower(group));
        if (found != members.end()) folder->bookmarks = &found->second;
    }
}

}  // namespace interchange
