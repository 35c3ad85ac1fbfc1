#pragma once
// The two ways the program compares names: ignoring the case of ASCII letters, or byte by byte.

#include <cstddef>
#include <string>
#include <string_view>

// An ASCII letter in lower case, every other byte as it is: the fold CompareNoCase compares by.
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Like _stricmp: ASCII letters fold to lower case, every other byte compares by its unsigned value.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

// Like strcmp: bytes compare as unsigned values.
int CompareExact(std::string_view a, std::string_view b);

// The text with every ASCII letter in lower case (AsciiLower on each byte): the key under which
// CompareNoCase sees two texts as equal.
std::string FoldCase(std::string_view text);

// Hash and equality for unordered containers keyed by CompareNoCase.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualNoCase(a, b); }
};
