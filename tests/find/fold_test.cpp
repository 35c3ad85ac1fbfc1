// The folded form Find compares in: case, accents and compatibility forms fold away, and a text
// that is not UTF-8 is read as the window shows it, as Windows-1252.

#include "find/fold.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ground/utf8.h"

namespace {

using vmfind::FoldForSearch;

struct FoldCase {
    const char* text;
    const char* folded;
};

class FoldTable : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldTable, FoldsTo) {
    EXPECT_EQ(FoldForSearch(GetParam().text), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(
    Unicode, FoldTable,
    testing::Values(FoldCase{"", ""}, FoldCase{"Example.COM/Path", "example.com/path"},
                    FoldCase{"Café Straße", "cafe strasse"},
                    FoldCase{"CAFÉ STRASSE", "cafe strasse"},
                    FoldCase{"\xEF\xAC\x81le", "file"},              // the "fi" ligature
                    FoldCase{"\xE1\xBA\x9E", "ss"},                  // capital sharp s
                    FoldCase{"\xC4\xB0stanbul", "istanbul"},         // I with dot above
                    FoldCase{"Cafe\xCC\x81", "cafe"},                // combining acute accent
                    FoldCase{"\xE2\x85\xAB \xE2\x91\xA0", "xii 1"},  // roman twelve, circled one
                    FoldCase{"Tom\xE2\x80\x99s \xE2\x80\x93 x", "tom's - x"},
                    FoldCase{"a\xC2\xA0"
                             "b\xE3\x80\x80"
                             "c",
                             "a b c"},  // no-break, ideographic
                    FoldCase{"soft\xC2\xADhyphen zero\xE2\x80\x8Bwidth", "softhyphen zerowidth"},
                    FoldCase{"\xE3\x81\x8C", "\xE3\x81\x8B"},  // ga is ka once its mark is gone
                    FoldCase{"\xEA\xB0\x81", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"},  // Hangul
                    FoldCase{"line\r\nend\ttab\x01", "line\r\nend\ttab\x01"}));

// Not UTF-8: every byte is read as Windows-1252, none is dropped.
INSTANTIATE_TEST_SUITE_P(
    Windows1252, FoldTable,
    testing::Values(FoldCase{"Caf\xE9 Stra\xDF"
                             "e",
                             "cafe strasse"},
                    FoldCase{"\x80 \x8A\x9A", "\xE2\x82\xAC ss"},  // euro, S and s caron
                    FoldCase{"\x93quoted\x94 \x92", "\xE2\x80\x9Cquoted\xE2\x80\x9D '"},
                    // Unassigned bytes stay as the C1 characters of the same value.
                    FoldCase{"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                    // A valid stretch inside an invalid text is Windows-1252 too, as it is shown.
                    FoldCase{"\xC3\xA9t\xE9", "a\xC2\xA9te"}, FoldCase{"ABC\xFF", "abcy"}));

TEST(Fold, ResultIsAlwaysUtf8AndEveryByteCounts) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string text = "A" + std::string(1, static_cast<char>(byte)) + "B";
        const std::string folded = FoldForSearch(text);
        EXPECT_TRUE(IsValidUtf8(folded)) << byte;
        // The soft hyphen alone is ignorable; every other byte leaves at least a space.
        EXPECT_GE(folded.size(), byte == 0xAD ? 2u : 3u) << byte;
        EXPECT_EQ(folded.front(), 'a');
        EXPECT_EQ(folded.back(), 'b');
    }
}

// Plain ASCII takes a short cut; it must give what the full fold gives.
TEST(Fold, AsciiShortCutAgreesWithTheFullFold) {
    for (int c = 0; c < 0x80; ++c) {
        const std::string ascii(1, static_cast<char>(c));
        // The accent makes the text non-ASCII, so it goes the full way.
        EXPECT_EQ(FoldForSearch(ascii + "\xC3\xA9"), FoldForSearch(ascii) + "e") << c;
    }
}

}  // namespace
