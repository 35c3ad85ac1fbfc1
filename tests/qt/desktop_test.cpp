// The main window on the desktop: keys, Tab, names for assistive tools, the clipboard, the
// status line, the list's tips and sort arrow, drops, and the size kept between sessions.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <set>

#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/profile.h"
#include "platform/ui/app.h"
#include "qt/mainwindow_fixture.h"
#include "qt/qttesting.h"
#include "res/ids.h"
#include "res/shortcuts.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"

namespace {

using mainwindow_test::MainWindowTest;

// Drives a live main window through real key presses, mouse clicks and sent events, then checks
// what the widgets, the message boxes, the settings and the files show afterwards. A test body
// runs inside RunMainWindow, and whatever the exit leaves behind is checked after that call
// returns. The helpers are called in a fixed order: Activate gives the window the keyboard,
// SelectFirstRow gives the keys a row to act on, and DialogOpenedBy presses the key and reports
// the dialog.
class DesktopTest : public MainWindowTest {
  protected:
    static QWidget* Named(QWidget& window, const char* name) {
        return window.findChild<QWidget*>(QString::fromLatin1(name));
    }
    // Runs a key press on whatever has the focus, and returns the title of the dialog it opened
    // (closed again with Escape), or nothing.
    static QString DialogOpenedBy(QWidget& window, int key, Qt::KeyboardModifiers modifiers = {}) {
        // Filled from inside the handler below, so it stays empty when the key opens no dialog,
        // and the comparison with the wanted title then fails.
        QString title;
        // The handler has to be in place before the key press: a modal dialog runs its own event
        // loop, and keyClick would not return until something closes it.
        WhenModal<QDialog>([&](QDialog* dialog) {
            title = dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // With no focus widget the key goes to the window itself, so the helper also works before
        // a control has taken the focus.
        QWidget* target =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        Settle();
        return title;
    }
    // Qt matches a window's shortcuts only while that window is active, so tests that press
    // shortcut keys call this first. The check is non-fatal: a test whose window stays inactive
    // reports it here and goes on.
    static void Activate(QWidget& window) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void SelectFirstRow(QWidget& window) {
        QAbstractItemView* view = ShownList(window);
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the view around it.
        Click(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
        // The click is meant for the row. The focus is set separately so that the keys pressed
        // next reach the list.
        view->setFocus();
        Settle();
    }
};

TEST_F(DesktopTest, EveryShortcutOfTheTableSitsOnOneActionAndMenusShowIt) {
    RunMainWindow([](QWidget& window) {
        std::set<QString> seen;
        for (const res::Shortcut& shortcut : res::Shortcuts()) {
            QAction* action = Command(window, shortcut.command);
            ASSERT_NE(action, nullptr) << shortcut.command;
            // Both lists are compared in order and as text in Qt's portable form, so the table has
            // to spell a key as "Ctrl+N" does, and swapping two keys of one command fails as well.
            QStringList wanted;
            for (const std::string& key : shortcut.keys) wanted.append(QString::fromStdString(key));
            QStringList shown;
            for (const QKeySequence& key : action->shortcuts()) {
                shown.append(key.toString(QKeySequence::PortableText));
            }
            EXPECT_EQ(shown, wanted) << shortcut.command;
        }
        // No key is held by two actions: Qt would then fire neither.
        for (QAction* action : window.findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts()) {
                // insert reports false for a key that is already in the set, so the second holder
                // of a key is the one named in the failure. The search covers actions at any depth
                // below the window, including those that are not in the table.
                EXPECT_TRUE(seen.insert(key.toString()).second) << key.toString().toStdString();
            }
        }
        // These two commands are pinned by hand. The loop above would still pass if the table and
        // the actions changed together. For Add URL the order counts too: Insert comes first, then
        // the platform's key for New.
        EXPECT_EQ(Command(window, ids::kDeleteUrl)->shortcut(), QKeySequence(Qt::Key_Delete));
        EXPECT_EQ(
            Command(window, ids::kAddUrl)->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::Key_Insert), QKeySequence(QKeySequence::New)}));
    });
}

