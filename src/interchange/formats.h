#pragma once
// The bookmark formats of other programs besides browsers' HTML files, each read by a module
// of its own into groups of links with their details (tags, note, keyword, dates), and the
// reader Extract Links uses, which tells them apart by their bytes.
//
// Every reader: a file that is not what it claims gives ReadStatus::Malformed (with one
// sentence why), one that is but holds no bookmarks an Ok result without groups. A name is
// the title with control characters left out and white space collapsed (the address when
// there is none); place: and javascript: links are left out. Folder paths are joined by " / "
// and cut as the browsers' are (interchange/folderpath.h). Time and memory go with the size
// of the input: JSON nested deeper than kMaxJsonNesting or of more than kMaxJsonValues values
// (far more than a backup of a million bookmarks holds) is malformed, an LZ4 block is unpacked
// only into the size its header gives, and that at most kMaxUnpackedBytes; CSV is read a row at
// a time, at most 64 fields a row.

#include <cstddef>
#include <string>
#include <string_view>

#include "interchange/links.h"

namespace interchange {

inline constexpr std::size_t kMaxJsonNesting = 512;
inline constexpr std::size_t kMaxJsonValues = 16u << 20;
inline constexpr std::size_t kMaxUnpackedBytes = 256u << 20;

// True when the bytes start with Firefox's "mozLz40\0" header.
bool IsMozLz4(std::string_view bytes);

// Firefox's bookmark backup: a bookmarkbackups/*.jsonlz4 file ("mozLz40\0", the unpacked size
// as 32 bits little-endian, an LZ4 block) or the plain JSON that Firefox's "Backup..." writes.
// The roots as Import From Browser reads places.sqlite: the menu's own links in "Bookmarks
// Menu" and its folders as top-level paths, then "Bookmarks Toolbar", "Other Bookmarks" and
// "Mobile Bookmarks"; the tags root is left out. Each bookmark's tags (its "tags", comma-
// separated), keyword, description annotation as note, and dateAdded/lastModified
// (microseconds) come along. Origin::FirefoxBackup.
LinkSet ReadFirefoxBackup(std::string_view bytes);

// A Falkon profile's bookmarks.json: its roots bookmark_menu (as Firefox's menu),
// bookmark_bar ("Bookmarks Toolbar") and other ("Other Bookmarks"); each bookmark's
// description as note and its keyword. Origin::Falkon.
LinkSet ReadFalkonBookmarks(std::string_view bytes);

// Pinboard's JSON export (an array of posts): href, description as name, extended as note,
// tags split at blanks, time (ISO 8601) as both dates; every post in the group "Pinboard".
// Origin::Pinboard.
LinkSet ReadPinboardJson(std::string_view bytes);

// Pocket's CSV export (title,url,time_added,tags,status, columns in any order): tags split at
// "|", time_added (seconds) as both dates; status "archive" in the group "Pocket / Archive",
// any other in "Pocket / Unread". Origin::Pocket.
LinkSet ReadPocketCsv(std::string_view bytes);

// Raindrop's CSV export (title,note,excerpt,url,folder,tags,created, columns in any order):
// the folder as the group (its "/" parts joined by " / "; "Raindrop" for none), tags split at
// commas, the note (the excerpt when there is none) and created (ISO 8601) as both dates.
// Origin::Raindrop.
LinkSet ReadRaindropCsv(std::string_view bytes);

// Extract Links: the format told by the bytes, not the file name. A "mozLz40" header is a
// Firefox backup; JSON is ours (its "format"), Firefox's backup (its root folder), Falkon's
// (roots with bookmark_menu) or Chromium's (other roots) bookmarks, or Pinboard's (an array);
// XML whose top element is <xbel> is XBEL; a CSV whose first row names url with status or
// time_added is Pocket's, with folder, excerpt or created Raindrop's; anything else is read as
// HTML by ExtractLinks (Netscape bookmark files, our documents, web pages). JSON of no known
// shape is malformed.
LinkSet ReadLinksFile(std::string_view bytes, std::string_view pageAddress = {});

}  // namespace interchange
