// The input of libxml2's HTML parser: the charset read and converted, and the bounded feed.

#include "interchange/htmlinput.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "interchange/text.h"

namespace interchange::html {

namespace {

constexpr std::size_t kChunk = 256 * 1024;
// A page declares its charset near the top; browsers look no further than this either.
constexpr std::size_t kCharsetScan = 4096;
constexpr std::size_t kBinaryScan = 64 * 1024;

}  // namespace

// ---- Telling text from other bytes, and the charset ----

bool LooksBinary(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return true;
    const std::string_view head = bytes.substr(0, kBinaryScan);
    std::size_t controls = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && byte != 0x1B) {
            ++controls;
        }
    }
    return controls * 10 > head.size();
}

namespace {

// Attributes of the tag whose name ends at `at`, up to its ">"; names in lower case.
std::vector<std::pair<std::string, std::string>> TagAttributes(std::string_view text,
                                                               std::size_t& at) {
    std::vector<std::pair<std::string, std::string>> attributes;
    const auto skipSpace = [&] {
        while (at < text.size() && (text::IsHtmlSpace(text[at]) || text[at] == '/')) ++at;
    };
    while (true) {
        skipSpace();
        if (at >= text.size() || text[at] == '>') break;
        const std::size_t nameStart = at;
        while (at < text.size() && !text::IsHtmlSpace(text[at]) && text[at] != '=' &&
               text[at] != '>' && text[at] != '/') {
            ++at;
        }
        std::string name = text::AsciiLower(text.substr(nameStart, at - nameStart));
        while (at < text.size() && text::IsHtmlSpace(text[at])) ++at;
        std::string value;
        if (at < text.size() && text[at] == '=') {
            ++at;
            while (at < text.size() && text::IsHtmlSpace(text[at])) ++at;
            if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
                const char quote = text[at++];
                const std::size_t end = text.find(quote, at);
                const std::size_t stop = end == std::string_view::npos ? text.size() : end;
                value = text.substr(at, stop - at);
                at = end == std::string_view::npos ? text.size() : end + 1;
            } else {
                const std::size_t valueStart = at;
                while (at < text.size() && !text::IsHtmlSpace(text[at]) && text[at] != '>') ++at;
                value = text.substr(valueStart, at - valueStart);
            }
        }
        if (name.empty()) {
            ++at;
            continue;
        }
        attributes.emplace_back(std::move(name), std::move(value));
    }
    return attributes;
}

std::string CharsetFromContent(std::string_view content) {
    const std::string lower = text::AsciiLower(content);
    const std::size_t found = lower.find("charset");
    if (found == std::string::npos) return {};
    std::size_t at = found + 7;
    while (at < lower.size() && text::IsHtmlSpace(lower[at])) ++at;
    if (at >= lower.size() || lower[at] != '=') return {};
    ++at;
    while (at < lower.size() && text::IsHtmlSpace(lower[at])) ++at;
    if (at < lower.size() && (lower[at] == '"' || lower[at] == '\'')) ++at;
    const std::size_t start = at;
    while (at < lower.size() && !text::IsHtmlSpace(lower[at]) && lower[at] != ';' &&
           lower[at] != '"' && lower[at] != '\'') {
        ++at;
    }
    return lower.substr(start, at - start);
}

// The charset a <meta> near the top declares, in lower case; empty when none does.
std::string DeclaredCharset(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, kCharsetScan);
    std::size_t at = 0;
    while ((at = head.find('<', at)) != std::string_view::npos) {
        if (head.substr(at, 4) == "<!--") {
            const std::size_t end = head.find("-->", at + 4);
            if (end == std::string_view::npos) break;
            at = end + 3;
            continue;
        }
        if (text::StartsWithNoCase(head.substr(at), "<meta") && at + 5 < head.size() &&
            (text::IsHtmlSpace(head[at + 5]) || head[at + 5] == '/')) {
            at += 5;
            bool contentType = false;
            std::string charset, content;
            for (const auto& [name, value] : TagAttributes(head, at)) {
                if (name == "charset") charset = text::AsciiLower(text::TrimHtmlSpace(value));
                if (name == "http-equiv" &&
                    text::AsciiLower(text::TrimHtmlSpace(value)) == "content-type") {
                    contentType = true;
                }
                if (name == "content") content = value;
            }
            if (!charset.empty()) return charset;
            if (contentType) {
                if (std::string fromContent = CharsetFromContent(content); !fromContent.empty()) {
                    return fromContent;
                }
            }
            continue;
        }
        ++at;
    }
    return {};
}

