/*
 * Turns bytes in several encodings into UTF-8, tidies text by HTML's white space rules and gathers
 * links into groups. The UTF-8 check and the repair both step through their input with one
 * sequence decoder, so they agree on what is valid. The converters work out code points and leave
 * the encoding to a shared append function. Character tests compare plain byte values, so the
 * locale plays no part and multi-byte sequences pass through whole. The group builder hands out
 * slots, which callers use to add links until the groups are taken.
 */
#include "interchange/text.h"

#include <array>
#include <cstdint>
#include <utility>

namespace interchange::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at the start of bytes, 0 when there is none.
std::size_t ValidSequenceLength(std::string_view bytes) {
    // Bytes go through unsigned char because a plain char may be signed, which would make 0x80 and
    // above negative. The caller must pass at least one byte, as the lead is read unchecked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // These limits apply to the second byte only, where overlong forms, surrogates and too large
    // values show. For example, E0 9F is refused since it would encode a value below U+0800, while
    // E0 A0 may go on.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below: a sequence cut off by the end of the input is invalid, not
    // read past.
    if (bytes.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Does no checking of its own: callers must not pass surrogates or values above U+10FFFF. U+20AC
// takes the three-byte branch and gives E2 (0xE0 | 2), 82 (0x80 | 2) and AC (0x80 | 0x2C).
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
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Plain ASCII is most of any page: skip it eight bytes at a time.
        while (at + 8 <= bytes.size()) {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < 8; ++i) {
                word |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
            }
            // The mask picks the top bit of all eight bytes, so one non-ASCII byte ends the
            // skipping. The decoder then takes over for one sequence, and also handles a tail
            // shorter than eight bytes.
            if ((word & 0x8080808080808080ULL) != 0) break;
            at += 8;
        }
        // The skip may have ended exactly at the end, and the decoder needs a byte to read.
        if (at >= bytes.size()) break;
        const std::size_t length = ValidSequenceLength(bytes.substr(at));
        if (length == 0) return false;
        at += length;
    }
    return true;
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
            // Moving on by one byte lets the next valid sequence be found at once. A cut-off E2 82
            // before "a" becomes two U+FFFD and then "a".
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
            // Only 0x80 to 0x9F need the table: 0x80 is index 0, U+20AC. From 0xA0 up, the byte
            // value is the code point itself.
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
                // Each surrogate carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                // = U+1F600, and the extra step of i passes over the second half.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // A high surrogate not followed by a low one lands here alone, and the unit after it is
        // still read in its own right.
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    return out;
}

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
        // A space is written only once another character follows, so a run such as " \n " gives a
        // single one.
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
        // Tabs and line breaks are control characters too, but are kept here so that they still
        // part words when collapsed: "a", tab, "b" becomes "a b". Bytes from 0x80 up stay, which
        // keeps UTF-8 sequences whole.
        if (IsHtmlSpace(c) || (byte >= 0x20 && byte != 0x7F)) visible += c;
    }
    return CollapseHtmlSpace(visible);
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A slot is an index into m_groups, so it stays good while the vector grows. The group on show is
// tracked apart from m_byName, so it never merges with a named group, even one whose name is
// empty.
std::size_t GroupBuilder::Open(const std::string& name, bool onShow) {
    if (onShow) {
        if (m_onShowSlot == static_cast<std::size_t>(-1)) {
            m_onShowSlot = m_groups.size();
            m_groups.push_back(LinkGroup{{}, true, {}});
        }
        return m_onShowSlot;
    }
    // The size before the push is the index the new group will get; for a known name the stored
    // slot stays as it was.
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
    // Emptied and reset together, so the builder can start afresh; slots handed out earlier no
    // longer mean anything.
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
