// Work on workers in the real host: a job's work runs on a thread of its own and its result
// comes back on the window's thread; the start reads the rest of the collection and makes the
// day's backup on workers while the window shows the first group; a kill while they run loses
// nothing. These tests also run under ThreadSanitizer (./dev.sh test tsan).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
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
#include "support/files.h"
#include "support/folders.h"
#include "sync/machinefile.h"
#include "sync/merge.h"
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

// A browser's export of `folders` folders of `links` links each, one of them ("Group 1000")
// named like a stored group, with a link named like a stored bookmark of another address.
std::string LinksDocument(int folders, int links) {
    std::string file =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
        "<DL><p>\n<DT><H3>Group 1000</H3>\n<DL><p>\n"
        "<DT><A HREF=\"https://elsewhere.example/\" TAGS=\"mine\">Page 0</A>\n</DL><p>\n";
    for (int f = 0; f < folders; ++f) {
        file += "<DT><H3>Folder " + std::to_string(f) + "</H3>\n<DL><p>\n";
        for (int i = 0; i < links; ++i)
            file += "<DT><A HREF=\"https://links.example/" + std::to_string(f) + "/" +
                    std::to_string(i) + "\" ADD_DATE=\"1700000000\">Link " + std::to_string(i) +
                    "</A>\n";
        file += "</DL><p>\n";
    }
    return file + "</DL><p>\n";
}

// Extract Links through the real window: the file dialog answered with path and the question
// with OK as each shows; then `afterOk` at the window's next turn (the store's wait).
void ExtractLinksInWindow(QWidget& window, const std::string& path,
                          const std::function<void()>& afterOk = {}) {
    bool answered = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (answered && afterOk) afterOk();
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(files, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
            answered = true;
        }
    });
    tick.start(1);
    window.findChild<QAction*>(QStringLiteral("command-%1").arg(ids::kExtractLinks))->trigger();
    tick.stop();
}

TEST_F(WorkersWindow, ExtractLinksReadsPlansAndStoresOnWorkers) {
    const std::string store = dir.File("registry.sqlite3");
    SeedStore(store, 3, 5);
    const std::string document = dir.File("links.html");
    WriteFileBytes(document, LinksDocument(20, 50));
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    TestHost().onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
        ReadRestOfCollection();
        ExtractLinksInWindow(window, document);
        EXPECT_EQ(UnfinishedWork(), 0);
        window.close();
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    ASSERT_EQ(g_bookmarks.size(), 3u * 5u + 1u + 20u * 50u);
    // The newcomer named like a stored bookmark took the next free name.
    const auto named = [](const std::string& group, const std::string& name) {
        return std::find_if(g_bookmarks.begin(), g_bookmarks.end(), [&](const CBookmark& b) {
            return b.m_group == group && b.m_name == name;
        });
    };
    ASSERT_NE(named("Group 1000", "Page 0 (2)"), g_bookmarks.end());
    EXPECT_EQ(named("Group 1000", "Page 0 (2)")->m_url, "https://elsewhere.example/");
    // The store holds what the window holds, the details with them.
    // (The load's order is the store's.)
    const auto sorted = [](CBookmarkArray bookmarks, CStringArray groups) {
        std::sort(bookmarks.begin(), bookmarks.end(), [](const CBookmark& a, const CBookmark& b) {
            return std::pair(a.m_group.view(), a.m_name.view()) <
                   std::pair(b.m_group.view(), b.m_name.view());
        });
        std::sort(groups.begin(), groups.end());
        return std::pair(bookmarks, groups);
    };
    const auto shown = sorted(g_bookmarks, g_groups);
    ResetCollection();
    LoadAllGroups();
    const auto stored = sorted(g_bookmarks, g_groups);
    EXPECT_EQ(stored.second, shown.second);
    EXPECT_TRUE(stored.first == shown.first);
    const auto page = named("Group 1000", "Page 0 (2)");
    ASSERT_NE(page, g_bookmarks.end());
    ASSERT_TRUE(page->m_details);
    EXPECT_EQ(page->m_details->tags, std::vector<std::string>{"mine"});
    const auto link = named("Folder 7", "Link 3");
    ASSERT_NE(link, g_bookmarks.end());
    ASSERT_TRUE(link->m_details);
    EXPECT_EQ(link->m_details->added, 1700000000);
}

