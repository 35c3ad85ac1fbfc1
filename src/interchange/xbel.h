#pragma once
// XBEL, the XML bookmark format of KDE (Konqueror and its bookmark editor), floccus and
// others: reading it into groups of links and writing the collection as it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/links.h"
#include "model/bookmark.h"

namespace interchange {

// Reads an XBEL file: each <folder> holding links becomes a group named by its path of titles
// from the top ("Bookmarks Toolbar / News", cut as the browsers' paths are); the top's own
// links go to the group "Bookmarks". A <bookmark href>'s <title> is its name (its address when
// it has none), its <desc> its note, its added and modified attributes (ISO 8601) its dates,
// and the freedesktop <bookmark:group> names in its <info><metadata> its tags. Separators,
// aliases and place: or javascript: links are left out; folders without links give no group.
// The XML is read with no entity ever expanded, no DTD loaded and no network used: a
// reference to an entity the file declares is dropped. A file that is not well-formed XML or
// whose top element is not <xbel> gives ReadStatus::Malformed; nesting deeper than 256
// elements is not well-formed here. Origin::Xbel.
LinkSet ReadXbel(std::string_view bytes);

// True when the bytes start like an XBEL file: an XML declaration, comments or a DOCTYPE and
// then <xbel (within the first 4 KB).
bool LooksLikeXbel(std::string_view bytes);

// The collection as an XBEL 1.0 file in UTF-8: each group's " / " path as nested folders
// (folders shared and ordered as Export for Browsers writes its HTML file), the group
// "Bookmarks Toolbar" marked as the toolbar folder (toolbar="yes", as KDE reads it), each
// bookmark with its title, address, note as <desc>, tags as freedesktop bookmark groups and
// its dates as added and modified (UTC, ISO 8601; `time` where a bookmark has none). Text that
// is not UTF-8 is written as the window shows it, Windows-1252 in UTF-8.
std::string WriteXbel(const std::vector<std::string>& groups,
                      const std::vector<CBookmark>& bookmarks, std::int64_t time);

}  // namespace interchange