TEST_F(DesktopTest, KeysOpenTheirDialogsDeleteAndRestore) {
    RunMainWindow([this](QWidget& window) {
        Activate(window);
        // Edit and Delete work on the selected row, so a row is selected before their keys are
        // pressed.
        SelectFirstRow(window);
        EXPECT_EQ(DialogOpenedBy(window, Qt::Key_F1), "About Vellumark");
        EXPECT_EQ(DialogOpenedBy(window, Qt::Key_F2), "Edit");
        EXPECT_EQ(DialogOpenedBy(window, Qt::Key_Insert), "Add URL");
        // Insert and Ctrl+N belong to the same command, so both have to open the same dialog.
        // Adding Shift has to reach the group dialog instead.
        EXPECT_EQ(DialogOpenedBy(window, Qt::Key_N, Qt::ControlModifier), "Add URL");
        EXPECT_EQ(DialogOpenedBy(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier),
                  "Add Group");
        // Delete asks first (the box answerer says OK), then Ctrl+Z brings the row back.
        ASSERT_EQ(ShownNames(window).size(), 3);
        QTest::keyClick(ShownList(window), Qt::Key_Delete);
        Settle();
        // The first row, "BBC News", is the one that goes, and the other two keep their order.
        EXPECT_EQ(ShownNames(window), QStringList({"Reuters", "Le Monde"}));
        ASSERT_FALSE(m_boxes.texts.empty());
        EXPECT_EQ(m_boxes.texts.back(), "The currently selected URL will be deleted...");
        // Ctrl+Z is a shortcut as well, so the window is made active again after the deletion's
        // question.
        Activate(window);
        QTest::keyClick(ShownList(window), Qt::Key_Z, Qt::ControlModifier);
        Settle();
        // Only the number of rows is checked, so this test does not fix the place where the
        // restored row appears.
        EXPECT_EQ(ShownNames(window).size(), 3);
    });
}

TEST_F(DesktopTest, AFirstStartWithoutADefaultSetFileSaysNothingFalse) {
    // Removes the saved groups before the program starts, so that it takes the path of a first
    // start. The fatal check stops the test if that state could not be made.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs"),
              ERROR_SUCCESS);
    // An empty folder holds no file from which groups could be restored, so the second message has
    // to follow the first.
    TempDir start;
    CurrentDirectory in(start.path());
    RunMainWindow([](QWidget&) {});
    // The whole list is compared, so an extra box, a missing one or a changed order fails too.
    EXPECT_EQ(m_boxes.texts,
              (std::vector<std::string>{
                  "There are no saved groups. Trying to restore groups from the file...",
                  "Groups are not restored. To add new bookmarks, you need to create at least "
                  "one group."}));
}

