// XBEL: read as a stream by libxml2's XML parser with every entity left unexpanded, and
// written as nested folders.

#include "interchange/xbel.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interchange/detailtext.h"
#include "interchange/folderpath.h"
#include "interchange/foldertree.h"
#include "interchange/text.h"

namespace interchange {

namespace {

// Start compares an element's namespace URI with this and ignores the prefix, so a file may bind
// another prefix to it. WriteXbel declares the same URI for its "bookmark" prefix, which is why
// written tags are recognised when read back.
constexpr const char* kFreedesktopBookmarks =
    "http://www.freedesktop.org/standards/desktop-bookmarks";
// More than a tag of a bookmark file ever has: libxml2 checks a tag's attributes for
// duplicates pair by pair, so a tag of a million would take hours.
constexpr std::size_t kMaxAttributes = 256;
// A title, note or tag longer than this is cut (a name is stored far shorter).
constexpr std::size_t kMaxCapture = 1u << 20;

// True when a start tag of the text has more attributes than kMaxAttributes (counted by their
// "=" outside quotes; comments, declarations and processing instructions passed over).
bool HasCrowdedTag(std::string_view text) {
    // ReadXbel runs this scan before libxml2 sees the text, as the costly check happens inside the
    // parser. A comment or CDATA section that is not closed ends the scan with false: refusing
    // such a file is left to the parser.
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        if (text.substr(at, 4) == "<!--") {
            const std::size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos) return false;
            at = end + 3;
            continue;
        }
        if (text.substr(at, 9) == "<![CDATA[") {
            const std::size_t end = text.find("]]>", at + 9);
            if (end == std::string_view::npos) return false;
            at = end + 3;
            continue;
        }
        ++at;
        // The search resumes just behind this "<", so start tags that follow are still looked at.
        if (at < text.size() && (text[at] == '?' || text[at] == '!' || text[at] == '/')) continue;
        // In a tag with x="1=2>3" y='4' the quoted "=" and ">" belong to a value: the count is 2
        // and the tag ends at the ">" after y's value. A quote is closed by its own kind alone, so
        // an apostrophe between double quotes changes nothing.
        std::size_t count = 0;
        char quote = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                // A tag with 256 attributes passes; the 257th "=" ends the scan.
                if (++count > kMaxAttributes) return true;
            } else if (c == '>') {
                break;
            }
        }
    }
    return false;
}

// Start chooses the kind from an element's name, its namespace and the kind of its parent. Other
// still gets a frame, so the stack keeps the XML's depth and each End pops the element it belongs
// to.
enum class Kind { Xbel, Folder, Bookmark, Title, Desc, Info, Metadata, Tag, Other };

// One open element. The kinds share this struct, and a frame fills in just the fields its kind
// uses; children store their results in the parent's frame before the parent itself ends.
struct Frame {
    Kind kind;
    // Folders and the top: the path their subfolders join, their group's slot once opened.
    std::string path{};
    std::string title{};
    // The largest std::size_t stands for "no group opened yet".
    std::size_t slot = static_cast<std::size_t>(-1);
    // Bookmarks.
    std::string href{};
    std::string desc{};
    std::vector<std::string> tags{};
    // Zero means no date, here and in the details made from it: the writer puts its own time
    // there.
    std::int64_t added = 0;
    std::int64_t changed = 0;
};

