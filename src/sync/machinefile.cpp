#include "sync/machinefile.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vmsync {

namespace {

using Json = nlohmann::json;

// Larger numbers lose precision in many JSON readers, and keep the clock's arithmetic in range.
constexpr std::int64_t kMaxWallMs = (std::int64_t{1} << 53) - 1;

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Thrown inside the reader for a file that has the right shape nowhere near.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The document reader's builder, which stops at a list or object nested deeper than
// kMaxNesting before building it: the document of a file nested millions of levels deep would
// take seconds and gigabytes. Errors are thrown as the plain parse throws them.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit DepthLimitedBuilder(Json& top) : Builder(top, true) {}

    bool start_object(std::size_t size) { return Deeper() && Builder::start_object(size); }
    bool start_array(std::size_t size) { return Deeper() && Builder::start_array(size); }
    bool end_object() {
        --m_depth;
        return Builder::end_object();
    }
    bool end_array() {
        --m_depth;
        return Builder::end_array();
    }
    bool TooDeep() const { return m_tooDeep; }

  private:
    bool Deeper() {
        m_tooDeep = m_depth == kMaxNesting;
        if (!m_tooDeep) ++m_depth;
        return !m_tooDeep;
    }

    std::size_t m_depth = 0;
    bool m_tooDeep = false;
};

// JSON string escapes as the file has always had them: the two that must be, the short forms
// of five controls, \u00XX for the other controls, every other byte as it is.
void PutString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}