TEST_F(DesktopTest, CtrlQEndsTheProgramAndSaves) {
    RunMainWindow([](QWidget& window) {
        Activate(window);
        auto* main = dynamic_cast<CDialog*>(AfxGetMainWnd());
        ASSERT_NE(main, nullptr);
        // Checked before the key as well, so that the true value after it can be put down to
        // Ctrl+Q.
        EXPECT_FALSE(main->IsEnded());
        QTest::keyClick(ShownList(window), Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(main->IsEnded());
    });
    // The exit wrote the settings, as every exit does.
    EXPECT_EQ(GetProfileInt("Settings", "View Mode", 99), 0u);
}

TEST_F(DesktopTest, EnterOnASelectedRowOpensItAndTheWindowStaysOpen) {
    // A stand-in for the desktop's opener that notes what it was asked to open.
    TempDir bin;
    const std::string opened = bin.File("opened");
    // The script appends its first argument as one line per call, so the file shows how often it
    // ran as well as what it was given.
    WriteFileBytes(bin.File("xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n");
    ::chmod(bin.File("xdg-open").c_str(), 0755);
    // The folder goes in front of the old path, so the lookup of xdg-open finds this script first,
    // while the shell and other tools are still found behind it.
    ScopedEnv path("PATH", bin.path() + ":" + std::getenv("PATH"));
    RunMainWindow([&](QWidget& window) {
        Activate(window);
        QAbstractItemView* view = ShownList(window);
        view->setFocus();
        // No row selected: Enter is the window's, which never closes it.
        QTest::keyClick(view, Qt::Key_Return);
        SelectFirstRow(window);
        QTest::keyClick(view, Qt::Key_Return);
        // The opener runs as a separate process, so its file can appear some time after the key
        // press. The wait ends as soon as the file is there, or after five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return FileExists(opened); }, 5000));
        EXPECT_TRUE(window.isVisible());
    });
    // The exact content covers both presses of Enter: had the one without a selected row opened
    // something, or the second opened the row twice, there would be another line.
    EXPECT_EQ(ReadFileBytes(opened), "https://news.example.com/\n");
}

TEST_F(DesktopTest, TabGoesFromTheSelectorToTheListTheAddressAndConnect) {
    RunMainWindow([](QWidget& window) {
        Activate(window);
        QWidget* selector = Named(window, "groupSelector");
        ASSERT_NE(selector, nullptr);
        selector->setFocus();
        Settle();
        QStringList order;
        // Four stops and one more: the fifth entry has to be the selector again, which shows that
        // the chain closes. Each stop is noted before Tab is pressed, so the list starts with the
        // selector.
        for (int i = 0; i < 5; ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // The focus can sit on an unnamed inner widget of a control, so the search climbs to
            // the nearest parent that has a name.
            QWidget* control = focus;
            while (control != nullptr && control->objectName().isEmpty())
                control = control->parentWidget();
            // The icon view and the details view share one place in the chain, so either name is
            // noted as "bookmarkList" and the test does not depend on which of them is shown.
            order.append(focus->objectName() == "iconView" || focus->objectName() == "detailsView"
                             ? QStringLiteral("bookmarkList")
                             : control->objectName());
            QTest::keyClick(focus, Qt::Key_Tab);
            Settle();
        }
        EXPECT_EQ(order, QStringList({"groupSelector", "bookmarkList", "addressBox",
                                      "connectButton", "groupSelector"}));
    });
}

TEST_F(DesktopTest, EveryControlHasANameForAssistiveToolsAndTheListShowsRowsAndColumns) {
    RunMainWindow([](QWidget& window) {
        const auto name = [](QWidget* widget) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            return face != nullptr ? face->text(QAccessible::Name) : QStringLiteral("<none>");
        };
        EXPECT_EQ(name(ShownList(window)), "Bookmarks");
        EXPECT_EQ(name(Named(window, "addressBox")), "Address");
        EXPECT_EQ(name(Named(window, "groupSelector")), "Group");
        EXPECT_EQ(name(Named(window, "connectButton")), "Connect");
        EXPECT_EQ(name(window.findChild<QToolButton*>(ButtonName(ids::kAddGroup))), "Add group");
        EXPECT_EQ(name(window.findChild<QToolButton*>(ButtonName(ids::kDeleteUrl))), "Delete URL");
        for (QToolButton* button : Named(window, "toolbar")->findChildren<QToolButton*>()) {
            EXPECT_FALSE(name(button).isEmpty()) << button->objectName().toStdString();
        }

        // The table checks need the details view with its two columns. The list is looked up again
        // afterwards, because the shown view can be another widget after a mode change.
        Command(window, ids::kViewDetails)->trigger();
        Settle();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(ShownList(window));
        ASSERT_NE(list, nullptr);
        QAccessibleTableInterface* table = list->tableInterface();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->columnCount(), 2);
        EXPECT_EQ(table->columnDescription(1), "Univeral Resource Locator");
        // Rows and columns count from 0, so this is the address cell of the second bookmark,
        // Reuters.
        QAccessibleInterface* cell = table->cellAt(1, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), "https://www.reuters.com/");
    });
}

TEST_F(DesktopTest, TheAddressBoxFollowsTheSelectionMadeWithKeys) {
    RunMainWindow([](QWidget& window) {
        Activate(window);
        auto* address = window.findChild<QLineEdit*>(QStringLiteral("addressBox"));
        SelectFirstRow(window);
        EXPECT_EQ(address->text(), "https://news.example.com/");
        // How far Right and Down move depends on how the icons are laid out, so the row reached is
        // read from the selection below and not written down as a number. Column 1 of the model
        // holds the address.
        QTest::keyClick(ShownList(window), Qt::Key_Right);
        QTest::keyClick(ShownList(window), Qt::Key_Down);
        Settle();
        QAbstractItemView* view = ShownList(window);
        const int row = view->selectionModel()->selectedRows().value(0).row();
        EXPECT_EQ(address->text(), view->model()->index(row, 1).data().toString());
        // A refill takes the selection, and the address with it.
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
        // activated is the signal for a choice made by the user. Setting the current index in code
        // would not emit it, so the tests emit it themselves to switch groups.
        emit selector->activated(1);
        Settle();
        EXPECT_EQ(address->text(), "");
    });
}

