#include "find/duplicates.h"

#include <utf8proc.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "find/fold.h"

namespace vmfind {
namespace {

struct DefaultPort {
    std::string_view scheme;
    std::string_view port;
};
constexpr DefaultPort kDefaultPorts[] = {{"http", "80"}, {"https", "443"}, {"ftp", "21"}};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the scheme before "://", 0 when the address does not start with one.
std::size_t SchemeLength(std::string_view url) {
    if (url.empty() || !IsAsciiLetter(url[0])) return 0;
    std::size_t i = 1;
    while (i < url.size() && (IsAsciiLetter(url[i]) || IsDigit(url[i]) || url[i] == '+' ||
                              url[i] == '-' || url[i] == '.')) {
        ++i;
    }
    return url.substr(i).starts_with("://") ? i : 0;
}

// The port without leading zeros, empty for none; nothing when it is not a port number.
std::optional<std::string> PortNumber(std::string_view port) {
    for (const char c : port) {
        if (!IsDigit(c)) return std::nullopt;
    }
    while (port.size() > 1 && port[0] == '0') port.remove_prefix(1);
    if (port.size() > 5 || (port.size() == 5 && port > "65535")) return std::nullopt;
    return std::string(port);
}

void AppendLowerHost(std::string& out, std::string_view host) {
    const bool unicode = IsValidUtf8(host);
    std::size_t i = 0;
    while (i < host.size()) {
        const auto byte = static_cast<unsigned char>(host[i]);
        if (host[i] == '%' && i + 2 < host.size() && IsHexDigit(host[i + 1]) &&
            IsHexDigit(host[i + 2])) {
            out.append(host, i, 3);
            i += 3;
        } else if (byte < 0x80 || !unicode) {
            out += LowerAscii(host[i]);
            ++i;
        } else {
            utf8proc_int32_t codepoint = 0;
            const utf8proc_ssize_t length =
                utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(host.data() + i),
                                 static_cast<utf8proc_ssize_t>(host.size() - i), &codepoint);
            utf8proc_uint8_t encoded[4];
            const utf8proc_ssize_t written =
                utf8proc_encode_char(utf8proc_tolower(codepoint), encoded);
            out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
            i += static_cast<std::size_t>(length);
        }
    }
}

}  // namespace

std::string ComparableAddress(std::string_view url) {
    const std::size_t schemeLength = SchemeLength(url);
    if (schemeLength == 0) return std::string(url);
    std::string scheme(url.substr(0, schemeLength));
    for (char& c : scheme) c = LowerAscii(c);

    const std::string_view rest = url.substr(schemeLength + 3);
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view remainder = rest.substr(authorityEnd);

    const std::size_t at = authority.rfind('@');
    const std::string_view userInfo =
        at == std::string_view::npos ? "" : authority.substr(0, at + 1);
    const std::string_view hostAndPort = authority.substr(userInfo.size());
    std::string_view host;
    std::string_view port;
    if (hostAndPort.starts_with('[')) {
        const std::size_t close = hostAndPort.find(']');
        if (close == std::string_view::npos) return std::string(url);
        host = hostAndPort.substr(0, close + 1);
        const std::string_view after = hostAndPort.substr(close + 1);
        if (!after.empty() && after[0] != ':') return std::string(url);
        port = after.empty() ? after : after.substr(1);
    } else {
        const std::size_t colon = hostAndPort.find(':');
        host = hostAndPort.substr(0, colon);
        port = colon == std::string_view::npos ? "" : hostAndPort.substr(colon + 1);
    }
    std::optional<std::string> portNumber = PortNumber(port);
    if (!portNumber) return std::string(url);
    for (const DefaultPort& known : kDefaultPorts) {
        if (scheme == known.scheme && *portNumber == known.port) portNumber->clear();
    }

    remainder = remainder.substr(0, remainder.find('#'));
    const std::size_t queryStart = std::min(remainder.find('?'), remainder.size());
    std::string_view path = remainder.substr(0, queryStart);
    const std::string_view query = remainder.substr(queryStart);
    if (path.ends_with('/')) path.remove_suffix(1);

    std::string comparable;
    comparable.reserve(url.size() + 2);
    comparable += scheme;
    comparable += "://";
    comparable += userInfo;
    AppendLowerHost(comparable, host);
    if (!portNumber->empty()) {
        comparable += ':';
        comparable += *portNumber;
    }
    comparable += path;
    comparable += '/';
    comparable += query;
    return comparable;
}

std::vector<std::vector<std::size_t>> FindDuplicates(const CBookmarkArray& bookmarks) {
    const std::size_t count = bookmarks.size();
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::string> keys;
    keys.reserve(count);
    // Each set as a chain from its first member: the next member of the same set, and the
    // last member so far (kept at the first member).
    std::vector<std::size_t> next(count, kNone);
    std::vector<std::size_t> last(count, kNone);
    std::unordered_map<std::string_view, std::size_t> firstWith;
    firstWith.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(ComparableAddress(bookmarks[i].m_url));
        const auto [first, isNew] = firstWith.emplace(keys.back(), i);
        if (isNew) {
            last[i] = i;
        } else {
            next[last[first->second]] = i;
            last[first->second] = i;
        }
    }
    std::vector<std::vector<std::size_t>> sets;
    for (std::size_t i = 0; i < count; ++i) {
        if (last[i] == kNone || last[i] == i) continue;
        std::vector<std::size_t>& set = sets.emplace_back();
        for (std::size_t member = i; member != kNone; member = next[member]) set.push_back(member);
    }
    return sets;
}

}  // namespace vmfind