template <typename Integer>
void PutNumber(std::string& out, Integer value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// "field"COLON"text", or "field64"COLON"base64" for bytes that are not UTF-8.
void PutNamedText(std::string& out, std::string_view field, std::string_view bytes,
                  std::string_view colon) {
    const bool utf8 = IsValidUtf8(bytes);
    out += '"';
    out += field;
    if (!utf8) out += "64";
    out += '"';
    out += colon;
    if (utf8) {
        PutString(out, bytes);
    } else {
        PutString(out, EncodeBase64(bytes));
    }
}

// A field of a group or bookmark: "field":"text".
void PutField(std::string& out, std::string_view field, std::string_view bytes) {
    PutNamedText(out, field, bytes, ":");
}

// A field of the top object, on a line of its own: "field": "text",
void PutTopText(std::string& out, std::string_view field, std::string_view bytes) {
    PutNamedText(out, field, bytes, ": ");
    out += ",\n";
}

void PutStamp(std::string& out, const Stamp& stamp) {
    out += '[';
    PutNumber(out, stamp.wallMs);
    out += ',';
    PutNumber(out, stamp.counter);
    if (IsValidUtf8(stamp.machine)) {
        out += ',';
        PutString(out, stamp.machine);
    } else {
        out += ",null,";
        PutString(out, EncodeBase64(stamp.machine));
    }
    out += ']';
}

std::string Where(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

std::optional<std::string> GetText(const Json& object, const std::string& field,
                                   const std::string& where) {
    if (const auto it = object.find(field); it != object.end()) {
        if (!it->is_string()) throw BadFile(where + "." + field + " is not a string");
        return it->get<std::string>();
    }
    if (const auto it = object.find(field + "64"); it != object.end()) {
        if (!it->is_string()) throw BadFile(where + "." + field + "64 is not a string");
        std::optional<std::string> bytes = DecodeBase64(it->get_ref<const std::string&>());
        if (!bytes) throw BadFile(where + "." + field + "64 is not base64");
        return bytes;
    }
    return std::nullopt;
}

std::string NeedText(const Json& object, const std::string& field, const std::string& where) {
    std::optional<std::string> text = GetText(object, field, where);
    if (!text) throw BadFile(where + " has no " + field);
    return *text;
}

Stamp ReadStamp(const Json& value, const std::string& where) {
    const bool plain = value.is_array() && value.size() == 3 && value[2].is_string();
    const bool encoded =
        value.is_array() && value.size() == 4 && value[2].is_null() && value[3].is_string();
    if (!(plain || encoded) || !value[0].is_number_integer() || !value[1].is_number_integer()) {
        throw BadFile(where + " is not a stamp");
    }
    Stamp stamp;
    const Json& wall = value[0];
    const Json& counter = value[1];
    if (wall.is_number_unsigned() ? wall.get<std::uint64_t>() > std::uint64_t(kMaxWallMs)
                                  : wall.get<std::int64_t>() < 0) {
        throw BadFile(where + " has a time out of range");
    }
    if (counter.is_number_unsigned() ? counter.get<std::uint64_t>() > UINT32_MAX
                                     : counter.get<std::int64_t>() < 0) {
        throw BadFile(where + " has a counter out of range");
    }
    stamp.wallMs = wall.get<std::int64_t>();
    stamp.counter = counter.get<std::uint32_t>();
    if (plain) {
        stamp.machine = value[2].get<std::string>();
    } else {
        std::optional<std::string> machine = DecodeBase64(value[3].get_ref<const std::string&>());
        if (!machine) throw BadFile(where + " has a machine that is not base64");
        stamp.machine = std::move(*machine);
    }
    return stamp;
}

bool ReadFlag(const Json& object, const char* field, const std::string& where) {
    const auto it = object.find(field);
    if (it == object.end()) return false;
    if (!it->is_boolean()) throw BadFile(where + "." + field + " is not true or false");
    return it->get<bool>();
}

const Json& NeedList(const Json& top, const char* field) {
    const auto it = top.find(field);
    if (it == top.end() || !it->is_array()) throw BadFile(std::string("no list of ") + field);
    return *it;
}

MachineState ReadState(const Json& top) {
    MachineState state;
    state.machine = NeedText(top, "machine", "the file");
    state.label = GetText(top, "label", "the file").value_or(std::string());
    const Json& groups = NeedList(top, "groups");
    state.groups.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Json& item = groups[i];
        const std::string where = Where("groups", i);
        if (!item.is_object()) throw BadFile(where + " is not an object");
        SyncedGroup group;
        group.name = NeedText(item, "name", where);
        const auto changed = item.find("changed");
        if (changed == item.end()) throw BadFile(where + " has no changed");
        group.changed = ReadStamp(*changed, where + ".changed");
        group.deleted = ReadFlag(item, "deleted", where);
        state.groups.push_back(std::move(group));
    }
    const Json& bookmarks = NeedList(top, "bookmarks");
    state.bookmarks.reserve(bookmarks.size());
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        const Json& item = bookmarks[i];
        const std::string where = Where("bookmarks", i);
        if (!item.is_object()) throw BadFile(where + " is not an object");
        SyncedBookmark bookmark;
        bookmark.group = NeedText(item, "group", where);
        bookmark.name = NeedText(item, "name", where);
        bookmark.deleted = ReadFlag(item, "deleted", where);
        if (bookmark.deleted) {
            bookmark.url = GetText(item, "url", where).value_or(std::string());
        } else {
            bookmark.url = NeedText(item, "url", where);
        }
        bookmark.from = GetText(item, "from", where).value_or(std::string());
        const auto changed = item.find("changed");
        if (changed == item.end()) throw BadFile(where + " has no changed");
        bookmark.changed = ReadStamp(*changed, where + ".changed");
        if (const auto seen = item.find("seen"); seen != item.end()) {
            if (!seen->is_array()) throw BadFile(where + ".seen is not a list");
            for (std::size_t k = 0; k < seen->size(); ++k) {
                Know(bookmark.seen, ReadStamp((*seen)[k], where + ".seen" + Where("", k)));
            }
        }
        state.bookmarks.push_back(std::move(bookmark));
    }
    return state;
}

// Reads the files this program writes, and any other of the same shape, in one pass without
// building a document. It gives up (nullopt) at anything unusual: the general reader then reads
// the file with every rule and says why it is skipped, so both always agree.
class QuickReader {
  public:
    explicit QuickReader(std::string_view text) : m_text(text) {}

