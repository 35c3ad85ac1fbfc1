// The window's event loop while the start's long work runs, at 1,000,000 bookmarks in 10,000
// groups: the real main window on the offscreen platform, a timer on the window's thread
// ticking every millisecond from the moment the window is shown until every worker's result is
// taken in; the longest gap between two ticks is the longest the window could not answer.
// Each start is a day's first (no backup yet), on the same store file. VM_BENCH_DIR names the
// folder of the store (default /tmp).

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "app/app.h"
#include "model/collection.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "platform/ui/app.h"
#include "platform/ui/worker.h"
#include "res/ids.h"
#include "store/backups.h"
#include "store/recovery.h"
#include "store/registrystore.h"
#include "support/bigcollection.h"
#include "support/files.h"
#include "sync/machinefile.h"
#include "sync/merge.h"
#include "window/session.h"

namespace {

namespace fs = std::filesystem;

std::string StoreFile() {
    const char* folder = std::getenv("VM_BENCH_DIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/vellumark-gaps-1M.sqlite3";
}

void MakeStoreOnce() {
    if (fs::exists(StoreFile())) return;
    if (!RegistryOpenStore(StoreFile(), false)) std::abort();
    BigCollection big = MakeBigCollection(1000000, 10000);
    g_bookmarks = std::move(big.bookmarks);
    g_groups = std::move(big.groups);
    if (!ReplaceStoredCollection()) std::abort();
    RegistryCloseStore();
    ResetCollection();
}

void BM_StartGaps(benchmark::State& state) {
    MakeStoreOnce();
    for (auto _ : state) {
        std::error_code ignored;
        fs::remove_all(BackupFolderOf(StoreFile()), ignored);
        if (!OpenStoreRecovering(StoreFile(), false, true).opened) std::abort();
        ResetProgramState();
        double longest = 0;
        static_cast<QtHost&>(TheHost()).onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
            QElapsedTimer clock;
            clock.start();
            qint64 last = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const qint64 now = clock.nsecsElapsed();
                longest = std::max(longest, (now - last) / 1e6);
                last = now;
            });
            tick.start(1);
            while (UnfinishedWork() > 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, (now - last) / 1e6);
            tick.stop();
            window.close();
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
        };
        CBookmarkApp app;
        app.InitInstance();
        RegistryCloseStore();
        state.counters["longest_gap_ms"] = longest;
        state.counters["bookmarks"] = static_cast<double>(g_bookmarks.size());
    }
}
BENCHMARK(BM_StartGaps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// A start then an exit with nothing changed, the day's backup made already: the store opened,
// the window shown, closed at once (the exit stops the read of the rest it does not need and
// waits for the integrity check), the exit's save, the store closed.
void BM_StartThenExit(benchmark::State& state) {
    MakeStoreOnce();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // As the program opens it: the integrity check left to a worker.
        if (!OpenStoreRecovering(StoreFile(), false, true).opened) std::abort();
        state.counters["open_ms"] = clock.nsecsElapsed() / 1e6;
        ResetProgramState();
        static_cast<QtHost&>(TheHost()).onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
            state.counters["shown_ms"] = clock.nsecsElapsed() / 1e6;
            window.close();
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
        };
        CBookmarkApp app;
        app.InitInstance();
        state.counters["closed_ms"] = clock.nsecsElapsed() / 1e6;
        RegistryCloseStore();
        ResetCollection();
    }
}
BENCHMARK(BM_StartThenExit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// One command given to the started window at a million bookmarks, the rest read already: the
// longest gap of the window's event loop from the command until it is done. Its dialog or box
// is closed as soon as it shows (what a command waits for before it shows is what is measured).
void CommandGaps(benchmark::State& state, UINT command) {
    MakeStoreOnce();
    if (!OpenStoreRecovering(StoreFile(), false, true).opened) std::abort();
    ResetProgramState();
    static_cast<QtHost&>(TheHost()).onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
        ReadRestOfCollection();
        for (auto _ : state) {
            double longest = 0;
            QElapsedTimer clock;
            clock.start();
            qint64 last = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const qint64 now = clock.nsecsElapsed();
                longest = std::max(longest, (now - last) / 1e6);
                last = now;
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            tick.start(1);
            window.findChild<QAction*>(QStringLiteral("command-%1").arg(command))->trigger();
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, (now - last) / 1e6);
            tick.stop();
            state.counters["longest_gap_ms"] = longest;
        }
        window.close();
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    RegistryCloseStore();
    ResetCollection();
}
void BM_FirstFindGaps(benchmark::State& state) {
    CommandGaps(state, ids::kFind);
}
void BM_FindDuplicatesGaps(benchmark::State& state) {
    CommandGaps(state, ids::kFindDuplicates);
}
// A browser's export of 1,000,000 links in 10,000 folders (ten top folders of a thousand), the
// shape Extract Links meets.
std::string LinksDocumentOnce() {
    const char* folder = std::getenv("VM_BENCH_DIR");
    const std::string path =
        std::string(folder != nullptr ? folder : "/tmp") + "/vellumark-gaps-1M-links.html";
    if (fs::exists(path)) return path;
    std::string file =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    int link = 0;
    for (int top = 0; top < 10; ++top) {
        file += "<DT><H3>Topic " + std::to_string(top) + "</H3>\n<DL><p>\n";
        for (int inner = 0; inner < 1000; ++inner) {
            file += "    <DT><H3>Folder " + std::to_string(inner) + "</H3>\n    <DL><p>\n";
            for (int i = 0; i < 100; ++i, ++link) {
                file += "        <DT><A HREF=\"https://www.example.com/articles/" +
                        std::to_string(link) + "/index.html\" ADD_DATE=\"1700000000\">Article " +
                        std::to_string(link) + " &amp; notes</A>\n";
            }
            file += "    </DL><p>\n";
        }
        file += "</DL><p>\n";
    }
    WriteFileBytes(path, file + "</DL><p>\n");
    return path;
}

