#include "interchange/htmllinks.h"

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interchange/address.h"
#include "interchange/text.h"

namespace interchange {

namespace {

constexpr std::size_t kChunk = 256 * 1024;
// A page declares its charset near the top; browsers look no further than this either.
constexpr std::size_t kCharsetScan = 4096;
constexpr std::size_t kBinaryScan = 64 * 1024;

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

// What the parser is given: UTF-8 text, the page's own bytes where they are UTF-8 already.
struct Decoded {
    std::string converted;
    // The parser's input: the page's own bytes when they are UTF-8 already, else `converted`.
    std::string_view input;

    Decoded() = default;
    // input may point into converted: never copied or moved.
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
};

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

// Hands the text to the parser with every tag's attributes after the first kMaxAttributes
// left out (but for a link's address), and every end tag left out whose element is not among the
// kMaxClosedAtOnce innermost open ones (libxml2 ignores an end tag of no open element anyway). Tags
// are found as libxml2 finds them: comments, declarations, quoted attribute values and the bodies
// of scripts and styles are passed over whole. Before each end tag the parser has read all that
// came before it, so its open elements are those the end tag meets.
class BoundedFeed {
  public:
    BoundedFeed(htmlParserCtxtPtr context, std::string_view text)
        : m_context(context), m_text(text) {}

