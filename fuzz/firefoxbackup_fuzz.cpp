// Firefox's backup reader on any bytes as plain JSON and packed in a mozLz4 file of the right
// size: both read the same; and the same bytes behind a header of any size never crash it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats_check.h"
#include "interchange/formats.h"

namespace {

std::string Packed(const std::string& text, std::uint32_t size) {
    std::string out("mozLz40\0", 8);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((size >> (8 * i)) & 0xFF);
    std::size_t length = text.size();
    out += static_cast<char>(std::min<std::size_t>(length, 15) << 4);
    if (length >= 15) {
        for (length -= 15; length >= 255; length -= 255) out += static_cast<char>(255);
        out += static_cast<char>(length);
    }
    return out + text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const interchange::LinkSet plain = interchange::ReadFirefoxBackup(bytes);
    fuzz::CheckLinkSet(plain, interchange::Origin::FirefoxBackup);
    if (!interchange::IsMozLz4(bytes)) {
        const interchange::LinkSet packed =
            interchange::ReadFirefoxBackup(Packed(bytes, static_cast<std::uint32_t>(size)));
        FUZZ_CHECK(packed.status == plain.status);
        FUZZ_CHECK(packed.groups == plain.groups);
    }
    // The raw bytes as an LZ4 block behind a header of a size taken from them.
    std::uint32_t claimed = 0;
    for (std::size_t i = 0; i < size && i < 2; ++i) claimed = claimed << 8 | data[i];
    std::string header("mozLz40\0", 8);
    for (int i = 0; i < 4; ++i) header += static_cast<char>((claimed >> (8 * i)) & 0xFF);
    fuzz::CheckLinkSet(interchange::ReadFirefoxBackup(header + bytes),
                       interchange::Origin::FirefoxBackup);
    return 0;
}