// The child: Extract Links of 200,000 links, killed while the worker writes them.
TEST(WorkersChild, KilledWhileTheLinksAreStored) {
    const char* store = std::getenv("VM_WORKERS_KILL_STORE");
    const char* document = std::getenv("VM_WORKERS_KILL_DOCUMENT");
    if (store == nullptr || document == nullptr)
        GTEST_SKIP() << "run by KillDuringTheStoreLosesNothing";
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    TestHost().onMainWindowShown = [&](CDialog&, QWidget& window) {
        ReadRestOfCollection();
        ExtractLinksInWindow(window, document, [] {
            // The window's first turn after the question is inside the store's wait.
            if (UnfinishedWork() > 0) ::kill(::getpid(), SIGKILL);
            ::_exit(41);
        });
        ::_exit(42);
    };
    CBookmarkApp app;
    app.InitInstance();
    ::_exit(43);
}

TEST_F(WorkersWindow, KillDuringTheStoreLosesNothing) {
    const std::string store = dir.File("registry.sqlite3");
    SeedStore(store, 30, 100);
    const std::string document = dir.File("links.html");
    WriteFileBytes(document, LinksDocument(2000, 100));
    const int status =
        RunChild("WorkersChild.KilledWhileTheLinksAreStored",
                 {{"VM_WORKERS_KILL_STORE", store}, {"VM_WORKERS_KILL_DOCUMENT", document}});
    ASSERT_EQ(status, 128 + SIGKILL) << "the child was not killed while its links were stored";
    // All of the import or none of it, and everything that was there.
    EXPECT_TRUE(RegistryFileIntact(store));
    ASSERT_TRUE(RegistryOpenStore(store, true));
    ResetProgramState();
    LoadAllGroups();
    const std::size_t seeded = 30u * 100u;
    EXPECT_TRUE(g_bookmarks.size() == seeded || g_bookmarks.size() == seeded + 1 + 200000)
        << g_bookmarks.size();
    for (int g = 0; g < 30; ++g) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUrls + GroupName(g), 0, KEY_READ, &key),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
}

// Sync Now in the real window: the folder's files read and merged on a worker from a copy of
// the collection, the plan applied and stored on the window's thread.
TEST_F(WorkersWindow, SyncNowReadsAndMergesOnAWorker) {
    const std::string store = dir.File("registry.sqlite3");
    SeedStore(store, 4, 25);
    const std::string shared = dir.File("shared");
    fs::create_directory(shared);
    // Another machine's file: a group of its own.
    CStringArray otherGroups = {"Laptop"};
    CBookmarkArray otherBookmarks;
    for (int i = 0; i < 30; ++i)
        otherBookmarks.push_back({CText("https://laptop.example/" + std::to_string(i)),
                                  CText("Note " + std::to_string(i)), CGroupText("Laptop")});
    WriteFileBytes(shared + "/" + vmsync::MachineFileName("bbbbbbbbbbbbbbbb"),
                   vmsync::WriteMachineFile(vmsync::FirstState("bbbbbbbbbbbbbbbb", "laptop",
                                                               otherGroups, otherBookmarks)));
    ASSERT_TRUE(RegistryOpenStore(store, true));
    const std::string sync = "Software\\Tarvossen\\Vellumark\\Sync";
    const std::string settings = "Software\\Tarvossen\\Vellumark\\Settings";
    for (const auto& [key, name, value] :
         {std::tuple(sync, "Machine", std::string("aaaaaaaaaaaaaaaa")),
          std::tuple(sync, "Label", std::string("desk")),
          std::tuple(settings, "Sync Folder", shared)}) {
        HKEY opened = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &opened, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(opened, name, 0, REG_SZ, value.c_str(),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(opened);
    }
    ResetProgramState();
    TestHost().onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
        ReadRestOfCollection();
        window.findChild<QAction*>(QStringLiteral("command-%1").arg(ids::kSyncNow))->trigger();
        EXPECT_EQ(std::count_if(g_bookmarks.begin(), g_bookmarks.end(),
                                [](const CBookmark& b) { return b.m_group == "Laptop"; }),
                  30);
        while (UnfinishedWork() > 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.close();
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    ResetCollection();
    LoadAllGroups();
    EXPECT_EQ(g_bookmarks.size(), 4u * 25u + 30u);
    // This machine's own file holds the merged state.
    EXPECT_TRUE(fs::exists(shared + "/" + vmsync::MachineFileName("aaaaaaaaaaaaaaaa")));
}

}  // namespace
