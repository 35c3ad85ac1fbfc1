// Check Links in the real window on the offscreen platform: the progress dialog shows a
// progress bar while the check runs on the window's thread and ends by itself, and the
// results dialog lists the rows with check boxes that Space toggles.

#include "linkcheckui/checklinks.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <chrono>
#include <cstdio>

#include "app/bookmarkdlg.h"
#include "model/collection.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "qt/qttesting.h"
#include "res/ids.h"
#include "support/httpserver.h"

namespace {

using namespace std::chrono_literals;

void StoreBookmark(const std::string& name, const std::string& url) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\Web", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, url.c_str(), static_cast<DWORD>(url.size() + 1));
    RegCloseKey(key);
}

// The modal dialog of a template id when it is the one up, else null.
QDialog* ModalDialog(int id) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return nullptr;
    return dialog->objectName() == QStringLiteral("dialog-%1").arg(id) ? dialog : nullptr;
}

class CheckLinksWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.Route("/ok", LoopbackHttpServer::Answer{});
        server.Route("/old", {.status = 301, .location = "/ok"});
        // Keeps the progress dialog up long enough to be seen.
        server.Route("/slow", {.delay = 600ms});
        ASSERT_TRUE(RegistryOpenStore("", true));
        StoreBookmark("Fine", server.Url("/ok"));
        StoreBookmark("Missing", server.Url("/missing"));
        StoreBookmark("Old", server.Url("/old"));
        StoreBookmark("Slow", server.Url("/slow"));
        ResetProgramState();
    }
    void TearDown() override {
        TestHost().onMainWindowShown = nullptr;
        RegistryCloseStore();
    }

    LoopbackHttpServer server;
};

TEST_F(CheckLinksWindowTest, TheProgressBarRunsToTheEndAndTheResultsListTheRows) {
    bool ran = false;
    int progressMaximum = -1;
    bool progressShown = false;
    int rows = -1;
    QStringList names;
    Qt::CheckState missingBefore = Qt::PartiallyChecked;
    Qt::CheckState missingAfterSpace = Qt::PartiallyChecked;
    TestHost().onMainWindowShown = [&](CDialog& main, QWidget& window) {
        ran = true;
        Settle();
        // Looks at the dialogs from the window's own event loop, which runs the check.
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (QDialog* progress = ModalDialog(ids::kCheckProgressDialog)) {
                auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("checkProgressBar"));
                progressShown = bar != nullptr && bar->isVisible();
                if (bar != nullptr) progressMaximum = bar->maximum();
                return;
            }
            QDialog* results = ModalDialog(ids::kCheckResultsDialog);
            if (results == nullptr) return;
            watcher.stop();
            auto* view = results->findChild<QTreeView*>();
            if (view != nullptr && view->model() != nullptr) {
                QAbstractItemModel* model = view->model();
                rows = model->rowCount();
                for (int row = 0; row < rows; ++row) {
                    names.append(model->index(row, 0).data().toString());
                }
                const QModelIndex first = model->index(0, 0);
                missingBefore = static_cast<Qt::CheckState>(first.data(Qt::CheckStateRole).toInt());
                view->setFocus();
                view->setCurrentIndex(first);
                QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier,
                                QStringLiteral(" "));
                QApplication::sendEvent(view, &space);
                missingAfterSpace =
                    static_cast<Qt::CheckState>(first.data(Qt::CheckStateRole).toInt());
            }
            for (QPushButton* button : results->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("OK")) button->click();
            }
        });
        watcher.start();
        window.findChild<QAction*>(QStringLiteral("command-%1").arg(ids::kCheckLinks))->trigger();
        window.close();
        if (!main.IsEnded()) main.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(progressMaximum, 4);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(names, QStringList({"Missing", "Old"}));
    EXPECT_EQ(missingBefore, Qt::Checked);
    EXPECT_EQ(missingAfterSpace, Qt::Unchecked);
    // Space cleared the dead one, so OK kept it; the moved one took its new address.
    std::vector<std::string> kept;
    for (const CBookmark& b : g_bookmarks) kept.push_back(b.m_name + " " + b.m_url);
    EXPECT_EQ(kept, (std::vector<std::string>{
                        "Fine " + server.Url("/ok"), "Missing " + server.Url("/missing"),
                        "Old " + server.Url("/ok"), "Slow " + server.Url("/slow")}));
}

TEST_F(CheckLinksWindowTest, AThousandLinksAreCheckedInUnderThreeSeconds) {
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\Web"),
              ERROR_SUCCESS);
    for (int i = 0; i < 1000; ++i) {
        StoreBookmark("Link " + std::to_string(i), server.Url("/ok?i=" + std::to_string(i)));
    }
    ResetProgramState();
    BoxAnswerer boxes;
    qint64 took = -1;
    TestHost().onMainWindowShown = [&](CDialog& main, QWidget& window) {
        Settle();
        QElapsedTimer timer;
        timer.start();
        window.findChild<QAction*>(QStringLiteral("command-%1").arg(ids::kCheckLinks))->trigger();
        took = timer.elapsed();
        window.close();
        if (!main.IsEnded()) main.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"All 1000 links are alive."});
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 3000);
    std::printf("1,000 links checked in the window in %lld ms\n", static_cast<long long>(took));
}

}  // namespace
