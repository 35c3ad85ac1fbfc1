// The one rule of well-formed UTF-8 every part shares, and the ASCII fold of CompareNoCase.

#include "platform/ground/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ground/strings.h"

namespace {

using namespace std::string_literals;

TEST(Utf8, WellFormedSequencesOnly) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"nul \0 inside"s, true},
        {"plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC2\x80", true},          // U+0080, the first two-byte character
        {"\xDF\xBF", true},          // U+07FF
        {"\xE0\xA0\x80", true},      // U+0800, the first three-byte character
        {"\xED\x9F\xBF", true},      // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true},      // U+E000, just above them
        {"\xEF\xBF\xBF", true},      // U+FFFF
        {"\xF0\x90\x80\x80", true},  // U+10000, the first four-byte character
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last
        {"\xF3\xA0\x80\x81", true},  // U+E0001, beside the one-ASCII-byte-apart path
        {"\xF3\xA0\x80 \xF3\xA0\x80\x81", false},
        {"\x80", false},  // a lone continuation byte
        {"\xBF", false},
        {"\xC0\xAF", false},  // overlong
        {"\xC1\xBF", false},
        {"\xE0\x80\xAF", false},
        {"\xE0\x9F\xBF", false},
        {"\xF0\x80\x80\xAF", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xED\xA0\x80", false},  // surrogates
        {"\xED\xBF\xBF", false},
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xF8\x88\x80\x80\x80", false},
        {"\xFF", false},
        {"\xC3", false},  // cut short by the end
        {"\xE2\x82", false},
        {"\xE1\x80", false},
        {"\xF0\x9F\x98", false},
        {"\xC2\x41", false},  // a continuation that is none
        {"\xE1\x80\x41", false},
        {"\xE1\xC0\x80", false},
        {"\xF0\x9F\x98\x41", false},
        {"ok\xE9", false},  // Windows-1252
        {"Caf\xE9 Stra\xDF"
         "e",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    }
}

// The check passes ASCII a word at a time: whatever lies at any place of a longer text, in or
// across a word, decides as it does alone.
TEST(Utf8, AnyPlaceInALongTextCounts) {
    const struct {
        std::string insert;
        bool valid;
    } cases[] = {
        {"\xC3\xA9", true},  {"\xE2\x82\xAC", true},  {"\xF0\x9F\x98\x80", true},
        {"\xE9", false},     {"\xED\xA0\x80", false}, {"\xC3\xA9\xC3", false},
        {"\xE2\x82", false}, {"\x80", false},
    };
    const std::string ascii(40, 'a');
    for (const auto& c : cases) {
        for (std::size_t at = 0; at <= ascii.size(); ++at) {
            const std::string text = ascii.substr(0, at) + c.insert + ascii.substr(at);
            EXPECT_EQ(IsValidUtf8(text), c.valid)
                << testing::PrintToString(c.insert) << " at " << at;
        }
        // Cut short by the end of the text, after a long stretch of ASCII.
        if (c.valid) {
            const std::string cut = ascii + c.insert.substr(0, c.insert.size() - 1);
            EXPECT_FALSE(IsValidUtf8(cut)) << testing::PrintToString(c.insert);
        }
    }
}

TEST(Utf8, SequenceLengthAtAPlace) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE9\xC3";
    const struct {
        std::size_t at;
        std::size_t length;
    } cases[] = {
        {0, 1},   // ASCII
        {1, 2},   // é
        {2, 0},   // inside it
        {3, 3},   // €
        {6, 4},   // 😀
        {10, 0},  // Windows-1252 é
        {11, 0},  // a lead cut short by the end
        {12, 0},  // past the end
        {99, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8SequenceLength(text, c.at), c.length) << c.at;
}

TEST(AsciiLower, OnlyAsciiLettersFold) {
    const struct {
        char in, out;
    } cases[] = {
        {'A', 'a'},   {'Z', 'z'},       {'M', 'm'},       {'a', 'a'},       {'z', 'z'},
        {'@', '@'},   {'[', '['},       {'`', '`'},       {'{', '{'},       {'0', '0'},
        {'\0', '\0'}, {'\xC0', '\xC0'}, {'\xC9', '\xC9'}, {'\xE9', '\xE9'}, {'\xFF', '\xFF'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsciiLower(c.in), c.out) << int(static_cast<unsigned char>(c.in));
        EXPECT_EQ(EqualNoCase(std::string(1, c.in), std::string(1, c.out)), true);
    }
    EXPECT_EQ(FoldCase("Caf\xC9 STRASSE \xC3\x89"), "caf\xC9 strasse \xC3\x89");
}

}  // namespace