// An attribute's value as libxml2 hands it over while it expands no entity: an "&" of the
// file (written "&amp;" or "&#38;") comes as "&#38;", and nothing else does.
std::string AttributeText(std::string_view value) {
    // For "a?x=1&#38;y=2" the first find gives 5, "a?x=1" and "&" are appended, and the search
    // goes on at 10 with "y=2". What was produced is not scanned again, so "&#38;lt;" becomes the
    // text "&lt;" and not "<".
    std::string out;
    out.reserve(value.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t amp = value.find("&#38;", at);
        out.append(
            value.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
        if (amp == std::string_view::npos) return out;
        out += '&';
        at = amp + 5;
    }
}

std::int64_t TimeAttribute(std::string_view value) {
    if (const auto iso = detail::ParseIsoTime(value)) return *iso;
    if (const auto seconds = detail::ParseSeconds(value)) return *seconds;
    return 0;
}

// Turns the parser's start, end and text events into groups. Start pushes a frame and opens the
// group of the folder around it, Text fills m_capture, and End hands the finished frame's result
// to its parent or, for a bookmark, to m_groups. Take is called once the whole document has proved
// well-formed.
class Reader {
  public:
    void Start(const xmlChar* localName, const xmlChar* uri, int attributeCount,
               const xmlChar** attributes) {
        const std::string_view name(reinterpret_cast<const char*>(localName));
        const auto attribute = [&](const char* wanted) -> std::optional<std::string> {
            for (int i = 0; i < attributeCount; ++i) {
                // libxml2 passes five pointers an attribute: local name, prefix, namespace URI,
                // and the start and end of the value. The value has no terminating zero, so its
                // length comes from the last two.
                const xmlChar** a = attributes + 5 * i;
                if (a[1] == nullptr &&
                    std::strcmp(reinterpret_cast<const char*>(a[0]), wanted) == 0) {
                    return AttributeText(std::string_view(reinterpret_cast<const char*>(a[3]),
                                                          static_cast<std::size_t>(a[4] - a[3])));
                }
            }
            return std::nullopt;
        };
        // The stack is empty for the top element alone. It is pushed as Xbel whatever its name;
        // m_isXbel keeps the verdict, and ReadXbel drops the result when it is false.
        if (m_stack.empty()) {
            m_isXbel = name == "xbel" && uri == nullptr;
            m_stack.push_back(Frame{Kind::Xbel, {}, "Bookmarks"});
            return;
        }
        // A reference into m_stack: the push_back at the end may move the frames, so the parent
        // must be used before it.
        Frame& parent = m_stack.back();
        Kind kind = Kind::Other;
        const bool inEntry = parent.kind == Kind::Folder || parent.kind == Kind::Xbel ||
                             parent.kind == Kind::Bookmark;
        // An element counts only below the parent it belongs to. A title inside an unknown element
        // becomes Other, and so cannot overwrite the title of the bookmark or folder further out.
        if (uri == nullptr && name == "folder" && IsFolder(parent.kind)) {
            kind = Kind::Folder;
        } else if (uri == nullptr && name == "bookmark" && IsFolder(parent.kind)) {
            kind = Kind::Bookmark;
        } else if (uri == nullptr && name == "title" && inEntry) {
            kind = Kind::Title;
        } else if (uri == nullptr && name == "desc" && parent.kind == Kind::Bookmark) {
            kind = Kind::Desc;
        } else if (uri == nullptr && name == "info" && parent.kind == Kind::Bookmark) {
            kind = Kind::Info;
        } else if (uri == nullptr && name == "metadata" && parent.kind == Kind::Info) {
            kind = Kind::Metadata;
        } else if (name == "group" && uri != nullptr &&
                   std::strcmp(reinterpret_cast<const char*>(uri), kFreedesktopBookmarks) == 0 &&
                   InsideMetadata()) {
            kind = Kind::Tag;
        }
        // Must come before the new frame is pushed: OpenGroup expects the folder on top of the
        // stack and its parent just below. It also gives AddBookmark a valid slot by the time the
        // bookmark ends.
        if (kind == Kind::Folder || kind == Kind::Bookmark) OpenGroup(parent);
        Frame frame{kind};
        if (kind == Kind::Bookmark) {
            frame.href = attribute("href").value_or(std::string());
            if (const auto added = attribute("added")) frame.added = TimeAttribute(*added);
            if (const auto modified = attribute("modified")) {
                frame.changed = TimeAttribute(*modified);
            }
        }
        // The buffer is shared by all elements, so each one starts with it empty.
        m_capture.clear();
        m_stack.push_back(std::move(frame));
    }

    void End() {
        if (m_stack.empty()) return;
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        if (m_stack.empty()) return;
        Frame& parent = m_stack.back();
        switch (frame.kind) {
            case Kind::Title:
                // Once a folder's group is open its path is fixed, and a later title is ignored.
                // Before that, the last of several titles wins.
                if (parent.slot == static_cast<std::size_t>(-1) || parent.kind == Kind::Bookmark) {
                    parent.title = std::move(m_capture);
                }
                break;
            case Kind::Desc:
                parent.desc = std::move(m_capture);
                break;
            case Kind::Tag:
                // The tag's parent is the element that wraps the tags, with the metadata and info
                // further out, so the bookmark has to be searched for.
                if (Frame* bookmark = EnclosingBookmark())
                    detail::AddTag(bookmark->tags, m_capture);
                break;
            case Kind::Bookmark:
                // A bookmark is added at its end, when its title, note and tags, all child
                // elements, have been collected.
                AddBookmark(parent, std::move(frame));
                break;
            default:
                break;
        }
        m_capture.clear();
    }

    void Text(const char* data, int length) {
        if (m_stack.empty()) return;
        const Kind kind = m_stack.back().kind;
        if (kind != Kind::Title && kind != Kind::Desc && kind != Kind::Tag) return;
        // libxml2 may deliver one text in several pieces. With 1,048,570 bytes held and 10
        // arriving, the room is 6 and the other 4 are dropped. The inner min keeps the unsigned
        // subtraction from wrapping.
        const std::size_t room = kMaxCapture - std::min(kMaxCapture, m_capture.size());
        m_capture.append(data, std::min(room, static_cast<std::size_t>(length)));
    }

    bool IsXbel() const { return m_isXbel; }
    std::vector<LinkGroup> Take() { return m_groups.Take(false); }

  private:
    static bool IsFolder(Kind kind) { return kind == Kind::Folder || kind == Kind::Xbel; }

    // Searches outwards through any wrapping elements and stops at the nearest bookmark or folder,
    // so metadata beyond that entry does not count.
    bool InsideMetadata() const {
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            if (it->kind == Kind::Metadata) return true;
            if (it->kind == Kind::Bookmark || IsFolder(it->kind)) return false;
        }
        return false;
    }

    // The pointer leads into m_stack and holds only until the next push or pop.
    Frame* EnclosingBookmark() {
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            if (it->kind == Kind::Bookmark) return &*it;
            if (IsFolder(it->kind)) return nullptr;
        }
        return nullptr;
    }

    // A folder's group is opened by its first entry, once its title is known (XBEL puts the
    // title first), so folders come before their subfolders.
    void OpenGroup(Frame& folder) {
        // Every further entry of the folder finds the slot set and leaves the group as it is.
        if (folder.slot != static_cast<std::size_t>(-1)) return;
        if (folder.kind == Kind::Xbel) {
            std::string own = text::VisibleText(folder.title);
            folder.slot = m_groups.Open(own.empty() ? "Bookmarks" : BoundedFolderPath(own));
            // The top's path stays empty, so a folder "News" directly below it gives the group
            // "News" and not "Bookmarks / News".
            folder.path.clear();
            return;
        }
        // There is such a frame, because the top element is Xbel and has returned above. Its path
        // is already built: its own group was opened when this folder started.
        const Frame& parent = m_stack[m_stack.size() - 2];
        folder.path = JoinFolderPath(parent.path, text::VisibleText(folder.title));
        folder.slot = m_groups.Open(folder.path);
    }

    void AddBookmark(Frame& folder, Frame bookmark) {
        std::string address(text::TrimHtmlSpace(bookmark.href));
        if (detail::IsSkipped(address)) return;
        CDetails details;
        details.tags = std::move(bookmark.tags);
        details.note = detail::NoteText(bookmark.desc);
        details.added = bookmark.added;
        details.changed = bookmark.changed;
        // Braces evaluate their items from left to right, so NameOr reads the address before it is
        // moved from. A function call's arguments would give no such order.
        Link link{detail::NameOr(bookmark.title, address), std::move(address)};
        link.details = CDetailsRef(std::move(details));
        m_groups.Add(folder.slot, std::move(link));
    }

    bool m_isXbel = false;
    std::vector<Frame> m_stack;
    std::string m_capture;
    text::GroupBuilder m_groups;
};