    std::optional<MachineState> Read() {
        MachineState state;
        enum : unsigned {
            kFormat = 1,
            kVersion = 2,
            kMachine = 4,
            kLabel = 8,
            kGroups = 16,
            kBookmarks = 32
        };
        unsigned seen = 0;
        if (!Eat('{')) return std::nullopt;
        if (Eat('}')) return std::nullopt;
        do {
            std::string_view key;
            if (!Key(key)) return std::nullopt;
            unsigned bit = 0;
            bool ok = true;
            if (key == "format") {
                std::string format;
                bit = kFormat;
                ok = String(format) && format == kFormatName;
            } else if (key == "version") {
                std::uint64_t version = 0;
                bit = kVersion;
                ok = Integer(version) && version == std::uint64_t(kFormatVersion);
            } else if (key == "machine" || key == "machine64") {
                bit = kMachine;
                ok = Text(key.size() > 7, state.machine);
            } else if (key == "label" || key == "label64") {
                bit = kLabel;
                ok = Text(key.size() > 5, state.label);
            } else if (key == "groups") {
                bit = kGroups;
                ok = Groups(state.groups);
            } else if (key == "bookmarks") {
                bit = kBookmarks;
                ok = Bookmarks(state.bookmarks);
            } else {
                ok = SkipValue(0);
            }
            if (!ok || (seen & bit) != 0) return std::nullopt;
            seen |= bit;
        } while (Eat(','));
        if (!Eat('}') ||
            (seen | kLabel) != (kFormat | kVersion | kMachine | kLabel | kGroups | kBookmarks)) {
            return std::nullopt;
        }
        SkipSpace();
        if (m_at != m_text.size()) return std::nullopt;
        return state;
    }

