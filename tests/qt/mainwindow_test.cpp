// The real main window on the offscreen platform: menu bar, toolbar, selector and list exist
// and answer.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include "display/display.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "qt/mainwindow_fixture.h"
#include "qt/qttesting.h"
#include "res/ids.h"

namespace {

using mainwindow_test::MainWindowTest;

// Reads the marks from the actions themselves: first as start-up leaves them, then after commands
// have been triggered. All checks sit in the lambda because the window lives only while
// RunMainWindow runs it. A failed ASSERT leaves just the lambda, so the window is still closed
// afterwards.
TEST_F(MainWindowTest, MenuBarHasTheSevenPopupsWithTheirMarks) {
    RunMainWindow([](QWidget& window) {
        auto* bar = window.findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QStringList titles;
        for (QAction* action : bar->actions()) titles.append(action->text());
        EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Group", "&Item", "&Settings",
                                       "&Help"}));

        // Command finds an action by its object name, command-<id>, and gives null when no action
        // has it, so the pointer is checked before its text is read.
        ASSERT_NE(Command(window, ids::kExportSet), nullptr);
        EXPECT_EQ(Command(window, ids::kExportSet)->text(), "E&xport Set...");
        EXPECT_EQ(Command(window, ids::kConnect)->text(), "&Connect");
        EXPECT_EQ(Command(window, ids::kAbout)->text(), "&About Vellumark...");

        // Start-up puts the radio mark on Large Icons and greys Restore Deleted Items.
        QAction* large = Command(window, ids::kViewLargeIcons);
        EXPECT_TRUE(large->isChecked());
        // The exclusive group lets only one of its actions be checked, so checking another view
        // command takes the mark off Large Icons.
        ASSERT_NE(large->actionGroup(), nullptr);
        EXPECT_TRUE(large->actionGroup()->isExclusive());
        EXPECT_FALSE(Command(window, ids::kViewSmallIcons)->isChecked());
        EXPECT_FALSE(Command(window, ids::kRestoreDeleted)->isEnabled());
        EXPECT_FALSE(Command(window, ids::kAutoExport)->isChecked());

        // The marks follow the state: a View command moves the radio mark, a toggle checks.
        Command(window, ids::kViewDetails)->trigger();
        EXPECT_TRUE(Command(window, ids::kViewDetails)->isChecked());
        EXPECT_FALSE(Command(window, ids::kViewLargeIcons)->isChecked());
        Command(window, ids::kAutoExport)->trigger();
        EXPECT_TRUE(Command(window, ids::kAutoExport)->isChecked());
        // Auto Export is a plain toggle. In an exclusive group Qt would keep a checked action
        // checked when it is triggered again, and the second trigger below could not clear it.
        EXPECT_FALSE(Command(window, ids::kAutoExport)->actionGroup()->isExclusive());
        Command(window, ids::kAutoExport)->trigger();
        EXPECT_FALSE(Command(window, ids::kAutoExport)->isChecked());
    });
}

