#pragma once
// Addresses as links in a page give them: a reference resolved against the page's base by
// the program's one resolver (platform/ground/uri.h).

#include <string>
#include <string_view>

namespace interchange {

// True when the text starts with a URI scheme and its colon ("https:", "mailto:").
bool HasScheme(std::string_view text);

// The reference resolved against base as RFC 3986 section 5 resolves it, after the blanks a
// page may put around an href are trimmed and its tabs and line breaks dropped. A reference
// with a scheme comes back as it is; so does any reference when base has no scheme (a page
// read from a file of unknown address).
std::string ResolveAddress(std::string_view reference, std::string_view base);

}  // namespace interchange
