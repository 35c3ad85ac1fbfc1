#pragma once
// Text as browsers put it on the clipboard and in drags: UTF-16 in little-endian order. Header
// only, so that the tests of libraries that link none of the kit can use it.

#include <string>

inline std::string Utf16Le(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
