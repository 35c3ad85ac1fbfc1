/*
 * Turns the data offered by a drag into links with a title and an address. ParseDroppedLinks goes
 * through the formats in the order offered, picks a reader by the bare type and returns the first
 * result that is not empty. Each reader converts its bytes to UTF-8 and passes candidates to
 * AddLink, which trims them, drops unwanted ones and copies the rest. That copy matters, because
 * the views point into strings local to the reader.
 */
#include "interchange/drops.h"

#include <string_view>

#include "interchange/address.h"
#include "interchange/text.h"

namespace interchange {

namespace {

// The type without parameters, in lower case: "text/plain;charset=utf-8" is "text/plain".
std::string BareType(std::string_view type) {
    const std::size_t semicolon = type.find(';');
    return text::AsciiLower(text::TrimHtmlSpace(type.substr(0, semicolon)));
}

// Empty lines are kept, because FromMozUrl counts lines in pairs, but a final line break adds
// none: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool Wanted(std::string_view address) {
    return !address.empty() && !text::StartsWithNoCase(address, "file:") &&
           !IsSkippedAddress(std::string(address));
}

void AddLink(std::vector<Link>& links, std::string_view address, std::string_view title) {
    address = text::TrimHtmlSpace(address);
    if (!Wanted(address)) return;
    title = text::TrimHtmlSpace(title);
    links.push_back(Link{std::string(title.empty() ? address : title), std::string(address)});
}

std::vector<Link> FromMozUrl(const std::string& bytes) {
    std::string_view utf16(bytes);
    // FF FE is the byte order mark of little-endian UTF-16; left in, it would become part of the
    // first address.
    if (utf16.substr(0, 2) == "\xFF\xFE") utf16.remove_prefix(2);
    const std::string utf8 = text::Utf16ToUtf8(utf16, true);
    // Some senders end the data with a NUL character.
    const std::string_view content(
        utf8.data(), utf8.find('\0') == std::string::npos ? utf8.size() : utf8.find('\0'));
    const std::vector<std::string_view> lines = Lines(content);
    std::vector<Link> links;
    // Lines alternate between address and title. An address on the last line without a title gets
    // an empty one, which AddLink replaces with the address.
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        AddLink(links, lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string_view{});
    }
    return links;
}

std::vector<Link> FromUriList(const std::string& bytes) {
    std::vector<Link> links;
    const std::string utf8 = text::ValidUtf8(bytes);
    for (const std::string_view line : Lines(utf8)) {
        const std::string_view address = text::TrimHtmlSpace(line);
        // Lines starting with "#" are comments in this format.
        if (address.empty() || address.front() == '#' || !HasScheme(address)) continue;
        AddLink(links, address, {});
    }
    return links;
}

std::vector<Link> FromPlainText(const std::string& bytes) {
    const std::string utf8 = text::ValidUtf8(bytes);
    const std::string_view trimmed = text::TrimHtmlSpace(utf8);
    for (const char c : trimmed) {
        // A blank inside the text means it is more than a single address, so nothing is taken from
        // it.
        if (text::IsHtmlSpace(c)) return {};
    }
    std::vector<Link> links;
    if (HasScheme(trimmed)) {
        const std::size_t colon = trimmed.find(':');
        if (trimmed.substr(colon + 1, 2) == "//"
                ? trimmed.size() > colon + 3
                : text::StartsWithNoCase(trimmed, "mailto:") && trimmed.size() > 7) {
            AddLink(links, trimmed, {});
        }
    } else if (text::StartsWithNoCase(trimmed, "www.") && trimmed.size() > 4) {
        AddLink(links, "http://" + std::string(trimmed), {});
    }
    return links;
}

}  // namespace

std::vector<Link> ParseDroppedLinks(const std::vector<DragFormat>& offered) {
    for (const DragFormat& format : offered) {
        const std::string type = BareType(format.mimeType);
        std::vector<Link> links;
        if (type == "text/x-moz-url") {
            links = FromMozUrl(format.bytes);
        } else if (type == "text/uri-list") {
            links = FromUriList(format.bytes);
        } else if (type == "text/plain") {
            links = FromPlainText(format.bytes);
        }
        // An unknown type, or a format without a usable link, leaves links empty and the next
        // format gets its turn.
        if (!links.empty()) return links;
    }
    return {};
}

}  // namespace interchange
