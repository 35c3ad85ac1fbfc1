/*
 * Checks how one entry is looked up in INI-style text. Each row of a table is written to a file in
 * a fresh temporary folder and read through GetPrivateProfileStringA, and both the value and the
 * returned length are compared. The section, key and default stay the same for the whole table, so
 * the file's content alone decides the result. A separate test covers paths that give no content
 * at all.
 */
#include "platform/system/profilefile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/harness.h"

namespace {

struct ProfileCase {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* label;
    std::string content;
    std::string expected;
    // GoogleTest prints a failing parameter through this, which keeps the 100000 characters of the
    // long row out of the output.
    friend void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.label; }
};

class ProfileFile : public ::testing::TestWithParam<ProfileCase> {};

// Every case asks for "URL" in "InternetShortcut" with the default "none".
TEST_P(ProfileFile, FindsTheValue) {
    const ProfileCase& c = GetParam();
    TempDir dir;
    WriteFileBytes(dir.File("f.url"), c.content);
    // The old content must be gone afterwards, even where the expected value is empty.
    std::string value = "stale";
    const DWORD length =
        GetPrivateProfileStringA("InternetShortcut", "URL", "none", value, dir.File("f.url"));
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(length, c.expected.size());
}

// Far longer than a usual line buffer, so a reader that works in fixed pieces would cut or split
// the value.
const std::string kLong(100000, 'x');

// An entry that exists but is empty gives "" with length 0; the default is for a missing key or
// section. The search does not stop at the first matching section: if the key is not there, a
// later section of the same name is tried, but the first key found wins. Bytes pass through
// undecoded, so a lone \xE9, which is not valid UTF-8, survives beside the valid pair \xC3\xA9.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileFile,
    ::testing::Values(
        ProfileCase{"Plain", "[InternetShortcut]\nURL=http://a/\n", "http://a/"},
        ProfileCase{"CrLf", "[InternetShortcut]\r\nURL=http://a/\r\n", "http://a/"},
        ProfileCase{"NoFinalLineEnd", "[InternetShortcut]\r\nURL=http://a/", "http://a/"},
        ProfileCase{"NamesIgnoreCase", "[internetSHORTCUT]\r\nurl=http://a/\r\n", "http://a/"},
        ProfileCase{"BlanksTrimmed", "  [ InternetShortcut ]  \r\n\t URL \t=  http://a/ b \t\r\n",
                    "http://a/ b"},
        ProfileCase{"QuotesKept", "[InternetShortcut]\r\nURL=\"http://a/\"\r\n", "\"http://a/\""},
        ProfileCase{"FurtherEqualsBelongToTheValue",
                    "[InternetShortcut]\r\nURL=http://a/?x=1&y==2\r\n", "http://a/?x=1&y==2"},
        ProfileCase{"EmptyValueIsNotTheDefault", "[InternetShortcut]\r\nURL=\r\n", ""},
        ProfileCase{"OtherSectionsIgnored",
                    "[DEFAULT]\r\nURL=http://base/\r\n[InternetShortcut]\r\nIDList=\r\n"
                    "URL=http://a/\r\n[Other]\r\nURL=http://other/\r\n",
                    "http://a/"},
        ProfileCase{"SimilarSectionNamesDoNotMatch",
                    "[InternetShortcut.A]\r\nURL=http://a/\r\n[Internet Shortcut]\r\nURL=b\r\n",
                    "none"},
        ProfileCase{"KeyMissing", "[InternetShortcut]\r\nURLs=http://a/\r\nIconIndex=0\r\n",
                    "none"},
        ProfileCase{"SectionMissing", "URL=http://a/\r\n", "none"},
        ProfileCase{"EmptyFile", "", "none"},
        ProfileCase{"FirstKeyWins",
                    "[InternetShortcut]\r\nURL=first\r\n[Other]\r\n[InternetShortcut]\r\n"
                    "URL=second\r\n",
                    "first"},
        ProfileCase{
            "LaterSectionOfTheSameName",
            "[InternetShortcut]\r\nIconIndex=0\r\n[x]\r\n[INTERNETSHORTCUT]\r\nURL=later\r\n",
            "later"},
        ProfileCase{"CommentsAndJunkLinesSkipped",
                    "; a comment\r\n[InternetShortcut]\r\n; URL=commented\r\njunk\r\n\r\n"
                    "URL=http://a/\r\n",
                    "http://a/"},
        ProfileCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[InternetShortcut]\r\nURL=http://a/\r\n",
                    "http://a/"},
        ProfileCase{"UnclosedSectionName", "[InternetShortcut\r\nURL=http://a/\r\n", "http://a/"},
        ProfileCase{"LongLine", "[InternetShortcut]\r\nURL=" + kLong + "\r\n", kLong},
        ProfileCase{"BytesKept", "[InternetShortcut]\r\nURL=http://a/\xE9t\xC3\xA9\r\n",
                    "http://a/\xE9t\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ProfileFile, AMissingOrUnreadableFileGivesTheDefault) {
    TempDir dir;
    std::string value;
    // The 8 is the length of "fallback": a default is counted like a found value.
    EXPECT_EQ(GetPrivateProfileStringA("InternetShortcut", "URL", "fallback", value,
                                       dir.File("missing.url")),
              8u);
    EXPECT_EQ(value, "fallback");
    value = "stale";
    // The path is the folder itself, which cannot be read as a file. With an empty default the
    // result is length 0 and a cleared string.
    EXPECT_EQ(GetPrivateProfileStringA("InternetShortcut", "URL", "", value, dir.path()), 0u);
    EXPECT_EQ(value, "");
}

}  // namespace