// Checks the toolbar's layout from left to right, then that a click on a button reaches the
// program, by catching the dialog the click opens.
TEST_F(MainWindowTest, ToolbarHasItsImageButtonsAndTheSelector) {
    RunMainWindow([](QWidget& window) {
        auto* toolbar = window.findChild<QWidget*>(QStringLiteral("toolbar"));
        ASSERT_NE(toolbar, nullptr);
        // Slot 0 became the selector's place; the other thirteen buttons keep their images.
        const std::vector<UINT> ids = {
            ids::kAddGroup,       ids::kDeleteGroup, ids::kRenameGroup, ids::kSaveGroupAsHtml,
            ids::kEditUrl,        ids::kMoveTo,      ids::kAddUrl,      ids::kDeleteUrl,
            ids::kRestoreDeleted, ids::kSaveAsFile,  ids::kExportSet,   ids::kImportSet,
            ids::kMergeSet};
        // The anchored pattern takes only tool buttons named after a command and passes over
        // toolbarMore, the extension button. The count catches a surplus button, which the loop
        // over the expected ids would not notice.
        const auto buttons =
            toolbar->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^button-")));
        EXPECT_EQ(buttons.size(), static_cast<qsizetype>(ids.size()));
        // Starting at -1 lets the first button stand at x 0. After that each x must be greater
        // than the one before, so the buttons have to follow the order of ids without two sharing
        // a place.
        int lastX = -1;
        for (UINT id : ids) {
            auto* button = toolbar->findChild<QToolButton*>(QStringLiteral("button-%1").arg(id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_FALSE(button->icon().isNull()) << id;
            EXPECT_GT(button->x(), lastX) << id;
            lastX = button->x();
        }
        auto* selector = toolbar->findChild<QComboBox*>(QStringLiteral("groupSelector"));
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->width(), 200);
        EXPECT_LT(selector->x(), toolbar->findChild<QToolButton*>(ButtonName(ids::kAddGroup))->x());
        EXPECT_GE(toolbar->height(), selector->height());

        // A button sends its command: Add group opens its dialog.
        QString title;
        // The watcher has to be set before the click: the dialog's modal run holds the click until
        // it ends, and the watcher's timer fires inside that run. Escape makes a QDialog reject
        // itself, which lets the click return.
        WhenModal<QDialog>([&](QDialog* dialog) {
            title = dialog->windowTitle();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dialog, &escape);
        });
        toolbar->findChild<QToolButton*>(ButtonName(ids::kAddGroup))->click();
        EXPECT_EQ(title, "Add Group");
        // The dialog was cancelled, so the selector still holds just the two groups that SetUp
        // stored.
        EXPECT_EQ(selector->count(), 2);
    });
}

// Follows a group choice from the selector to the list. The expected names are in the order SetUp
// stored them, not sorted: Reuters comes before Le Monde.
TEST_F(MainWindowTest, ChoosingAGroupRefillsTheList) {
    RunMainWindow([this](QWidget& window) {
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
        ASSERT_NE(selector, nullptr);
        ASSERT_EQ(selector->count(), 2);
        EXPECT_EQ(selector->itemText(0), "News");
        EXPECT_EQ(selector->itemText(1), "Reference");
        EXPECT_EQ(selector->currentIndex(), 0);
        EXPECT_EQ(ShownNames(window), QStringList({"BBC News", "Reuters", "Le Monde"}));

        // Qt sends activated only when the user picks an entry, not when code sets the index. The
        // test therefore does both: it moves the index and then emits the signal itself.
        selector->setCurrentIndex(1);
        emit selector->activated(1);
        Settle();
        EXPECT_EQ(ShownNames(window), QStringList({"Wikipedia", "cppreference"}));
        EXPECT_EQ(selector->currentIndex(), 1);
        // m_boxes presses OK on message boxes and keeps their texts, so an empty list means that
        // it had none to answer during the change.
        EXPECT_TRUE(m_boxes.texts.empty());
    });
}

