// Find and Find Duplicates in the real window: Ctrl+F on the Edit menu's item, the dialogs
// with their controls, typing that filters the list, check boxes toggled from the keyboard.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

#include "app/app.h"
#include "display/display.h"
#include "model/collection.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "qt/mainwindow_fixture.h"
#include "qt/qttesting.h"
#include "res/ids.h"

namespace {

using mainwindow_test::Command;
using mainwindow_test::RunMainWindow;
using mainwindow_test::StoreBookmark;

// Drives the Find and Find Duplicates dialogs through the main window's own commands and checks
// both what the widgets show and what the program's globals hold afterwards. The fixture fills a
// fresh store with four bookmarks in two groups. A test then registers a WhenModal callback and
// triggers a command; the registration has to come first, because the dialog has come and gone by
// the time the trigger returns. Inside the callback Key sends key presses straight to a widget,
// while ListIn and Column read back what a list shows.
void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// The details view that shows a dialog's list view.
QTreeView* ListIn(QWidget& dialog, const char* name) {
    // The name belongs to a stacked widget and the list is its current page. The result is null
    // when no such stack exists or when the page on show is not a tree view.
    auto* list = dialog.findChild<QStackedWidget*>(QString::fromLatin1(name));
    return list != nullptr ? qobject_cast<QTreeView*>(list->currentWidget()) : nullptr;
}

// Reads the display text of the top-level rows in the model's order, so a comparison checks the
// order as well as the contents.
QStringList Column(QTreeView& view, int column) {
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        texts.append(view.model()->index(row, column).data().toString());
    }
    return texts;
}

class FindWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegistryOpenStore("", true));
        StoreBookmark("News", "BBC", "http://bbc.co.uk/");
        StoreBookmark("News", "Café Crème", "https://cafe.example.com/");
        // Differs from the first BBC address only in letter case and in the explicit port 80,
        // which is the default for http. These two are the pair that Find Duplicates has to list.
        StoreBookmark("Reference", "BBC home", "HTTP://BBC.co.uk:80/");
        StoreBookmark("Reference", "Caf\xE9 Noir", "https://noir.example.net/");
        ResetProgramState();
    }
    void TearDown() override {
        // The host is shared between tests, so a callback left behind could run for a later test's
        // window.
        TestHost().onMainWindowShown = nullptr;
        RegistryCloseStore();
    }

    BoxAnswerer m_boxes;
};

TEST_F(FindWindowTest, CtrlFOpensFindWhoseListFollowsTheTypingAndEnterGoesToTheMatch) {
    RunMainWindow([](QWidget& window) {
        QAction* find = Command(window, ids::kFind);
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->text(), "&Find...");
        EXPECT_EQ(find->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
        ASSERT_NE(Command(window, ids::kFindDuplicates), nullptr);

        // Set inside the callback and checked after the trigger. Without it a dialog that never
        // opened would skip the expectations inside and the test would still pass.
        bool shown = false;
        WhenModal<QDialog>([&](QDialog* dialog) {
            shown = true;
            EXPECT_EQ(dialog->windowTitle(), "Find");
            auto* query = dialog->findChild<QLineEdit*>(QStringLiteral("findQuery"));
            auto* count = dialog->findChild<QLabel*>(QStringLiteral("matchCount"));
            QTreeView* list = ListIn(*dialog, "matchList");
            ASSERT_NE(query, nullptr);
            ASSERT_NE(count, nullptr);
            ASSERT_NE(list, nullptr);
            // The focus comes with the dialog's activation, which the window system delivers.
            EXPECT_TRUE(SettleUntil([&] { return query->hasFocus(); }));
            EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal).toString(), "Address");
            EXPECT_EQ(list->model()->rowCount(), 0);

            // The lower-case "ca" has to find both "Café" names, so case is ignored. "Café Noir"
            // matches by its name alone: its address, noir.example.net, holds no "ca".
            Key(query, Qt::Key_C, QStringLiteral("c"));
            Key(query, Qt::Key_A, QStringLiteral("a"));
            EXPECT_EQ(Column(*list, 0), QStringList({"Café Crème", "Café Noir"}));
            EXPECT_EQ(Column(*list, 1), QStringList({"News", "Reference"}));
            EXPECT_EQ(count->text(), "2 matches");
            Key(query, Qt::Key_Z, QStringLiteral("z"));
            EXPECT_EQ(list->model()->rowCount(), 0);
            EXPECT_EQ(count->text(), "No match");
            // Takes the "z" away again, so "caz" becomes "ca" and both matches have to return.
            Key(query, Qt::Key_Backspace);
            EXPECT_EQ(list->model()->rowCount(), 2);

            // Row 1 is "Café Noir". Enter then goes to the query box, not to the list, and must
            // still act on the list's current row.
            list->setCurrentIndex(list->model()->index(1, 0));
            Key(query, Qt::Key_Return);
        });
        find->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(g_currentGroup, "Reference");
        // Row 1 of the main list now: "Reference" holds "BBC home" at 0 and "Café Noir" at 1.
        EXPECT_EQ(g_listView->GetNextItem(-1, LVNI_SELECTED), 1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "https://noir.example.net/");
        auto* address = window.findChild<QLineEdit*>(QStringLiteral("addressBox"));
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(address->text(), "https://noir.example.net/");
    });
}

