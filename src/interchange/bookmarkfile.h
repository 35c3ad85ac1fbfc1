#pragma once
// Export for Browsers: the collection as a Netscape bookmark file, the format Firefox,
// Chromium and buku import, with each group as a folder.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/bookmark.h"

namespace interchange {

// The whole file, lines ended by "\n", for the caller's text-file writer. A group's " / " path
// ("Bookmarks Toolbar / Work / Docs") is written as nested folders, each folder's bookmarks
// before its subfolders; folders come in the order of the first group under them and share
// one folder where their names differ only in the case of A to Z; a name with an empty part
// is one folder. The group "Bookmarks Toolbar" is written as the browser's toolbar
// (PERSONAL_TOOLBAR_FOLDER), "Other Bookmarks" as its other bookmarks
// (UNFILED_BOOKMARKS_FOLDER), and the bookmarks of "Bookmarks Menu" at the top of the file
// under its name as the heading, where Firefox puts its menu; the names Firefox's readers give
// its own folders, so its tree comes back as it was. Bookmarks come in collection order (a
// bookmark belongs to a group whose name equals its m_group ignoring the case of A to Z);
// empty groups stay as empty folders, and bookmarks of no listed group are left out. `time`
// (seconds since the epoch) is written as every ADD_DATE and LAST_MODIFIED. A text that is
// not UTF-8 is written as the window shows it, Windows-1252 in UTF-8. Names have &, <, > and
// " escaped; a " in an address is written %22, the way browsers write it. iconOf, when given,
// names a bookmark's site icon as a data URI, written as its ICON (empty: none).
std::string WriteBookmarkFile(
    const std::vector<std::string>& groups, const std::vector<CBookmark>& bookmarks,
    std::int64_t time, const std::function<std::string(const std::string& url)>& iconOf = {});

}  // namespace interchange