TEST_F(DesktopTest, CtrlCCopiesTheAddressAndCtrlVPastesABookmark) {
    RunMainWindow([](QWidget& window) {
        Activate(window);
        SelectFirstRow(window);
        QTest::keyClick(ShownList(window), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->text(), "https://news.example.com/");
        // The address is offered both as text and as a URL list, for programs that paste only one
        // of the two.
        EXPECT_EQ(copied->urls(), QList<QUrl>{QUrl("https://news.example.com/")});

        auto* link = new QMimeData;
        // The format is UTF-16 text with the address on the first line and the title on the
        // second. The accented letters show that neither part is cut down to ASCII or Latin-1.
        const QString mozUrl = QStringLiteral("https://www.example.org/caf\u00E9\nCaf\u00E9 page");
        // size() counts 16-bit units, so the byte length is twice that. Without the factor half of
        // the text would be lost.
        link->setData(QStringLiteral("text/x-moz-url"),
                      QByteArray(reinterpret_cast<const char*>(mozUrl.utf16()), mozUrl.size() * 2));
        // The plain text carries a different address on purpose, so the result shows which of the
        // two formats was used.
        link->setText(QStringLiteral("https://www.example.org/"));
        // The clipboard takes ownership of the data object, which is why it is created with new
        // and not deleted here.
        QGuiApplication::clipboard()->setMimeData(link);
        QTest::keyClick(ShownList(window), Qt::Key_V, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(ShownNames(window).size(), 4);
        EXPECT_EQ(ShownNames(window).last(), QStringLiteral("Caf\u00E9 page"));
        ASSERT_FALSE(g_bookmarks.empty());
        // The stored address is UTF-8: U+00E9 becomes the two bytes C3 A9. The new bookmark is the
        // last one in the collection.
        EXPECT_EQ(g_bookmarks.back().m_url, "https://www.example.org/caf\xC3\xA9");
    });
}

TEST_F(DesktopTest, TheStatusLineShowsTheCountsAndTheItemsPrompts) {
    RunMainWindow([](QWidget& window) {
        auto* counts = window.findChild<QLabel*>(QStringLiteral("statusCounts"));
        ASSERT_NE(counts, nullptr);
        EXPECT_EQ(counts->text(), "3 bookmarks in News, 5 bookmarks in all");
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
        emit selector->activated(1);
        Settle();
        // The first number follows the group while the total stays: 3 in News and 2 in Reference
        // make the 5.
        EXPECT_EQ(counts->text(), "2 bookmarks in Reference, 5 bookmarks in all");
        auto* bar = window.findChild<QStatusBar*>();
        // Sends the status tip as hovering over the menu item would. The prompt is a temporary
        // message of the bar, while the counts stand in a label of their own.
        Command(window, ids::kDeleteGroup)->showStatusText(&window);
        EXPECT_EQ(bar->currentMessage(), "Deletes the current group of bookmarks");
    });
}

TEST_F(DesktopTest, RowsTellTheirWholeTextsAndTheSortedColumnShowsItsArrow) {
    RunMainWindow([](QWidget& window) {
        Command(window, ids::kViewDetails)->trigger();
        Settle();
        auto* details = qobject_cast<QTreeView*>(ShownList(window));
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
                  "Reuters\nhttps://www.reuters.com/");
        QHeaderView* header = details->header();
        EXPECT_FALSE(header->isSortIndicatorShown());
        // Emitting the signal stands for a click on the header of the name column.
        emit header->sectionClicked(0);
        Settle();
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), 0);
        // The direction is only remembered, not compared with a fixed value: the test asks that a
        // second click turns the arrow, not which way it points first.
        const Qt::SortOrder first = header->sortIndicatorOrder();
        // The unsorted rows are BBC News, Reuters, Le Monde, so this order differs from the one at
        // the start and shows that the click sorted them.
        EXPECT_EQ(ShownNames(window), QStringList({"BBC News", "Le Monde", "Reuters"}));
        emit header->sectionClicked(0);
        Settle();
        EXPECT_NE(header->sortIndicatorOrder(), first);
        EXPECT_EQ(ShownNames(window), QStringList({"Reuters", "Le Monde", "BBC News"}));
        // Rows of a refill are in no order: the arrow goes.
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
        emit selector->activated(1);
        Settle();
        EXPECT_FALSE(header->isSortIndicatorShown());
    });
}

