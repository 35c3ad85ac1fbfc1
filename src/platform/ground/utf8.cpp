#include "platform/ground/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the sequence led by p[0], with left >= 1 bytes from there, or 0.
std::size_t SequenceAt(const unsigned char* p, std::size_t left) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;  // a continuation byte, or an overlong two-byte form
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead <= 0xDF) {
        length = 2;
    } else if (lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (left < length || p[1] < low || p[1] > high) return 0;
    if (length >= 3 && !IsContinuation(p[2])) return 0;
    if (length == 4 && !IsContinuation(p[3])) return 0;
    return length;
}

// The index of the first byte with its high bit set in a word of bytes read from memory.
std::size_t FirstHighByte(std::uint64_t highBits) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(highBits)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(highBits)) / 8;
    }
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size()) return 0;
    return SequenceAt(reinterpret_cast<const unsigned char*>(bytes.data()) + at, bytes.size() - at);
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // ASCII, most of most texts, eight bytes at a time up to the first byte beyond it.
        bool beyond = false;
        while (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            word &= kHighBits;
            if (word != 0) {
                i += FirstHighByte(word);
                beyond = true;
                break;
            }
            i += 8;
        }
        if (!beyond) {
            while (i < n && p[i] < 0x80) ++i;
            if (i == n) break;
        }
        // Then the characters beyond ASCII that follow each other, or one ASCII byte apart (a
        // space between words); those whose bytes need no check but the plain one go the short way.
        do {
            const unsigned char lead = p[i];
            const std::size_t left = n - i;
            if (lead < 0x80) {
                ++i;
            } else if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && IsContinuation(p[i + 1])) {
                i += 2;
            } else if (lead >= 0xE1 && lead <= 0xEC && left >= 3 && IsContinuation(p[i + 1]) &&
                       IsContinuation(p[i + 2])) {
                i += 3;
            } else if (lead >= 0xF0 && lead <= 0xF3 && left >= 4 &&
                       p[i + 1] >= (lead == 0xF0 ? 0x90 : 0x80) && IsContinuation(p[i + 1]) &&
                       IsContinuation(p[i + 2]) && IsContinuation(p[i + 3])) {
                i += 4;
            } else {
                const std::size_t length = SequenceAt(p + i, left);
                if (length == 0) return false;
                i += length;
            }
        } while (i < n && (p[i] >= 0x80 || (n - i >= 2 && p[i + 1] >= 0x80)));
    }
    return true;
}