// Goes through the view commands in one session, so each mode is also reached by a switch from the
// one before it and must undo what that one set on the view.
TEST_F(MainWindowTest, TheFourModesSwitchTheViews) {
    RunMainWindow([](QWidget& window) {
        // Triggers a view command and returns the view then on top of the stack, after the checks
        // common to all modes. It uses EXPECT and an explicit return because ASSERT works only in
        // functions that return void. The three rows are the News group, which is current at
        // start.
        auto check = [&](UINT command, const char* viewName) -> QAbstractItemView* {
            Command(window, command)->trigger();
            Settle();
            QAbstractItemView* view = ShownList(window);
            EXPECT_NE(view, nullptr);
            if (view == nullptr) return nullptr;
            EXPECT_EQ(view->objectName(), viewName) << command;
            EXPECT_EQ(view->model()->rowCount(), 3) << command;
            EXPECT_TRUE(Command(window, command)->isChecked()) << command;
            return view;
        };
        // qobject_cast gives null both for a null view and for one of another class, so the ASSERT
        // that follows covers a failed check as well. The first three modes share the name
        // iconView and differ in view mode, flow and icon size.
        auto* large = qobject_cast<QListView*>(check(ids::kViewLargeIcons, "iconView"));
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(large->viewMode(), QListView::IconMode);
        EXPECT_EQ(large->iconSize(), QSize(32, 32));

        auto* small = qobject_cast<QListView*>(check(ids::kViewSmallIcons, "iconView"));
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->viewMode(), QListView::ListMode);
        // Small icons fill a row from left to right and then wrap to the next; the list mode below
        // fills a column from top to bottom first. Both are ListMode, so the flow is what tells
        // them apart.
        EXPECT_EQ(small->flow(), QListView::LeftToRight);
        EXPECT_TRUE(small->isWrapping());
        EXPECT_EQ(small->iconSize(), QSize(16, 16));

        auto* list = qobject_cast<QListView*>(check(ids::kViewList, "iconView"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->viewMode(), QListView::ListMode);
        EXPECT_EQ(list->flow(), QListView::TopToBottom);
        EXPECT_TRUE(list->isWrapping());

        auto* details = qobject_cast<QTreeView*>(check(ids::kViewDetails, "detailsView"));
        ASSERT_NE(details, nullptr);
        EXPECT_FALSE(details->rootIsDecorated());
        EXPECT_EQ(details->model()->headerData(0, Qt::Horizontal).toString(), "Bookmark Name");
        EXPECT_EQ(details->model()->headerData(1, Qt::Horizontal).toString(),
                  "Univeral Resource Locator");
        // The name column takes what the address column leaves.
        EXPECT_EQ(details->header()->sectionResizeMode(0), QHeaderView::Stretch);
        EXPECT_GE(details->columnWidth(0), 200);
        // The two columns together are exactly as wide as the header's viewport, so neither a gap
        // nor a horizontal overhang is left. With a viewport of 600 and an address column of 350,
        // the name column would be 250.
        EXPECT_EQ(details->columnWidth(0) + details->columnWidth(1),
                  details->header()->viewport()->width());
        // Row 2, column 1 is the address of the third stored bookmark, Le Monde.
        EXPECT_EQ(details->model()->index(2, 1).data().toString(), "https://www.lemonde.fr/");
    });
}

// Checks that a click reaches three places alike: the program's own list control, the selection of
// the Qt view and the read-only address box. The steps run under two view commands, and mode in a
// failure message tells which one it was.
TEST_F(MainWindowTest, AClickOnARowShowsItsAddress) {
    RunMainWindow([](QWidget& window) {
        for (UINT mode : {32776u, 32779u}) {
            Command(window, mode)->trigger();
            Settle();
            QAbstractItemView* view = ShownList(window);
            ASSERT_NE(view, nullptr);
            // Row 1 is Reuters, the second stored bookmark. visualRect answers in viewport
            // coordinates, and an item view takes its mouse input through the viewport, so the
            // click goes there and not to the view itself.
            const QRect row = view->visualRect(view->model()->index(1, 0));
            ASSERT_TRUE(row.isValid());
            Click(view->viewport(), row.center());
            Settle();
            // A search from -1 starts before the first row, so it finds the first selected row; a
            // result of -1 means that no row is selected.
            EXPECT_EQ(g_listView->GetNextItem(-1, LVNI_SELECTED), 1) << mode;
            EXPECT_TRUE(view->selectionModel()->isRowSelected(1, QModelIndex())) << mode;
            auto* address = window.findChild<QLineEdit*>(QStringLiteral("addressBox"));
            ASSERT_NE(address, nullptr);
            EXPECT_TRUE(address->isReadOnly());
            EXPECT_EQ(address->text(), "https://www.reuters.com/") << mode;

            // A click on empty space leaves no row selected and empties the box.
            Click(view->viewport(),
                  QPoint(view->viewport()->width() - 2, view->viewport()->height() - 2));
            Settle();
            EXPECT_EQ(g_listView->GetNextItem(-1, LVNI_SELECTED), -1) << mode;
            EXPECT_FALSE(view->selectionModel()->hasSelection()) << mode;
            EXPECT_EQ(address->text(), "") << mode;
        }
    });
}

