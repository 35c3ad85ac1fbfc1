// One bookmark too large for the machine file (a huge address from an import) is left out of
// it: the rest syncs, the file stays small, the bookmark stays on its machine, and the user is
// told once a run.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "res/synctexts.h"
#include "support/harness.h"
#include "sync/machinefile.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

const std::string kDesk = "aaaaaaaaaaaaaaaa";
const std::string kLaptop = "bbbbbbbbbbbbbbbb";

TEST_F(SyncTest, AnOversizedBookmarkIsLeftOutAndTheRestSyncs) {
    const std::string huge = "https://huge.example/?" + std::string(2 * 1024 * 1024, 'x');
    const std::vector<Entry> small = {{"News", "Docs", "https://docs.example/"},
                                      {"Work", "Mail", "https://mail.example/"}};
    std::vector<Entry> desk = small;
    desk.emplace_back("News", "Huge", huge);
    MakeMachine(kDesk, "desk", desk);
    MakeMachine(kLaptop, "laptop", {});

    const std::set<Entry> onDesk = SyncOn(kDesk);
    EXPECT_EQ(onDesk, std::set<Entry>(desk.begin(), desk.end()));
    const std::string told = res::synctext::OversizedLeftOut(1);
    EXPECT_EQ(std::count(lastMessages.begin(), lastMessages.end(), told), 1);
    EXPECT_LT(ReadFileBytes(FileOf(kDesk)).size(), 64u * 1024);

    EXPECT_EQ(SyncOn(kLaptop), std::set<Entry>(small.begin(), small.end()));
    EXPECT_EQ(std::count(lastMessages.begin(), lastMessages.end(), told), 0);
    // A change of the rest still travels both ways; the huge bookmark stays on the desk.
    SetCurrentTimeForTests(kStart + 60);
    RunOn(kLaptop, {}, [](Harness& h) {
        h.SetString(HKEY_CURRENT_USER, kUrlsKey + "\\Work", "Mail", "https://mail2.example/");
    });
    const std::set<Entry> after = SyncOn(kDesk);
    EXPECT_TRUE(after.contains({"News", "Huge", huge}));
    EXPECT_TRUE(after.contains({"Work", "Mail", "https://mail2.example/"}));
    EXPECT_EQ(after.size(), 3u);
    EXPECT_LT(ReadFileBytes(FileOf(kDesk)).size(), 64u * 1024);
}

}  // namespace
}  // namespace syncui_test
