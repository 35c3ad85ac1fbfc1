#pragma once
// The sites' icons a browser keeps, read from a private copy of its icon database: Firefox's
// favicons.sqlite (moz_icons, moz_icons_to_pages, moz_pages_w_icons) and a Chromium-family
// Favicons file (favicons, favicon_bitmaps, icon_mapping). Opened only for reading, only their
// plain tables, for at most the budget; icons over 100 KB are left out.

#include <chrono>
#include <string>
#include <vector>

#include "interchange/links.h"

namespace interchange {

enum class IconStore { Firefox, Chromium };

// For each page (or, Firefox's root icons, each /favicon.ico) the icon whose width is nearest
// 32 pixels, as bytes (LinkSet::Icon::uri false). Nothing for a copy that is not such a
// database, or that takes too long.
std::vector<LinkSet::Icon> ReadIconStoreCopy(const std::string& copy, IconStore store,
                                             std::chrono::milliseconds budget);

}  // namespace interchange
