/*
 * Writes byte strings, string lists and number lists as JSON text and collects an object's members
 * in one growing string. The JsonObject adders call Name for the comma, the escaped name and the
 * colon, then append the value and return the object for chaining. The braces are put on only by
 * Text.
 */
#include "scenario/json.h"

namespace scenario {

std::string JsonString(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '"';
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xE9 would otherwise be negative, and the shift
        // below would index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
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
                if (byte < 0x20 || byte >= 0x80) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string JsonStringArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i != 0) out += ',';
        out += JsonString(texts[i]);
    }
    return out + "]";
}

std::string JsonNumberArray(const std::vector<std::uint32_t>& numbers) {
    std::string out = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i != 0) out += ',';
        out += std::to_string(numbers[i]);
    }
    return out + "]";
}

void JsonObject::Name(std::string_view name) {
    // An empty string means no member has been added yet. Names are not checked, so adding one
    // twice writes it twice.
    if (!m_members.empty()) m_members += ',';
    m_members += JsonString(name);
    m_members += ':';
}

JsonObject& JsonObject::String(std::string_view name, std::string_view bytes) {
    Name(name);
    m_members += JsonString(bytes);
    return *this;
}

JsonObject& JsonObject::Number(std::string_view name, std::int64_t number) {
    Name(name);
    m_members += std::to_string(number);
    return *this;
}

JsonObject& JsonObject::Bool(std::string_view name, bool value) {
    Name(name);
    m_members += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::Null(std::string_view name) {
    Name(name);
    m_members += "null";
    return *this;
}

JsonObject& JsonObject::Raw(std::string_view name, std::string_view json) {
    Name(name);
    // Goes in unescaped, so anything but one complete JSON value would spoil the whole object.
    m_members += json;
    return *this;
}

}  // namespace scenario
