/*
 * Turns typed addresses and Location values into normalised http or https addresses with libcurl's
 * URL parser. The scheme is tested first, so text without a web scheme is turned away before any
 * parsing. What passes is parsed, then described as the text to request plus two keys, one for the
 * per-host limit and one for finding loops. A redirect target is resolved against its base and
 * then goes through the same description, so typed addresses and redirects are held to the same
 * conditions.
 */
#include "linkcheck/address.h"

#include <curl/curl.h>

#include <memory>
#include <string_view>

#include "platform/ground/strings.h"
#include "platform/ground/uri.h"

namespace linkcheck {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string LowerAscii(const std::string& text) {
    return FoldCase(text);
}

// Copies one component out of the handle. libcurl allocates the string, so it goes back through
// curl_free once copied; a component the address lacks, such as a fragment, ends as an error code
// and so as nothing.
std::optional<std::string> Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, flags) != CURLUE_OK || value == nullptr) return {};
    std::string text = value;
    curl_free(value);
    return text;
}

Url Parse(const std::string& address) {
    Url url(curl_url());
    if (!url) return {};
    // Encoding spaces and non-ASCII bytes is what a browser does with a typed address.
    if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_URLENCODE) != CURLUE_OK) {
        return {};
    }
    return url;
}

bool IsWebScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

// An IP address or the machine itself is reached without asking a name server, so reaching it
// says nothing about whether names can be looked up.
bool IsLookedUpName(std::string_view host) {
    // libcurl returns an IPv6 host in its brackets, so the first character is enough to tell.
    if (host.empty() || host.front() == '[') return false;
    if (host.find_first_not_of("0123456789.") == std::string_view::npos) return false;
    // The dot that ends a fully qualified name is dropped, so "localhost." compares equal to
    // "localhost".
    if (host.back() == '.') host.remove_suffix(1);
    return host != "localhost" && !host.ends_with(".localhost");
}

std::optional<WebAddress> Describe(CURLU* url) {
    const std::optional<std::string> scheme = Part(url, CURLUPART_SCHEME);
    const std::optional<std::string> host = Part(url, CURLUPART_HOST);
    const std::optional<std::string> port = Part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    const std::optional<std::string> text = Part(url, CURLUPART_URL);
    if (!scheme || !IsWebScheme(LowerAscii(*scheme)) || !host || host->empty() || !port || !text) {
        return {};
    }
    WebAddress address;
    address.url = *text;
    address.hostKey = LowerAscii(*host) + ":" + *port;
    address.lookedUp = IsLookedUpName(LowerAscii(*host));
    Url loop(curl_url_dup(url));
    if (!loop) return {};
    curl_url_set(loop.get(), CURLUPART_FRAGMENT, nullptr, 0);
    curl_url_set(loop.get(), CURLUPART_HOST, LowerAscii(*host).c_str(), 0);
    const std::optional<std::string> loopText =
        Part(loop.get(), CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
    if (!loopText) return {};
    address.loopKey = *loopText;
    return address;
}

}  // namespace

// Reads up to the first colon and gives up at a character no scheme may hold: "a/b:c" has no
// scheme because the slash comes first.
std::string SchemeOf(std::string_view address) {
    if (address.empty() || !IsAsciiAlpha(address.front())) return {};
    for (std::size_t i = 1; i < address.size(); ++i) {
        const char c = address[i];
        if (c == ':') return LowerAscii(std::string(address.substr(0, i)));
        const bool schemeChar =
            IsAsciiAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!schemeChar) return {};
    }
    return {};
}

// The result points into the caller's text, which must outlive it.
std::string_view TrimBlanks(std::string_view address) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!address.empty() && blank(address.front())) address.remove_prefix(1);
    while (!address.empty() && blank(address.back())) address.remove_suffix(1);
    return address;
}

std::optional<WebAddress> ParseWebAddress(std::string_view address) {
    if (!IsWebScheme(SchemeOf(address))) return {};
    Url url = Parse(std::string(address));
    if (!url) return {};
    return Describe(url.get());
}

RedirectTarget ResolveRedirect(const std::string& base, std::string_view location) {
    location = TrimBlanks(location);
    // The kind starts as Unusable, so an early return that leaves it alone reports a failure.
    RedirectTarget target;
    if (location.empty()) return target;
    // An empty scheme means a relative reference, which goes on to be resolved against base.
    const std::string scheme = SchemeOf(location);
    if (!scheme.empty() && !IsWebScheme(scheme)) {
        target.kind = RedirectTarget::Kind::OtherScheme;
        target.url = std::string(location);
        return target;
    }
    Url baseUrl = Parse(base);
    if (!baseUrl) return target;
    const std::optional<std::string> baseFragment = Part(baseUrl.get(), CURLUPART_FRAGMENT);
    // Resolved as a page's links are; libcurl then only reads and normalises the result.
    Url url = Parse(ResolveUriReference(location, base));
    if (!url) return target;
    // A redirect without a fragment keeps the one of the address it came from.
    if (baseFragment && !Part(url.get(), CURLUPART_FRAGMENT)) {
        curl_url_set(url.get(), CURLUPART_FRAGMENT, baseFragment->c_str(), 0);
    }
    const std::optional<WebAddress> web = Describe(url.get());
    if (!web) return target;
    target.kind = RedirectTarget::Kind::Web;
    target.url = web->url;
    return target;
}

}  // namespace linkcheck