// The context is the user data given to xmlCreatePushParserCtxt, which is ReadXbel's Reader.
Reader& Of(void* context) {
    return *static_cast<Reader*>(context);
}

void OnStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* uri, int,
             const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
    Of(context).Start(localName, uri, attributeCount, attributes);
}
void OnEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    Of(context).End();
}
void OnText(void* context, const xmlChar* data, int length) {
    Of(context).Text(reinterpret_cast<const char*>(data), length);
}
// Present so that libxml2 reports nothing on its own; ReadXbel learns of an error from wellFormed.
void OnStructuredError(void*, xmlErrorPtr) {}

struct ContextDeleter {
    void operator()(xmlParserCtxtPtr context) const {
        // xmlFreeParserCtxt does not free a document left in the context, so it goes first.
        if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
        xmlFreeParserCtxt(context);
    }
};

// ---- Writing ----

std::string AsUtf8(std::string_view text) {
    // The choice is made for the whole text: one invalid byte makes all of it Windows-1252. "caf"
    // followed by the lone byte E9 is written as "café".
    return text::IsValidUtf8(text) ? std::string(text) : text::Windows1252ToUtf8(text);
}

// Text as XML character data or an attribute value: the five special characters escaped and
// the control characters XML 1.0 cannot hold left out.
void AppendEscaped(std::string& out, std::string_view text) {
    // Line breaks and tabs become character references because a parser turns literal ones in an
    // attribute into spaces.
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
            case '\n':
                out += "&#10;";
                break;
            case '\t':
                out += "&#9;";
                break;
            default:
                // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character
                // would be negative there and be lost.
                if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
    }
}

