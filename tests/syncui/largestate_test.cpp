// A large collection's sync state is kept packed in the store: a later run reads it back as
// the state it last wrote, and a damaged one counts as none, which deletes nothing.

#include <set>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "store/pending.h"
#include "support/harness.h"
#include "sync/packed.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

const std::string kDesk = "aaaaaaaaaaaaaaaa";
const std::string kLaptop = "bbbbbbbbbbbbbbbb";

// Enough bookmarks for a state of over a megabyte.
std::vector<Entry> ManyBookmarks() {
    std::vector<Entry> entries;
    for (int i = 0; i < 9000; ++i)
        entries.emplace_back("Group " + std::to_string(i % 30), "Site " + std::to_string(i),
                             "https://site" + std::to_string(i) + ".example/page");
    return entries;
}

class LargeState : public SyncTest {
  protected:
    std::pair<DWORD, std::string> StoredState(const std::string& store) {
        Harness h(Store(store));
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kSyncKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return {REG_NONE, ""};
        std::vector<RegistryValue> values;
        RegListValues(key, values);
        RegCloseKey(key);
        for (const RegistryValue& value : values) {
            if (value.name == "State") return {value.type, value.data};
        }
        return {REG_NONE, ""};
    }
};

TEST_F(LargeState, IsKeptPackedAndReadBackByTheNextRun) {
    MakeMachine(kDesk, "desk", ManyBookmarks());
    MakeMachine(kLaptop, "laptop", {});
    SyncOn(kDesk);
    ASSERT_EQ(SyncOn(kLaptop).size(), 9000u);

    const auto [type, data] = StoredState(kDesk);
    ASSERT_EQ(type, REG_BINARY);
    const std::string file = ReadFileBytes(FileOf(kDesk));
    EXPECT_GT(file.size(), vmsync::kPackFromBytes);
    EXPECT_TRUE(vmsync::UnpackState(data) == file);  // (a megabyte: not printed)

    // A bookmark deleted while the desk did not sync (its folder out of reach) is known as
    // deleted only against the state read back: without it the desk would take it back.
    {
        Harness h(Store(kDesk));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUrlsKey + "\\Group 0", 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteValueA(key, "Site 0"), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    const std::set<Entry> desk = SyncOn(kDesk);
    ASSERT_EQ(desk.size(), 8999u);
    EXPECT_EQ(SyncOn(kLaptop), desk);
    EXPECT_EQ(SyncOn(kDesk), desk);
    EXPECT_TRUE(lastMessages.empty());
}

TEST_F(LargeState, ADamagedOneDeletesNothing) {
    MakeMachine(kDesk, "desk", ManyBookmarks());
    MakeMachine(kLaptop, "laptop", {});
    SyncOn(kDesk);
    SyncOn(kLaptop);
    {
        Harness h(Store(kDesk));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSyncKey, 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        const std::string damaged = "\x28\xb5\x2f\xfd not a whole frame";
        ASSERT_EQ(RegSetValueExA(key, "State", 0, REG_BINARY, damaged.data(),
                                 static_cast<DWORD>(damaged.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    EXPECT_EQ(SyncOn(kDesk).size(), 9000u);
    EXPECT_EQ(SyncOn(kLaptop).size(), 9000u);
    EXPECT_EQ(StoredState(kDesk).first, REG_BINARY);
}

}  // namespace
}  // namespace syncui_test
