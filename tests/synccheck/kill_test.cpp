// A kill in the middle of syncing loses nothing: a child process of the test runs the desk's
// window, adding bookmarks and syncing one after another (its own files written, and put
// together again now and then), and is killed at points spread over that work, or while a sync
// reads the folder. Afterwards every bookmark whose command had ended is in the desk's store,
// no file in the folder is left damaged, and both machines end with everything.

#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/harness.h"
#include "syncui/syncui_fixture.h"

namespace syncui_test {
namespace {

namespace fs = std::filesystem;

const std::string kDesk = "aaaaaaaaaaaaaaaa", kLaptop = "bbbbbbbbbbbbbbbb";
constexpr int kAdds = 12;

class SyncKill : public SyncTest {
  protected:
    void SetUp() override {
        SyncTest::SetUp();
        // A collection large enough that its sync takes a while.
        std::string set = "[Big]\r\n";
        for (int i = 0; i < 20000; ++i)
            set +=
                "Site " + std::to_string(i) + "=https://site" + std::to_string(i) + ".example/\r\n";
        WriteFileBytes(dir.File("big.VLM"), set);
        MakeMachine(kDesk, "desk", {{"News", "BBC", "http://bbc.co.uk/"}});
        MakeMachine(kLaptop, "laptop", {{"Work", "Docs", "https://docs.example/"}});
        RunOn(kDesk, [&](Harness& h) {
            h.host.AnswerFile(dir.File("big.VLM"));
            h.Command(ids::kMergeSet);
        });
        SyncOn(kLaptop);
        SyncOn(kDesk);
        // The stores and the folder as they are now, to start each try from.
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            entries.push_back(entry.path());
        fs::create_directory(dir.File("template"));
        for (const fs::path& entry : entries)
            fs::copy(entry, dir.File("template") / entry.filename(), fs::copy_options::recursive);
    }
    void BackToTemplate() {
        std::vector<fs::path> old;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename() != "template") old.push_back(entry.path());
        for (const fs::path& entry : old) fs::remove_all(entry);
        for (const auto& entry : fs::directory_iterator(dir.File("template")))
            fs::copy(entry.path(), dir.path() / entry.path().filename(),
                     fs::copy_options::recursive);
    }

    // The desk's window in a child: each bookmark added, then a sync; each added one is noted
    // in the progress file once its command has ended. killAfter 0: never killed by time;
    // inRead: killed when the n-th sync reads the folder. Returns how the child ended and how
    // long it ran.
    std::pair<int, std::chrono::microseconds> DeskInChild(std::chrono::microseconds killAfter,
                                                          int killInRead) {
        const std::string progress = dir.File("progress");
        fs::remove(progress);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            int syncs = 0;
            SetSyncReadHookForTests([&](const std::string&) {
                if (killInRead > 0 && syncs == killInRead) ::kill(::getpid(), SIGKILL);
            });
            if (killAfter.count() > 0) {
                ::signal(SIGALRM, SIG_DFL);
                itimerval timer{};
                timer.it_value.tv_sec = killAfter.count() / 1'000'000;
                timer.it_value.tv_usec = killAfter.count() % 1'000'000;
                ::setitimer(ITIMER_REAL, &timer, nullptr);
            }
            Harness h(Store(kDesk));
            h.Run([&] {
                h.SelectGroupInSelector("News");
                for (int i = 0; i < kAdds; ++i) {
                    h.host.AnswerDialog(
                        {ids::kAddUrlDialog,
                         {{ids::kNameEdit, "Fresh " + std::to_string(i)},
                          {ids::kUrlEdit, "https://fresh" + std::to_string(i) + ".example/"}},
                         true});
                    h.Command(ids::kAddUrl);
                    std::ofstream(progress, std::ios::app) << i << "\n";
                    ++syncs;
                    h.Command(ids::kSyncNow);
                }
            });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        return {WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status), took};
    }

    // After a kill: nothing whose command ended is lost, nothing in the folder is damaged,
    // and the two machines end alike with everything.
    void ExpectNothingLost(const std::string& what) {
        SCOPED_TRACE(what);
        std::set<int> added;
        std::ifstream in(dir.File("progress"));
        for (int i; in >> i;) added.insert(i);
        const std::set<Entry> laptop = SyncOn(kLaptop);
        EXPECT_TRUE(lastMessages.empty()) << lastMessages.front();
        const std::set<Entry> desk = SyncOn(kDesk);
        EXPECT_TRUE(lastMessages.empty()) << lastMessages.front();
        const std::set<Entry> laptopAgain = SyncOn(kLaptop);
        EXPECT_EQ(desk, laptopAgain);
        EXPECT_TRUE(desk.contains({"Work", "Docs", "https://docs.example/"}));
        EXPECT_TRUE(desk.contains({"News", "BBC", "http://bbc.co.uk/"}));
        EXPECT_TRUE(desk.contains({"Big", "Site 19999", "https://site19999.example/"}));
        for (const int i : added)
            EXPECT_TRUE(desk.contains({"News", "Fresh " + std::to_string(i),
                                       "https://fresh" + std::to_string(i) + ".example/"}))
                << "Fresh " << i << " was added before the kill and is lost";
        EXPECT_GE(desk.size(), 20002u + added.size());
        (void)laptop;
    }
};

TEST_F(SyncKill, AKillAtAnyPointOfSyncingLosesNothing) {
    const auto [status, whole] = DeskInChild(std::chrono::microseconds(0), 0);
    ASSERT_EQ(status, 0);
    ExpectNothingLost("not killed");
    constexpr int kPoints = 10;
    int killed = 0;
    for (int k = 1; k <= kPoints; ++k) {
        auto at = whole * k / (kPoints + 1);
        // A machine less busy than at the measuring run ends sooner: the point is tried again
        // a little earlier, up to three times, so that the kill lands within the work.
        for (int attempt = 0; attempt < 3; ++attempt) {
            BackToTemplate();
            const auto [end, took] = DeskInChild(at, 0);
            ExpectNothingLost("killed after " + std::to_string(at.count()) + " us of " +
                              std::to_string(whole.count()));
            if (end == 128 + SIGALRM) {
                ++killed;
                break;
            }
            at = std::min(at, took) * 2 / 3;
        }
    }
    EXPECT_GT(killed, kPoints / 2) << "the child mostly ended before its kill";
}

TEST_F(SyncKill, AKillWhileASyncReadsTheFolderLosesNothing) {
    for (const int sync : {1, 2, kAdds}) {
        BackToTemplate();
        const auto [end, took] = DeskInChild(std::chrono::microseconds(0), sync);
        EXPECT_EQ(end, 128 + SIGKILL);
        ExpectNothingLost("killed as sync " + std::to_string(sync) + " read the folder");
    }
}

}  // namespace
}  // namespace syncui_test
