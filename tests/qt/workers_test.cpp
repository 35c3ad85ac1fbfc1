// Work on workers in the real host: a job's work runs on a thread of its own and its result
// comes back on the window's thread; the start reads the rest of the collection and makes the
// day's backup on workers while the window shows the first group; a kill while they run loses
// nothing. These tests also run under ThreadSanitizer (./dev.sh test tsan).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "display/display.h"
#include "model/collection.h"
#include "platform/qt/qtcontrols.h"
#include "platform/qt/qthost.h"
#include "platform/registry/backup.h"
#include "platform/registry/registry.h"
#include "platform/ui/worker.h"
#include "qt/qttesting.h"
#include "res/ids.h"
#include "store/backups.h"
#include "store/registrystore.h"
#include "support/children.h"
#include "support/folders.h"
#include "window/session.h"

namespace {

namespace fs = std::filesystem;

const std::string kUrls = "Software\\Tarvossen\\Vellumark\\URLs\\";

std::string GroupName(int g) {
    return "Group " + std::to_string(1000 + g);
}

// A store file of groups x perGroup bookmarks, written in one transaction.
void SeedStore(const std::string& path, int groups, int perGroup) {
    ASSERT_TRUE(RegistryOpenStore(path, true));
    {
        RegistryTransaction txn;
        for (int g = 0; g < groups; ++g) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kUrls + GroupName(g), 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            for (int b = 0; b < perGroup; ++b) {
                const std::string url =
                    "https://site" + std::to_string(g) + ".example/page/" + std::to_string(b);
                RegSetValueExA(key, "Page " + std::to_string(b), 0, REG_SZ, url.c_str(),
                               static_cast<DWORD>(url.size() + 1));
            }
            RegCloseKey(key);
        }
        ASSERT_TRUE(txn.Commit());
    }
    RegistryCloseStore();
}

TEST(Workers, WorkRunsOffTheWindowThreadAndItsResultComesBackOnIt) {
    const std::thread::id window = std::this_thread::get_id();
    std::vector<WorkerHandle> jobs;
    std::vector<int> results;
    for (int i = 0; i < 4; ++i) {
        jobs.push_back(PostWork<int>(
            [i, window](const WorkerJob&) {
                EXPECT_NE(std::this_thread::get_id(), window);
                return i * i;
            },
            [&results, window](int&& square) {
                EXPECT_EQ(std::this_thread::get_id(), window);
                results.push_back(square);
            }));
    }
    // Nothing comes back inside the post: the results are delivered like messages.
    EXPECT_TRUE(results.empty());
    for (const WorkerHandle& job : jobs) WaitForWork(job, "waiting");
    ASSERT_EQ(results.size(), 4u);
    for (const WorkerHandle& job : jobs) EXPECT_TRUE(job->Finished());
    EXPECT_EQ(UnfinishedWork(), 0);
}

