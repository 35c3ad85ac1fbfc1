#pragma once
// The collection as the folders of its groups' " / " paths, for the writers of files whose
// bookmarks nest in folders (the browsers' HTML file, XBEL).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/bookmark.h"

namespace interchange {

// The folders of a group's " / " path; the whole name when a part of it would be empty, which
// no folder can be named.
std::vector<std::string> PathParts(const std::string& name);

struct Folder {
    std::string name;
    // The bookmarks of the group of this path, when there is one.
    const std::vector<const CBookmark*>* bookmarks = nullptr;
    bool isGroup = false;
    std::vector<std::unique_ptr<Folder>> children;
    std::unordered_map<std::string, Folder*> byName;  // folded like group names

    // The subfolder of that name (ignoring ASCII case), made when missing.
    Folder& Child(const std::string& part);
};

// The groups in their order as a tree of folders (a group's name as the window shows it, in
// UTF-8), each group's folder holding its bookmarks; one pass over the bookmarks.
struct FolderTree {
    FolderTree(const std::vector<std::string>& groups, const std::vector<CBookmark>& bookmarks);
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    std::unordered_map<std::string, std::vector<const CBookmark*>> members;
    Folder top;
};

}  // namespace interchange
