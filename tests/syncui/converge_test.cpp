// Several stores syncing through one folder by the program's own runs: they end with one
// collection whatever the order, keep both of two concurrent changes, survive a clock set back
// and keep deletions for good.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

class Converge : public SyncTest {};

const std::vector<Entry> kDesk = {{"News", "BBC", "http://bbc.co.uk/"},
                                  {"News", "Daily", "http://daily.example/"}};
const std::vector<Entry> kLaptop = {{"Work", "Docs", "https://docs.example/"}};
const std::vector<Entry> kPhone = {{"Home", "Recipes", "https://food.example/"}};

TEST_F(Converge, TwoMachinesEndWithTheSameCollection) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", kDesk);
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", kLaptop);
    SyncOn("aaaaaaaaaaaaaaaa");
    const std::set<Entry> laptop = SyncOn("bbbbbbbbbbbbbbbb");
    const std::set<Entry> desk = SyncOn("aaaaaaaaaaaaaaaa");
    EXPECT_EQ(desk, laptop);
    EXPECT_EQ(desk.size(), 3u);
    // Each machine wrote its own file and only that; no temporary file is left.
    EXPECT_EQ(FilesIn(shared()), (std::vector<std::string>{"aaaaaaaaaaaaaaaa.vellumark.json",
                                                           "bbbbbbbbbbbbbbbb.vellumark.json"}));
    // What the window took is in the store: the next start lists it without a sync.
    Harness h(Store("aaaaaaaaaaaaaaaa"));
    h.SetString(HKEY_CURRENT_USER, kSettingsKey, "Sync Folder", "");
    h.Run();
    EXPECT_EQ(Collection(), desk);
}

TEST_F(Converge, ThreeMachinesInAnyOrderAgree) {
    const std::vector<std::vector<std::string>> orders = {
        {"a", "b", "c", "a", "b", "c"}, {"c", "b", "a", "c", "b", "a"}, {"b", "a", "c", "b", "a"}};
    for (const auto& order : orders) {
        RemoveTree(shared());
        std::filesystem::create_directory(shared());
        for (const char* id : {"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", "cccccccccccccccc"})
            std::filesystem::remove(Store(id));
        MakeMachine("aaaaaaaaaaaaaaaa", "desk", kDesk);
        MakeMachine("bbbbbbbbbbbbbbbb", "laptop", kLaptop);
        MakeMachine("cccccccccccccccc", "phone", kPhone);
        // Each machine changes something between its syncs.
        RunOn("bbbbbbbbbbbbbbbb", [](Harness& h) {
            g_bookmarks.push_back({"https://wiki.example/", "Wiki", "Work"});
            PendStoredBookmark(g_bookmarks.back());
            h.Command(ids::kSyncNow);
        });
        std::set<Entry> last;
        for (const std::string& who : order) last = SyncOn(std::string(16, who[0]));
        for (const char* id : {"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", "cccccccccccccccc"})
            EXPECT_EQ(SyncOn(id), last) << id;
        EXPECT_EQ(last.size(), 5u);
    }
}

TEST_F(Converge, ConcurrentChangesOfOneBookmarkAreBothKept) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", kDesk);
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {});
    SyncOn("aaaaaaaaaaaaaaaa");
    SyncOn("bbbbbbbbbbbbbbbb");
    const auto edit = [](const std::string& url) {
        return [url](Harness&) {
            for (CBookmark& b : g_bookmarks) {
                if (b.m_name == "BBC") {
                    b.m_url = url;
                    PendStoredBookmark(b);
                }
            }
        };
    };
    // Both change BBC before either has seen the other's change: the desk in its window, the
    // laptop while it was off (its store holds the change before its start's sync).
    RunOn("aaaaaaaaaaaaaaaa", edit("https://www.bbc.co.uk/news"));
    SetCurrentTimeForTests(kStart + 60);
    RunOn("bbbbbbbbbbbbbbbb", {}, [](Harness& h) {
        h.SetString(HKEY_CURRENT_USER, kUrlsKey + "\\News", "BBC", "https://www.bbc.com/");
    });
    const std::set<Entry> desk = SyncOn("aaaaaaaaaaaaaaaa");
    const std::set<Entry> laptop = SyncOn("bbbbbbbbbbbbbbbb");
    EXPECT_EQ(desk, laptop);
    EXPECT_TRUE(desk.contains({"News", "BBC", "https://www.bbc.com/"}));
    EXPECT_TRUE(desk.contains({"News", "BBC (2)", "https://www.bbc.co.uk/news"}));
}