// Sends a press, a release and a double click without its own release, then an ordinary click on a
// row. That click must select as usual although the view saw the button go down and never come up.
TEST_F(MainWindowTest, AClickAfterADoubleClickWhoseReleaseWasLostStillShowsItsAddress) {
    RunMainWindow([](QWidget& window) {
        Command(window, ids::kViewDetails)->trigger();
        Settle();
        QAbstractItemView* view = ShownList(window);
        ASSERT_NE(view, nullptr);
        // A double click on empty space opens Connect's boxes, whose modal run takes the
        // release: the press and the double click arrive, the last release never does.
        const QPoint empty(view->viewport()->width() - 2, view->viewport()->height() - 2);
        SendMouse(view->viewport(), QEvent::MouseButtonPress, empty);
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, empty);
        // Answers the boxes by a timer that runs inside their modal loop. Without an answer the
        // double click sent next would stay in that loop and the test would not go on.
        BoxAnswerer answerer;
        SendMouse(view->viewport(), QEvent::MouseButtonDblClick, empty);
        Settle();
        const QRect second = view->visualRect(view->model()->index(1, 0));
        Click(view->viewport(), second.center());
        Settle();
        auto* address = window.findChild<QLineEdit*>(QStringLiteral("addressBox"));
        ASSERT_NE(address, nullptr);
        // The address of row 1 shows that the click was taken as a new one and not as the rest of
        // the unfinished double click.
        EXPECT_EQ(address->text(), "https://www.reuters.com/");
    });
}

TEST_F(MainWindowTest, ToolbarButtonsAskTheWindowForTheirTips) {
    RunMainWindow([](QWidget& window) {
        auto* toolbar = window.findChild<QWidget*>(QStringLiteral("toolbar"));
        auto* button = toolbar->findChild<QToolButton*>(ButtonName(ids::kAddGroup));
        ASSERT_NE(button, nullptr);
        const QPoint at = button->rect().center();
        // Qt sends this event after the pointer has rested on a widget. Sending it directly spares
        // the wait; it needs the same point twice, in the button's coordinates and in the
        // screen's.
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        EXPECT_EQ(QToolTip::text(), "Add group");
        QToolTip::hideText();
        // Qt takes a hidden tip away only after a short delay. Events must run until it is gone,
        // or the check on the selector would still read the button's text.
        Wait(600);

        // The selector has no tip.
        auto* selector = toolbar->findChild<QComboBox*>(QStringLiteral("groupSelector"));
        QHelpEvent none(QEvent::ToolTip, QPoint(5, 5), selector->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(selector, &none);
        EXPECT_EQ(QToolTip::text(), QString());
    });
}

// Selects the first row with a left click and then sends only the context menu event, since the
// menu is asked for by that event and not by a press of the right button.
TEST_F(MainWindowTest, ARightClickWithARowSelectedShowsTheItemMenu) {
    RunMainWindow([](QWidget& window) {
        QAbstractItemView* view = ShownList(window);
        ASSERT_NE(view, nullptr);
        const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
        Click(view->viewport(), at);
        Settle();
        QStringList texts;
        // WhenModal looks for an active popup before a modal dialog, which is how it finds a menu.
        // The texts are gathered and the menu closed in one step, because the menu holds the
        // sendEvent below until it closes.
        WhenModal<QMenu>([&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) texts.append(action->text());
            }
            menu->close();
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at,
                                    view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &menuEvent);
        // The popup shows the keys of its commands in its shortcut column.
        EXPECT_EQ(texts, QStringList({"&Edit...\tF2", "&Move To...", "D&elete\tDel",
                                      "Save As &File...", "&Connect"}));
    });
}

