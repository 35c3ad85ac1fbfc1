/*
 * Appends text to a string as a quoted JSON string, copying unescaped stretches whole.
 */
#include "platform/ground/json.h"

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Start of the stretch not yet copied; each escaped byte flushes it and moves it just past
    // itself.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so bytes from 0x80 up, as in UTF-8, pass unchanged instead of counting as
        // control characters.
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