TEST_F(FindWindowTest, FindDuplicatesShowsCheckBoxesThatSpaceToggles) {
    RunMainWindow([](QWidget& window) {
        bool shown = false;
        WhenModal<QDialog>([&](QDialog* dialog) {
            shown = true;
            EXPECT_EQ(dialog->windowTitle(), "Find Duplicates");
            QTreeView* list = ListIn(*dialog, "duplicateList");
            ASSERT_NE(list, nullptr);
            ASSERT_NE(dialog->findChild<QLabel*>(QStringLiteral("duplicateNote")), nullptr);
            ASSERT_EQ(list->model()->rowCount(), 2);
            EXPECT_EQ(Column(*list, 0), QStringList({"BBC", "BBC home"}));
            // Plain indexes can be kept across the key presses because toggling a check box
            // changes data, not rows.
            const QModelIndex first = list->model()->index(0, 0);
            const QModelIndex second = list->model()->index(1, 0);
            EXPECT_TRUE(list->model()->flags(first) & Qt::ItemIsUserCheckable);
            // The first of a set of duplicates starts unchecked, to be kept, and the later one
            // starts checked for deletion.
            EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
            EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Checked);

            // Keep the second instead of the first.
            list->setFocus();
            list->setCurrentIndex(first);
            // Space acts on the current row, so each press needs its row made current first.
            Key(list, Qt::Key_Space, QStringLiteral(" "));
            list->setCurrentIndex(second);
            Key(list, Qt::Key_Space, QStringLiteral(" "));
            EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Checked);
            EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

            auto* remove = dialog->findChild<QPushButton*>(QStringLiteral("control-1"));
            auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("control-2"));
            ASSERT_NE(remove, nullptr);
            ASSERT_NE(cancel, nullptr);
            // Delete deletes: Enter must not.
            EXPECT_FALSE(remove->isDefault());
            EXPECT_TRUE(cancel->isDefault());
            remove->click();
        });
        Command(window, ids::kFindDuplicates)->trigger();
        EXPECT_TRUE(shown);
        // Only the row checked by hand is gone. Had the toggles been ignored, the deleted bookmark
        // would be "BBC home".
        ASSERT_EQ(g_deletedBookmarks.size(), 1u);
        EXPECT_EQ(g_deletedBookmarks[0].m_name, "BBC");
        EXPECT_TRUE(Command(window, ids::kRestoreDeleted)->isEnabled());
    });
}

}  // namespace