// Opens the item menu once by each key and compares where it appeared.
TEST_F(MainWindowTest, ShiftF10OpensTheItemMenuWhereTheMenuKeyDoes) {
    RunMainWindow([](QWidget& window) {
        QAbstractItemView* view = ShownList(window);
        ASSERT_NE(view, nullptr);
        Click(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
        view->setFocus();
        Settle();
        // Sets the watcher, runs ask to open the menu and returns the menu's position. The value
        // (-1, -1) stays when no menu came up. The lambda returns a value, so the item count is
        // checked with EXPECT.
        auto shownAt = [&](const std::function<void()>& ask) {
            QStringList texts;
            QPoint at(-1, -1);
            WhenModal<QMenu>([&](QMenu* menu) {
                at = menu->pos();
                for (QAction* action : menu->actions()) {
                    if (!action->isSeparator()) texts.append(action->text());
                }
                menu->close();
            });
            ask();
            EXPECT_EQ(texts.size(), 5);
            return at;
        };
        const QPoint byMenuKey = shownAt([&] {
            // A keyboard request has no pointer position, so both points are left null and the
            // place of the menu cannot come from the event.
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(view->viewport(), &menuEvent);
        });
        const QPoint byShiftF10 = shownAt([&] {
            // The key goes to the view, which has the focus, and not to its viewport, which takes
            // the mouse and context menu events.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
            QApplication::sendEvent(view, &press);
        });
        // Rules out that no menu opened either time, since two untouched start values would also
        // compare equal.
        EXPECT_NE(byShiftF10, QPoint(-1, -1));
        EXPECT_EQ(byShiftF10, byMenuKey);
    });
}

TEST_F(MainWindowTest, TheAboutBoxLinksAreUnderlinedPointingAndTellTheirAddresses) {
    RunMainWindow([](QWidget& window) {
        // Tells whether the body ran at all. Without it, an About box that never opened would
        // pass, as none of the checks inside would have been made.
        bool checked = false;
        WhenModal<QDialog>([&](QDialog* about) {
            checked = true;
            EXPECT_EQ(about->windowTitle(), "About Vellumark");
            for (const QString& name :
                 {ControlName(ids::kWebLink), ControlName(ids::kAuthorLink)}) {
                auto* link = about->findChild<QWidget*>(name);
                ASSERT_NE(link, nullptr) << name.toStdString();
                EXPECT_TRUE(link->font().underline()) << name.toStdString();
                // A widget with this attribute gets no mouse events, so neither the pointing
                // cursor nor a click could work on the link.
                EXPECT_FALSE(link->testAttribute(Qt::WA_TransparentForMouseEvents))
                    << name.toStdString();
                SendMouse(link, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
                EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << name.toStdString();
                // Moves the pointer out again, above and to the left of the link, so that its
                // hover has ended before the next link is tried.
                SendMouse(link, QEvent::MouseMove, QPoint(-20, -20), Qt::NoButton);
            }
            auto* author = about->findChild<QWidget*>(ControlName(ids::kAuthorLink));
            EXPECT_TRUE(author->toolTip().startsWith("mailto:"));
            // Ends the box's modal run, which lets the trigger below return.
            about->reject();
        });
        Command(window, ids::kAbout)->trigger();
        EXPECT_TRUE(checked);
    });
}

// Measures, for each of four view commands, how long a large group takes from being chosen to
// being drawn.
TEST_F(MainWindowTest, AGroupOfTenThousandBookmarksFillsTheListAtOnce) {
    {
        // All rows are written in one transaction. It is committed and out of scope before
        // RunMainWindow starts the program, which then finds the whole group in the store.
        RegistryTransaction batch;
        for (int i = 0; i < 10000; ++i) {
            mainwindow_test::StoreBookmark("Zebra", "Bookmark number " + std::to_string(i),
                                           "https://example.org/" + std::to_string(i));
        }
        ASSERT_TRUE(batch.Commit());
    }
    RunMainWindow([](QWidget& window) {
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
        ASSERT_EQ(selector->itemText(2), "Zebra");
        for (UINT mode : {32776u, 32777u, 32778u, 32779u}) {
            Command(window, mode)->trigger();
            // The clock starts after the switch of mode, so it covers only the choice of the
            // group, the fill and the drawing.
            QElapsedTimer timer;
            timer.start();
            emit selector->activated(2);
            QAbstractItemView* view = ShownList(window);
            ASSERT_NE(view, nullptr);
            // repaint draws at once instead of queuing an update, which puts the painting inside
            // the measured time.
            view->viewport()->repaint();
            Settle();
            const qint64 elapsed = timer.elapsed();
            EXPECT_EQ(view->model()->rowCount(), 10000) << mode;
            // A valid rectangle for the last row, 9999, means that the view has laid out all rows
            // by now and has not put part of them off.
            EXPECT_TRUE(view->visualRect(view->model()->index(9999, 0)).isValid()) << mode;
            // Generous, so a busy machine passes; a fill that is not at once takes far longer.
            EXPECT_LT(elapsed, 1500) << mode;
            std::printf("mode %u: 10000 rows chosen and drawn in %lld ms\n", mode,
                        static_cast<long long>(elapsed));
            // Returns to the small News group, so that the next switch of mode has few rows to
            // handle and the next choice of Zebra is a real fill again.
            emit selector->activated(0);
        }
    });
}

}  // namespace

namespace {

using mainwindow_test::MainWindowTest;

// Compares the height of a real cell with what the style itself asks for, so the test holds for
// any font and style.
TEST_F(MainWindowTest, LargeIconsShowThreeWholeLinesOfALongLabel) {
    mainwindow_test::StoreBookmark(
        "News", "A rather long name that wraps onto three lines and more in its cell",
        "https://x/");
    RunMainWindow([](QWidget& window) {
        Command(window, ids::kViewLargeIcons)->trigger();
        Settle();
        auto* view = qobject_cast<QListView*>(ShownList(window));
        ASSERT_NE(view, nullptr);
        // SetUp stores three bookmarks in News, so the long one added before the start is the
        // fourth, row 3.
        const QRect cell = view->visualRect(view->model()->index(3, 0));
        // What the style needs for the icon above one line of text, and two lines more.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        option.decorationSize = QSize(32, 32);
        option.decorationPosition = QStyleOptionViewItem::Top;
        option.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
        option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        option.text = QStringLiteral("x");
        // The picture is transparent but has the full icon size. The style needs an icon in the
        // option to count the space above the text.
        QPixmap picture(32, 32);
        picture.fill(Qt::transparent);
        option.icon = QIcon(picture);
        const int oneLine = view->style()
                                ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view)
                                .height();
        // Three whole lines, and less than half of a fourth, which the style would show.
        const int line = view->fontMetrics().lineSpacing();
        // With a one-line height of 60 and a line spacing of 16, the cell must be at least 60 + 32
        // = 92 high and less than 92 + 8 = 100.
        EXPECT_GE(cell.height(), oneLine + 2 * line);
        EXPECT_LT(cell.height(), oneLine + 2 * line + line / 2);
    });
}

}  // namespace