    void Run() {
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

  private:
    // Hands over the text up to `to`.
    void Pass(std::size_t to) {
        while (m_fed < to) {
            const std::size_t size = std::min(to - m_fed, kChunk);
            htmlParseChunk(m_context, m_text.data() + m_fed, static_cast<int>(size), 0);
            m_fed += size;
        }
    }
    void Skip(std::size_t to) {
        Pass(m_fed);
        m_fed = to;
    }

    bool OpenNearTheTop(const std::string& name) const {
        const int depth = m_context->nameNr;
        for (int i = depth - 1; i >= 0 && i >= depth - kMaxClosedAtOnce; --i) {
            if (name == reinterpret_cast<const char*>(m_context->nameTab[i])) return true;
        }
        return false;
    }

    std::size_t EndTag(std::size_t at) {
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

    std::size_t StartTag(std::size_t at) {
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
            const bool href =
                pos - start == 4 && text::StartsWithNoCase(m_text.substr(start), "href");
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

    htmlParserCtxtPtr m_context;
    std::string_view m_text;
    std::size_t m_fed = 0;
};

// ---- The SAX reader ----

struct RawLink {
    std::string text;
    std::string href;
    int heading = -1;  // our document's heading it follows
};

constexpr std::size_t kTop = static_cast<std::size_t>(-1);

// A folder path longer than this is cut: a group name holds far less, and a file of thousands
// of nested folders must not cost memory with the square of its depth.
constexpr std::size_t kMaxPathBytes = 1024;

// The path of a folder under parent, cut to kMaxPathBytes at a character boundary and without
// blanks at its end, so that it reads back the same once written.
std::string BoundedPath(const std::string& parent, const std::string& name) {
    std::string path = text::JoinPath(
        parent, name.size() > kMaxPathBytes ? name.substr(0, kMaxPathBytes + 1) : name);
    if (path.size() <= kMaxPathBytes) return path;
    std::size_t cut = kMaxPathBytes;
    while (cut > 0 && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80) --cut;
    path.resize(cut);
    while (!path.empty() && text::IsHtmlSpace(path.back())) path.pop_back();
    return path;
}

class Reader {
  public:
    // Wherever it stands: some browsers write it after <HTML>.
    void Doctype(const char* name) {
        if (name != nullptr && text::AsciiLower(name) == "netscape-bookmark-file-1") {
            m_doctype = true;
        }
    }

    void Start(const char* name, const xmlChar** attributes) {
        const std::string_view tag(name);
        CheckLooseText();
        if (tag == "a") {
            if (m_inAnchor) EndAnchor();
            StartAnchor(attributes);
            return;
        }
        StartNetscape(tag);
        if (tag == "base" && !m_base) {
            if (const char* href = Attribute(attributes, "href")) m_base = href;
        }
        if (tag != "html" && tag != "body" && tag != "p") m_ownShape = false;
        if (attributes != nullptr && attributes[0] != nullptr) m_ownShape = false;
    }

    void End(const char* name) {
        const std::string_view tag(name);
        CheckLooseText();
        if (tag == "a") {
            if (m_inAnchor) EndAnchor();
            return;
        }
        if (tag == "dd") m_inDescription = false;
        if (tag == "h3" && m_capture == Capture::Folder) {
            m_pendingFolder = text::VisibleText(m_captured);
            m_capture = Capture::None;
        } else if (tag == "h1" && m_capture == Capture::Title) {
            m_topName = text::VisibleText(m_captured);
            m_capture = Capture::None;
        } else if (tag == "dl" && !m_folders.empty()) {
            m_folders.pop_back();
            m_inDescription = false;
        }
    }

    void Text(const char* data, int length) {
        const std::string_view chunk(data, static_cast<std::size_t>(length));
        if (m_inAnchor) {
            m_anchorText += chunk;
        } else if (m_capture != Capture::None) {
            m_captured += chunk;
        } else if (m_ownShape) {
            m_looseText += chunk;
        }
    }

    LinkSet Finish(std::string_view pageAddress) {
        if (m_inAnchor) EndAnchor();
        CheckLooseText();
        LinkSet result;
        // Told by its DOCTYPE or, where it has none, by a folder: an <H3> in a list followed by
        // the list of its contents.
        if (IsBookmarkFile()) {
            FinishNetscape(result);
        } else if (m_ownShape) {
            FinishOwnDocument(result);
        } else {
            FinishWebPage(result, pageAddress);
        }
        return result;
    }

  private:
    enum class Capture { None, Folder, Title };

    static const char* Attribute(const xmlChar** attributes, const char* wanted) {
        if (attributes == nullptr) return nullptr;
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
            const char* name = reinterpret_cast<const char*>(attributes[i]);
            if (std::strcmp(name, wanted) == 0) {
                const xmlChar* value = attributes[i + 1];
                // A bare attribute has no value: read it as empty.
                return value == nullptr ? "" : reinterpret_cast<const char*>(value);
            }
        }
        return nullptr;
    }

    void StartAnchor(const xmlChar** attributes) {
        const char* href = Attribute(attributes, "href");
        if (m_ownShape) {
            // Our writer puts exactly one attribute on a link: its href.
            if (href == nullptr || attributes[2] != nullptr) m_ownShape = false;
        }
        m_inAnchor = true;
        m_anchorInDescription = m_inDescription;
        m_anchorText.clear();
        m_href = href == nullptr ? std::nullopt : std::optional<std::string>(href);
    }

    void EndAnchor() {
        m_inAnchor = false;
        if (!m_href) return;
        // Until the file is known to be a bookmark file, its links are kept for both readings.
        if (!IsBookmarkFile()) {
            m_links.push_back(
                RawLink{m_anchorText, *m_href, static_cast<int>(m_headings.size()) - 1});
        }
        std::string address(text::TrimHtmlSpace(*m_href));
        // A link in a bookmark's or folder's description is no bookmark.
        if (m_anchorInDescription || IsSkippedAddress(address)) return;
        std::string name = text::VisibleText(m_anchorText);
        if (name.empty()) name = text::VisibleText(address);
        Link link{std::move(name), std::move(address)};
        const std::size_t slot = m_folders.empty() ? kTop : m_folders.back();
        if (slot == kTop) {
            m_topLinks.push_back(std::move(link));
        } else {
            m_groups.Add(slot, std::move(link));
        }
    }

    bool IsBookmarkFile() const { return m_doctype || m_sawFolder; }

    void StartNetscape(std::string_view tag) {
        if (tag == "dd") {
            m_inDescription = true;
        } else if (tag == "dt") {
            m_inDescription = false;
        } else if (tag == "h3") {
            m_inDescription = false;
            m_capture = Capture::Folder;
            m_captured.clear();
            m_folderInList = !m_folders.empty();
        } else if (tag == "h1" && !m_topName) {
            m_capture = Capture::Title;
            m_captured.clear();
        } else if (tag == "dl") {
            m_inDescription = false;
            if (m_capture == Capture::Folder) {
                m_pendingFolder = text::VisibleText(m_captured);
                m_capture = Capture::None;
            }
            const std::size_t parentSlot = m_folders.empty() ? kTop : m_folders.back();
            if (m_pendingFolder) {
                if (m_folderInList && !m_sawFolder) {
                    m_sawFolder = true;
                    m_links.clear();
                    m_links.shrink_to_fit();
                }
                std::string path = BoundedPath(
                    parentSlot == kTop ? std::string() : m_paths[parentSlot], *m_pendingFolder);
                const std::size_t slot = m_groups.Open(path);
                if (slot == m_paths.size()) m_paths.push_back(std::move(path));
                m_folders.push_back(slot);
                m_pendingFolder.reset();
            } else {
                m_folders.push_back(parentSlot);
            }
        }
    }

    // Text outside links in our own documents is blank or a [GROUP] heading line.
    void CheckLooseText() {
        if (!m_ownShape || m_looseText.empty()) {
            m_looseText.clear();
            return;
        }
        std::string_view rest(m_looseText);
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = text::TrimHtmlSpace(
                rest.substr(0, end == std::string_view::npos ? rest.size() : end));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            if (line.empty()) continue;
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                m_headings.emplace_back(line.substr(1, line.size() - 2));
            } else {
                m_ownShape = false;
                break;
            }
        }
        m_looseText.clear();
    }

