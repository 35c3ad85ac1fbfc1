// The application's profile settings: REG_DWORD values under
// HKEY_CURRENT_USER\Software\<company>\Vellumark\<section>.

#include "platform/registry/profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/registry/registry.h"
#include "support/keys.h"

namespace {

// The store and the company key belong to the whole process, so both are reset before and after a
// test. A test then calls SetRegistryKey before it reads or writes, since settings have no place
// in the registry without it.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegistryOpenStore("", true));
        ResetProfile();
    }
    void TearDown() override {
        ResetProfile();
        RegistryOpenStore("", true);
    }
};

TEST_F(Profile, IntsRoundTrip) {
    SetRegistryKey("Tarvossen");
    struct Case {
        int written;
        UINT read;
    };
    // Values come back as UINT, so negative numbers wrap modulo 2^32: -1 reads as 0xFFFFFFFF and
    // gives -1 again when cast to int.
    const Case cases[] = {
        {5, 5u},
        {0, 0u},
        {1, 1u},
        {-1, 0xFFFFFFFFu},
        {INT_MAX, 0x7FFFFFFFu},
        {INT_MIN, 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(WriteProfileInt("Settings", "View Mode", c.written), TRUE);
        // The default 77 is not among the cases, so a value that was not stored cannot pass by
        // accident.
        const UINT got = GetProfileInt("Settings", "View Mode", 77);
        EXPECT_EQ(got, c.read);
        EXPECT_EQ(static_cast<int>(got), c.written);  // what the caller casts back
    }
}

TEST_F(Profile, MissingEntriesReadAsTheirDefault) {
    SetRegistryKey("Tarvossen");
    EXPECT_EQ(GetProfileInt("Settings", "Icon Style", 0), 0u);
    EXPECT_EQ(static_cast<int>(GetProfileInt("Settings", "Icon Style", -3)), -3);
    // Reading creates nothing.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Tarvossen"));
    WriteProfileInt("Settings", "Auto Export", 1);
    // Here the section exists and the entry does not; on the next line the section itself is
    // missing.
    EXPECT_EQ(GetProfileInt("Settings", "Delete Source", 9), 9u);
    EXPECT_EQ(GetProfileInt("Other", "Auto Export", 9), 9u);
    EXPECT_EQ(GetProfileInt("settings", "AUTO EXPORT", 9), 1u);  // names ignore case
}

TEST_F(Profile, StoredAsLittleEndianDwordsBesideTheUrlsKey) {
    SetRegistryKey("Tarvossen");
    EXPECT_EQ(ProfileSectionPath("Settings"), "Software\\Tarvossen\\Vellumark\\Settings");
    WriteProfileInt("Settings", "View Mode", 0x01020304);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\Settings", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    unsigned char bytes[8] = {};
    // The size goes in as the room available, 8, and comes back as the number of bytes stored, 4.
    DWORD size = sizeof bytes, type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "View Mode", nullptr, &type, bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    // The lowest byte of 0x01020304 is 4 and comes first; the highest, 1, comes last.
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[3], 1);
    RegCloseKey(key);
}

TEST_F(Profile, AValueOfAnotherTypeReadsAsTheDefault) {
    SetRegistryKey("Tarvossen");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\Settings", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "View Mode", 0, REG_SZ, "3", 2);
    const unsigned char shortDword[2] = {1, 0};
    // The type is right here, but the value is two bytes long instead of four, so it is not
    // accepted as a number either.
    RegSetValueExA(key, "Icon Style", 0, REG_DWORD, shortDword, 2);
    RegCloseKey(key);
    EXPECT_EQ(GetProfileInt("Settings", "View Mode", 0), 0u);
    EXPECT_EQ(GetProfileInt("Settings", "Icon Style", 0), 0u);
}

TEST_F(Profile, WithoutACompanyKeyNothingIsStored) {
    EXPECT_EQ(ProfileSectionPath("Settings"), "");
    EXPECT_EQ(WriteProfileInt("Settings", "View Mode", 2), FALSE);
    EXPECT_EQ(GetProfileInt("Settings", "View Mode", 0), 0u);
    SetRegistryKey("Tarvossen");
    WriteProfileInt("Settings", "View Mode", 2);
    // Only the company key is forgotten. The stored 2 stays in the registry and is readable again
    // once the key is set.
    ResetProfile();  // the process-start value again
    EXPECT_EQ(GetProfileInt("Settings", "View Mode", 0), 0u);
    SetRegistryKey("Tarvossen");
    EXPECT_EQ(GetProfileInt("Settings", "View Mode", 0), 2u);
}

}  // namespace