namespace {

using mainwindow_test::MainWindowTest;

// Narrows the window until buttons no longer fit, compares the bar with the extension's menu, uses
// one item of that menu and widens the window again.
TEST_F(MainWindowTest, ANarrowWindowKeepsTheButtonsItHasNoRoomForBehindTheExtensionButton) {
    RunMainWindow([](QWidget& window) {
        auto* toolbar = window.findChild<QWidget*>(QStringLiteral("toolbar"));
        auto* more = toolbar->findChild<QToolButton*>(QStringLiteral("toolbarMore"));
        ASSERT_NE(more, nullptr);
        EXPECT_FALSE(more->isVisible());
        window.resize(380, window.height());
        Settle();
        // The checks below mean something only if the toolbar really became narrow, so a window
        // that refused the size stops the test here.
        ASSERT_LE(toolbar->width(), 380);
        EXPECT_TRUE(more->isVisible());
        EXPECT_LE(more->geometry().right(), toolbar->width());
        // Every button is either whole on the bar or in the extension's menu.
        QStringList hidden;
        for (QToolButton* button :
             toolbar->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^button-")))) {
            if (button->isVisible()) {
                // right() is the last pixel inside the button, so being less than the x of the
                // extension button means that the two do not overlap.
                EXPECT_LT(button->geometry().right(), more->x())
                    << button->objectName().toStdString();
            } else {
                hidden.append(button->accessibleName());
            }
        }
        EXPECT_TRUE(hidden.contains("Merge set"));
        QStringList listed;
        QAction* merge = nullptr;
        // Sends the signal that the menu gives when it is about to open, so that whatever fills it
        // then has run before its actions are read, without showing the menu.
        emit more->menu()->aboutToShow();
        for (QAction* action : more->menu()->actions()) {
            listed.append(action->text());
            if (action->data().toUInt() == ids::kMergeSet) merge = action;
        }
        // The lists must agree in order too: the menu offers exactly the hidden buttons, in the
        // order the toolbar holds them.
        EXPECT_EQ(listed, hidden);
        // Its items send their commands: Merge Set asks for a file.
        ASSERT_NE(merge, nullptr);
        QString title;
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        merge->trigger();
        EXPECT_FALSE(title.isEmpty());

        // With room again the extension button has to go, so the layout works in both directions.
        window.resize(900, window.height());
        Settle();
        EXPECT_FALSE(more->isVisible());
    });
}

}  // namespace
