// Check Links in the real window on the offscreen platform: the progress dialog shows a
// progress bar while the check runs on the window's thread and ends by itself, and the
// results dialog lists the rows with check boxes that Space toggles.

#include "linkcheckui/checklinks.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/app.h"
#include "model/collection.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "qt/qttesting.h"
#include "res/ids.h"
#include "support/httpserver.h"

namespace {

using namespace std::chrono_literals;

// Runs the link check from the main window's own menu action against a loopback server, with
// bookmarks written straight to the registry. The fixture stores them before ResetProgramState,
// and each test then starts the program with an onMainWindowShown hook that triggers the action.
// That call blocks until the check and its dialogs are over, so the first test watches and answers
// the dialogs from a timer, while the second measures the call itself. Findings travel in locals
// that are compared after InitInstance returns.
void StoreBookmark(const std::string& name, const std::string& url) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\Web", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the closing NUL, as REG_SZ data should.
    RegSetValueExA(key, name, 0, REG_SZ, url.c_str(), static_cast<DWORD>(url.size() + 1));
    RegCloseKey(key);
}

// The modal dialog of a template id when it is the one up, else null.
QDialog* ModalDialog(int id) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return nullptr;
    return dialog->objectName() == QStringLiteral("dialog-%1").arg(id) ? dialog : nullptr;
}

// Each test gets its own server and a newly opened store holding four bookmarks of different
// fates: alive, missing, moved and slow.
class CheckLinksWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.Route("/ok", LoopbackHttpServer::Answer{});
        // No route is set for /missing, which makes that bookmark the dead one; /old redirects to
        // /ok, so it is alive at another address.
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
        // The hook captures locals of the test body by reference, so it must not outlive the test.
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
    QStringList questions;
    TestHost().onMainWindowShown = [&](CDialog& main, QWidget& window) {
        ran = true;
        Settle();
        // Looks at the dialogs from the window's own event loop, which runs the check.
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions.append(box->text());
                box->button(QMessageBox::Ok)->click();
                return;
            }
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
    // Asked first, as every site of the collection is contacted.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Check Links contacts the sites of all 4 ")))
        << questions[0].toStdString();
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

// The progress dialog is as wide as its bar, so its title is not cut and it does not change
// width as it counts; the results show the whole verdict, and Enter there is Cancel, since OK
// deletes the ticked bookmarks.
TEST_F(CheckLinksWindowTest, TheDialogsShowTheirTextsWholeAndEnterInTheResultsCancels) {
    ClosedPort closed;
    const std::string tls = "https://127.0.0.1:" + std::to_string(server.Port()) + "/";
    StoreBookmark("Secure", tls);
    int progressWidth = -1;
    int titleWidth = -1;
    std::vector<int> widths;
    int verdictSection = -1;
    int longestVerdict = -1;
    bool enterIgnored = false;
    TestHost().onMainWindowShown = [&](CDialog& main, QWidget& window) {
        Settle();
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (QDialog* progress = ModalDialog(ids::kCheckProgressDialog)) {
                widths.push_back(progress->width());
                progressWidth = progress->width();
                titleWidth = progress->fontMetrics().horizontalAdvance(progress->windowTitle());
                return;
            }
            QDialog* results = ModalDialog(ids::kCheckResultsDialog);
            if (results == nullptr) return;
            watcher.stop();
            auto* view = results->findChild<QTreeView*>();
            ASSERT_NE(view, nullptr);
            QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString verdict = model->index(row, 2).data().toString();
                longestVerdict =
                    std::max(longestVerdict, view->fontMetrics().horizontalAdvance(verdict));
            }
            verdictSection = view->header()->sectionSize(2);
            // Enter that no control takes (the list takes it as a double click on a row) goes
            // to the dialog's default button.
            view->setFocus();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(results, &enter);
            // The dialog closes once its loop runs again; should it not, the test fails
            // without hanging.
            QTimer::singleShot(500, [&enterIgnored] {
                if (QDialog* open = ModalDialog(ids::kCheckResultsDialog)) {
                    enterIgnored = true;
                    open->reject();
                }
            });
        });
        watcher.start();
        window.findChild<QAction*>(QStringLiteral("command-%1").arg(ids::kCheckGroupLinks))
            ->trigger();
        window.close();
        if (!main.IsEnded()) main.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    // Room for the title beside the frame's icon and buttons.
    EXPECT_GE(progressWidth, 2 * titleWidth);
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(*std::min_element(widths.begin(), widths.end()),
              *std::max_element(widths.begin(), widths.end()));
    EXPECT_GT(longestVerdict, 150);  // a TLS failure says what failed
    EXPECT_GE(verdictSection, longestVerdict);
    EXPECT_FALSE(enterIgnored);
    // Enter was Cancel: the dead one is still there.
    std::vector<std::string> names;
    for (const CBookmark& b : g_bookmarks) names.push_back(b.m_name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Fine", "Missing", "Old", "Secure", "Slow"}));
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
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], "All 1000 links are alive.");
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 3000);
    std::printf("1,000 links checked in the window in %lld ms\n", static_cast<long long>(took));
}

}  // namespace