TEST_F(DesktopTest, DropsAreTakenAsCopiesNeverAsMoves) {
    TempDir dir;
    WriteFileBytes(dir.File("site.url"), "[InternetShortcut]\r\nURL=http://site.example/\r\n");
    RunMainWindow([&](QWidget& window) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("site.url")))});
        // The source allows both actions and the next line proposes a move, so the window has to
        // change the action to a copy itself. Events are sent directly, with no real drag, which
        // keeps the steps synchronous.
        QDragEnterEvent enter(QPoint(20, 60), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&window, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        // The drop proposes a move again, because the answer given on entering does not carry over
        // to this new event.
        QDropEvent drop(QPointF(20, 60), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&window, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        // The bookmark takes its name from the file name without the extension.
        EXPECT_EQ(ShownNames(window).last(), "site");
        // A source that offers only a move is refused: the file would be gone.
        QDragEnterEvent moveOnly(QPoint(20, 60), Qt::MoveAction, &data, Qt::LeftButton,
                                 Qt::NoModifier);
        QApplication::sendEvent(&window, &moveOnly);
        EXPECT_FALSE(moveOnly.isAccepted());
    });
    // The dropped file has to be still in its folder once the program has ended.
    EXPECT_TRUE(FileExists(dir.File("site.url")));
}

TEST_F(DesktopTest, TheKeyboardsMenuOpensAtTheSelectedRow) {
    RunMainWindow([](QWidget& window) {
        SelectFirstRow(window);
        QAbstractItemView* view = ShownList(window);
        // A value that no opened menu is expected to have, so a menu that never came up leaves a
        // point far from the row and fails the distance check.
        QPoint at(-1, -1);
        // Set up before the event is sent, since an open menu keeps control until it is closed.
        // The position is read first, while the menu is still showing.
        WhenModal<QMenu>([&](QMenu* menu) {
            at = menu->pos();
            menu->close();
        });
        // A keyboard event carries no useful position here, both points being null, so the place
        // has to be worked out from the selected row.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(view->viewport(), &menuEvent);
        const QRect row = view->visualRect(view->model()->index(0, 0));
        const QPoint corner = view->viewport()->mapToGlobal(QPoint(row.left(), row.bottom()));
        // The allowance is the horizontal and vertical distance added together: 2 right and 1 down
        // make 3 and pass, 3 and 2 make 5 and fail.
        EXPECT_LE((at - corner).manhattanLength(), 4) << at.x() << "," << at.y();
    });
}

TEST_F(DesktopTest, TheWindowsSizeAndColumnWidthsComeBackNextTime) {
    QSize size;
    int addressWidth = 0;
    RunMainWindow([&](QWidget& window) {
        Command(window, ids::kViewDetails)->trigger();
        window.resize(700, 500);
        Settle();
        auto* details = qobject_cast<QTreeView*>(ShownList(window));
        details->header()->resizeSection(1, 180);
        Settle();
        // The size and the width are read back after settling instead of assuming 700 by 500 and
        // 180, because the layout can adjust what was asked for. The second start is compared with
        // what was really in effect.
        size = window.size();
        addressWidth = details->columnWidth(1);
    });
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/vellumark/window.ini");
    EXPECT_TRUE(QFile::exists(file));
    // Both starts run in one process, so the program's state is reset between them and the second
    // has to rely on what was saved.
    ResetProgramState();
    RunMainWindow([&](QWidget& window) {
        EXPECT_EQ(window.size(), size);
        auto* details = qobject_cast<QTreeView*>(ShownList(window));
        // No command selects the details view in this second run, so a valid pointer also shows
        // that the view mode came back.
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->columnWidth(1), addressWidth);
    });
}

}  // namespace

namespace {

using mainwindow_test::MainWindowTest;

// The letters marked with "&" in a menu's item texts ("&&" is a plain ampersand).
std::vector<QChar> Mnemonics(const QList<QAction*>& actions) {
    std::vector<QChar> letters;
    for (QAction* action : actions) {
        // Text after a tab is the shortcut column of a menu item and holds no mnemonic, so it is
        // cut off first.
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        // The bound leaves room for the letter after the "&", so a lone "&" at the end of a text
        // is ignored.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&')) continue;
            if (text[i + 1] != QLatin1Char('&')) letters.push_back(text[i + 1].toLower());
            // Steps over the character after the "&", so the second half of "&&" is not taken for
            // a new mark. "Sa&ve && E&xit" gives v and x. Letters are lowered because mnemonics
            // ignore case.
            ++i;
        }
    }
    return letters;
}

