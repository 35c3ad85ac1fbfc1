#pragma once
// Small, real icon files for tests, made here byte by byte: a PNG of any size and colour (its
// pixels in stored deflate blocks, every checksum right), an ICO holding PNGs, a GIF, and the
// headers of a JPEG and a WebP.

#include <cstdint>
#include <string>
#include <vector>

namespace iconbytes {

inline std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void Big32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}
inline void Little16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void Little32(std::string& out, std::uint32_t value) {
    Little16(out, value & 0xFFFF);
    Little16(out, value >> 16);
}

inline std::string Chunk(const std::string& type, const std::string& data) {
    std::string out;
    Big32(out, static_cast<std::uint32_t>(data.size()));
    out += type + data;
    Big32(out, Crc32(type + data));
    return out;
}

// A width x height PNG of one colour (0xRRGGBBAA).
inline std::string Png(int width, int height, std::uint32_t rgba = 0x3366CCFFu) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < width; ++x) {
            // A light border, so a screenshot shows each icon's edge.
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const std::uint32_t colour = edge ? 0xFFFFFFFFu : rgba;
            for (int shift = 24; shift >= 0; shift -= 8)
                raw.push_back(static_cast<char>(colour >> shift));
        }
    }
    std::string zlib = "\x78\x01";
    std::size_t at = 0;
    do {
        const std::size_t block = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + block == raw.size();
        zlib.push_back(last ? '\x01' : '\x00');
        Little16(zlib, static_cast<std::uint32_t>(block));
        Little16(zlib, static_cast<std::uint32_t>(~block & 0xFFFF));
        zlib += raw.substr(at, block);
        at += block;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    Big32(zlib, (b << 16) | a);
    std::string header;
    Big32(header, static_cast<std::uint32_t>(width));
    Big32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", zlib) +
           Chunk("IEND", "");
}

// An icon file of PNG entries.
inline std::string Ico(const std::vector<std::string>& pngs, const std::vector<int>& sides) {
    std::string out;
    Little16(out, 0);
    Little16(out, 1);
    Little16(out, static_cast<std::uint32_t>(pngs.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        out.push_back(static_cast<char>(sides[i] >= 256 ? 0 : sides[i]));
        out.push_back(static_cast<char>(sides[i] >= 256 ? 0 : sides[i]));
        out += std::string("\x00\x00\x01\x00\x20\x00", 6);
        Little32(out, static_cast<std::uint32_t>(pngs[i].size()));
        Little32(out, offset);
        offset += static_cast<std::uint32_t>(pngs[i].size());
    }
    for (const std::string& png : pngs) out += png;
    return out;
}

// A 1 x 1 GIF.
inline std::string Gif() {
    return std::string(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
        35);
}

// A JPEG's markers around a frame header of the given size (no real image data).
inline std::string JpegHeader(int width, int height) {
    std::string out = "\xFF\xD8";
    out += std::string("\xFF\xC0\x00\x0B\x08", 5);
    out.push_back(static_cast<char>(height >> 8));
    out.push_back(static_cast<char>(height & 0xFF));
    out.push_back(static_cast<char>(width >> 8));
    out.push_back(static_cast<char>(width & 0xFF));
    out += std::string("\x01\x01\x11\x00", 4);
    out += std::string("\xFF\xDA\x00\x02\x00\x00\xFF\xD9", 8);
    return out;
}

// A lossless WebP's header of the given size.
inline std::string WebpHeader(int width, int height) {
    std::string body = "\x2F";
    Little32(body, static_cast<std::uint32_t>((width - 1) | ((height - 1) << 14)));
    body += std::string(10, '\0');
    std::string out = "RIFF";
    Little32(out, static_cast<std::uint32_t>(4 + 8 + body.size()));
    out += "WEBPVP8L";
    Little32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

inline const char* kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
    "<circle cx=\"8\" cy=\"8\" r=\"7\" fill=\"#2a9d4b\"/></svg>";

}  // namespace iconbytes
