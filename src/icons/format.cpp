/*
 * Decides whether bytes are an icon worth keeping. CheckIcon applies the size limit, sniffs the
 * format from the leading bytes and hands over to that format's checker, which walks the container
 * and reads the dimensions without decoding any pixels. The checkers rely on the sniffing having
 * come first: the PNG one starts behind the signature and the JPEG one at offset 2 without looking
 * at what they skip. A refusal is a default CheckedIcon, whose format is None.
 */
#include "icons/format.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include <cstdint>
#include <memory>

#include "platform/ground/strings.h"

namespace icons {
namespace {

// The readers below do no bounds check, so the caller must know that the bytes from at on exist.
// The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over its
// neighbours.
std::uint32_t Big32(std::string_view b, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(b[at + 3])};
}
std::uint32_t Little16(std::string_view b, std::size_t at) {
    return std::uint32_t{static_cast<unsigned char>(b[at])} |
           (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 8);
}
std::uint32_t Little32(std::string_view b, std::size_t at) {
    return Little16(b, at) | (Little16(b, at + 2) << 16);
}
std::uint32_t Byte(std::string_view b, std::size_t at) {
    return static_cast<unsigned char>(b[at]);
}

bool SideFits(std::uint64_t side) {
    return side >= 1 && side <= static_cast<std::uint64_t>(kMaxIconSide);
}

// Takes 64-bit sides so that a header's full 32-bit value is compared with the limit before it is
// narrowed to int. A zero side is refused like one over 256.
CheckedIcon Sized(IconFormat format, std::uint64_t width, std::uint64_t height) {
    if (!SideFits(width) || !SideFits(height)) return {};
    return {format, static_cast<int>(width), static_cast<int>(height)};
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Every chunk whole with its checksum, IHDR first, image data, and IEND last.
CheckedIcon CheckPng(std::string_view b) {
    std::size_t at = kPngSignature.size();
    bool first = true;
    bool data = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    while (true) {
        // 12 bytes are a chunk's length, type and checksum. As length is held to what remains, at
        // never passes the end and the subtraction cannot wrap.
        if (b.size() - at < 12) return {};
        const std::uint32_t length = Big32(b, at);
        if (length > b.size() - at - 12) return {};
        const std::string_view type = b.substr(at + 4, 4);
        const std::string_view body = b.substr(at + 8, length);
        const auto* typed = reinterpret_cast<const Bytef*>(b.data() + at + 4);
        // The checksum covers the type and the body but not the length field, hence 4 + length
        // from the type on.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), typed, 4 + length);
        if (crc != Big32(b, at + 8 + length)) return {};
        if (first) {
            if (type != "IHDR" || length != 13) return {};
            width = Big32(body, 0);
            height = Big32(body, 4);
            first = false;
        } else if (type == "IDAT") {
            data = true;
        } else if (type == "IEND") {
            return data ? Sized(IconFormat::Png, width, height) : CheckedIcon{};
        }
        // An IHDR of 13 bytes at offset 8 puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
}

CheckedIcon CheckGif(std::string_view b) {
    // The last byte must be the GIF trailer, so a file cut short or with bytes appended is
    // refused.
    if (b.size() < 14 || b.back() != '\x3B') return {};
    return Sized(IconFormat::Gif, Little16(b, 6), Little16(b, 8));
}

// The frame's size from its start-of-frame segment, and an end-of-image marker at the end.
CheckedIcon CheckJpeg(std::string_view b) {
    // Zero bytes after the end-of-image marker are tolerated as padding; anything else there fails
    // the next test.
    std::size_t end = b.size();
    while (end > 2 && b[end - 1] == '\0') --end;
    if (end < 4 || Byte(b, end - 2) != 0xFF || Byte(b, end - 1) != 0xD9) return {};
    std::size_t at = 2;
    while (at + 4 <= end) {
        if (Byte(b, at) != 0xFF) return {};
        const std::uint32_t marker = Byte(b, at + 1);
        // A marker may be preceded by extra 0xFF fill bytes; step over them one at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::uint32_t length = (Byte(b, at + 2) << 8) | Byte(b, at + 3);
        // The segment length counts its own two bytes but not the marker, so less than 2 is
        // malformed and the next marker is at + 2 + length.
        if (length < 2 || at + 2 + length > end) return {};
        // 0xC4, 0xC8 and 0xCC lie in the start-of-frame range but are no frame headers; reading a
        // size from them would give nonsense.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // With 7 bytes of segment inside the file, the reads up to at + 8 stay in bounds.
            if (length < 7) return {};
            const std::uint32_t height = (Byte(b, at + 5) << 8) | Byte(b, at + 6);
            const std::uint32_t width = (Byte(b, at + 7) << 8) | Byte(b, at + 8);
            return Sized(IconFormat::Jpeg, width, height);
        }
        if (marker == 0xDA) return {};  // image data before any frame header
        at += 2 + length;
    }
    return {};
}

CheckedIcon CheckWebp(std::string_view b) {
    if (b.size() < 30) return {};
    const std::uint64_t riff = Little32(b, 4);
    // The RIFF size leaves out its own 8-byte header, so 22 here matches the 30 bytes asked for
    // above. Bytes after the RIFF data are allowed.
    if (riff + 8 > b.size() || riff < 22) return {};
    const std::string_view chunk = b.substr(12, 4);
    const std::uint64_t length = Little32(b, 16);
    // Of the RIFF size, 12 bytes go to "WEBP" and the first chunk's header; the chunk's body must
    // fit in the rest.
    if (length > riff - 12) return {};
    const std::string_view body = b.substr(20, static_cast<std::size_t>(length));
    if (chunk == "VP8 " && body.size() >= 10) {
        if (body.substr(3, 3) != "\x9D\x01\x2A") return {};
        // The low 14 bits are the side; the upper two hold a scaling hint and are masked off.
        return Sized(IconFormat::Webp, Little16(body, 6) & 0x3FFF, Little16(body, 8) & 0x3FFF);
    }
    if (chunk == "VP8L" && body.size() >= 5) {
        if (body[0] != '\x2F') return {};
        const std::uint32_t bits = Little32(body, 1);
        // Lossless files store each side less one in 14 bits, so a stored 31 means 32 pixels.
        return Sized(IconFormat::Webp, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (chunk == "VP8X" && body.size() >= 10) {
        const std::uint64_t width = (Little32(body, 4) & 0xFFFFFF) + 1;
        const std::uint64_t height = (Little32(body, 7) & 0xFFFFFF) + 1;
        return Sized(IconFormat::Webp, width, height);
    }
    return {};
}

// An icon file: each entry inside the file, a PNG that checks or a bitmap of its stated size;
// the largest entry that checks is the picture's size.
CheckedIcon CheckIco(std::string_view b) {
    if (b.size() < 6 || Little16(b, 0) != 0 || Little16(b, 2) != 1) return {};
    const std::uint32_t count = Little16(b, 4);
    if (count == 0 || 6 + std::size_t{count} * 16 > b.size()) return {};
    CheckedIcon best;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + std::size_t{i} * 16;
        const std::uint64_t size = Little32(b, entry + 8);
        const std::uint64_t offset = Little32(b, entry + 12);
        // An entry that does not fit is skipped, and the others can still make the icon keepable.
        // The sum is 64-bit and cannot wrap; 40 bytes are the smallest bitmap header and cover the
        // reads below.
        if (offset + size > b.size() || size < 40) continue;
        const std::string_view image = b.substr(offset, size);
        CheckedIcon checked;
        if (image.substr(0, kPngSignature.size()) == kPngSignature) {
            checked = CheckPng(image);
        } else if (Little32(image, 0) >= 40) {
            const auto width = static_cast<std::int32_t>(Little32(image, 4));
            const auto height = static_cast<std::int32_t>(Little32(image, 8));
            // A bitmap in an icon file states twice its height, for the colour rows and the mask
            // rows: 32 by 64 is a 32 by 32 picture.
            if (width > 0 && height > 0) checked = Sized(IconFormat::Ico, width, height / 2);
        }
        // Entries are compared by width alone, and of equal widths the later one wins. The result
        // is Ico even when the entry is a PNG.
        if (checked.format != IconFormat::None && checked.width >= best.width) {
            best = {IconFormat::Ico, checked.width, checked.height};
        }
    }
    return best;
}

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// A style or attribute that reaches outside the picture: url() of anything but a fragment,
// an @import, a script address.
bool ReachesOutside(std::string_view text) {
    // Folded once, so the searches below match any letter case.
    const std::string folded = FoldCase(text);
    if (folded.find("@import") != std::string::npos) return true;
    if (folded.find("javascript:") != std::string::npos) return true;
    for (std::size_t at = folded.find("url("); at != std::string::npos;
         at = folded.find("url(", at + 4)) {
        std::size_t i = at + 4;
        while (i < folded.size() && (folded[i] == ' ' || folded[i] == '"' || folded[i] == '\''))
            ++i;
        // fill="url(#g)" passes. Each url( in the text is tested, since a fragment may be followed
        // by an outside address; one with nothing after it counts as outside.
        if (i >= folded.size() || folded[i] != '#') return true;
    }
    return false;
}

// Walks a node, its following siblings and, by recursion, their children; the first refused node
// ends the walk with false.
bool SafeSvgNode(const xmlNode* node) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_PI_NODE || node->type == XML_ENTITY_REF_NODE ||
            node->type == XML_XINCLUDE_START)
            return false;
        // Text matters only directly inside a style element, where it is CSS; elsewhere it is just
        // characters.
        if (node->type == XML_CDATA_SECTION_NODE || node->type == XML_TEXT_NODE) {
            const auto* text = reinterpret_cast<const char*>(node->content);
            if (text != nullptr && node->parent != nullptr && node->parent->name != nullptr &&
                EqualNoCase(reinterpret_cast<const char*>(node->parent->name), "style") &&
                ReachesOutside(text))
                return false;
            continue;
        }
        if (node->type != XML_ELEMENT_NODE) continue;
        const std::string_view name = reinterpret_cast<const char*>(node->name);
        for (const char* refused : {"script", "foreignObject", "iframe", "object", "embed", "audio",
                                    "video", "handler", "listener"}) {
            if (EqualNoCase(name, refused)) return false;
        }
        for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
            const std::string_view attrName = reinterpret_cast<const char*>(attr->name);
            // Refuses event handlers such as onload by their prefix, so no list of them has to be
            // kept.
            if (StartsWithNoCase(attrName, "on")) return false;
            xmlChar* raw = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr));
            const std::string value = raw != nullptr ? reinterpret_cast<const char*>(raw) : "";
            xmlFree(raw);
            std::string_view trimmed = value;
            while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t' ||
                                        trimmed.front() == '\n' || trimmed.front() == '\r'))
                trimmed.remove_prefix(1);
            // libxml2 keeps the namespace prefix apart from the name, so xlink:href is caught here
            // as well. An empty href is refused too.
            if (EqualNoCase(attrName, "href") && (trimmed.empty() || trimmed.front() != '#'))
                return false;
            if (ReachesOutside(value)) return false;
        }
        if (!SafeSvgNode(node->children)) return false;
    }
    return true;
}

