/*
 * Resolves a relative web address by splitting both texts into parts, choosing parts from one or
 * the other and joining them again; apart from that, it converts between file: addresses and local
 * paths. Relative paths pass through Merge and RemoveDotSegments before Compose writes the result.
 * The parts are views, so the texts they were split from must outlive them.
 */
#include "platform/ground/uri.h"

#include <optional>

namespace {

struct Parts {
    std::string_view scheme;  // without the colon
    std::optional<std::string_view> authority;
    std::string_view path;
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Gives the index of the colon, which is also the scheme's length: 5 for "https:", but 0 for
// "a/b:c", where the slash comes first.
std::size_t SchemeLength(std::string_view text) {
    if (text.empty() || !IsAlpha(text[0])) return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') return i;
        if (!IsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

Parts Split(std::string_view text) {
    Parts parts;
    if (const std::size_t length = SchemeLength(text); length > 0) {
        parts.scheme = text.substr(0, length);
        text.remove_prefix(length + 1);
    }
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        parts.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
        parts.query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (text.substr(0, 2) == "//") {
        text.remove_prefix(2);
        const std::size_t slash = text.find('/');
        parts.authority = text.substr(0, slash);
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash);
    }
    parts.path = text;
    return parts;
}

// Moves one segment at a time to output together with its leading slash, so ".." can drop the last
// one by cutting at the last slash. For "/a/b/../c" output grows to "/a/b", is cut to "/a" and
// ends as "/a/c". A ".." with nothing before it drops nothing.
std::string RemoveDotSegments(std::string_view input) {
    std::string output;
    while (!input.empty()) {
        if (input.substr(0, 3) == "../") {
            input.remove_prefix(3);
        } else if (input.substr(0, 2) == "./") {
            input.remove_prefix(2);
        } else if (input.substr(0, 3) == "/./") {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.substr(0, 4) == "/../" || input == "/..") {
            // The slash after the dots stays in input to lead the next segment; a closing "/.."
            // becomes "/", so the result ends in a slash.
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            const std::size_t last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            break;
        } else {
            // The search skips a leading slash; finding that one would append nothing and loop for
            // ever.
            const std::size_t next = input.find('/', input.front() == '/' ? 1 : 0);
            output.append(input.substr(0, next));
            input = next == std::string_view::npos ? std::string_view{} : input.substr(next);
        }
    }
    return output;
}

// Replaces what follows the base path's last slash: "/a/b" and "c" give "/a/c". After an authority
// with no path a slash is put in, or host and path would run together.
std::string Merge(const Parts& base, std::string_view path) {
    if (base.authority && base.path.empty()) return "/" + std::string(path);
    const std::size_t slash = base.path.rfind('/');
    if (slash == std::string_view::npos) return std::string(path);
    return std::string(base.path.substr(0, slash + 1)) + std::string(path);
}

std::string Compose(std::string_view scheme, const std::optional<std::string>& authority,
                    std::string_view path, const std::optional<std::string_view>& query,
                    const std::optional<std::string_view>& fragment) {
    std::string out(scheme);
    out += ':';
    if (authority) out += "//" + *authority;
    out += path;
    if (query) out += "?" + std::string(*query);
    if (fragment) out += "#" + std::string(*fragment);
    return out;
}

}  // namespace

bool HasUriScheme(std::string_view text) {
    return SchemeLength(text) > 0;
}

std::string ResolveUriReference(std::string_view reference, std::string_view base) {
    if (HasUriScheme(reference) || !HasUriScheme(base)) return std::string(reference);
    const Parts b = Split(base);
    const Parts r = Split(reference);
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string_view> query;
    if (r.authority) {
        authority = std::string(*r.authority);
        path = RemoveDotSegments(r.path);
        query = r.query;
    } else {
        if (b.authority) authority = std::string(*b.authority);
        if (r.path.empty()) {
            path = std::string(b.path);
            query = r.query ? r.query : b.query;
        } else {
            path =
                RemoveDotSegments(r.path.front() == '/' ? std::string(r.path) : Merge(b, r.path));
            query = r.query;
        }
    }
    return Compose(b.scheme, authority, path, query, r.fragment);
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> LocalPathOfFileUri(std::string_view uri) {
    if (uri.size() < 5 || !EqualsAsciiNoCase(uri.substr(0, 5), "file:")) return std::nullopt;
    std::string_view rest = uri.substr(5);
    // In a path these two must come escaped, as %3F and %23, which is how FileUriOfPath writes
    // them.
    if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualsAsciiNoCase(host, "localhost")) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path.push_back(rest[i]);
            continue;
        }
        // Both hex digits must lie inside the text: "%4" at the end fails here.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int high = HexValue(rest[i + 1]);
        const int low = HexValue(rest[i + 2]);
        // A zero byte would end the path early in C calls that take it.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return path;
}

std::string FileUriOfPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // The table is indexed by the unsigned value, as a negative char would shift to an index
        // before its start. Byte 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(kHex[byte >> 4]);
            uri.push_back(kHex[byte & 15]);
        }
    }
    return uri;
}
