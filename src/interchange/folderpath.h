#pragma once
// Folder paths of a browser's bookmark tree, kept short however deep the folders nest.

#include <cstddef>
#include <string>

#include "interchange/text.h"

namespace interchange {

// A group name is cut at 225 bytes when stored, so a path needs no more than its first 225
// bytes and the character that may cross that mark: with 256 kept, every path cut here is
// stored under the same name as its whole, and a tree of any depth costs memory by its size.
inline constexpr std::size_t kMaxFolderPathBytes = 256;

// The path cut to the bound, before a character's continuation bytes (three at most).
inline std::string BoundedFolderPath(std::string path) {
    if (path.size() <= kMaxFolderPathBytes) return path;
    std::size_t cut = kMaxFolderPathBytes;
    while (cut + 3 > kMaxFolderPathBytes &&
           (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    path.resize(cut);
    return path;
}

// The path of a folder inside parent (a bounded path). A path at the bound is its
// subfolders' path too.
inline std::string JoinFolderPath(const std::string& parent, const std::string& name) {
    if (parent.size() + 3 >= kMaxFolderPathBytes) return parent;
    return BoundedFolderPath(text::JoinPath(parent, name.substr(0, kMaxFolderPathBytes)));
}

}  // namespace interchange
