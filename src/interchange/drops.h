#pragma once
// Links dragged from a browser onto the window: the drag formats browsers offer, read into
// (address, title) pairs. Local files (file: addresses) are not links here: the window takes
// those as dropped shortcut files, so they are left out.

#include <string>
#include <vector>

#include "interchange/links.h"

namespace interchange {

struct DragFormat {
    std::string mimeType;  // as offered: "text/x-moz-url", "text/uri-list", "text/plain"...
    std::string bytes;
};

// Reads the formats in the order given; the first that yields a link gives the result, in
// its own order (name = title, or the address when there is none). Read are:
// - text/x-moz-url: UTF-16LE, lines alternating address and title;
// - text/uri-list: one address a line (CRLF or LF), "#" comment lines skipped;
// - text/plain (any charset parameter; UTF-8): exactly one address, trimmed: something with
//   a scheme followed by "//" ("https://...", "ftp://...") or "mailto:", or a host starting
//   "www." (read as "http://" + it); text holding white space inside is not an address.
// Other types, file:, javascript: and place: addresses are left out. Empty when nothing fits.
std::vector<Link> ParseDroppedLinks(const std::vector<DragFormat>& offered);

}  // namespace interchange
