#pragma once
// Address handling for the link checker: which addresses are checked, how they are written
// for the request, and where a redirect leads.

#include <optional>
#include <string>
#include <string_view>

namespace linkcheck {

// The scheme of an address in lower case ("http", "mailto"), empty when it has none.
std::string SchemeOf(std::string_view address);

// The address without surrounding blanks (space, tab, CR, LF), as browsers take a typed one.
std::string_view TrimBlanks(std::string_view address);

struct WebAddress {
    std::string url;        // as requested: spaces and non-ASCII bytes percent-encoded
    std::string hostKey;    // lower-case host and port: what the per-host limit counts
    std::string loopKey;    // url without fragment and default port, host in lower case
    bool lookedUp = false;  // the host is a name for the name servers: no IP address, no localhost
};

// An http or https address ready to request; nothing when it cannot be parsed.
std::optional<WebAddress> ParseWebAddress(std::string_view address);

struct RedirectTarget {
    enum class Kind { Web, OtherScheme, Unusable };
    Kind kind = Kind::Unusable;
    std::string url;  // the absolute target (also for OtherScheme)
};

// Where a Location value leads from base (an address ParseWebAddress accepted): relative
// references resolved, the base's fragment kept when the target has none.
RedirectTarget ResolveRedirect(const std::string& base, std::string_view location);

}  // namespace linkcheck
