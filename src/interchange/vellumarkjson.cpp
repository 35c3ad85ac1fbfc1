// Vellumark JSON: written straight into one string, read through nlohmann-json.

#include "interchange/vellumarkjson.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "interchange/formats.h"
#include "interchange/jsonformats.h"
#include "interchange/text.h"
#include "platform/ground/json.h"

namespace interchange {

using nlohmann::json;

namespace {

// Shared by both directions: the decoder builds its reverse table from this string, so the order
// of the characters fixes the format.
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void AppendBase64(std::string& out, std::string_view bytes) {
    std::size_t i = 0;
    // Written as a sum because size() - 3 would wrap round for inputs shorter than three bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16 |
                                std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return;
    // One or two bytes are left, padded with zero bits to a full group of four characters: "M"
    // becomes "TQ==" and "Ma" becomes "TWE=".
    std::uint32_t v = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
}

// Returns nothing for text that is not strict base64; empty text is valid and decodes to an empty
// string, so callers must test the optional and not the length.
std::optional<std::string> DecodeBase64(std::string_view text) {
    static const std::array<int, 256> values = [] {
        std::array<int, 256> table{};
        table.fill(-1);
        // Characters outside the alphabet keep -1, which the loop below takes as an error.
        for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kDigits[i])] = i;
        return table;
    }();
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding is accepted in the last two places of the final group alone, and once it has
            // begun no other character may follow: "TQ=A" is refused.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                v[j] = 0;
                ++padding;
            } else if (padding > 0 || (v[j] = values[static_cast<unsigned char>(c)]) < 0) {
                return std::nullopt;
            }
        }
        const std::uint32_t word = std::uint32_t(v[0]) << 18 | std::uint32_t(v[1]) << 12 |
                                   std::uint32_t(v[2]) << 6 | std::uint32_t(v[3]);
        bytes += static_cast<char>(word >> 16);
        // Two padding signs leave one byte of the group and one sign leaves two; without these
        // tests zero bytes would be added to the end.
        if (padding < 2) bytes += static_cast<char>((word >> 8) & 0xFF);
        if (padding < 1) bytes += static_cast<char>(word & 0xFF);
    }
    // Only the one spelling the writer uses: the bits padding leaves over are zero.
    std::string again;
    // "TR==" decodes to "M" just as "TQ==" does, but encoding "M" again gives "TQ==", so the first
    // spelling is refused.
    AppendBase64(again, bytes);
    if (again != text) return std::nullopt;
    return bytes;
}

// ,"key":"text" or ,"key64":"base64" (first: no comma before).
void AppendText(std::string& out, const char* key, std::string_view value, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += key;
    // The key is written as it stands and so must need no escaping. JSON strings hold Unicode
    // text, so a value that is not valid UTF-8 goes out as base64 under the key with "64" added,
    // which lets its exact bytes come back.
    if (text::IsValidUtf8(value)) {
        out += "\":";
        AppendJsonString(out, value);
    } else {
        out += "64\":\"";
        AppendBase64(out, value);
        out += '"';
    }
}

