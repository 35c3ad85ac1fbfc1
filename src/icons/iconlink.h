#pragma once
// The icon a page names in its head: <link rel="icon" href="...">, resolved against the page's
// address (and its <base href>).

#include <string>
#include <string_view>

namespace icons {

// The most that is read of a page when looking for its icon link.
inline constexpr std::size_t kMaxHeadBytes = 256 * 1024;

// The absolute address of the page's icon, read from the head only (what follows the head, or
// the first kMaxHeadBytes, is never looked at): "icon" and "shortcut icon" before
// "apple-touch-icon", among them a size from 16 to 64 before others, else the first. Empty when
// the head names none, or only a data: or non-web address; then the site's /favicon.ico is tried.
std::string ChooseIconLink(std::string_view page, std::string_view pageUrl);

// The site's /favicon.ico.
std::string FaviconAddress(std::string_view pageUrl);

}  // namespace icons