// Extract Links of 1,000,000 links into a store of one group: the longest gap of the window's
// event loop from the command until the links are added, stored and shown. The file dialog is
// answered with the document and the question with OK as soon as each shows.
void BM_ExtractLinksGaps(benchmark::State& state) {
    const std::string document = LinksDocumentOnce();
    const char* folder = std::getenv("VM_BENCH_DIR");
    const std::string store =
        std::string(folder != nullptr ? folder : "/tmp") + "/vellumark-gaps-import.sqlite3";
    for (auto _ : state) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
        if (!RegistryOpenStore(store, false)) std::abort();
        ResetCollection();
        g_groups = {"News"};
        g_bookmarks.push_back({CText("https://bbc.example/"), CText("BBC"), CGroupText("News")});
        if (!ReplaceStoredCollection()) std::abort();
        RegistryCloseStore();
        ResetCollection();
        if (!OpenStoreRecovering(store, false, true).opened) std::abort();
        ResetProgramState();
        double longest = 0;
        double took = 0;
        static_cast<QtHost&>(TheHost()).onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
            ReadRestOfCollection();
            QElapsedTimer clock;
            clock.start();
            qint64 last = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const qint64 now = clock.nsecsElapsed();
                longest = std::max(longest, (now - last) / 1e6);
                last = now;
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                    files->selectFile(QString::fromStdString(document));
                    QMetaObject::invokeMethod(files, "accept");
                } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
                } else if (modal != nullptr) {
                    modal->close();
                }
            });
            tick.start(1);
            window.findChild<QAction*>(QStringLiteral("command-%1").arg(ids::kExtractLinks))
                ->trigger();
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, (now - last) / 1e6);
            took = now / 1e6;
            tick.stop();
            window.close();
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
        };
        CBookmarkApp app;
        app.InitInstance();
        RegistryCloseStore();
        state.counters["longest_gap_ms"] = longest;
        state.counters["command_ms"] = took;
        state.counters["bookmarks"] = static_cast<double>(g_bookmarks.size());
        ResetCollection();
    }
}
BENCHMARK(BM_ExtractLinksGaps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The sync at 1,000,000 bookmarks: the store's copy syncs with a folder where another machine's
// file holds the same collection and 1,000 bookmarks more (the start's automatic sync merges
// them in), then Sync Now with nothing to do. Longest gaps of the window's event loop: from
// shown until the start's sync has written this machine's file, and during Sync Now.
void BM_SyncGaps(benchmark::State& state) {
    MakeStoreOnce();
    const char* folder = std::getenv("VM_BENCH_DIR");
    const std::string base = folder != nullptr ? folder : "/tmp";
    const std::string shared = base + "/vellumark-gaps-sync";
    const std::string store = base + "/vellumark-gaps-sync.sqlite3";
    const std::string mine = shared + "/" + vmsync::MachineFileName("aaaaaaaaaaaaaaaa");
    const std::string other = shared + "/" + vmsync::MachineFileName("bbbbbbbbbbbbbbbb");
    if (!fs::exists(other)) {
        fs::create_directories(shared);
        BigCollection big = MakeBigCollection(1000000, 10000);
        big.groups.push_back("Laptop");
        for (int i = 0; i < 1000; ++i)
            big.bookmarks.push_back({CText("https://laptop.example/" + std::to_string(i)),
                                     CText("Note " + std::to_string(i)), CGroupText("Laptop")});
        WriteFileBytes(other, vmsync::WriteMachineFile(vmsync::FirstState(
                                  "bbbbbbbbbbbbbbbb", "laptop", big.groups, big.bookmarks)));
    }
    for (auto _ : state) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
        fs::remove(mine);
        fs::copy_file(StoreFile(), store);
        if (!RegistryOpenStore(store, false)) std::abort();
        for (const auto& [key, name, value] :
             {std::tuple("Software\\Tarvossen\\Vellumark\\Sync", "Machine",
                         std::string("aaaaaaaaaaaaaaaa")),
              std::tuple("Software\\Tarvossen\\Vellumark\\Sync", "Label", std::string("desk")),
              std::tuple("Software\\Tarvossen\\Vellumark\\Settings", "Sync Folder", shared)}) {
            HKEY opened = nullptr;
            RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened,
                            nullptr);
            RegSetValueExA(opened, name, 0, REG_SZ, value.c_str(),
                           static_cast<DWORD>(value.size() + 1));
            RegCloseKey(opened);
        }
        RegistryCloseStore();
        std::error_code ignored;
        fs::remove_all(BackupFolderOf(store), ignored);
        if (!OpenStoreRecovering(store, false, true).opened) std::abort();
        ResetProgramState();
        double startSync = 0;
        double syncNow = 0;
        double startSyncMs = 0;
        static_cast<QtHost&>(TheHost()).onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
            const auto measure = [&](double& longest, const std::function<bool()>& done,
                                     const std::function<void()>& begin) {
                QElapsedTimer clock;
                clock.start();
                qint64 last = 0;
                QTimer tick;
                QObject::connect(&tick, &QTimer::timeout, [&] {
                    const qint64 now = clock.nsecsElapsed();
                    longest = std::max(longest, (now - last) / 1e6);
                    last = now;
                    if (QWidget* modal = QApplication::activeModalWidget()) {
                        if (modal->objectName() != QStringLiteral("workProgress")) modal->close();
                    }
                });
                tick.start(1);
                if (begin) begin();
                while (!done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                const qint64 now = clock.nsecsElapsed();
                longest = std::max(longest, (now - last) / 1e6);
                tick.stop();
                return now / 1e6;
            };
            startSyncMs = measure(
                startSync,
                [&] { return fs::exists(mine) && UnfinishedWork() == 0 && !IsModalUiOpen(); }, {});
            measure(
                syncNow, [] { return true; },
                [&] {
                    window.findChild<QAction*>(QStringLiteral("command-%1").arg(ids::kSyncNow))
                        ->trigger();
                });
            window.close();
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
        };
        CBookmarkApp app;
        app.InitInstance();
        RegistryCloseStore();
        state.counters["start_sync_longest_gap_ms"] = startSync;
        state.counters["start_sync_done_ms"] = startSyncMs;
        state.counters["sync_now_longest_gap_ms"] = syncNow;
        state.counters["bookmarks"] = static_cast<double>(g_bookmarks.size());
        ResetCollection();
    }
}
BENCHMARK(BM_SyncGaps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

BENCHMARK(BM_FirstFindGaps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_FindDuplicatesGaps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QtHost host;
    SetHost(&host);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
