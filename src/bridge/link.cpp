// vellumark:// links read byte by byte: nothing in one can reach past filling in a dialog.

#include "bridge/link.h"

#include <optional>

#include "platform/ground/utf8.h"

namespace bridge {
namespace {

constexpr std::string_view kScheme = "vellumark:";

// Changes only ASCII letters and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    }
    return true;
}

// Gives 0 to 15 for a hex digit of either case and -1 for any other character, which
// PercentDecoded takes as a malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The percent-decoded bytes, or nothing when a % is not followed by two hex digits.
std::optional<std::string> PercentDecoded(std::string_view text) {
    // A '+' is kept as a plus sign and not turned into a space; Bookmarklet's encodeURIComponent
    // writes a space as %20.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" fails here, while "%41" passes and becomes 4
        // * 16 + 1 = 65, the letter A.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; the cast keeps UTF-8 text acceptable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return true;
    }
    return false;
}

}  // namespace

bool IsVellumarkLink(std::string_view text) {
    return StartsWithNoCase(text, kScheme);
}

bool IsAcceptedWebAddress(std::string_view url) {
    if (HasControlCharacter(url)) return false;
    // C1 controls (U+0080..U+009F) hide in a text as well as C0 ones do.
    for (std::size_t i = 0; i + 1 < url.size(); ++i) {
        // In UTF-8 these characters are the byte 0xC2 followed by 0x80 to 0x9F, so the bytes are
        // compared in pairs.
        if (static_cast<unsigned char>(url[i]) == 0xc2 &&
            static_cast<unsigned char>(url[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(url[i + 1]) <= 0x9f) {
            return false;
        }
    }
    for (const std::string_view scheme : {"http://", "https://", "ftp://"}) {
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

// Checks run from the outside in: length, scheme, action, fields, address. The first failure sets
// problem and returns; url and title are filled in only after the last check, so a refused link
// carries neither.
LinkRequest ParseVellumarkLink(std::string_view link) {
    LinkRequest request;
    if (link.size() > kMaxLinkBytes) {
        request.problem = LinkProblem::TooLong;
        return request;
    }
    if (!IsVellumarkLink(link)) {
        request.problem = LinkProblem::NotALink;
        return request;
    }
    std::string_view rest = link.substr(kScheme.size());
    if (rest.starts_with("//")) rest.remove_prefix(2);
    const std::size_t question = rest.find('?');
    std::string_view action = rest.substr(0, question);
    if (action.ends_with('/')) action.remove_suffix(1);
    // StartsWithNoCase tests only a prefix, so the length is needed to keep out a longer action
    // such as "address".
    if (action.size() != 3 || !StartsWithNoCase(action, "add")) {
        request.problem = LinkProblem::NotALink;
        return request;
    }
    std::string_view query = question == std::string_view::npos ? "" : rest.substr(question + 1);
    // The fragment is cut off before decoding, so a '#' written as %23 stays part of its value.
    if (const std::size_t hash = query.find('#'); hash != std::string_view::npos) {
        query = query.substr(0, hash);
    }
    std::optional<std::string> url;
    std::optional<std::string> title;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        // Fields are split while still encoded, so %26 inside an address does not end it. After
        // the last field the query becomes empty, which ends the loop.
        query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
        const std::size_t equals = field.find('=');
        const std::string_view key = field.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? "" : field.substr(equals + 1);
        std::optional<std::string>* slot = key == "url" ? &url : key == "title" ? &title : nullptr;
        if (slot == nullptr || slot->has_value()) continue;
        std::optional<std::string> decoded = PercentDecoded(value);
        if (!decoded || !IsValidUtf8(*decoded)) {
            request.problem = LinkProblem::BadEncoding;
            return request;
        }
        *slot = std::move(decoded);
    }
    if (!url || url->empty()) {
        request.problem = LinkProblem::NoAddress;
        return request;
    }
    if (!IsAcceptedWebAddress(*url)) {
        request.problem = LinkProblem::RefusedAddress;
        return request;
    }
    request.url = std::move(*url);
    request.title = title.value_or(std::string());
    // Control characters in a title become spaces, whereas in an address they refuse the whole
    // link.
    for (char& c : request.title) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = ' ';
    }
    return request;
}

// Encoding both values keeps their '&', '#' and '%' from being read as link syntax: "?a=1&b=2" in
// an address travels as "%3Fa%3D1%26b%3D2", and ParseVellumarkLink decodes it again.
std::string Bookmarklet() {
    return "javascript:(function(){location.href='vellumark://add?url='+"
           "encodeURIComponent(location.href)+'&title='+encodeURIComponent(document.title);})();";
}

}  // namespace bridge
