/*
 * Turns bytes in UTF-8, Windows-1252 or UTF-16 into UTF-8, cleans and escapes text for HTML, and
 * gathers links into ordered groups. The converters share AppendUtf8, and the space helpers build
 * on each other: VisibleText filters control bytes, then collapses, and collapsing starts with a
 * trim. GroupBuilder is the one part with state: a reader opens groups to get slots, adds links by
 * slot, and finally takes the result, which resets the builder and ends the life of those slots.
 */
#include "interchange/text.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/ground/strings.h"
#include "platform/ground/utf8.h"

namespace interchange::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at the start of bytes, 0 when there is none.
std::size_t ValidSequenceLength(std::string_view bytes) {
    return Utf8SequenceLength(bytes, 0);
}

constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Expects a Unicode scalar value and does not check for surrogates or values above 0x10FFFF.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsValidUtf8(std::string_view bytes) {
    // The leading colons pick the global function; without them this one would call itself without
    // end.
    return ::IsValidUtf8(bytes);
}

std::string ValidUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 16);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = ValidSequenceLength(bytes.substr(at));
        if (length == 0) {
            AppendUtf8(out, kReplacement);
            // Moves on by a single byte, so a cut-off sequence such as E2 82 gives two replacement
            // characters and a valid character right after it is still found.
            ++at;
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xA0) {
            // The table covers 0x80 to 0x9F, so byte 0x80 reads entry 0 and becomes U+20AC. From
            // 0xA0 up the byte equals its code point: 0xE9 is U+00E9.
            AppendUtf8(out, kWindows1252High[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return littleEndian ? (char32_t{b} << 8 | a) : (char32_t{a} << 8 | b);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t next = unit(i + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each half of the pair carries ten bits: D83D and DE00 give 0x10000 + 0xF400 +
                // 0x200 = 0x1F600. The extra increment steps over the second half.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // After a lone high surrogate the next unit has not been consumed, so D800 followed by "A"
        // gives U+FFFD and then "A".
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    return out;
}

// Single quotes pass unchanged, so an attribute value made with this must stand in double quotes.
std::string EscapedHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The result points into the caller's text and must not outlive it.
std::string_view TrimHtmlSpace(std::string_view text) {
    while (!text.empty() && IsHtmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsHtmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string CollapseHtmlSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (const char c : TrimHtmlSpace(text)) {
        if (IsHtmlSpace(c)) {
            pendingSpace = true;
            continue;
        }
        // The space is held back until another character follows, so a run of blanks is written
        // once.
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

std::string VisibleText(std::string_view address) {
    std::string visible;
    visible.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // White space controls are kept here so that collapsing can turn them into a space: a line
        // feed between two words still parts them, while a byte such as 0x01 just vanishes. Bytes
        // from 0x80 up pass, which keeps UTF-8 sequences whole.
        if (IsHtmlSpace(c) || (byte >= 0x20 && byte != 0x7F)) visible += c;
    }
    return CollapseHtmlSpace(visible);
}

std::string AsciiLower(std::string_view text) {
    return FoldCase(text);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (::AsciiLower(text[i]) != prefix[i]) return false;
    }
    return true;
}

std::size_t GroupBuilder::Open(const std::string& name, bool onShow) {
    if (onShow) {
        if (m_onShowSlot == static_cast<std::size_t>(-1)) {
            m_onShowSlot = m_groups.size();
            m_groups.push_back(LinkGroup{{}, true, {}});
        }
        return m_onShowSlot;
    }
    // The current size is the index a new group would get; a name already known keeps its old
    // slot. Slots are indexes, so they stay good while the vector grows.
    const auto [found, added] = m_byName.try_emplace(name, m_groups.size());
    if (added) m_groups.push_back(LinkGroup{name, false, {}});
    return found->second;
}

std::vector<LinkGroup> GroupBuilder::Take(bool keepEmpty) {
    std::vector<LinkGroup> out;
    out.reserve(m_groups.size());
    for (LinkGroup& group : m_groups) {
        if (keepEmpty || !group.links.empty()) out.push_back(std::move(group));
    }
    m_groups.clear();
    m_byName.clear();
    m_onShowSlot = static_cast<std::size_t>(-1);
    return out;
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    // The program's own name for a group without one; "A / " would read back as "A /".
    const std::string own = name.empty() ? "(no name)" : name;
    return parent.empty() ? own : parent + " / " + own;
}

}  // namespace interchange::text