TEST(Workers, TheExitStopsWorkThatLooksAtTheStopAndWaitsForTheRest) {
    std::atomic<bool> started{false};
    bool stoppedDone = false;
    bool wholeDone = false;
    PostWork<bool>(
        [&started](const WorkerJob& job) {
            started = true;
            while (!job.StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        },
        [&stoppedDone](bool&& stopped) { stoppedDone = stopped; });
    PostWork<int>(
        [](const WorkerJob&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return 7;
        },
        [&wholeDone](int&& seven) { wholeDone = seven == 7; });
    StopAndWaitForAllWork("finishing");
    EXPECT_TRUE(stoppedDone);
    EXPECT_TRUE(wholeDone);
    EXPECT_EQ(UnfinishedWork(), 0);
}

class WorkersWindow : public ::testing::Test {
  protected:
    void TearDown() override {
        TestHost().onMainWindowShown = nullptr;
        RegistryCloseStore();
    }
    TempDir dir;
};

TEST_F(WorkersWindow, TheStartReadsTheRestAndMakesTheBackupOnWorkers) {
    const std::string store = dir.File("registry.sqlite3");
    SeedStore(store, 200, 50);
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    bool ran = false;
    TestHost().onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
        ran = true;
        // The window is up with the first group while the rest is read.
        EXPECT_TRUE(g_collectionPartial);
        EXPECT_GT(UnfinishedWork(), 0);
        ReadRestOfCollection();
        EXPECT_FALSE(g_collectionPartial);
        EXPECT_EQ(g_groups.size(), 200u);
        EXPECT_EQ(g_bookmarks.size(), 200u * 50u);
        window.close();
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    EXPECT_TRUE(ran);
    EXPECT_EQ(UnfinishedWork(), 0);
    // The worker's collection is the one the window's own read gives.
    const CBookmarkArray fromWorker = g_bookmarks;
    const CStringArray groupsFromWorker = g_groups;
    g_groups.clear();
    g_bookmarks.clear();
    LoadAllGroups();
    EXPECT_EQ(g_groups, groupsFromWorker);
    EXPECT_TRUE(g_bookmarks == fromWorker);
    const std::vector<StoreBackup> backups = ListBackupsIn(BackupFolderOf(store));
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(backups[0].daily);
    EXPECT_TRUE(RegistryFileIntact(backups[0].path));
}

TEST_F(WorkersWindow, AnExitWhileTheRestIsReadStopsTheReadAndLosesNothing) {
    const std::string store = dir.File("registry.sqlite3");
    SeedStore(store, 300, 100);
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    TestHost().onMainWindowShown = [](CDialog& dialog, QWidget& window) {
        window.close();
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    EXPECT_EQ(UnfinishedWork(), 0);
    ResetCollection();
    LoadAllGroups();
    EXPECT_EQ(g_groups.size(), 300u);
    EXPECT_EQ(g_bookmarks.size(), 300u * 100u);
}

// The details of bookmark b of group g as the store is seeded with them.
CDetails SeededDetails(int g, int b) {
    CDetails details;
    details.tags = {"tag" + std::to_string(g), "common"};
    details.note = "note of " + std::to_string(g) + "/" + std::to_string(b);
    details.keyword = "k" + std::to_string(g) + "x" + std::to_string(b);
    details.added = 1'700'000'000 + g * 100 + b;
    return details;
}

TEST_F(WorkersWindow, DetailsOfTheRestReadOnAWorkerSurviveACommandAndARestart) {
    const std::string store = dir.File("registry.sqlite3");
    constexpr int kGroups = 40;
    constexpr int kPerGroup = 25;
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    for (int g = 0; g < kGroups; ++g) {
        g_groups.push_back(GroupName(g));
        for (int b = 0; b < kPerGroup; ++b) {
            CBookmark bookmark;
            bookmark.m_group = GroupName(g);
            bookmark.m_name = "Page " + std::to_string(b);
            bookmark.m_url =
                "https://site" + std::to_string(g) + ".example/page/" + std::to_string(b);
            bookmark.m_details = SeededDetails(g, b);
            g_bookmarks.push_back(std::move(bookmark));
        }
    }
    ASSERT_TRUE(SaveAllGroups());
    RegistryCloseStore();

    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    BoxAnswerer boxes;
    bool ran = false;
    bool wasPartial = false;
    TestHost().onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
        ran = true;
        wasPartial = g_collectionPartial;
        // The window closes whatever the steps find.
        const auto steps = [&] {
            // The worker's result is taken in as a message, the window's own read never runs.
            for (int i = 0; i < 2000 && g_collectionPartial; ++i) Wait(5);
            ASSERT_FALSE(g_collectionPartial);
            ASSERT_EQ(g_bookmarks.size(), std::size_t{kGroups} * kPerGroup);
            for (const CBookmark& bookmark : g_bookmarks)
                EXPECT_TRUE(bookmark.m_details.HasAny())
                    << bookmark.m_group << "/" << bookmark.m_name;
            // Move To: the first row of a later group into another later group.
            SelectGroup(GroupName(7));
            FillBookmarkList(g_currentGroup);
            g_listView->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            bool answered = false;
            WhenModal<QDialog>([&](QDialog* move) {
                // The dialog's own choice takes the target, then its OK runs as a click would.
                for (QWidget* widget : move->findChildren<QWidget*>()) {
                    CWnd* control = vmqt::ControlOf(widget);
                    if (control == nullptr || control->GetDlgCtrlID() != ids::kGroupChoice)
                        continue;
                    auto* choice = static_cast<CComboBox*>(control);
                    answered =
                        choice->SetCurSel(choice->FindStringExact(-1, GroupName(12))) != CB_ERR;
                }
                move->findChild<QPushButton*>(ControlName(IDOK))->click();
            });
            window.findChild<QAction*>(QStringLiteral("command-%1").arg(ids::kMoveTo))->trigger();
            Settle();
            EXPECT_TRUE(answered);
        };
        steps();
        window.close();
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    };
    {
        CBookmarkApp app;
        app.InitInstance();
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(wasPartial) << "the start read the whole collection itself";
    RegistryCloseStore();

    // The restart: every bookmark has the details it was seeded with, the moved one too.
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    LoadAllGroups();
    ASSERT_EQ(g_bookmarks.size(), std::size_t{kGroups} * kPerGroup);
    int moved = 0;
    for (const CBookmark& bookmark : g_bookmarks) {
        const int g = std::stoi(bookmark.m_url.substr(std::string("https://site").size()));
        const int b = std::stoi(bookmark.m_url.substr(bookmark.m_url.rfind('/') + 1));
        if (bookmark.m_group != GroupName(g)) {
            ++moved;
            EXPECT_EQ(bookmark.m_group, GroupName(12));
        }
        CDetails expected = SeededDetails(g, b);
        ASSERT_TRUE(bookmark.m_details.HasAny()) << bookmark.m_group << "/" << bookmark.m_name;
        // A move stamps the change; the rest is as seeded.
        expected.changed = bookmark.m_details->changed;
        EXPECT_EQ(*bookmark.m_details, expected) << bookmark.m_group << "/" << bookmark.m_name;
    }
    EXPECT_EQ(moved, 1);
}

// The child: starts the window on the store and is killed while the start's workers run.
TEST(WorkersChild, KilledWhileWorkersRun) {
    const char* store = std::getenv("VM_WORKERS_KILL_STORE");
    if (store == nullptr) GTEST_SKIP() << "run by KillDuringWorkersLosesNothing";
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    TestHost().onMainWindowShown = [](CDialog&, QWidget&) {
        // The rest of the collection and the backup were handed to workers and are not done.
        if (UnfinishedWork() == 0) ::_exit(41);
        ::kill(::getpid(), SIGKILL);
    };
    CBookmarkApp app;
    app.InitInstance();
    ::_exit(42);
}

TEST_F(WorkersWindow, KillDuringWorkersLosesNothing) {
    const std::string store = dir.File("registry.sqlite3");
    SeedStore(store, 300, 100);
    for (int run = 0; run < 3; ++run) {
        const int status =
            RunChild("WorkersChild.KilledWhileWorkersRun", {{"VM_WORKERS_KILL_STORE", store}});
        ASSERT_EQ(status, 128 + SIGKILL) << "the child was not killed during its workers' jobs";
    }
    // The store is intact and holds every bookmark; every backup there is is whole.
    EXPECT_TRUE(RegistryFileIntact(store));
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    LoadAllGroups();
    EXPECT_EQ(g_groups.size(), 300u);
    EXPECT_EQ(g_bookmarks.size(), 300u * 100u);
    for (const StoreBackup& backup : ListBackupsIn(BackupFolderOf(store)))
        EXPECT_TRUE(RegistryFileIntact(backup.path)) << backup.path;
}

}  // namespace