// Appends to the string it was given, which has to outlive it. The fallback time is formatted
// once, in the constructor.
class Writer {
  public:
    Writer(std::string& out, std::int64_t time) : m_out(out), m_time(detail::IsoTime(time)) {}

    void Write(const Folder& folder, std::size_t depth, bool toolbar) {
        const std::string indent(2 * depth, ' ');
        m_out += indent + "<folder added=\"" + m_time + "\"";
        if (toolbar) m_out += " toolbar=\"yes\" icon=\"bookmark-toolbar\"";
        m_out += ">\n" + indent + "  <title>";
        AppendEscaped(m_out, folder.name);
        m_out += "</title>\n";
        // The list may be null; the folder is then written with its title and subfolders alone.
        if (folder.bookmarks != nullptr) {
            for (const CBookmark* bookmark : *folder.bookmarks) Bookmark(*bookmark, depth + 1);
        }
        for (const auto& child : folder.children) Write(*child, depth + 1, false);
        m_out += indent + "</folder>\n";
    }

  private:
    void Bookmark(const CBookmark& bookmark, std::size_t depth) {
        const std::string indent(2 * depth, ' ');
        const CDetails& details = bookmark.m_details.Get();
        m_out += indent + "<bookmark href=\"";
        AppendEscaped(m_out, AsUtf8(bookmark.m_url));
        m_out += "\" added=\"";
        m_out += details.added > 0 ? detail::IsoTime(details.added) : m_time;
        m_out += "\" modified=\"";
        m_out += details.changed > 0 ? detail::IsoTime(details.changed) : m_time;
        m_out += "\">\n" + indent + "  <title>";
        AppendEscaped(m_out, AsUtf8(bookmark.m_name));
        m_out += "</title>\n";
        // This nesting is the one Start looks for: a group element counts as a tag only inside
        // metadata inside a bookmark's info.
        if (!details.tags.empty()) {
            m_out += indent + "  <info>\n" + indent +
                     "    <metadata owner=\"http://freedesktop.org\">\n" + indent +
                     "      <bookmark:groups>\n";
            for (const std::string& tag : details.tags) {
                m_out += indent + "        <bookmark:group>";
                AppendEscaped(m_out, AsUtf8(tag));
                m_out += "</bookmark:group>\n";
            }
            m_out += indent + "      </bookmark:groups>\n" + indent + "    </metadata>\n" + indent +
                     "  </info>\n";
        }
        if (!details.note.empty()) {
            m_out += indent + "  <desc>";
            AppendEscaped(m_out, AsUtf8(details.note));
            m_out += "</desc>\n";
        }
        m_out += indent + "</bookmark>\n";
    }