// The program's long-standing texts keep two clashes users know: "E&xport Set..." and "E&xit"
// in File, "&Edit..." and "D&elete" in Item and the row's menu. Any other repeat is a mistake.
void ExpectDistinct(const std::vector<QChar>& letters, const QString& where) {
    // Menu titles arrive with their own mark, such as "&File", so it is removed before the name is
    // compared.
    const QString name = QString(where).remove(QLatin1Char('&'));
    const QChar kept = name == "File"                          ? QChar('x')
                       : name == "Item" || name == "item menu" ? QChar('e')
                                                               : QChar();
    std::set<QChar> seen;
    bool keptOnce = false;
    for (const QChar letter : letters) {
        // Forgives one repeat of the kept letter. In File the first x goes into the set, the
        // second is skipped here, and a third would fail the insert below. Menus without a kept
        // letter compare with a null character, which no item uses.
        if (letter == kept && !keptOnce && seen.count(letter) != 0) {
            keptOnce = true;
            continue;
        }
        EXPECT_TRUE(seen.insert(letter).second)
            << where.toStdString() << ": two items use " << QString(letter).toStdString();
    }
}

TEST_F(MainWindowTest, NoMenuHasTwoItemsWithOneMnemonic) {
    RunMainWindow([](QWidget& window) {
        auto* bar = window.findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        ExpectDistinct(Mnemonics(bar->actions()), "menu bar");
        // Looks at the items directly in each menu, since letters have to differ only among items
        // shown together.
        for (QAction* popup : bar->actions()) {
            ASSERT_NE(popup->menu(), nullptr);
            ExpectDistinct(Mnemonics(popup->menu()->actions()), popup->text());
        }
        // The context menu of a row.
        QAbstractItemView* view = ShownList(window);
        const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
        Click(view->viewport(), at);
        Settle();
        // The checks inside the handler run only if the menu opens, so without this flag a menu
        // that never appears would let the test pass.
        bool shown = false;
        WhenModal<QMenu>([&](QMenu* menu) {
            shown = true;
            ExpectDistinct(Mnemonics(menu->actions()), "item menu");
            menu->close();
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at,
                                    view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &menuEvent);
        EXPECT_TRUE(shown);
    });
}

TEST_F(MainWindowTest, OnlyLargeIconsCentreTheirLabels) {
    RunMainWindow([](QWidget& window) {
        // Asks for the shown list at each call, because a mode change can put another view in its
        // place. An invalid value means that the model sets no alignment, which counts as not
        // centred.
        const auto centred = [&] {
            const QVariant align =
                ShownList(window)->model()->index(0, 0).data(Qt::TextAlignmentRole);
            // Alignment is a set of flags, so the horizontal part is tested by its bit: centre
            // with top is 0x24, and 0x24 & 0x04 is not zero.
            return align.isValid() && (align.toInt() & Qt::AlignHCenter) != 0;
        };
        // Large icons come back before each other mode, so every mode is entered from the centred
        // one, and an alignment left over from it would show.
        for (const auto& [mode, wanted] :
             std::vector<std::pair<UINT, bool>>{{ids::kViewLargeIcons, true},
                                                {ids::kViewDetails, false},
                                                {ids::kViewLargeIcons, true},
                                                {ids::kViewList, false},
                                                {ids::kViewLargeIcons, true},
                                                {ids::kViewSmallIcons, false}}) {
            Command(window, mode)->trigger();
            Settle();
            EXPECT_EQ(centred(), wanted) << mode;
        }
    });
}

TEST_F(MainWindowTest, TheFocusFrameIsOnlyWhereARowIsSelected) {
    RunMainWindow([](QWidget& window) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // The focus frame is drawn at the current index, so the rule is that there is no current
        // row or that the current row is selected.
        const auto agree = [&](const char* when) {
            QAbstractItemView* view = ShownList(window);
            const QModelIndex current = view->currentIndex();
            EXPECT_TRUE(!current.isValid() ||
                        view->selectionModel()->isRowSelected(current.row(), QModelIndex()))
                << when;
        };
        for (UINT mode : {ids::kViewLargeIcons, ids::kViewDetails}) {
            Command(window, mode)->trigger();
            Settle();
            QAbstractItemView* view = ShownList(window);
            // A Qt view that gains the focus by other means than the mouse can make its first item
            // current without selecting it. The reason is given as Tab to take that path.
            view->setFocus(Qt::TabFocusReason);
            Settle();
            agree("at the start");
            auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
            emit selector->activated(1);
            Settle();
            view->setFocus(Qt::TabFocusReason);
            Settle();
            agree("after a group switch");
            // The arrow keys start at the first row and select it.
            QTest::keyClick(view, Qt::Key_Down);
            Settle();
            // The selection is checked through the program's own list and the current row through
            // Qt's view, so the two have to agree on row 0.
            EXPECT_EQ(g_listView->GetNextItem(-1, LVNI_SELECTED), 0) << mode;
            EXPECT_EQ(view->currentIndex().row(), 0) << mode;
            agree("after Down");
            // Goes back to the first group, so the next mode starts from the same rows.
            emit selector->activated(0);
            Settle();
        }
    });
}

