#include "sync/machinefile.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vmsync {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Larger numbers lose precision in many JSON readers, and keep the clock's arithmetic in range.
constexpr std::int64_t kMaxWallMs = (std::int64_t{1} << 53) - 1;

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Thrown inside the reader for a file that has the right shape nowhere near.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void PutText(OrderedJson& object, const char* field, const std::string& bytes) {
    if (IsValidUtf8(bytes)) {
        object[field] = bytes;
    } else {
        object[std::string(field) + "64"] = EncodeBase64(bytes);
    }
}

OrderedJson StampJson(const Stamp& stamp) {
    OrderedJson array = OrderedJson::array({stamp.wallMs, stamp.counter});
    if (IsValidUtf8(stamp.machine)) {
        array.push_back(stamp.machine);
    } else {
        array.push_back(nullptr);
        array.push_back(EncodeBase64(stamp.machine));
    }
    return array;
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
    OrderedJson top = OrderedJson::object();
    top["format"] = kFormatName;
    top["version"] = kFormatVersion;
    PutText(top, "machine", state.machine);
    if (!state.label.empty()) PutText(top, "label", state.label);
    OrderedJson groups = OrderedJson::array();
    for (const SyncedGroup& group : state.groups) {
        OrderedJson item = OrderedJson::object();
        PutText(item, "name", group.name);
        item["changed"] = StampJson(group.changed);
        if (group.deleted) item["deleted"] = true;
        groups.push_back(std::move(item));
    }
    top["groups"] = std::move(groups);
    OrderedJson bookmarks = OrderedJson::array();
    for (const SyncedBookmark& bookmark : state.bookmarks) {
        OrderedJson item = OrderedJson::object();
        PutText(item, "group", bookmark.group);
        PutText(item, "name", bookmark.name);
        if (!bookmark.deleted || !bookmark.url.empty()) PutText(item, "url", bookmark.url);
        if (!bookmark.from.empty()) PutText(item, "from", bookmark.from);
        item["changed"] = StampJson(bookmark.changed);
        if (!bookmark.seen.empty()) {
            OrderedJson seen = OrderedJson::array();
            for (const Stamp& version : bookmark.seen) seen.push_back(StampJson(version));
            item["seen"] = std::move(seen);
        }
        if (bookmark.deleted) item["deleted"] = true;
        bookmarks.push_back(std::move(item));
    }
    top["bookmarks"] = std::move(bookmarks);
    // One entry a line keeps the file readable and the sync engines' deltas small.
    std::string bytes = "{\n";
    bool first = true;
    for (const auto& [key, value] : top.items()) {
        if (!first) bytes += ",\n";
        first = false;
        bytes += Json(key).dump() + ": ";
        if (value.is_array() && !value.empty()) {
            bytes += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i) {
                bytes += "  " + value[i].dump();
                bytes += i + 1 < value.size() ? ",\n" : "\n";
            }
            bytes += "]";
        } else {
            bytes += value.dump();
        }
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
    Json top;
    try {
        top = Json::parse(bytes.begin(), bytes.end());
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
