#pragma once
// The two ways the program compares names: ignoring the case of ASCII letters, or byte by byte.

#include <cstddef>
#include <string>
#include <string_view>

// Like _stricmp: ASCII letters fold to lower case, every other byte compares by its unsigned value.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

// Like strcmp: bytes compare as unsigned values.
int CompareExact(std::string_view a, std::string_view b);

// The key under which CompareNoCase sees two texts as equal (ASCII letters folded to lower case).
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
