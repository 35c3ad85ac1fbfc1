// The group selector's drop-down in the real window: a tree of the groups' " / " paths, opened
// down to the group on show, headings that cannot be chosen, typing that jumps, and Ctrl+Page
// Down stepping through the groups.

#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include "mainwindow_fixture.h"
#include "model/collection.h"

namespace mainwindow_test {
namespace {

// Checks the group selector's tree, and the keys that step through groups, against the current
// group the program holds. The fixture adds three nested groups to those of the base fixture,
// giving five flat names in all. OpenTree pops the selector up and finds its tree, and Type sends
// key presses to that tree. Settle has to run after a popup, a choice or a key step before the
// outcome is checked.
class GroupTreeTest : public MainWindowTest {
  protected:
    void SetUp() override {
        // The base fixture goes first, since the bookmarks below are added to what it sets up.
        MainWindowTest::SetUp();
        StoreBookmark("Toolbar / Work / Docs", "Manual", "http://manual.example/");
        StoreBookmark("Toolbar / Work / Mail", "Inbox", "http://inbox.example/");
        StoreBookmark("Reference / Old", "Atlas", "http://atlas.example/");
    }
    static QTreeWidget* OpenTree(QComboBox& selector) {
        selector.showPopup();
        Settle();
        // The drop-down is a window of its own, so the search goes through the program's top-level
        // windows.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // A tree that exists but is not on show must not pass for the opened drop-down.
            if (!top->isVisible()) continue;
            if (auto* tree = top->findChild<QTreeWidget*>(QStringLiteral("groupTree"))) return tree;
        }
        return nullptr;
    }
    static void Type(QWidget& target, const QString& text, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &press);
    }
};

TEST_F(GroupTreeTest, TheDropDownIsATreeOpenedToTheGroupOnShow) {
    RunMainWindow([](QWidget& window) {
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
        ASSERT_NE(selector, nullptr);
        // The selector's entries stay the flat names.
        ASSERT_EQ(selector->count(), 5);
        // Setting the index in code does not emit activated, which Qt keeps for the user's own
        // choice, so the signal is emitted by hand.
        selector->setCurrentIndex(selector->findText(QStringLiteral("Reference / Old")));
        emit selector->activated(selector->currentIndex());
        Settle();
        ASSERT_EQ(g_currentGroup, "Reference / Old");

        QTreeWidget* tree = OpenTree(*selector);
        ASSERT_NE(tree, nullptr);
        // Five names give three roots: "News"; "Reference" with "Old" below it; and "Toolbar",
        // whose two paths share one "Work" branch.
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "News");
        QTreeWidgetItem* reference = tree->topLevelItem(1);
        EXPECT_EQ(reference->text(0), "Reference");
        EXPECT_TRUE(reference->isExpanded());
        ASSERT_EQ(reference->childCount(), 1);
        EXPECT_EQ(tree->currentItem(), reference->child(0));
        QTreeWidgetItem* toolbar = tree->topLevelItem(2);
        EXPECT_EQ(toolbar->text(0), "Toolbar");
        // A path whose parent is no group hangs under a heading that cannot be chosen.
        EXPECT_FALSE(toolbar->flags() & Qt::ItemIsSelectable);
        EXPECT_FALSE(toolbar->isExpanded());
        ASSERT_EQ(toolbar->childCount(), 1);
        ASSERT_EQ(toolbar->child(0)->childCount(), 2);

        // Typing jumps to a matching group, into a collapsed branch too; Enter chooses it.
        Type(*tree, QStringLiteral("m"), Qt::Key_M);
        Type(*tree, QStringLiteral("a"), Qt::Key_A);
        Type(*tree, QStringLiteral("i"), Qt::Key_I);
        // The letters add up to "mai", which matches the last part of "Toolbar / Work / Mail", not
        // the start of its path. Here child(0) is "Work" and child(1) is "Mail", after "Docs".
        EXPECT_EQ(tree->currentItem(), toolbar->child(0)->child(1));
        EXPECT_TRUE(toolbar->isExpanded());
        Type(*tree, QString(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(g_currentGroup, "Toolbar / Work / Mail");
        EXPECT_EQ(selector->currentText(), "Toolbar / Work / Mail");
        EXPECT_EQ(ShownNames(window), QStringList({"Inbox"}));
    });
}

TEST_F(GroupTreeTest, ClickingAHeadingOnlyOpensIt) {
    RunMainWindow([](QWidget& window) {
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
        ASSERT_NE(selector, nullptr);
        QTreeWidget* tree = OpenTree(*selector);
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* toolbar = tree->topLevelItem(2);
        // Emitting the signal tests the tree's answer to a click without depending on where the
        // item is drawn.
        emit tree->itemClicked(toolbar, 0);
        Settle();
        EXPECT_TRUE(toolbar->isExpanded());
        EXPECT_TRUE(tree->isVisible());
        EXPECT_EQ(g_currentGroup, "News");
        // Closing the drop-down may delete the tree. The QPointer turns null then, where the plain
        // pointer would dangle.
        QPointer<QTreeWidget> open(tree);
        selector->hidePopup();
        Settle();
        // Carries out pending deleteLater calls now, so the check below sees the final state:
        // either deleted or merely hidden.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(open.isNull() || !open->isVisible());
    });
}

TEST_F(GroupTreeTest, CtrlPageDownStepsToTheNextGroup) {
    RunMainWindow([](QWidget& window) {
        ASSERT_EQ(g_currentGroup, "News");
        QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(g_currentGroup, "Reference");
        QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
        Settle();
        // The steps follow the flat list, so a nested group is a stop of its own right after its
        // parent.
        EXPECT_EQ(g_currentGroup, "Reference / Old");
        QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(g_currentGroup, "Reference");
    });
}

}  // namespace
}  // namespace mainwindow_test
