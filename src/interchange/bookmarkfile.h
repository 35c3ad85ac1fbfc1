#pragma once
// Export for Browsers: the collection as a Netscape bookmark file, the format Firefox,
// Chromium and buku import, with each group as a folder.

#include <cstdint>
#include <string>
#include <vector>

#include "model/collection.h"

namespace interchange {

// The whole file, lines ended by "\n", for the caller's text-file writer. Groups come in the
// order given, each as a folder of its bookmarks in collection order (a bookmark belongs to
// a group whose name equals its m_group ignoring the case of A to Z); empty groups stay as
// empty folders, and bookmarks of no listed group are left out. `time` (seconds since the
// epoch) is written as every ADD_DATE and LAST_MODIFIED. Names have &, <, > and " escaped;
// a " in an address is written %22, the way browsers write it.
std::string WriteBookmarkFile(const std::vector<std::string>& groups,
                              const std::vector<CBookmark>& bookmarks, std::int64_t time);

}  // namespace interchange
