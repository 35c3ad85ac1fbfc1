// Base64 as the machine file carries texts that are not UTF-8 (the standard alphabet, padded).
#include <array>
#include <cstdint>

#include "sync/machinefile.h"

namespace vmsync {

namespace {

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Every three bytes become four digits of six bits each. One byte left over gives two digits and
// "==", two give three digits and one "=": "Ma" becomes "TWE=".
std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups of three, so 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Plain char may be signed: without the cast a byte from 0x80 up would spread its sign
        // over the upper bits, and v >> 18 would index past the digits.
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
        // The bytes that are missing stay zero in v, which is what DecodeBase64 demands of the
        // unused bits.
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
    // Built once, at the first call. Whatever is no digit stays -1, "=" included, so padding
    // anywhere but at the end is refused.
    static const std::array<int, 256> kValues = [] {
        std::array<int, 256> values{};
        values.fill(-1);
        for (int k = 0; k < 64; ++k) values[static_cast<unsigned char>(kBase64Digits[k])] = k;
        return values;
    }();
    // Empty text passes and decodes to no bytes, which is a success, not nullopt.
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
            // Padding shifts in zeros, so v holds 24 bits for every group and the bytes below sit
            // at fixed places.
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