bool IsUtf8Label(const std::string& label) {
    return label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8" ||
           // A page cannot really be UTF-16 without a byte-order mark: browsers read it as UTF-8.
           label == "utf-16" || label == "utf-16le" || label == "utf-16be";
}

bool IsWindows1252Label(const std::string& label) {
    static const char* const labels[] = {
        "windows-1252", "cp1252",      "x-cp1252",        "iso-8859-1",
        "iso8859-1",    "iso_8859-1",  "latin1",          "l1",
        "ibm819",       "cp819",       "us-ascii",        "ascii",
        "iso-ir-100",   "csisolatin1", "iso_8859-1:1987", "ansi_x3.4-1968"};
    return std::find(std::begin(labels), std::end(labels), label) != std::end(labels);
}

// The page converted from its declared charset to UTF-8 before parsing, so that bytes the
// charset cannot hold end only the conversion: false, and the page is read as UTF-8 or
// Windows-1252 instead of losing every link after them.
bool ConvertDeclared(const std::string& label, std::string_view bytes, std::string& text) {
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(label.c_str());
    if (handler == nullptr) return false;
    xmlBufferPtr in = xmlBufferCreate();
    xmlBufferPtr out = xmlBufferCreate();
    bool converted = false;
    if (in != nullptr && out != nullptr &&
        xmlBufferAdd(in, reinterpret_cast<const xmlChar*>(bytes.data()),
                     static_cast<int>(bytes.size())) == 0) {
        converted = xmlCharEncInFunc(handler, out, in) >= 0 && xmlBufferLength(in) == 0;
        if (converted)
            text.assign(reinterpret_cast<const char*>(xmlBufferContent(out)),
                        static_cast<std::size_t>(xmlBufferLength(out)));
    }
    xmlBufferFree(in);
    xmlBufferFree(out);
    xmlCharEncCloseFunc(handler);
    return converted && text::IsValidUtf8(text);
}

}  // namespace

void Decode(std::string_view bytes, Decoded& out) {
    const auto convert = [&out](std::string text) {
        out.converted = std::move(text);
        out.input = out.converted;
    };
    // Valid UTF-8 is parsed where it lies: a large file is not copied.
    const auto utf8 = [&](std::string_view text) {
        if (text::IsValidUtf8(text)) {
            out.input = text;
        } else {
            convert(text::ValidUtf8(text));
        }
    };
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        utf8(bytes.substr(3));
        return;
    }
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        convert(text::Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFF'));
        return;
    }
    const std::string label = DeclaredCharset(bytes);
    if (IsUtf8Label(label)) {
        utf8(bytes);
    } else if (IsWindows1252Label(label)) {
        // Not libxml2's iconv converter: it stops at the five bytes Windows-1252 leaves
        // undefined, and every link after one would be lost.
        convert(text::Windows1252ToUtf8(bytes));
    } else if (std::string text; !label.empty() && ConvertDeclared(label, bytes, text)) {
        convert(std::move(text));
    } else if (text::IsValidUtf8(bytes)) {
        out.input = bytes;
    } else {
        convert(text::Windows1252ToUtf8(bytes));
    }
}

namespace {

// ---- Feeding libxml2's HTML parser, bounded ----

// libxml2 compares each attribute of a tag with every one before it, and looks through every
// open element for each end tag: a tag of 200,000 attributes, or end tags of elements not open
// under a deep pile of open ones, would keep it busy for minutes. No page needs more than this
// many attributes on a tag, nor an end tag that closes more than this many elements.
constexpr std::size_t kMaxAttributes = 100;
constexpr int kMaxClosedAtOnce = 256;
// libxml2 reads no more of a tag's name.
constexpr std::size_t kMaxTagName = 100;

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c == '.';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-';
}

// The tag name that starts at `at`, in small letters as libxml2 reads it; `at` moves past it.
std::string TagName(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsNameChar(text[at])) ++at;
    return text::AsciiLower(text.substr(start, std::min(at - start, kMaxTagName)));
}

}  // namespace

void BoundedFeed::Run() {
    std::size_t at = 0;
    while ((at = m_text.find('<', at)) != std::string_view::npos) {
        if (m_text.substr(at, 4) == "<!--") {
            const std::size_t end = m_text.find("-->", at + 4);
            at = end == std::string_view::npos ? m_text.size() : end + 3;
            continue;
        }
        const char next = at + 1 < m_text.size() ? m_text[at + 1] : '\0';
        if (next == '!' || next == '?') {
            const std::size_t end = m_text.find('>', at + 2);
            at = end == std::string_view::npos ? m_text.size() : end + 1;
        } else if (next == '/') {
            at = EndTag(at);
        } else if (IsNameStart(next)) {
            at = StartTag(at);
        } else {
            ++at;
        }
    }
    Pass(m_text.size());
    htmlParseChunk(m_context, nullptr, 0, 1);
}

