#pragma once
// Vellumark JSON: the whole collection, lossless (docs/vellumark-json.md): group order,
// bookmark order, every detail, and names and addresses as their bytes.

#include <string>
#include <string_view>
#include <vector>

#include "interchange/links.h"
#include "model/bookmark.h"

namespace interchange {

inline constexpr const char* kVellumarkJsonFormat = "vellumark-bookmarks";
inline constexpr int kVellumarkJsonVersion = 1;

// The file: UTF-8 JSON, one group or bookmark a line. A text that is not UTF-8 goes as
// base64 under its field's name with "64" appended ("name64"), as the sync file carries it.
std::string WriteVellumarkJson(const std::vector<std::string>& groups,
                               const std::vector<CBookmark>& bookmarks);

struct VellumarkCollection {
    ReadStatus status = ReadStatus::Ok;
    std::string error;
    std::vector<std::string> groups;
    std::vector<CBookmark> bookmarks;
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the file back: exactly the groups and bookmarks written, so writing them again gives
// the same bytes. Another format name, a newer version, a field of the wrong type, a
// bookmark without an address or group, or JSON nested deeper than kMaxJsonNesting give
// ReadStatus::Malformed.
VellumarkCollection ReadVellumarkJson(std::string_view bytes);

// For Extract Links: each group in order (empty ones too), its bookmarks in the file's
// order with their details; a bookmark of a group the file does not list forms a group of its
// group's name after the others. Origin::Vellumark.
LinkSet VellumarkLinks(VellumarkCollection collection);

}  // namespace interchange
