// The text conversions every reader leans on.

#include "interchange/text.h"

#include <gtest/gtest.h>

#include <string>

namespace interchange::text {
namespace {

// Each offending byte gives its own replacement character, not one per broken sequence: F4 90 80
// 80 yields four and the truncated E2 82 yields two.
TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string bytes;
        std::string valid;
    } cases[] = {
        {"plain ascii", "plain ascii"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\xC0\xAF"
         "b",
         "a" + r + r + "b"},                  // overlong "/"
        {"\xE0\x80\xAF", r + r + r},          // overlong, three bytes
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"\xE2\x82", r + r},                  // cut short
        {"x\xFF", "x" + r},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidUtf8(c.bytes), c.valid) << c.bytes;
        // The two functions must agree: text is valid exactly when the conversion leaves it
        // unchanged.
        EXPECT_EQ(IsValidUtf8(c.bytes), c.bytes == c.valid) << c.bytes;
    }
}

// The flag selects little-endian order. Lengths are passed explicitly because the data contains
// zero bytes.
TEST(Utf16, SurrogatePairsAndLoneHalves) {
    EXPECT_EQ(Utf16ToUtf8(std::string("\x3D\xD8\x00\xDE", 4), true), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::string("\xD8\x3D\xDE\x00", 4), false), "\xF0\x9F\x98\x80");
    // The high half D83D is followed by "A" instead of a low half, so it alone is replaced and the
    // "A" is kept.
    EXPECT_EQ(Utf16ToUtf8(std::string("\x3D\xD8"
                                      "A\x00",
                                      4),
                          true),
              "\xEF\xBF\xBD"
              "A");
    // An odd last byte is half a unit and is dropped.
    EXPECT_EQ(Utf16ToUtf8(std::string("A\x00"
                                      "B",
                                      3),
                          true),
              "A");
}

TEST(Windows1252, HighBytes) {
    EXPECT_EQ(Windows1252ToUtf8("\x80\x8A\x9F\xA0\xFF"), "€Š\xC5\xB8\xC2\xA0ÿ");
}

// Opening a known name returns its old index. "A" stays first although "A / B" receives its link
// earlier, and Take(false) leaves out "Empty".
TEST(GroupBuilder, OrderOfFirstOpeningAndEmptyGroups) {
    GroupBuilder groups;
    const std::size_t a = groups.Open("A");
    const std::size_t b = groups.Open("A / B");
    groups.Open("Empty");
    groups.Add(b, Link{"b", "http://b/"});
    groups.Add(groups.Open("A"), Link{"a", "http://a/"});
    EXPECT_EQ(groups.Open("A"), a);
    const auto kept = groups.Take(false);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, "A");
    EXPECT_EQ(kept[1].name, "A / B");
}

}  // namespace
}  // namespace interchange::text