// Hands over the text up to `to`.
void BoundedFeed::Pass(std::size_t to) {
    while (m_fed < to) {
        const std::size_t size = std::min(to - m_fed, kChunk);
        htmlParseChunk(m_context, m_text.data() + m_fed, static_cast<int>(size), 0);
        m_fed += size;
    }
}

void BoundedFeed::Skip(std::size_t to) {
    Pass(m_fed);
    m_fed = to;
}

bool BoundedFeed::OpenNearTheTop(const std::string& name) const {
    const int depth = m_context->nameNr;
    for (int i = depth - 1; i >= 0 && i >= depth - kMaxClosedAtOnce; --i) {
        if (name == reinterpret_cast<const char*>(m_context->nameTab[i])) return true;
    }
    return false;
}

std::size_t BoundedFeed::EndTag(std::size_t at) {
    std::size_t nameAt = at + 2;
    if (nameAt >= m_text.size() || !IsNameStart(m_text[nameAt])) return nameAt;
    const std::string name = TagName(m_text, nameAt);
    const std::size_t end = m_text.find('>', nameAt);
    const std::size_t tagEnd = end == std::string_view::npos ? m_text.size() : end + 1;
    // These close everything inside them, which costs no more than opening it did.
    if (name == "html" || name == "head" || name == "body") return tagEnd;
    Pass(at);
    if (!OpenNearTheTop(name)) Skip(tagEnd);
    return tagEnd;
}

std::size_t BoundedFeed::StartTag(std::size_t at) {
    const auto skipSpace = [&](std::size_t& pos) {
        while (pos < m_text.size() && text::IsHtmlSpace(m_text[pos])) ++pos;
    };
    std::size_t pos = at + 1;
    const std::string name = TagName(m_text, pos);
    std::size_t attributes = 0, cut = std::string_view::npos;
    // A link's address is kept wherever it stands.
    std::size_t hrefStart = std::string_view::npos, hrefEnd = 0;
    while (true) {
        skipSpace(pos);
        if (pos >= m_text.size() || m_text[pos] == '>' || m_text.substr(pos, 2) == "/>") break;
        if (m_text[pos] == '/') {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < m_text.size() && !text::IsHtmlSpace(m_text[pos]) && m_text[pos] != '=' &&
               m_text[pos] != '>') {
            ++pos;
        }
        const bool href = pos - start == 4 && text::StartsWithNoCase(m_text.substr(start), "href");
        skipSpace(pos);
        if (pos < m_text.size() && m_text[pos] == '=') {
            ++pos;
            skipSpace(pos);
            if (pos < m_text.size() && (m_text[pos] == '"' || m_text[pos] == '\'')) {
                const std::size_t close = m_text.find(m_text[pos], pos + 1);
                pos = close == std::string_view::npos ? m_text.size() : close + 1;
            } else {
                while (pos < m_text.size() && !text::IsHtmlSpace(m_text[pos]) &&
                       m_text[pos] != '>') {
                    ++pos;
                }
            }
        }
        if (++attributes == kMaxAttributes) cut = pos;
        if (href && attributes > kMaxAttributes && hrefStart == std::string_view::npos) {
            hrefStart = start;
            hrefEnd = pos;
        }
    }
    if (attributes > kMaxAttributes) {
        Pass(cut);
        if (hrefStart != std::string_view::npos) {
            htmlParseChunk(m_context, " ", 1, 0);
            Skip(hrefStart);
            Pass(hrefEnd);
        }
        Skip(pos);
    }
    std::size_t tagEnd = pos;
    if (tagEnd < m_text.size()) tagEnd += m_text[tagEnd] == '>' ? 1 : 2;
    if (name != "script" && name != "style") return tagEnd;
    // Its body runs to its own end tag, which is read as any other.
    std::size_t close = tagEnd;
    while ((close = m_text.find("</", close)) != std::string_view::npos &&
           !text::StartsWithNoCase(m_text.substr(close + 2), name)) {
        close += 2;
    }
    return close == std::string_view::npos ? m_text.size() : close;
}

}  // namespace interchange::html