// Parsed without the network, entities or a DTD of its own; an svg root; nothing that runs or
// loads.
CheckedIcon CheckSvg(std::string_view b) {
    // XML_PARSE_NOENT is left out on purpose of the checks below: entity references then stay as
    // nodes, which SafeSvgNode refuses.
    const int options =
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(b.data(), static_cast<int>(b.size()), "icon.svg", nullptr, options));
    // Any DOCTYPE creates an internal subset, so a document that has one is refused even when it
    // declares nothing.
    if (doc == nullptr || doc->intSubset != nullptr || doc->extSubset != nullptr) return {};
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || !EqualNoCase(reinterpret_cast<const char*>(root->name), "svg"))
        return {};
    // SafeSvgNode goes forward from the root, so a processing instruction before it, such as a
    // stylesheet link, has to be looked for here.
    for (const xmlNode* top = doc->children; top != nullptr; top = top->next) {
        if (top->type == XML_PI_NODE) return {};
    }
    if (!SafeSvgNode(root)) return {};
    // An accepted SVG reports 0 by 0, whatever width and height its root states.
    return {IconFormat::Svg, 0, 0};
}

}  // namespace

IconFormat SniffIconFormat(std::string_view b) {
    if (b.substr(0, kPngSignature.size()) == kPngSignature) return IconFormat::Png;
    // The length is given because the literal begins with a zero byte and would otherwise make an
    // empty view.
    if (b.size() >= 4 && b.substr(0, 4) == std::string_view("\0\0\1\0", 4)) return IconFormat::Ico;
    if (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a") return IconFormat::Gif;
    if (b.size() >= 3 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8 && Byte(b, 2) == 0xFF)
        return IconFormat::Jpeg;
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP")
        return IconFormat::Webp;
    // SVG has no magic number, so it is tried last: after a byte order mark and white space, a '<'
    // and an "<svg" somewhere in the first 4096 bytes. This is only a guess; CheckSvg tests the
    // real root.
    std::string_view head = b.substr(0, 4096);
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    while (!head.empty() && (head.front() == ' ' || head.front() == '\n' || head.front() == '\r' ||
                             head.front() == '\t'))
        head.remove_prefix(1);
    if (!head.empty() && head.front() == '<' && FoldCase(head).find("<svg") != std::string::npos)
        return IconFormat::Svg;
    return IconFormat::None;
}

CheckedIcon CheckIcon(std::string_view bytes) {
    // The limit also keeps the size within the int that CheckSvg passes to libxml2.
    if (bytes.empty() || bytes.size() > kMaxIconBytes) return {};
    switch (SniffIconFormat(bytes)) {
        case IconFormat::Png:
            return CheckPng(bytes);
        case IconFormat::Ico:
            return CheckIco(bytes);
        case IconFormat::Gif:
            return CheckGif(bytes);
        case IconFormat::Jpeg:
            return CheckJpeg(bytes);
        case IconFormat::Webp:
            return CheckWebp(bytes);
        case IconFormat::Svg:
            return CheckSvg(bytes);
        case IconFormat::None:
            break;
    }
    return {};
}

const char* IconMimeType(IconFormat format) {
    switch (format) {
        case IconFormat::Png:
            return "image/png";
        case IconFormat::Ico:
            return "image/x-icon";
        case IconFormat::Gif:
            return "image/gif";
        case IconFormat::Jpeg:
            return "image/jpeg";
        case IconFormat::Webp:
            return "image/webp";
        case IconFormat::Svg:
            return "image/svg+xml";
        case IconFormat::None:
            break;
    }
    return "application/octet-stream";
}

}  // namespace icons
