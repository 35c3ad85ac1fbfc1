// The store's packed state: every byte comes back, and nothing but a whole, undamaged frame of
// the packer unpacks.

#include "sync/packed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vmsync;

std::string Lines(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "  {\"group\":\"Work\",\"name\":\"Site " + std::to_string(i) +
                "\",\"url\":\"https://example.org/" + std::to_string(i * 7919) + "\"},\n";
    return text;
}

TEST(PackedState, EveryByteComesBack) {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    // Small, with every byte value, and large enough to be packed on several threads.
    for (const std::string& state : {std::string(), bytes, Lines(100), Lines(80'000) + bytes}) {
        const std::string packed = PackState(state);
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(UnpackState(packed), state);
    }
    EXPECT_LT(PackState(Lines(80'000)).size(), Lines(80'000).size() / 3);
}

TEST(PackedState, AnythingElseDoesNotUnpack) {
    const std::string packed = PackState(Lines(1000));
    std::string flipped = packed;
    flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x20);
    std::string lastFlipped = packed;
    lastFlipped.back() = static_cast<char>(lastFlipped.back() ^ 1);  // the checksum
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"text", Lines(3)},
        {"cut short", packed.substr(0, packed.size() - 5)},
        {"only the header", packed.substr(0, 8)},
        {"bytes after the frame", packed + "x"},
        {"two frames", packed + packed},
        {"a changed byte", flipped},
        {"a changed checksum", lastFlipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnpackState(c.bytes), std::nullopt);
    }
}

}  // namespace