TEST_F(MainWindowTest, AWindowKeptFromALargerScreenFitsTheScreen) {
    RunMainWindow([](QWidget& window) {
        // Larger than an ordinary screen and moved far off its corner, so that both the kept size
        // and the kept position need correcting on the next start.
        window.resize(6000, 5000);
        window.move(3000, 2000);
        Settle();
    });
    ResetProgramState();
    RunMainWindow([](QWidget& window) {
        const QRect available = window.screen()->availableGeometry();
        // The frame includes the title bar and borders, and the available area leaves out panels,
        // so the whole window has to be visible and not just its content.
        EXPECT_TRUE(available.contains(window.frameGeometry()))
            << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in "
            << available.width() << "x" << available.height();
    });
}

TEST_F(MainWindowTest, TheToolbarIsAToolBarToAssistiveTools) {
    RunMainWindow([](QWidget& window) {
        QAccessibleInterface* bar =
            QAccessible::queryAccessibleInterface(window.findChild<QWidget*>("toolbar"));
        ASSERT_NE(bar, nullptr);
        // The role is read through the accessibility interface, as a screen reader gets it, and
        // not taken from the widget's class.
        EXPECT_EQ(bar->role(), QAccessible::ToolBar);
    });
}

}  // namespace

namespace {

// Adds nothing to the fixture and only gives the About box test a suite name of its own.
class AboutKeysTest : public mainwindow_test::MainWindowTest {};

TEST_F(AboutKeysTest, TabReachesTheAboutBoxLinksAndEnterOrSpaceOpensThem) {
    TempDir bin;
    const std::string opened = bin.File("opened");
    WriteFileBytes(bin.File("xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n");
    ::chmod(bin.File("xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", bin.path() + ":" + std::getenv("PATH"));
    RunMainWindow([&](QWidget& window) {
        QStringList reached;
        // Registered before the command is triggered, because the trigger does not return while
        // the box is open.
        WhenModal<QDialog>([&](QDialog* about) {
            QWidget* web = about->findChild<QWidget*>(ControlName(ids::kWebLink));
            QWidget* author = about->findChild<QWidget*>(ControlName(ids::kAuthorLink));
            // The walk assumes no starting control and no order: it presses Tab four times and
            // notes the links it meets. Enter is tried on one link and Space on the other, so both
            // keys are covered.
            for (int i = 0; i < 4; ++i) {
                QWidget* focus = QApplication::focusWidget();
                if (focus == web || focus == author) reached.append(focus->objectName());
                if (focus == web) QTest::keyClick(focus, Qt::Key_Return);
                if (focus == author) QTest::keyClick(focus, Qt::Key_Space);
                // The focus is asked for again, since the key just sent to a link may have moved
                // it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            about->reject();
        });
        Command(window, ids::kAbout)->trigger();
        // Sorting and removing repeats makes the result independent of where the walk began and of
        // a link met twice. The wanted names therefore have to stand in sorted order as well.
        std::sort(reached.begin(), reached.end());
        reached.removeDuplicates();
        EXPECT_EQ(reached,
                  QStringList({ControlName(ids::kWebLink), ControlName(ids::kAuthorLink)}));
        // The two openers are separate processes and may write in either order, so the wait goes
        // on until both addresses are in the file.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return FileExists(opened) &&
                       ReadFileBytes(opened).find("mailto:") != std::string::npos &&
                       ReadFileBytes(opened).find("example.org") != std::string::npos;
            },
            5000));
    });
}

}  // namespace