TEST_F(Converge, AClockSetBackStillStampsLaterChangesLater) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", kDesk);
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {});
    SyncOn("aaaaaaaaaaaaaaaa");
    SyncOn("bbbbbbbbbbbbbbbb");
    SetCurrentTimeForTests(kStart + kDay);
    RunOn("aaaaaaaaaaaaaaaa", [](Harness&) {
        g_bookmarks[0].m_url = "https://first.example/";
        PendStoredBookmark(g_bookmarks[0]);
    });
    // The laptop's clock runs a week late; it sees the desk's change, then makes its own.
    SetCurrentTimeForTests(kStart - 7 * kDay);
    RunOn("bbbbbbbbbbbbbbbb", [](Harness& h) {
        ASSERT_TRUE(Collection().contains({"News", "BBC", "https://first.example/"}));
        for (CBookmark& b : g_bookmarks) {
            if (b.m_name == "BBC") {
                b.m_url = "https://second.example/";
                PendStoredBookmark(b);
            }
        }
        h.Command(ids::kSyncNow);
    });
    SetCurrentTimeForTests(kStart + kDay + 60);
    const std::set<Entry> desk = SyncOn("aaaaaaaaaaaaaaaa");
    EXPECT_TRUE(desk.contains({"News", "BBC", "https://second.example/"}));
    EXPECT_EQ(desk.size(), 2u);
}

TEST_F(Converge, DeletionsReachTheOthersAndStayForGood) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", kDesk);
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", {});
    SyncOn("aaaaaaaaaaaaaaaa");
    SyncOn("bbbbbbbbbbbbbbbb");
    // The laptop's file as it was before the deletion: a file that comes back (a share away
    // for months, a restored copy) brings nothing back.
    const std::string before = ReadFileBytes(FileOf("bbbbbbbbbbbbbbbb"));
    RunOn("aaaaaaaaaaaaaaaa", [](Harness& h) {
        h.SelectRow(1);
        h.Command(ids::kDeleteUrl);
    });
    EXPECT_NE(ReadFileBytes(FileOf("aaaaaaaaaaaaaaaa")).find("\"deleted\":true"),
              std::string::npos);
    EXPECT_EQ(SyncOn("bbbbbbbbbbbbbbbb").size(), 1u);
    SetCurrentTimeForTests(kStart + 400 * kDay);
    RunOn("aaaaaaaaaaaaaaaa", [](Harness&) {
        g_bookmarks[0].m_url = "https://later.example/";
        PendStoredBookmark(g_bookmarks[0]);
    });
    EXPECT_NE(ReadFileBytes(FileOf("aaaaaaaaaaaaaaaa")).find("\"deleted\":true"),
              std::string::npos);
    WriteFileBytes(FileOf("bbbbbbbbbbbbbbbb"), before);
    EXPECT_EQ(SyncOn("aaaaaaaaaaaaaaaa").size(), 1u);
}

TEST_F(Converge, TheStatusLineTellsWhatTheSyncChanged) {
    MakeMachine("aaaaaaaaaaaaaaaa", "desk", kDesk);
    MakeMachine("bbbbbbbbbbbbbbbb", "laptop", kLaptop);
    SyncOn("aaaaaaaaaaaaaaaa");
    std::string status;
    RunOn("bbbbbbbbbbbbbbbb", [&](Harness& h) {
        status = h.Main().MessageText();
        // The group on show stays on show.
        EXPECT_EQ(g_currentGroup, "Work");
        h.Command(ids::kSyncNow);
        EXPECT_EQ(h.Main().MessageText(), "Synced: no changes");
    });
    EXPECT_EQ(status, "Synced: 2 added, 1 group added from desk");
}

}  // namespace
}  // namespace syncui_test