void AppendNumber(std::string& out, const char* key, std::int64_t value) {
    out += ",\"";
    out += key;
    out += "\":";
    // The longest value, the lowest 64-bit number, takes 20 characters with its sign, so the
    // conversion cannot run out of room.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// A text field (or its base64 form): nothing when absent, an error when of the wrong type.
struct Field {
    // Three outcomes: ok with a value, ok without one (the member is absent), and not ok. Whether
    // an absent member is acceptable is left to the caller.
    bool ok = true;
    std::optional<std::string> value;
};

Field TextField(const json& node, const std::string& key) {
    Field field;
    const auto plain = node.find(key);
    const auto packed = node.find(key + "64");
    // A field may be given in one form only; with both there would be no telling which one holds.
    if (plain != node.end() && packed != node.end()) {
        field.ok = false;
    } else if (plain != node.end()) {
        if (plain->is_string()) {
            field.value = plain->get<std::string>();
        } else {
            field.ok = false;
        }
    } else if (packed != node.end()) {
        if (packed->is_string()) field.value = DecodeBase64(packed->get_ref<const std::string&>());
        // Covers both a member that is not a string and one whose base64 does not decode.
        field.ok = field.value.has_value();
    }
    return field;
}

// An absent member leaves value as the caller set it and still counts as success. A number with a
// fraction part, even 1.0, is refused.
bool NumberMember(const json& node, const char* key, std::int64_t& value) {
    const auto found = node.find(key);
    if (found == node.end()) return true;
    if (!found->is_number_integer()) return false;
    value = found->get<std::int64_t>();
    return true;
}

// Details may be half filled when this returns false, so the caller must then throw them away.
bool ReadDetails(const json& node, CDetails& details) {
    const auto tags = node.find("tags");
    const auto tags64 = node.find("tags64");
    if (tags != node.end() && tags64 != node.end()) return false;
    if (tags != node.end() || tags64 != node.end()) {
        // The whole list is in one form, matching the writer: under "tags64" each entry is base64,
        // under "tags" each is plain text.
        const json& list = tags != node.end() ? *tags : *tags64;
        if (!list.is_array()) return false;
        for (const json& tag : list) {
            if (!tag.is_string()) return false;
            if (tags64 != node.end()) {
                std::optional<std::string> bytes = DecodeBase64(tag.get_ref<const std::string&>());
                if (!bytes) return false;
                details.tags.push_back(std::move(*bytes));
            } else {
                details.tags.push_back(tag.get<std::string>());
            }
        }
    }
    const Field note = TextField(node, "note");
    const Field keyword = TextField(node, "keyword");
    if (!note.ok || !keyword.ok) return false;
    details.note = note.value.value_or(std::string());
    details.keyword = keyword.value.value_or(std::string());
    return NumberMember(node, "added", details.added) &&
           NumberMember(node, "changed", details.changed);
}

VellumarkCollection Malformed(std::string why) {
    VellumarkCollection read;
    read.status = ReadStatus::Malformed;
    read.error = std::move(why);
    return read;
}

}  // namespace

// Builds the document by hand in a fixed member order. Names that are not valid UTF-8 survive
// through AppendText, and a bookmark's group is written as it stands, whether or not it is in the
// list of groups.
std::string WriteVellumarkJson(const std::vector<std::string>& groups,
                               const std::vector<CBookmark>& bookmarks) {
    std::string out;
    // A rough guess to save regrowing the string; longer content still fits, as the string grows
    // when needed.
    out.reserve(96 + groups.size() * 24 + bookmarks.size() * 112);
    out += "{\n\"format\":\"";
    out += kVellumarkJsonFormat;
    out += "\",\n\"version\":";
    out += std::to_string(kVellumarkJsonVersion);
    out += ",\n\"groups\":[";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        out += i == 0 ? "\n{" : ",\n{";
        AppendText(out, "name", groups[i], true);
        out += '}';
    }
    out += "\n],\n\"bookmarks\":[";
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        const CBookmark& bookmark = bookmarks[i];
        out += i == 0 ? "\n{" : ",\n{";
        AppendText(out, "group", bookmark.m_group, true);
        AppendText(out, "name", bookmark.m_name);
        AppendText(out, "url", bookmark.m_url);
        if (bookmark.m_details) {
            const CDetails& details = *bookmark.m_details;
            if (!details.tags.empty()) {
                bool plain = true;
                // One tag that is not valid UTF-8 sends the whole list to base64, because the form
                // is marked on the key and not on the single tag.
                for (const std::string& tag : details.tags) plain = plain && text::IsValidUtf8(tag);
                out += plain ? ",\"tags\":[" : ",\"tags64\":[";
                for (std::size_t t = 0; t < details.tags.size(); ++t) {
                    if (t > 0) out += ',';
                    if (plain) {
                        AppendJsonString(out, details.tags[t]);
                    } else {
                        out += '"';
                        AppendBase64(out, details.tags[t]);
                        out += '"';
                    }
                }
                out += ']';
            }
            // Empty texts and zero dates are left out to keep the file small; ReadDetails turns a
            // missing note or keyword back into an empty string.
            if (!details.note.empty()) AppendText(out, "note", details.note);
            if (!details.keyword.empty()) AppendText(out, "keyword", details.keyword);
            if (details.added != 0) AppendNumber(out, "added", details.added);
            if (details.changed != 0) AppendNumber(out, "changed", details.changed);
        }
        out += '}';
    }
    out += "\n]\n}\n";
    return out;
}

namespace jsonformat {

// Checks the format name but not the version, so a file of a version this code cannot read is
// still recognised and ReadDocument can give the fitting message.
bool IsVellumark(const json& document) {
    return document.is_object() && StringField(document, "format") == kVellumarkJsonFormat;
}

}  // namespace jsonformat

