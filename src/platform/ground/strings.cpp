/*
 * Both comparisons give exactly -1, 0 or 1. The one that ignores case, the fold and the hash all
 * go through AsciiLower, so they agree on which texts are equal.
 */
#include "platform/ground/strings.h"

#include <functional>

namespace {
// The unsigned value makes bytes from 0x80 up sort after ASCII, even where char is signed.
unsigned char Lower(unsigned char c) {
    return static_cast<unsigned char>(AsciiLower(static_cast<char>(c)));
}
}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Lower(static_cast<unsigned char>(a[i]));
        const unsigned char y = Lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // One text is now a prefix of the other, and the shorter sorts first: "ab" before "ABC".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareExact(std::string_view a, std::string_view b) {
    const int r = a.compare(b);  // char_traits<char>::compare compares as unsigned char
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string FoldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::size_t NoCaseHash::operator()(std::string_view text) const {
    // FNV-1a over the folded bytes, so texts equal under CompareNoCase hash alike.
    std::size_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= Lower(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    return h;
}
