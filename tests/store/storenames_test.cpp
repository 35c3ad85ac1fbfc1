// Group names and the store's key paths: which names a key can hold, and how a name arriving
// from outside is made storable.

#include <gtest/gtest.h>

#include <string>

#include "store/registrystore.h"

namespace {

// The longest name follows from the longest path: "Software\Tarvossen\Vellumark\URLs\" takes 34
// characters, and with 225 for the name the path is 259 long, which the last check holds equal to
// kMaxKeyPath.
TEST(StoreNames, GroupKeyPathsAndStorableNames) {
    EXPECT_EQ(GroupKeyPath("News"), "Software\\Tarvossen\\Vellumark\\URLs\\News");
    EXPECT_EQ(kMaxGroupName, 225u);
    struct Case {
        std::string name;
        bool storable;
    };
    // A backslash separates keys in a path, so a name containing one would not name a single key.
    // 225 and 226 bytes are the two sides of the limit.
    const Case cases[] = {
        {"News", true},
        {"", false},
        {"a\\b", false},
        {"\\", false},
        {std::string(225, 'x'), true},
        {std::string(226, 'x'), false},
        {"with space & symbols!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsStorableGroupName(c.name), c.storable);
    }
    EXPECT_EQ(GroupKeyPath(std::string(225, 'x')).size(), kMaxKeyPath);
}

// The limit counts bytes, but a cut must not split a UTF-8 character. Two-byte characters stop at
// 224, since 225 is odd; three-byte ones fill 225 exactly with 75. With an "x" in front only 74
// fit, 223 bytes in all, because one more would make 226.
TEST(StoreNames, NamesFromOutsideAreMadeStorable) {
    std::string accents;
    for (int i = 0; i < 120; ++i) accents += "\xC3\xA9";  // 240 bytes, two a character
    std::string euros;
    for (int i = 0; i < 80; ++i) euros += "\xE2\x82\xAC";  // 240 bytes, three a character
    const std::string latin1(240, '\xE9');                 // not UTF-8: one byte a character
    struct Case {
        std::string name;
        std::string storable;
    };
    const Case cases[] = {
        {"News", "News"},
        {"", "(no name)"},
        {"a\\b\\", "a/b/"},
        {std::string(225, 'x'), std::string(225, 'x')},
        {std::string(300, 'x'), std::string(225, 'x')},
        {accents, accents.substr(0, 224)},
        {euros, euros.substr(0, 225)},
        {"x" + euros, "x" + euros.substr(0, 222)},
        {latin1, latin1.substr(0, 225)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeStorableGroupName(c.name), c.storable);
        // Whatever was replaced or cut, the result must itself pass the check that guards the
        // store.
        EXPECT_TRUE(IsStorableGroupName(MakeStorableGroupName(c.name)));
    }
}

TEST(StoreNames, MakeStorableGroupNameGivesANameTheStoreHolds) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes of UTF-8
    std::string euros;
    for (int i = 0; i < 100; ++i) euros += euro;
    std::string eurosCut;
    // 75 characters of three bytes are exactly the 225 allowed.
    for (int i = 0; i < 75; ++i) eurosCut += euro;
    struct Case {
        const char* what;
        std::string name;
        std::string storable;
    };
    // The prefixes place a character right at the limit: 224 + 2 bytes is one too many and the
    // character goes, 223 + 2 fits and only the "y" goes. A broken sequence or an encoded
    // surrogate is not a character, so the cut falls at byte 225 and leaves part of it.
    const Case cases[] = {
        {"storable as it is", "News & Tools", "News & Tools"},
        {"backslashes", "a\\b\\", "a/b/"},
        {"empty", "", "(no name)"},
        {"225 bytes stay", std::string(225, 'x'), std::string(225, 'x')},
        {"300 bytes of ASCII", std::string(300, 'x'), std::string(225, 'x')},
        {"300 bytes of 3-byte characters", euros, eurosCut},
        {"a character across the limit", std::string(224, 'x') + "\xC3\xA9", std::string(224, 'x')},
        {"a character ending at the limit", std::string(223, 'x') + "\xC3\xA9y",
         std::string(223, 'x') + "\xC3\xA9"},
        {"a 4-byte character across the limit", std::string(222, 'x') + "\xF0\x9F\x98\x80",
         std::string(222, 'x')},
        {"no UTF-8: cut at a byte", std::string(300, '\xE9'), std::string(225, '\xE9')},
        {"a lead byte without its rest", std::string(224, 'x') + "\xE2\x82z",
         std::string(224, 'x') + "\xE2"},
        {"a surrogate is no character", std::string(223, 'x') + "\xED\xA0\x80",
         std::string(223, 'x') + "\xED\xA0"},
        {"backslashes in a long name", std::string(300, '\\'), std::string(225, '/')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string storable = MakeStorableGroupName(c.name);
        EXPECT_EQ(storable, c.storable);
        EXPECT_TRUE(IsStorableGroupName(storable));
    }
}

}  // namespace
