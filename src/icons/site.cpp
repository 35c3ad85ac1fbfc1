/*
 * Reduces an address to the text that names its site, working left to right over views of the
 * input: scheme first, then the host and port up to the path. A part that does not fit ends the
 * work with an empty string.
 */
#include "icons/site.h"

#include <cctype>

#include "platform/ground/strings.h"

namespace icons {

std::string SiteOf(std::string_view url) {
    std::size_t start = 0;
    while (start < url.size() && (url[start] == ' ' || url[start] == '\t')) ++start;
    url.remove_prefix(start);
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    const std::string scheme = FoldCase(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return {};
    std::string_view rest = url.substr(colon + 3);
    // Cut before the search for '@', since a path or query may hold one too: "host/a@b" must give
    // "host".
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    std::string_view host = rest;
    std::string_view port;
    // An IPv6 host holds colons of its own, so its port is looked for after the bracket:
    // "[::1]:8080" gives "[::1]" and "8080".
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return {};
        host = rest.substr(0, close + 1);
        std::string_view after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return {};
            port = after.substr(1);
        }
    } else if (const std::size_t c = rest.rfind(':'); c != std::string_view::npos) {
        host = rest.substr(0, c);
        port = rest.substr(c + 1);
    }
    if (host.empty()) return {};
    for (const char ch : host) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte <= ' ' || byte == 0x7F || ch == '\\' || ch == '<' || ch == '>' || ch == '"')
            return {};
    }
    for (const char ch : port) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return {};
    }
    while (port.size() > 1 && port.front() == '0') port.remove_prefix(1);
    // Leading zeros are gone here, so "00080" counts as "80" and matches http's own port below.
    if (port.size() > 5) return {};
    std::string site = scheme + "://" + FoldCase(host);
    const bool ownPort =
        port.empty() || (scheme == "http" && port == "80") || (scheme == "https" && port == "443");
    if (!ownPort) site += ":" + std::string(port);
    return site;
}

}  // namespace icons
