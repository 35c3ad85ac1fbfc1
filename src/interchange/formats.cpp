// Extract Links: a file's format told by its bytes, and the JSON the readers share.

#include "interchange/formats.h"

#include <string>

#include "interchange/browsers.h"
#include "interchange/detailtext.h"
#include "interchange/htmllinks.h"
#include "interchange/jsonformats.h"
#include "interchange/text.h"
#include "interchange/xbel.h"

namespace interchange {

using nlohmann::json;

namespace {

// True when lists and objects nest deeper than the bound or the text holds more values than
// kMaxJsonValues (counted by the commas and brackets outside strings): nlohmann-json builds a
// node of some 80 bytes for each value, so a file of tiny values would cost memory some thirty
// times its size.
bool TooLargeForJson(std::string_view bytes) {
    std::size_t depth = 0;
    std::size_t values = 1;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting || ++values > kMaxJsonValues) return true;
        } else if (c == ',') {
            if (++values > kMaxJsonValues) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::string_view WithoutBom(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

char FirstNonBlank(std::string_view bytes) {
    for (const char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
    }
    return '\0';
}

bool Has(const std::vector<std::string>& header, std::string_view name) {
    for (const std::string& column : header) {
        if (column == name) return true;
    }
    return false;
}

}  // namespace

namespace jsonformat {

json Parse(std::string_view bytes) {
    bytes = WithoutBom(bytes);
    if (TooLargeForJson(bytes)) return json(json::value_t::discarded);
    try {
        return json::parse(bytes.begin(), bytes.end(), nullptr, false);
    } catch (const json::exception&) {
        return json(json::value_t::discarded);
    }
}

std::string StringField(const json& node, const char* key) {
    const auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::int64_t NumberField(const json& node, const char* key) {
    const auto found = node.find(key);
    if (found == node.end()) return 0;
    if (found->is_number_integer()) return found->get<std::int64_t>();
    if (found->is_number_float()) {
        const double value = found->get<double>();
        return value > 0 && value < 9.2e18 ? static_cast<std::int64_t>(value) : 0;
    }
    return 0;
}

}  // namespace jsonformat

LinkSet ReadLinksFile(std::string_view bytes, std::string_view pageAddress) {
    if (IsMozLz4(bytes)) return ReadFirefoxBackup(bytes);
    const std::string_view text = WithoutBom(bytes);
    const char first = FirstNonBlank(text.substr(0, 4096));
    if (first == '{' || first == '[') {
        const json document = jsonformat::Parse(text);
        if (!document.is_discarded()) {
            if (jsonformat::IsVellumark(document)) return jsonformat::Vellumark(document);
            if (jsonformat::IsFirefoxBackup(document)) return jsonformat::FirefoxBackup(document);
            if (jsonformat::IsFalkon(document)) return jsonformat::Falkon(document);
            if (jsonformat::IsPinboard(document)) return jsonformat::Pinboard(document);
            if (document.is_object() && document.contains("roots")) {
                return ParseChromiumBookmarks(text);
            }
            return FailedRead(ReadStatus::Malformed,
                              "The file is JSON of no bookmark format Vellumark reads.");
        }
        // Not JSON. An object or a list of values is JSON gone wrong; text in brackets
        // ("[Work]") may be a page, which HTML reads.
        const std::size_t open = text.find_first_of("{[");
        const std::size_t next = text.find_first_not_of(" \t\r\n", open + 1);
        if (first == '{' ||
            (next != std::string_view::npos &&
             std::string_view("{[]\"").find(text[next]) != std::string_view::npos)) {
            return FailedRead(ReadStatus::Malformed, "The file is not valid JSON.");
        }
    } else if (LooksLikeXbel(text)) {
        return ReadXbel(text);
    } else if (first != '<') {
        const std::vector<std::string> header = detail::CsvHeader(text);
        if (Has(header, "url")) {
            if (Has(header, "status") || Has(header, "time_added")) return ReadPocketCsv(bytes);
            if (Has(header, "folder") || Has(header, "excerpt") || Has(header, "created")) {
                return ReadRaindropCsv(bytes);
            }
        }
    }
    return ExtractLinks(bytes, pageAddress);
}

}  // namespace interchange
