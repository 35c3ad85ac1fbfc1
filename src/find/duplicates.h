#pragma once
// Find Duplicates: bookmarks, in any group, whose addresses lead to the same place once the
// differences that do not change where an address leads are taken away.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/bookmark.h"

namespace vmfind {

// The form an address is compared in; two bookmarks are duplicates when these are equal.
// An address of the form scheme://authority[path][?query][#fragment] becomes
//   the scheme in lower case, "://",
//   the user info as it is (up to the last "@" of the authority),
//   the host in lower case (an IPv6 host in brackets included; percent escapes keep their
//     case, a host that is valid UTF-8 is lowered letter by letter, any other only in ASCII),
//   ":" and the port as a number, unless it is empty or the scheme's default (http 80,
//     https 443, ftp 21),
//   the path with one trailing "/" taken away and then one "/" put at its end, so that an
//     empty path, "/", "/b" and "/b/" compare as "/", "/", "/b/", "/b/",
//   the query as it is, "?" included; the fragment is dropped.
// Any other address (no "scheme://", a port that is not a number up to 65535, a bracket host
// not followed by a port or the end) is returned as it is, to be compared exactly. The form is
// for comparing only: it is not always an address that leads to the same place.
std::string ComparableAddress(std::string_view url);

// The sets of bookmarks whose comparable addresses are equal, as indexes into the collection:
// each set in collection order (the first is the one to keep), the sets ordered by their
// first member. Bookmarks without a duplicate are in no set.
std::vector<std::vector<std::size_t>> FindDuplicates(const CBookmarkArray& bookmarks);

}  // namespace vmfind
