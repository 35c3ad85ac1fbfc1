#pragma once
// The site an address belongs to: its scheme, host and port, the key every site's icon is kept
// under ("https://example.org", "http://example.org:8080").

#include <string>
#include <string_view>

namespace icons {

// "scheme://host[:port]" of an http or https address: scheme and host in lower case, user and
// password left out, the scheme's own port (80, 443) left out. Empty for any other address.
std::string SiteOf(std::string_view url);

}  // namespace icons
