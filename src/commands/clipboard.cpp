// Copy Address and Paste Address.

#include "commands/clipboard.h"

#include <string_view>

#include "details/details.h"
#include "display/display.h"
#include "interchange/text.h"
#include "model/collection.h"
#include "platform/ui/app.h"
#include "platform/ui/clipboard.h"
#include "res/commandtexts.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "window/mainwindow.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// Only the ends lose their blanks, so " a b\r\n" gives "a b"; a text of nothing but blanks gives
// "", which the callers treat as no address or no title.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

// Browsers write text/x-moz-url as UTF-16 in little-endian order; some programs write UTF-8.
std::string MozUrlText(const std::string& bytes) {
    // A zero byte in a text of even length decides for UTF-16: "ab" is 61 00 62 00 there, while as
    // UTF-8 it holds no zero byte and is returned as it came.
    const bool utf16 =
        bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes.find('\0') != std::string::npos;
    if (!utf16) return bytes;
    std::string_view units(bytes);
    if (units.substr(0, 2) == "\xFF\xFE") units.remove_prefix(2);
    // The text ends at its first NUL unit.
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        // Stepping by whole units matters: in 61 00 00 01 the two zero bytes in the middle belong
        // to different units and do not end the text.
        if (units[i] == '\0' && units[i + 1] == '\0') {
            units = units.substr(0, i);
            break;
        }
    }
    return interchange::text::Utf16ToUtf8(units, true);
}

// RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
bool StartsWithScheme(std::string_view text) {
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !isAlpha(text[0])) return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // Something must follow the colon: "mailto:" alone is refused, "mailto:a" passes.
        if (c == ':') return i + 1 < text.size();
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return false;
}

bool HoldsLineBreakOrControl(std::string_view text) {
    for (const char c : text) {
        // Without the cast, the bytes of a UTF-8 letter such as "é" would be negative where char
        // is signed, and would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

std::optional<PastedLink> FromMozUrl(const std::string& bytes) {
    const std::string text = MozUrlText(bytes);
    const std::size_t newline = text.find('\n');
    // The first line is the address. With no newline, npos makes substr take the whole text, and
    // trimming drops the "\r" of a CRLF ending.
    const std::string url = Trimmed(std::string_view(text).substr(0, newline));
    if (url.empty() || HoldsLineBreakOrControl(url)) return std::nullopt;
    std::string title;
    if (newline != std::string::npos) {
        const std::string_view rest = std::string_view(text).substr(newline + 1);
        // Only the second line becomes the title; lines after it are ignored.
        title = Trimmed(rest.substr(0, rest.find('\n')));
    }
    return PastedLink{url, title};
}

std::optional<PastedLink> FromUriList(const std::string& bytes) {
    std::size_t start = 0;
    // After a final newline, start equals the size: one more empty line is read, find gives npos
    // and the loop ends.
    while (start <= bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        const std::string line = Trimmed(std::string_view(bytes).substr(
            start, end == std::string::npos ? std::string::npos : end - start));
        // Lines starting with "#" are comments in a URI list; the first usable line wins and later
        // ones are not read.
        if (!line.empty() && line[0] != '#' && !HoldsLineBreakOrControl(line)) {
            return PastedLink{line, {}};
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<PastedLink> FromPlainText(const std::string& bytes) {
    const std::string text = Trimmed(bytes);
    if (!StartsWithScheme(text) || HoldsLineBreakOrControl(text)) return std::nullopt;
    // A space inside means prose: "Note: buy milk" passes the scheme test but is no address.
    for (const char c : text) {
        if (c == ' ') return std::nullopt;
    }
    return PastedLink{text, {}};
}

}  // namespace

// The richest format goes first, as only text/x-moz-url brings a title. A format that is present
// but yields no link falls through to the next; plain text comes last, under the strictest test.
std::optional<PastedLink> LinkFromClipboard(const std::optional<std::string>& mozUrl,
                                            const std::optional<std::string>& uriList,
                                            const std::optional<std::string>& plainText) {
    if (mozUrl) {
        if (auto link = FromMozUrl(*mozUrl)) return link;
    }
    if (uriList) {
        if (auto link = FromUriList(*uriList)) return link;
    }
    if (plainText) return FromPlainText(*plainText);
    return std::nullopt;
}

void CBookmarkDlg::OnCopyAddress() {
    const int row = g_listView->GetNextItem(-1, LVNI_SELECTED);
    if (row == -1) {
        AfxMessageBox(res::commandtext::kNothingToCopy, MB_ICONSTOP);
        return;
    }
    const std::string url = g_listView->GetItemText(row, 1);
    // Lines of a text/uri-list end in CRLF, even a single one.
    SetClipboardData({{"text/plain", url}, {"text/uri-list", url + "\r\n"}});
}

void CBookmarkDlg::OnPasteAddress() {
    const std::optional<PastedLink> link =
        LinkFromClipboard(GetClipboardData("text/x-moz-url"), GetClipboardData("text/uri-list"),
                          GetClipboardData("text/plain"));
    if (!link) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    // Checked before the collection is touched, so a refused paste leaves nothing behind.
    if (g_noStoredGroups != 0) {
        AfxMessageBox(res::commandtext::kNeedOneGroup, MB_ICONSTOP);
        return;
    }
    const std::string& name = link->title.empty() ? link->url : link->title;
    // The free name is worked out before push_back runs, so the new bookmark is not yet in the
    // collection to clash with itself.
    g_bookmarks.push_back(
        CBookmark{link->url, FreeBookmarkName(g_currentGroup, name, link->url), g_currentGroup});
    // Stamped first, so the bookmark handed to PendAddedBookmark already carries its stamp, as in
    // Add URL.
    vmdetails::StampMade(g_bookmarks.back());
    PendAddedBookmark(g_bookmarks.back());
    FillBookmarkList(g_currentGroup);
}
