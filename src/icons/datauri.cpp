/*
 * Turns base64 image URIs into raw bytes and back. Decoding looks only at the URI's form and the
 * size limit: the declared type is not compared with the bytes, so a caller that needs a picture
 * still has to run CheckIcon on them. Encoding takes the type from the bytes themselves; bytes of
 * no known format get application/octet-stream, which the decoder here refuses.
 */
#include "icons/datauri.h"

#include <array>
#include <cstdint>

#include "icons/format.h"
#include "platform/ground/strings.h"

namespace icons {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '-' and '_' of the URL-safe alphabet are read too, though encoding writes only '+' and '/'.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> DecodeIconDataUri(std::string_view uri) {
    const std::size_t comma = uri.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string head = FoldCase(uri.substr(0, comma));
    if (head.rfind("data:image/", 0) != 0) return std::nullopt;
    if (head.size() < 7 || head.substr(head.size() - 7) != ";base64") return std::nullopt;
    const std::string_view body = uri.substr(comma + 1);
    // Refuses an oversized body before memory is reserved for it. The 3 spare bytes allow for
    // padding: 100000 bytes encode to 133336 characters, which count as 100002 here.
    if (body.size() / 4 * 3 > kMaxIconBytes + 3) return std::nullopt;
    std::string out;
    out.reserve(body.size() / 4 * 3);
    std::uint32_t bits = 0;
    int have = 0;
    bool padded = false;
    for (const char c : body) {
        if (c == '=') {
            padded = true;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const int value = Sextet(c);
        if (value < 0 || padded) return std::nullopt;
        // have counts the low bits not yet written out: in "TWFu", T (19) and W (22) give 12 bits,
        // the top 8 are 77 ('M') and 4 wait for the next character.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(static_cast<char>((bits >> have) & 0xFF));
        }
    }
    if (out.empty() || out.size() > kMaxIconBytes) return std::nullopt;
    return out;
}

std::string EncodeIconDataUri(std::string_view bytes) {
    std::string out = std::string("data:") + IconMimeType(SniffIconFormat(bytes)) + ";base64,";
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                                std::uint32_t{static_cast<unsigned char>(bytes[i + 2])};
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(n >> shift) & 63]);
    }
    // One byte left over gives two characters and "==", two give three and "=": "M" becomes
    // "TQ==".
    if (i < bytes.size()) {
        std::uint32_t n = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

}  // namespace icons
