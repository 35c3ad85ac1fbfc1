// The bridge's dialogs in the real window: Connect Browsers lists the browsers found with
// check boxes and writes the ticked ones' manifests; Add From Any Browser shows the
// bookmarklet read-only and copies it.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "qt/mainwindow_fixture.h"
#include "qt/qttesting.h"
#include "res/ids.h"
#include "support/env.h"
#include "support/folders.h"

namespace {

namespace fs = std::filesystem;
using mainwindow_test::MainWindowTest;

// Drives two bridge dialogs through the main window's own menu commands, from opening to OK. Each
// test sets its dialog handler with WhenModal before triggering the command, and by the time
// trigger returns the handler must have run, which the shown flag proves. The handler finds its
// controls by object name, checks them and clicks OK to close the dialog. The first test then
// looks for files under a temporary home, the second at the clipboard.
TEST_F(MainWindowTest, ConnectBrowsersTicksAndWritesTheManifest) {
    TempDir home;
    ScopedEnv homeEnv("HOME", home.path());
    // With the variable unset, the folder .config under the temporary HOME is the one that counts,
    // whatever the user running the test has set.
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    fs::create_directories(home.File(".config/chromium"));
    fs::create_directories(home.File(".mozilla"));
    RunMainWindow([&](QWidget& window) {
        bool shown = false;
        WhenModal<QDialog>([&](QDialog* dialog) {
            shown = true;
            EXPECT_EQ(dialog->windowTitle(), "Connect Browsers");
            auto* stack = dialog->findChild<QStackedWidget*>(QStringLiteral("browserList"));
            ASSERT_NE(stack, nullptr);
            // The cast gives null unless the page on show in the stack is the list itself, so
            // another page stops the checks here.
            auto* list = qobject_cast<QTreeView*>(stack->currentWidget());
            ASSERT_NE(list, nullptr);
            // One row for each of the two folders made above.
            ASSERT_EQ(list->model()->rowCount(), 2);
            const QModelIndex chromium = list->model()->index(1, 0);
            EXPECT_EQ(chromium.data().toString(), "Chromium");
            EXPECT_TRUE(list->model()->flags(chromium) & Qt::ItemIsUserCheckable);
            // The row starts unticked, so the manifest found at the end comes from the tick set
            // here.
            EXPECT_EQ(chromium.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
            list->model()->setData(chromium, Qt::Checked, Qt::CheckStateRole);
            dialog->findChild<QPushButton*>(ControlName(IDOK))->click();
        });
        Command(window, ids::kConnectBrowsers)->trigger();
        EXPECT_TRUE(shown);
    });
    EXPECT_TRUE(fs::exists(
        home.File(".config/chromium/NativeMessagingHosts/org.tarvossen.vellumark.json")));
    // Row 0 was never ticked, so not even the folder for its manifests may appear under .mozilla.
    EXPECT_FALSE(fs::exists(home.File(".mozilla/native-messaging-hosts")));
}

TEST_F(MainWindowTest, AddFromAnyBrowserShowsTheBookmarkletAndCopiesIt) {
    BoxAnswerer boxes;  // the box that says it was copied
    RunMainWindow([&](QWidget& window) {
        bool shown = false;
        WhenModal<QDialog>([&](QDialog* dialog) {
            shown = true;
            EXPECT_EQ(dialog->windowTitle(), "Add From Any Browser");
            auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("bookmarklet"));
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->isReadOnly());
            EXPECT_TRUE(text->text().startsWith("javascript:"));
            auto* copy = dialog->findChild<QPushButton*>(QStringLiteral("bookmarkletCopy"));
            ASSERT_NE(copy, nullptr);
            copy->click();
            // The clipboard is compared with the field's whole text straight after the click,
            // while the dialog is still open and the field exists.
            EXPECT_EQ(QGuiApplication::clipboard()->text(), text->text());
            dialog->findChild<QPushButton*>(ControlName(IDOK))->click();
        });
        Command(window, ids::kAddFromAnyBrowser)->trigger();
        EXPECT_TRUE(shown);
    });
}

}  // namespace
