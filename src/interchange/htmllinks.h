#pragma once
// Extract Links From Internet Document: the links of an HTML file, read as a stream by
// libxml2's HTML parser (no document tree is built, so a bookmark file of 100,000 links costs
// little more than its links).

#include <string_view>

#include "interchange/links.h"

namespace interchange {

// Reads the links of an HTML document of any of three kinds, told apart by the reader:
// - a browser's Netscape bookmark file, told by its <!DOCTYPE NETSCAPE-Bookmark-file-1>
//   wherever it stands or, without one, by a folder (an <H3> in a <DL> followed by the <DL> of
//   its contents): one group per folder holding links, named by its path from the top
//   ("Bookmarks Toolbar / News", cut after 1,024 bytes); the top's own links go to a group
//   named after the file's <H1> ("Bookmarks" when it has none). Groups come in file order,
//   each before its subfolders; folders of one path share a group, an unnamed folder is
//   "(no name)", empty folders give no group; place: and javascript: links and links in a
//   <DD> description are left out. Origin::BookmarkFile.
// - our own "Save As Internet Document": every [GROUP] heading becomes a group again (empty
//   ones too), names and addresses exactly as written, so the collection comes back the same
//   (Origin::CollectionDocument); the one-group form has no headings and its links go to the
//   group on show (Origin::GroupDocument).
// - any other page: its <a href> links, resolved against <base href> and pageAddress (which
//   may be empty for a file), go to the group on show; a link's name is its text with white
//   space collapsed, or its address when it has no text. Origin::WebPage.
// The page's charset (a byte-order mark, <meta charset> or http-equiv Content-Type) is
// converted to UTF-8; without one, UTF-8 is assumed when the bytes are valid UTF-8 and
// Windows-1252 otherwise. Bytes that are not text give ReadStatus::NotText; a document
// without links gives an Ok result with no groups. Hostile markup costs time in proportion to
// its size: of a tag's attributes only the first 100 (and an href) are read, and an end tag
// that would close more than the 256 innermost open elements is not read.
LinkSet ExtractLinks(std::string_view bytes, std::string_view pageAddress = {});

}  // namespace interchange
