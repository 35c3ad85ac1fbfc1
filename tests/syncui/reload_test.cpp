// The collection read again from the store (another copy's commit, a restored backup) makes
// the next sync read what the store holds of sync again, rather than what it remembers.

#include <filesystem>
#include <string>

#include "res/ids.h"
#include "support/harness.h"
#include "syncui/syncui_fixture.h"
#include "window/session.h"

namespace syncui_test {
namespace {

TEST_F(SyncTest, AReloadMakesTheNextSyncReadTheStoredSyncValues) {
    const std::string desk = "aaaaaaaaaaaaaaaa";
    // The id another copy stored meanwhile, without this copy's knowledge.
    const std::string other = "cccccccccccccccc";
    struct Case {
        bool reload;
        bool otherIdSyncs;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.reload ? "reloaded" : "not reloaded");
        std::filesystem::remove(Store(desk));
        std::filesystem::remove(FileOf(other));
        MakeMachine(desk, "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
        RunOn(desk, [&](Harness& h) {
            h.Command(ids::kSyncNow);
            h.SetString(HKEY_CURRENT_USER, kSyncKey, "Machine", other);
            if (c.reload) ReloadFromStore();
            h.Command(ids::kSyncNow);
            EXPECT_EQ(std::filesystem::exists(FileOf(other)), c.otherIdSyncs);
        });
    }
}

}  // namespace
}  // namespace syncui_test