    void FinishNetscape(LinkSet& result) {
        result.origin = Origin::BookmarkFile;
        std::vector<LinkGroup> folders = m_groups.Take(false);
        // Bounded as the folders are, so that a long heading reads back the same once written.
        const std::string topName =
            m_topName && !m_topName->empty() ? BoundedPath({}, *m_topName) : "Bookmarks";
        if (!m_topLinks.empty()) {
            LinkGroup top{topName, false, std::move(m_topLinks)};
            // A folder named like the top shares its group, as folders of one name do.
            const auto same = std::find_if(folders.begin(), folders.end(),
                                           [&](const LinkGroup& g) { return g.name == topName; });
            if (same != folders.end()) {
                std::move(same->links.begin(), same->links.end(), std::back_inserter(top.links));
                folders.erase(same);
            }
            result.groups.push_back(std::move(top));
        }
        std::move(folders.begin(), folders.end(), std::back_inserter(result.groups));
    }

    void FinishOwnDocument(LinkSet& result) {
        result.origin = m_headings.empty() ? Origin::GroupDocument : Origin::CollectionDocument;
        text::GroupBuilder groups;
        const bool anyOnShow = std::any_of(m_links.begin(), m_links.end(),
                                           [](const RawLink& l) { return l.heading < 0; });
        const std::size_t onShow = anyOnShow ? groups.Open({}, true) : 0;
        std::vector<std::size_t> slots;
        slots.reserve(m_headings.size());
        for (const std::string& heading : m_headings) slots.push_back(groups.Open(heading));
        for (RawLink& link : m_links) {
            const std::size_t slot = link.heading < 0 ? onShow : slots[link.heading];
            groups.Add(slot, Link{std::move(link.text), std::move(link.href)});
        }
        result.groups = groups.Take(true);
    }

