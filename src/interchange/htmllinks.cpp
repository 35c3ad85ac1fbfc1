#include "interchange/htmllinks.h"

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interchange/address.h"
#include "interchange/htmlinput.h"
#include "interchange/text.h"

namespace interchange {

namespace {

using html::BoundedFeed;
using html::Decode;
using html::Decoded;
using html::LooksBinary;

// ---- The SAX reader ----

struct RawLink {
    std::string text;
    std::string href;
    // Index into m_headings, or -1 for a link before the first heading.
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

// A date attribute of a bookmark file in seconds since 1970; 0 for none, 0 or a negative one.
// Some programs write milliseconds or microseconds: a number past the year 5000 in seconds is
// read as such.
std::int64_t FileDate(const char* text) {
    if (text == nullptr) return 0;
    std::string_view digits = text::TrimHtmlSpace(text);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc{} || end == digits.data() || n <= 0) return 0;
    constexpr std::int64_t kYear5000 = 95'617'584'000;
    while (n > kYear5000) n /= 1000;
    return n;
}

// TAGS="a,b": split at commas, blanks trimmed, empty ones and repeats dropped.
std::vector<std::string> FileTags(const char* text) {
    std::vector<std::string> tags;
    if (text == nullptr) return tags;
    std::string_view rest(text);
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string tag(text::TrimHtmlSpace(rest.substr(0, comma)));
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(tag);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return tags;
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
            FlushHeld();
            m_folders.pop_back();
            m_inDescription = false;
        }
    }

    void Text(const char* data, int length) {
        const std::string_view chunk(data, static_cast<std::size_t>(length));
        // A bookmark's <DD> is its note, the text of links inside it included.
        if (m_inDescription && m_held) m_note += chunk;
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
        FlushHeld();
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

    // libxml2 passes names and values alternating in one array that ends with a null name, or no
    // array when the tag has no attributes.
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
        if (!m_inDescription) FlushHeld();
        const char* href = Attribute(attributes, "href");
        m_anchorDetails = CDetails{};
        if (!m_inDescription) {
            m_anchorDetails.tags = FileTags(Attribute(attributes, "tags"));
            m_anchorDetails.added = FileDate(Attribute(attributes, "add_date"));
            m_anchorDetails.changed = FileDate(Attribute(attributes, "last_modified"));
            if (const char* keyword = Attribute(attributes, "shortcuturl"))
                m_anchorDetails.keyword = text::TrimHtmlSpace(keyword);
        }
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
        // Held until its <DD> note, if any, is read.
        m_held = std::move(link);
        m_heldDetails = std::move(m_anchorDetails);
        m_heldSlot = m_folders.empty() ? kTop : m_folders.back();
        m_note.clear();
    }

    // The link last read goes into its folder, with the note read after it.
    void FlushHeld() {
        if (!m_held) return;
        Link link = std::move(*m_held);
        m_held.reset();
        const std::string_view note = text::TrimHtmlSpace(m_note);
        m_heldDetails.note.assign(note);
        std::erase(m_heldDetails.note, '\r');
        m_note.clear();
        link.details = CDetailsRef(std::move(m_heldDetails));
        if (m_heldSlot == kTop) {
            m_topLinks.push_back(std::move(link));
        } else {
            m_groups.Add(m_heldSlot, std::move(link));
        }
    }

    bool IsBookmarkFile() const { return m_doctype || m_sawFolder; }

    void StartNetscape(std::string_view tag) {
        if (tag == "dt" || tag == "h3" || tag == "dl") FlushHeld();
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
                // "[Work]" has six characters, so substr(1, 4) gives "Work"; "[]" gives an empty
                // heading.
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
        // Opened first, and only if some link precedes the headings. Otherwise the 0 is a filler
        // that no link uses, since none has a negative heading.
        const std::size_t onShow = anyOnShow ? groups.Open({}, true) : 0;
        std::vector<std::size_t> slots;
        slots.reserve(m_headings.size());
        // slots[i] belongs to m_headings[i], the index a RawLink carries. Headings without links
        // are opened too.
        for (const std::string& heading : m_headings) slots.push_back(groups.Open(heading));
        for (RawLink& link : m_links) {
            const std::size_t slot = link.heading < 0 ? onShow : slots[link.heading];
            // Text and address go in as they stand: no trimming, no fallback name and no skipped
            // addresses, unlike in the other two shapes.
            groups.Add(slot, Link{std::move(link.text), std::move(link.href)});
        }
        result.groups = groups.Take(true);
    }

    void FinishWebPage(LinkSet& result, std::string_view pageAddress) {
        result.origin = Origin::WebPage;
        // A base tag's address may itself be relative, so it is resolved against the page first;
        // without one the page's own address serves.
        const std::string base =
            m_base ? ResolveAddress(*m_base, pageAddress) : std::string(pageAddress);
        LinkGroup group{{}, true, {}};
        group.links.reserve(m_links.size());
        for (RawLink& link : m_links) {
            std::string address = ResolveAddress(link.href, base);
            // Checked after resolving, because a relative href shows its scheme only then.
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
    CDetails m_anchorDetails;
    std::optional<Link> m_held;
    CDetails m_heldDetails;
    std::size_t m_heldSlot = kTop;
    std::string m_note;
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
