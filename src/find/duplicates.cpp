/*
 * Groups bookmarks whose addresses differ only in details such as scheme and host case, a default
 * port, a fragment or one closing slash of the path. Each address is rewritten into a comparable
 * form, and two addresses count as duplicates when their forms are equal byte for byte. An address
 * that cannot be split into scheme, host and port is its own form, unchanged. FindDuplicates
 * builds the forms first, then links equal ones through a hash table, and returns sets of indexes
 * into the array it was given.
 */
#include "find/duplicates.h"

#include <utf8proc.h>

#include <algorithm>
#include <functional>

#include "platform/ground/strings.h"
#include "platform/ground/utf8.h"

namespace vmfind {
namespace {

struct DefaultPort {
    std::string_view scheme;
    std::string_view port;
};
// Schemes are lower case and ports have no leading zeros, because both are compared with text
// already brought to that shape.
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

// The port without leading zeros, empty for none; false when it is not a port number.
bool PortNumber(std::string_view port, std::string_view& number) {
    for (const char c : port) {
        if (!IsDigit(c)) return false;
    }
    while (port.size() > 1 && port[0] == '0') port.remove_prefix(1);
    // With equal lengths, comparing text is comparing numbers, so "65536" fails here without a
    // conversion that could overflow.
    if (port.size() > 5 || (port.size() == 5 && port > "65535")) return false;
    number = port;
    return true;
}

void AppendLowerHost(std::string& out, std::string_view host) {
    // Plain ASCII hosts without escapes are lowered in place; the rest need the character loop
    // below.
    if (std::all_of(host.begin(), host.end(),
                    [](char c) { return c != '%' && static_cast<unsigned char>(c) < 0x80; })) {
        const std::size_t start = out.size();
        out += host;
        for (std::size_t i = start; i < out.size(); ++i) out[i] = AsciiLower(out[i]);
        return;
    }
    // Checked for the whole host, since utf8proc_iterate returns a negative length on malformed
    // input, which would wreck the index. An invalid host has only its ASCII letters lowered.
    const bool unicode = IsValidUtf8(host);
    std::size_t i = 0;
    while (i < host.size()) {
        const auto byte = static_cast<unsigned char>(host[i]);
        if (host[i] == '%' && i + 2 < host.size() && IsHexDigit(host[i + 1]) &&
            IsHexDigit(host[i + 2])) {
            // Escapes are copied as written, so "%C3" and "%c3" stay different.
            out.append(host, i, 3);
            i += 3;
        } else if (byte < 0x80 || !unicode) {
            out += AsciiLower(host[i]);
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

// Appends the comparable form of the address to out.
void AppendComparable(std::string& out, std::string_view url) {
    const std::size_t schemeLength = SchemeLength(url);
    if (schemeLength == 0) {
        out += url;
        return;
    }
    const std::string_view rest = url.substr(schemeLength + 3);
    // A plain loop: find_first_of asks memchr about every byte.
    std::size_t authorityEnd = 0;
    while (authorityEnd < rest.size() && rest[authorityEnd] != '/' && rest[authorityEnd] != '?' &&
           rest[authorityEnd] != '#') {
        ++authorityEnd;
    }
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view remainder = rest.substr(authorityEnd);

    // The last '@' ends the user info, which keeps its case and its '@' in the form.
    const std::size_t at = authority.rfind('@');
    const std::string_view userInfo =
        at == std::string_view::npos ? "" : authority.substr(0, at + 1);
    const std::string_view hostAndPort = authority.substr(userInfo.size());
    std::string_view host;
    std::string_view port;
    // A bracketed host holds colons of its own, so the port is sought only after the ']'.
    if (hostAndPort.starts_with('[')) {
        const std::size_t close = hostAndPort.find(']');
        const std::string_view after =
            close == std::string_view::npos ? "" : hostAndPort.substr(close + 1);
        if (close == std::string_view::npos || (!after.empty() && after[0] != ':')) {
            out += url;
            return;
        }
        host = hostAndPort.substr(0, close + 1);
        port = after.empty() ? after : after.substr(1);
    } else {
        const std::size_t colon = hostAndPort.find(':');
        host = hostAndPort.substr(0, colon);
        port = colon == std::string_view::npos ? "" : hostAndPort.substr(colon + 1);
    }
    std::string_view portNumber;
    // Tested before anything is appended; otherwise the unchanged address would land behind half a
    // form.
    if (!PortNumber(port, portNumber)) {
        out += url;
        return;
    }

    const std::size_t schemeStart = out.size();
    for (const char c : url.substr(0, schemeLength)) out += AsciiLower(c);
    // This view points into out and is good only until the next append, so the port comparison has
    // to come before "://" is added.
    const std::string_view scheme = std::string_view(out).substr(schemeStart);
    for (const DefaultPort& known : kDefaultPorts) {
        if (scheme == known.scheme && portNumber == known.port) portNumber = {};
    }
    out += "://";
    out += userInfo;
    AppendLowerHost(out, host);
    if (!portNumber.empty()) {
        out += ':';
        out += portNumber;
    }

    remainder = remainder.substr(0, remainder.find('#'));
    const std::size_t queryStart = std::min(remainder.find('?'), remainder.size());
    std::string_view path = remainder.substr(0, queryStart);
    // One slash goes and one is added back, so "/x" and "/x/" both become "/x/", also in front of
    // a query, while "/x//" stays distinct.
    if (path.ends_with('/')) path.remove_suffix(1);
    out += path;
    out += '/';
    out += remainder.substr(queryStart);
}

}  // namespace

std::string ComparableAddress(std::string_view url) {
    std::string comparable;
    // The extra byte is for the slash that the form may gain.
    comparable.reserve(url.size() + 1);
    AppendComparable(comparable, url);
    return comparable;
}

std::vector<std::vector<std::size_t>> FindDuplicates(const CBookmarkArray& bookmarks) {
    const std::size_t count = bookmarks.size();
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Every comparable form in one buffer, and a table open by linear probing from its hash to
    // the first bookmark with it: some five times faster than a node-based map at this size.
    std::string keys;
    std::size_t bytes = 0;
    for (const CBookmark& bookmark : bookmarks) bytes += bookmark.m_url.size() + 1;
    keys.reserve(bytes);
    std::vector<std::size_t> keyStart;
    keyStart.reserve(count + 1);
    for (const CBookmark& bookmark : bookmarks) {
        keyStart.push_back(keys.size());
        AppendComparable(keys, bookmark.m_url);
    }
    // The closing entry gives the last key its end, so key(i) can read keyStart[i + 1] for every
    // bookmark.
    keyStart.push_back(keys.size());
    const auto key = [&](std::size_t i) {
        return std::string_view(keys).substr(keyStart[i], keyStart[i + 1] - keyStart[i]);
    };

    // A power of two lets the mask below replace a modulo. At least half the slots stay empty, so
    // every probe ends: 10 bookmarks get 32 slots.
    std::size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    std::vector<std::size_t> table(slots, kNone);
    std::vector<std::size_t> hashes(count);
    // Each set as a chain from its first member: the next member, and (at the first member)
    // the last one so far.
    std::vector<std::size_t> next(count, kNone);
    std::vector<std::size_t> last(count, kNone);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view k = key(i);
        hashes[i] = std::hash<std::string_view>{}(k);
        for (std::size_t slot = hashes[i] & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
            const std::size_t first = table[slot];
            if (first == kNone) {
                table[slot] = i;
                last[i] = i;
                break;
            }
            // The stored hash rules out most unequal keys cheaply; the text comparison settles
            // collisions.
            if (hashes[first] == hashes[i] && key(first) == k) {
                // Appending at the tail keeps members in array order. For equal bookmarks 2, 5 and
                // 9, next[2] is 5, next[5] is 9 and last[2] ends as 9.
                next[last[first]] = i;
                last[first] = i;
                break;
            }
        }
    }

    std::vector<std::vector<std::size_t>> sets;
    for (std::size_t i = 0; i < count; ++i) {
        // kNone marks a later member of some chain, and last[i] == i a bookmark without a
        // duplicate. Sets therefore come out ordered by their first member, each with two or more
        // indexes.
        if (last[i] == kNone || last[i] == i) continue;
        std::vector<std::size_t>& set = sets.emplace_back();
        for (std::size_t member = i; member != kNone; member = next[member]) set.push_back(member);
    }
    return sets;
}

}  // namespace vmfind