    void FinishWebPage(LinkSet& result, std::string_view pageAddress) {
        result.origin = Origin::WebPage;
        const std::string base =
            m_base ? ResolveAddress(*m_base, pageAddress) : std::string(pageAddress);
        LinkGroup group{{}, true, {}};
        group.links.reserve(m_links.size());
        for (RawLink& link : m_links) {
            std::string address = ResolveAddress(link.href, base);
            if (IsSkippedAddress(address)) continue;
            std::string name = text::VisibleText(link.text);
            if (name.empty()) name = text::VisibleText(address);
            group.links.push_back(Link{std::move(name), std::move(address)});
        }
        if (!group.links.empty()) result.groups.push_back(std::move(group));
    }

    bool m_doctype = false;
    bool m_sawFolder = false;

    bool m_inAnchor = false;
    bool m_anchorInDescription = false;
    std::optional<std::string> m_href;
    std::string m_anchorText;

    // Bookmark files.
    Capture m_capture = Capture::None;
    std::string m_captured;
    std::optional<std::string> m_topName;
    std::optional<std::string> m_pendingFolder;
    bool m_folderInList = false;
    bool m_inDescription = false;
    // The slot of each open list's group (kTop at the top), and each group's path by slot.
    std::vector<std::size_t> m_folders;
    std::vector<std::string> m_paths;
    std::vector<Link> m_topLinks;
    text::GroupBuilder m_groups;

    // Our own documents and other pages.
    bool m_ownShape = true;
    std::string m_looseText;
    std::vector<std::string> m_headings;
    std::vector<RawLink> m_links;
    std::optional<std::string> m_base;
};

Reader& Of(void* context) {
    return *static_cast<Reader*>(context);
}

void OnDoctype(void* context, const xmlChar* name, const xmlChar*, const xmlChar*) {
    Of(context).Doctype(reinterpret_cast<const char*>(name));
}
void OnStart(void* context, const xmlChar* name, const xmlChar** attributes) {
    Of(context).Start(reinterpret_cast<const char*>(name), attributes);
}
void OnEnd(void* context, const xmlChar* name) {
    Of(context).End(reinterpret_cast<const char*>(name));
}
void OnText(void* context, const xmlChar* data, int length) {
    Of(context).Text(reinterpret_cast<const char*>(data), length);
}
// Script and style bodies are no link text.
void OnCdata(void*, const xmlChar*, int) {}
void OnStructuredError(void*, xmlErrorPtr) {}

struct ContextDeleter {
    void operator()(htmlParserCtxtPtr context) const { htmlFreeParserCtxt(context); }
};

}  // namespace

LinkSet ExtractLinks(std::string_view bytes, std::string_view pageAddress) {
    if (LooksBinary(bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF"
                        ? std::string_view{}
                        : bytes)) {
        return FailedRead(ReadStatus::NotText, "The file does not hold text.");
    }
    Decoded decoded;
    Decode(bytes, decoded);
    if (decoded.input.find('\0') != std::string_view::npos) {
        return FailedRead(ReadStatus::NotText, "The file does not hold text.");
    }

    xmlInitParser();
    htmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.internalSubset = OnDoctype;
    sax.startElement = OnStart;
    sax.endElement = OnEnd;
    sax.characters = OnText;
    sax.ignorableWhitespace = OnText;
    sax.cdataBlock = OnCdata;
    // Errors go to our empty handler instead of standard error.
    sax.initialized = XML_SAX2_MAGIC;
    sax.serror = OnStructuredError;

    Reader reader;
    std::unique_ptr<htmlParserCtxt, ContextDeleter> context(
        htmlCreatePushParserCtxt(&sax, &reader, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8));
    if (!context) return FailedRead(ReadStatus::CannotRead, "Out of memory.");
    // The charset is settled above: a <meta> later in the page must not switch it again.
    htmlCtxtUseOptions(context.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                                          HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                          HTML_PARSE_IGNORE_ENC);

    BoundedFeed(context.get(), decoded.input).Run();
    return reader.Finish(pageAddress);
}

}  // namespace interchange
