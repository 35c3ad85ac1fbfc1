// Group names that differ only in case on two machines: one spelling in every window and store,
// kept across starts, nothing stamped again by starts without edits, and an edit made meanwhile
// arrives as it was made.

#include <string>

#include "support/harness.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

class GroupSpelling : public SyncTest {};

std::string GroupsOf(const std::set<Entry>& entries) {
    std::string groups;
    for (const auto& [group, name, url] : entries) groups += group + ";";
    return groups;
}

TEST_F(GroupSpelling, SettlesOnOneAndStartsWithoutEditsStampNothing) {
    const std::string desk = "aaaaaaaaaaaaaaaa", laptop = "bbbbbbbbbbbbbbbb";
    MakeMachine(desk, "desk", {{"Docs", "Manual", "https://manual.example/"}});
    MakeMachine(laptop, "laptop", {{"docs", "Guide", "https://guide.example/"}});
    SyncOn(desk);
    SyncOn(laptop);
    const std::set<Entry> settled = SyncOn(desk);
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_EQ(SyncOn(laptop), settled);
    // Several starts of each: the same spelling, and (once the store's order is taken) the
    // same files, nothing stamped again.
    std::string deskFile, laptopFile;
    for (int start = 0; start < 4; ++start) {
        SetCurrentTimeForTests(kStart + 60 * (start + 1));
        EXPECT_EQ(GroupsOf(SyncOn(desk)), GroupsOf(settled));
        EXPECT_EQ(GroupsOf(SyncOn(laptop)), GroupsOf(settled));
        if (start == 0) {
            deskFile = ReadFileBytes(FileOf(desk));
            laptopFile = ReadFileBytes(FileOf(laptop));
        }
    }
    EXPECT_EQ(ReadFileBytes(FileOf(desk)), deskFile);
    EXPECT_EQ(ReadFileBytes(FileOf(laptop)), laptopFile);
    EXPECT_EQ(deskFile.find("\"changed\":[1"), std::string::npos) << deskFile;
    // An edit on one machine arrives as it was made: no copy under "Guide (2)".
    SetCurrentTimeForTests(kStart + 600);
    RunOn(laptop, [](Harness& h) {
        for (CBookmark& b : g_bookmarks) {
            if (b.m_name == "Guide") {
                b.m_url = "https://guide2.example/";
                PendStoredBookmark(b);
            }
        }
        h.Command(ids::kSyncNow);
    });
    SetCurrentTimeForTests(kStart + 660);
    const std::set<Entry> after = SyncOn(desk);
    EXPECT_EQ(SyncOn(laptop), after);
    ASSERT_EQ(after.size(), 2u);
    const std::string group = std::get<0>(*settled.begin());
    EXPECT_TRUE(after.contains({group, "Guide", "https://guide2.example/"}));
}

}  // namespace
}  // namespace syncui_test