  private:
    void SkipSpace() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++m_at;
        }
    }

    bool Eat(char c) {
        SkipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }

    // A key followed by its colon; plain printable ASCII only.
    bool Key(std::string_view& key) {
        if (!Eat('"')) return false;
        const std::size_t begin = m_at;
        while (m_at < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') break;
            if (c < 0x20 || c >= 0x7F || c == '\\') return false;
            ++m_at;
        }
        if (m_at >= m_text.size()) return false;
        key = m_text.substr(begin, m_at - begin);
        ++m_at;
        return Eat(':');
    }

    bool String(std::string& out) {
        out.clear();
        if (!Eat('"')) return false;
        bool wide = false;
        while (true) {
            const std::size_t begin = m_at;
            while (m_at < m_text.size()) {
                const auto c = static_cast<unsigned char>(m_text[m_at]);
                if (c == '"' || c == '\\' || c < 0x20) break;
                wide |= c >= 0x80;
                ++m_at;
            }
            out.append(m_text, begin, m_at - begin);
            if (m_at >= m_text.size()) return false;
            const char c = m_text[m_at++];
            if (c == '"') break;
            if (c != '\\' || m_at >= m_text.size()) return false;
            switch (m_text[m_at++]) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    if (m_text.size() - m_at < 4) return false;
                    unsigned code = 0;
                    for (int k = 0; k < 4; ++k) {
                        const char h = m_text[m_at++];
                        code <<= 4;
                        if (h >= '0' && h <= '9') {
                            code |= unsigned(h - '0');
                        } else if (h >= 'a' && h <= 'f') {
                            code |= unsigned(h - 'a' + 10);
                        } else if (h >= 'A' && h <= 'F') {
                            code |= unsigned(h - 'A' + 10);
                        } else {
                            return false;
                        }
                    }
                    // Surrogate pairs are left to the general reader.
                    if (code >= 0xD800 && code <= 0xDFFF) return false;
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default:
                    return false;
            }
        }
        // Escapes make whole characters, so the decoded bytes are UTF-8 exactly when the raw were.
        return !wide || IsValidUtf8(out);
    }

    // A text field: plain, or base64 under the name with "64".
    bool Text(bool encoded, std::string& out) {
        if (!String(out)) return false;
        if (!encoded) return true;
        std::optional<std::string> bytes = DecodeBase64(out);
        if (!bytes) return false;
        out = std::move(*bytes);
        return true;
    }

    // A non-negative integer without sign, fraction or exponent, that fits 19 digits.
    bool Integer(std::uint64_t& value) {
        SkipSpace();
        const std::size_t begin = m_at;
        value = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            value = value * 10 + std::uint64_t(m_text[m_at] - '0');
            ++m_at;
        }
        const std::size_t digits = m_at - begin;
        if (digits == 0 || digits > 19 || (digits > 1 && m_text[begin] == '0')) return false;
        if (m_at < m_text.size()) {
            const char next = m_text[m_at];
            if (next == '.' || next == 'e' || next == 'E') return false;
        }
        return true;
    }

    bool Literal(std::string_view word) {
        SkipSpace();
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    bool Flag(bool& flag) {
        SkipSpace();
        if (Literal("true")) {
            flag = true;
        } else if (Literal("false")) {
            flag = false;
        } else {
            return false;
        }
        return true;
    }

    bool ReadStamp(Stamp& stamp) {
        std::uint64_t wall = 0, counter = 0;
        if (!Eat('[') || !Integer(wall) || !Eat(',') || !Integer(counter) || !Eat(',')) {
            return false;
        }
        if (wall > std::uint64_t(kMaxWallMs) || counter > UINT32_MAX) return false;
        stamp.wallMs = std::int64_t(wall);
        stamp.counter = std::uint32_t(counter);
        SkipSpace();
        if (Literal("null")) {
            if (!Eat(',') || !Text(true, stamp.machine)) return false;
        } else if (!String(stamp.machine)) {
            return false;
        }
        return Eat(']');
    }

    // A list whose items each item() reads; false ends it unread.
    template <typename ReadItem>
    bool List(ReadItem item) {
        if (!Eat('[')) return false;
        if (Eat(']')) return true;
        do {
            if (!item()) return false;
        } while (Eat(','));
        return Eat(']');
    }

    // The fields of an object, each handed to field(key) with the reader at its value.
    template <typename ReadField>
    bool Object(ReadField field) {
        if (!Eat('{')) return false;
        if (Eat('}')) return true;
        do {
            std::string_view key;
            if (!Key(key) || !field(key)) return false;
        } while (Eat(','));
        return Eat('}');
    }

    bool Groups(std::vector<SyncedGroup>& groups) {
        return List([&] {
            SyncedGroup& group = groups.emplace_back();
            bool name = false, changed = false, deleted = false;
            return Object([&](std::string_view key) {
                       if (key == "name" || key == "name64") {
                           return Once(name) && Text(key.size() > 4, group.name);
                       }
                       if (key == "changed") return Once(changed) && ReadStamp(group.changed);
                       if (key == "deleted") return Once(deleted) && Flag(group.deleted);
                       return SkipValue(0);
                   }) &&
                   name && changed;
        });
    }

    bool Bookmarks(std::vector<SyncedBookmark>& bookmarks) {
        return List([&] {
            SyncedBookmark& bookmark = bookmarks.emplace_back();
            bool group = false, name = false, url = false, from = false, changed = false,
                 seen = false, deleted = false;
            Stamp version;
            return Object([&](std::string_view key) {
                       if (key == "group" || key == "group64") {
                           return Once(group) && Text(key.size() > 5, bookmark.group);
                       }
                       if (key == "name" || key == "name64") {
                           return Once(name) && Text(key.size() > 4, bookmark.name);
                       }
                       if (key == "url" || key == "url64") {
                           return Once(url) && Text(key.size() > 3, bookmark.url);
                       }
                       if (key == "from" || key == "from64") {
                           return Once(from) && Text(key.size() > 4, bookmark.from);
                       }
                       if (key == "changed") return Once(changed) && ReadStamp(bookmark.changed);
                       if (key == "deleted") return Once(deleted) && Flag(bookmark.deleted);
                       if (key == "seen") {
                           return Once(seen) && List([&] {
                                      if (!ReadStamp(version)) return false;
                                      Know(bookmark.seen, version);
                                      return true;
                                  });
                       }
                       return SkipValue(0);
                   }) &&
                   group && name && changed && (url || bookmark.deleted);
        });
    }

    // A field met the first time (a second one, or its other spelling, is left to the general
    // reader).
    static bool Once(bool& met) {
        if (met) return false;
        met = true;
        return true;
    }

    // Any value of a field this version does not know, checked as strictly as the rest.
    bool SkipValue(int depth) {
        if (depth > 64) return false;
        SkipSpace();
        if (m_at >= m_text.size()) return false;
        switch (m_text[m_at]) {
            case '"':
                return String(m_scratch);
            case '[':
                return List([&] { return SkipValue(depth + 1); });
            case '{':
                return Object([&](std::string_view) { return SkipValue(depth + 1); });
            case 't':
                return Literal("true");
            case 'f':
                return Literal("false");
            case 'n':
                return Literal("null");
            default: {
                std::uint64_t ignored = 0;
                return Integer(ignored);
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_scratch;
};

}  // namespace

std::string MachineFileName(const std::string& machine) {
    return machine + std::string(kFileSuffix);
}

std::string TemporaryFileName(const std::string& machine) {
    return "." + MachineFileName(machine) + ".tmp";
}

bool ShouldReadFile(std::string_view fileName, std::string_view myMachine) {
    if (fileName.empty() || fileName.front() == '.' || fileName.front() == '~') return false;
    if (fileName.find('/') != std::string_view::npos) return false;
    if (fileName.find('\0') != std::string_view::npos) return false;
    if (!fileName.ends_with(kFileSuffix)) return false;
    const std::string_view id = fileName.substr(0, fileName.size() - kFileSuffix.size());
    return id != myMachine;
}

std::string WriteMachineFile(const MachineState& state) {
    std::string bytes;
    std::size_t estimate = 256;
    for (const SyncedGroup& group : state.groups) estimate += group.name.size() + 64;
    for (const SyncedBookmark& bookmark : state.bookmarks) {
        estimate += bookmark.group.size() + bookmark.name.size() + bookmark.url.size() +
                    bookmark.from.size() + 96 + bookmark.seen.size() * 40;
    }
    bytes.reserve(estimate);
    bytes += "{\n\"format\": ";
    PutString(bytes, kFormatName);
    bytes += ",\n\"version\": ";
    PutNumber(bytes, kFormatVersion);
    bytes += ",\n";
    PutTopText(bytes, "machine", state.machine);
    if (!state.label.empty()) PutTopText(bytes, "label", state.label);
    bytes += "\"groups\": ";
    if (state.groups.empty()) bytes += "[]";
    for (std::size_t i = 0; i < state.groups.size(); ++i) {
        const SyncedGroup& group = state.groups[i];
        bytes += i == 0 ? "[\n  {" : ",\n  {";
        PutField(bytes, "name", group.name);
        bytes += ",\"changed\":";
        PutStamp(bytes, group.changed);
        if (group.deleted) bytes += ",\"deleted\":true";
        bytes += '}';
        if (i + 1 == state.groups.size()) bytes += "\n]";
    }
    bytes += ",\n\"bookmarks\": ";
    if (state.bookmarks.empty()) bytes += "[]";
    for (std::size_t i = 0; i < state.bookmarks.size(); ++i) {
        const SyncedBookmark& bookmark = state.bookmarks[i];
        bytes += i == 0 ? "[\n  {" : ",\n  {";
        PutField(bytes, "group", bookmark.group);
        bytes += ',';
        PutField(bytes, "name", bookmark.name);
        if (!bookmark.deleted || !bookmark.url.empty()) {
            bytes += ',';
            PutField(bytes, "url", bookmark.url);
        }
        if (!bookmark.from.empty()) {
            bytes += ',';
            PutField(bytes, "from", bookmark.from);
        }
        bytes += ",\"changed\":";
        PutStamp(bytes, bookmark.changed);
        if (!bookmark.seen.empty()) {
            bytes += ",\"seen\":[";
            for (std::size_t k = 0; k < bookmark.seen.size(); ++k) {
                if (k > 0) bytes += ',';
                PutStamp(bytes, bookmark.seen[k]);
            }
            bytes += ']';
        }
        if (bookmark.deleted) bytes += ",\"deleted\":true";
        bytes += '}';
        if (i + 1 == state.bookmarks.size()) bytes += "\n]";
    }
    bytes += "\n}\n";
    return bytes;
}

ReadResult ReadMachineFile(std::string_view bytes) {
    ReadResult result;
    if (bytes.size() > kMaxFileBytes) {
        result.error = "larger than 100 MB";
        return result;
    }
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.error = "empty";
        return result;
    }
    if (std::optional<MachineState> state = QuickReader(bytes).Read()) {
        result.state = std::move(*state);
        return result;
    }
    return ReadMachineFileGenerally(bytes);
}

ReadResult ReadMachineFileGenerally(std::string_view bytes) {
    ReadResult result;
    if (bytes.size() > kMaxFileBytes) {
        result.error = "larger than 100 MB";
        return result;
    }
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.error = "empty";
        return result;
    }
    Json top;
    try {
        DepthLimitedBuilder builder(top);
        if (!Json::sax_parse(bytes.begin(), bytes.end(), &builder)) {
            result.error = builder.TooDeep()
                               ? "nested deeper than " + std::to_string(kMaxNesting) + " levels"
                               : std::string("not valid JSON");
            return result;
        }
    } catch (const Json::exception& error) {
        result.error = std::string("not valid JSON: ") + error.what();
        return result;
    }
    const auto format = top.is_object() ? top.find("format") : top.end();
    if (!top.is_object() || format == top.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kFormatName) {
        result.error = "not a Vellumark sync file";
        return result;
    }
    const auto version = top.find("version");
    if (version == top.end() || !version->is_number_unsigned() ||
        version->get<std::uint64_t>() < 1) {
        result.error = "no format version";
        return result;
    }
    if (version->get<std::uint64_t>() > std::uint64_t(kFormatVersion)) {
        result.error = "written by a newer Vellumark (format version " + version->dump() + ")";
        return result;
    }
    try {
        result.state = ReadState(top);
    } catch (const BadFile& error) {
        result.error = std::string("damaged: ") + error.what();
    }
    return result;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // no overlong forms
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        if (n - i < length) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16 |
                                std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        text += kBase64Digits[v >> 18];
        text += kBase64Digits[(v >> 12) & 63];
        text += kBase64Digits[(v >> 6) & 63];
        text += kBase64Digits[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        text += kBase64Digits[v >> 18];
        text += kBase64Digits[(v >> 12) & 63];
        text += rest == 2 ? kBase64Digits[(v >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    static const std::array<int, 256> kValues = [] {
        std::array<int, 256> values{};
        values.fill(-1);
        for (int k = 0; k < 64; ++k) values[static_cast<unsigned char>(kBase64Digits[k])] = k;
        return values;
    }();
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int digit = 0;
            if (k < 4 - std::size_t(padding)) {
                digit = kValues[static_cast<unsigned char>(text[i + k])];
                if (digit < 0) return std::nullopt;
            }
            v = v << 6 | std::uint32_t(digit);
        }
        // Bits the padding leaves unused must be zero, so each text decodes from one encoding.
        if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0)) {
            return std::nullopt;
        }
        bytes += static_cast<char>(v >> 16);
        if (padding < 2) bytes += static_cast<char>((v >> 8) & 0xFF);
        if (padding < 1) bytes += static_cast<char>(v & 0xFF);
    }
    return bytes;
}

}  // namespace vmsync