namespace {

// Checks from the outside in: format, version, the two lists, then each entry. It is all or
// nothing: the first bad entry discards what was read so far.
VellumarkCollection ReadDocument(const json& document) {
    if (!jsonformat::IsVellumark(document))
        return Malformed("The file is not a Vellumark JSON file.");
    const auto version = document.find("version");
    // The type is checked before the value is fetched.
    if (version == document.end() || !version->is_number_integer()) {
        return Malformed("The Vellumark JSON file has no version.");
    }
    if (version->get<std::int64_t>() > kVellumarkJsonVersion || version->get<std::int64_t>() < 1) {
        return Malformed("The Vellumark JSON file is of a newer version.");
    }
    const auto groups = document.find("groups");
    const auto bookmarks = document.find("bookmarks");
    if (groups == document.end() || !groups->is_array() || bookmarks == document.end() ||
        !bookmarks->is_array()) {
        return Malformed("The Vellumark JSON file has no groups or no bookmarks.");
    }
    // Made once up front, so that each check in the two loops can return the same error.
    const VellumarkCollection damaged = Malformed("The Vellumark JSON file is damaged.");
    VellumarkCollection read;
    read.groups.reserve(groups->size());
    for (const json& group : *groups) {
        if (!group.is_object()) return damaged;
        Field name = TextField(group, "name");
        // An empty name is accepted, a missing one is not.
        if (!name.ok || !name.value) return damaged;
        read.groups.push_back(std::move(*name.value));
    }
    read.bookmarks.reserve(bookmarks->size());
    for (const json& entry : *bookmarks) {
        if (!entry.is_object()) return damaged;
        Field group = TextField(entry, "group");
        Field name = TextField(entry, "name");
        Field url = TextField(entry, "url");
        // Group and address are required. A missing name is let through and becomes an empty one
        // below, but a name of the wrong type is an error.
        if (!group.ok || !name.ok || !url.ok || !group.value || !url.value) return damaged;
        CDetails details;
        if (!ReadDetails(entry, details)) return damaged;
        CBookmark bookmark{CText(*url.value), CText(name.value.value_or(std::string())),
                           *group.value};
        bookmark.m_details = CDetailsRef(std::move(details));
        read.bookmarks.push_back(std::move(bookmark));
    }
    return read;
}

}  // namespace

VellumarkCollection ReadVellumarkJson(std::string_view bytes) {
    const json document = jsonformat::Parse(bytes);
    if (document.is_discarded()) return Malformed("The file is not a Vellumark JSON file.");
    return ReadDocument(document);
}

// Turns a collection into the same result as the other readers give, passing an error on with its
// status and text. It takes the collection by value so that details can be moved out of it.
LinkSet VellumarkLinks(VellumarkCollection collection) {
    if (!collection.ok()) return FailedRead(collection.status, std::move(collection.error));
    text::GroupBuilder groups;
    std::unordered_map<std::string, std::size_t> slots;
    for (const std::string& group : collection.groups) {
        // Listed groups are opened first, so they keep the order of the file whatever order the
        // bookmarks come in. The key is in small letters, which lets a bookmark in "news" find a
        // listed "News".
        slots.try_emplace(text::AsciiLower(group), groups.Open(group));
    }
    for (CBookmark& bookmark : collection.bookmarks) {
        const std::string group(bookmark.m_group);
        // The 0 is a placeholder, replaced on the next line when the group was not listed. Such a
        // group is opened under the spelling of its first bookmark and comes after the listed
        // ones.
        const auto [found, added] = slots.try_emplace(text::AsciiLower(group), 0);
        if (added) found->second = groups.Open(group);
        Link link{std::string(bookmark.m_name), std::string(bookmark.m_url)};
        link.details = std::move(bookmark.m_details);
        groups.Add(found->second, std::move(link));
    }
    LinkSet result;
    result.origin = Origin::Vellumark;
    // Groups without links are kept, because the file lists its groups on their own and an empty
    // one is part of the collection.
    result.groups = groups.Take(true);
    return result;
}

namespace jsonformat {

// Needs no check beforehand: ReadDocument tests the format itself, and a document of another kind
// comes back as a failed result.
LinkSet Vellumark(const json& document) {
    return VellumarkLinks(ReadDocument(document));
}

}  // namespace jsonformat

}  // namespace interchange