    std::string& m_out;
    std::string m_time;
};

}  // namespace

bool LooksLikeXbel(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    bytes = bytes.substr(0, 4096);
    std::size_t at = 0;
    while (at < bytes.size()) {
        while (at < bytes.size() && text::IsHtmlSpace(bytes[at])) ++at;
        // Tested before "<!", which a comment matches as well: a ">" within the comment would end
        // it too early there.
        if (bytes.substr(at, 4) == "<!--") {
            const std::size_t end = bytes.find("-->", at + 4);
            if (end == std::string_view::npos) return false;
            at = end + 3;
        } else if (bytes.substr(at, 2) == "<?" || bytes.substr(at, 2) == "<!") {
            const std::size_t end = bytes.find('>', at + 2);
            if (end == std::string_view::npos) return false;
            at = end + 1;
        } else {
            // The name must end here, so "<xbelish" is refused, while a "<xbel" that the 4,096
            // bytes cut off right behind is accepted.
            return bytes.substr(at, 5) == "<xbel" &&
                   (at + 5 == bytes.size() || text::IsHtmlSpace(bytes[at + 5]) ||
                    bytes[at + 5] == '>' || bytes[at + 5] == '/');
        }
    }
    return false;
}

LinkSet ReadXbel(std::string_view bytes) {
    const LinkSet malformed = FailedRead(ReadStatus::Malformed, "The file is not an XBEL file.");
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX) || HasCrowdedTag(bytes))
        return malformed;
    xmlInitParser();
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    // Without this mark libxml2 takes the handler for the older interface and does not call the
    // two namespace-aware callbacks.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = OnStart;
    sax.endElementNs = OnEnd;
    sax.characters = OnText;
    sax.cdataBlock = OnText;
    sax.serror = OnStructuredError;
    // No entityDecl, getEntity, externalSubset or resolveEntity: an entity the file declares
    // is never kept, so a reference to it is never expanded, and nothing is loaded.

    Reader reader;
    // Declared after the reader, so it is destroyed first: the context holds a pointer to the
    // reader.
    std::unique_ptr<xmlParserCtxt, ContextDeleter> context(
        xmlCreatePushParserCtxt(&sax, &reader, nullptr, 0, nullptr));
    if (!context) return FailedRead(ReadStatus::CannotRead, "Out of memory.");
    // Has to be set before the first chunk. The option for huge documents is left out, which keeps
    // libxml2's own limits, such as that on nesting, in force.
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    constexpr std::size_t kChunk = 1u << 16;
    // 150,000 bytes go in as 65,536, 65,536 and 18,928. The first error clears wellFormed and ends
    // the feeding.
    for (std::size_t at = 0; at < bytes.size() && context->wellFormed; at += kChunk) {
        const std::size_t size = std::min(kChunk, bytes.size() - at);
        xmlParseChunk(context.get(), bytes.data() + at, static_cast<int>(size), 0);
    }
    // The terminating call is what finds an element left open at the end, or an empty file.
    if (context->wellFormed) xmlParseChunk(context.get(), nullptr, 0, 1);
    if (!context->wellFormed || !reader.IsXbel()) return malformed;
    LinkSet result;
    result.origin = Origin::Xbel;
    result.groups = reader.Take();
    return result;
}

std::string WriteXbel(const std::vector<std::string>& groups,
                      const std::vector<CBookmark>& bookmarks, std::int64_t time) {
    // The tree owns the folders and has to live until the last one is written.
    const FolderTree tree(groups, bookmarks);
    const Folder& top = tree.top;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark Exchange Language "
        "1.0//EN//XML\" \"http://pyxml.sourceforge.net/topics/dtds/xbel.dtd\">\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/"
        "desktop-bookmarks\">\n";
    Writer writer(out, time);
    for (const auto& folder : top.children) {
        // The mark depends on the place too: Write passes false to subfolders, so a "Bookmarks
        // Toolbar" deeper down is an ordinary folder.
        writer.Write(*folder, 1, text::AsciiLower(folder->name) == "bookmarks toolbar");
    }
    out += "</xbel>\n";
    return out;
}

}  // namespace interchange
