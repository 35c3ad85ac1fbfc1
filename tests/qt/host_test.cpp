// The host's own behaviour, with small dialogs of the program's templates.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "platform/ground/utf8.h"
#include "platform/qt/qtcontrols.h"
#include "platform/qt/qthost.h"
#include "platform/qt/qttext.h"
#include "platform/ui/styles.h"
#include "qt/qttesting.h"
#include "res/ids.h"
#include "support/files.h"
#include "support/folders.h"

namespace {

// A main window (template 102 has the menu) that keeps what was dropped on it.
class DropTarget : public CDialog {
  public:
    DropTarget() : CDialog(ids::kMainDialog) {}
    // Takes the paths out before DragFinish, after which the drop must no longer be used.
    void OnDropFiles(HDROP drop) override {
        ++drops;
        paths = drop->paths;
        DragFinish(drop);
    }
    // RunMain closes the window to finish a test, and this is what turns that close into the end
    // of DoModal.
    void OnClose() override { EndDialog(IDCANCEL); }
    // Counts deliveries, not files, so a test can tell one drop of three files from three drops.
    int drops = 0;
    std::vector<std::string> paths;
};

// Runs the body while the main window is open. DoModal returns only once the dialog has ended, so
// the body is stored as a callback beforehand and called from inside it.
void RunMain(CDialog& dialog, const std::function<void(QWidget&)>& body) {
    TestHost().onMainWindowShown = [&](CDialog&, QWidget& window) {
        Settle();
        body(window);
        window.close();
    };
    dialog.DoModal();
    // The callback refers to this function's arguments, so it must not outlive the call.
    TestHost().onMainWindowShown = nullptr;
}

// Sends the enter and the drop that a real drag would bring, and returns whether the enter was
// accepted. The drop is sent even after a refusal, so the tests also see what the window does with
// the drop itself.
bool SendDrop(QWidget& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(40, 40);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return enter.isAccepted();
}

TEST(HostTest, ADropHandsTheLocalFilesToTheWindowInDropOrder) {
    DropTarget dialog;
    RunMain(dialog, [&](QWidget& window) {
        EXPECT_TRUE(window.acceptDrops());
        // Of the four addresses the http one is left out. In the others %20 becomes a blank and
        // %E9 the single byte E9, which is not valid UTF-8 but is still a possible file name.
        const bool accepted = SendDrop(
            window, {QUrl::fromLocalFile("/tmp/first.URL"), QUrl("http://example.com/page.URL"),
                     QUrl("file:///tmp/with%20blank.URL"), QUrl("file:///tmp/caf%E9.URL")});
        EXPECT_TRUE(accepted);
    });
    // The three files come in one delivery.
    EXPECT_EQ(dialog.drops, 1);
    EXPECT_EQ(dialog.paths, (std::vector<std::string>{"/tmp/first.URL", "/tmp/with blank.URL",
                                                      "/tmp/caf\xE9.URL"}));
}

TEST(HostTest, ADropIsTakenAsACopyNeverAMove) {
    DropTarget dialog;
    RunMain(dialog, [&](QWidget& window) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/tmp/moved.URL")});
        const QPoint at(40, 40);
        // The source allows both actions and Shift is held, with a move proposed below. A source
        // told that its files were moved may delete them, so the answer has to be a copy.
        const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, both, &data, Qt::LeftButton, Qt::ShiftModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&window, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, both, &data, Qt::LeftButton, Qt::ShiftModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&window, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);

        // A source that only lets its files be moved is refused.
        QDropEvent moveOnly(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &moveOnly);
        EXPECT_FALSE(moveOnly.isAccepted());
    });
    // Only the copy was delivered; the refused move did not reach OnDropFiles.
    EXPECT_EQ(dialog.drops, 1);
}

TEST(HostTest, ADropWithoutLocalFilesDeliversNothing) {
    DropTarget dialog;
    RunMain(dialog, [&](QWidget& window) {
        // The second address ends in .URL like a link file but is not local, so the ending alone
        // does not count.
        EXPECT_FALSE(SendDrop(window, {QUrl("http://example.com/"), QUrl("ftp://host/x.URL")}));
    });
    EXPECT_EQ(dialog.drops, 0);
}

// Dialog 131 (Add Group): records the edit box's state when it ends.
class EditDialog : public CDialog {
  public:
    // Keeps the starting text until OnInitDialog, because the edit box does not exist before the
    // dialog is created.
    explicit EditDialog(std::string start)
        : CDialog(ids::kAddGroupDialog), m_start(std::move(start)) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        GetDlgItem(ids::kNameEdit)->SetWindowText(m_start);
        GetDlgItem(ids::kNameEdit)->SetFocus();
        // By the MFC convention FALSE says that the focus has been set here and must not be moved
        // to the first control.
        return FALSE;
    }
    void OnOK() override {
        // Read before the base class ends the dialog, while the control can still be asked.
        ended = GetDlgItem(ids::kNameEdit)->GetWindowText();
        CDialog::OnOK();
    }
    void OnCancel() override {
        ended = GetDlgItem(ids::kNameEdit)->GetWindowText();
        CDialog::OnCancel();
    }
    // Filled on OK and on Cancel alike, so a test that leaves with Escape can still see what the
    // box held.
    std::string ended;

  private:
    std::string m_start;
};

// Sends the press directly to the widget, so the test does not depend on which widget has the
// focus.
void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

TEST(HostTest, ADialogIsLaidOutWithItsButtonsInTheButtonBoxAndTakesEnter) {
    EditDialog dialog("News");
    // Shows that the callback ran; otherwise its expectations could be skipped without a failure.
    bool checked = false;
    WhenModal<QDialog>([&](QDialog* window) {
        checked = true;
        EXPECT_EQ(window->windowTitle(), "Add Group");
        ASSERT_NE(window->layout(), nullptr);
        // Nothing in it grows: the dialog keeps the size its layout gives it.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        const CRect templateEdit = dialog.DialogUnitsToPixels(7, 7, 115, 14);
        // The layout may make the field wider than its template rectangle but not narrower.
        EXPECT_GE(window->findChild<QLineEdit*>(ControlName(ids::kNameEdit))->width(),
                  templateEdit.Width());
        auto* box = window->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("control-1"));
        auto* cancel = window->findChild<QPushButton*>(QStringLiteral("control-2"));
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        // The button box arranges its buttons by role, so right roles are what give the platform's
        // order.
        EXPECT_EQ(box->buttonRole(ok), QDialogButtonBox::AcceptRole);
        EXPECT_EQ(box->buttonRole(cancel), QDialogButtonBox::RejectRole);
        // The platform's order: the style says on which side OK stands.
        const bool okFirst =
            box->style()->styleHint(QStyle::SH_DialogButtonLayout) == QDialogButtonBox::WinLayout;
        // The order is checked only for the Windows layout; under other layouts the positions are
        // left open.
        if (okFirst) {
            EXPECT_LT(ok->x(), cancel->x());
        }
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(ok->text(), "OK");
        auto* edit = window->findChild<QLineEdit*>(ControlName(ids::kNameEdit));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "News");
        // Enter is pressed in the edit box, so it has to reach the default button for DoModal to
        // return IDOK.
        Key(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.ended, "News");
}

TEST(HostTest, EscapeCancelsADialog) {
    EditDialog dialog("");
    WhenModal<QDialog>([&](QDialog* window) { Key(window, Qt::Key_Escape); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(HostTest, AnEditBoxKeepsTheOriginalBytesUntilTheUserTypes) {
    // Windows-1252 bytes are shown as such and handed back unchanged.
    EditDialog kept("Caf\xE9 \x80");
    WhenModal<QDialog>([&](QDialog* window) {
        auto* edit = window->findChild<QLineEdit*>(ControlName(ids::kNameEdit));
        ASSERT_NE(edit, nullptr);
        // Neither byte forms valid UTF-8 here, so both are read as Windows-1252: E9 is é and 80 is
        // the euro sign.
        EXPECT_EQ(edit->text(), QString::fromUtf8("Caf\u00E9 \u20AC"));
        Key(window, Qt::Key_Escape);
    });
    kept.DoModal();
    // Nothing was typed, so the bytes come back as they were set and not as the UTF-8 of the shown
    // text.
    EXPECT_EQ(kept.ended, "Caf\xE9 \x80");

    // What the user typed is UTF-8.
    EditDialog typed("Caf\xE9");
    WhenModal<QDialog>([&](QDialog* window) {
        auto* edit = window->findChild<QLineEdit*>(ControlName(ids::kNameEdit));
        ASSERT_NE(edit, nullptr);
        // With the cursor at the end the letter is appended.
        edit->setCursorPosition(edit->text().size());
        Key(edit, Qt::Key_S, QStringLiteral("s"));
        Key(window, Qt::Key_Escape);
    });
    typed.DoModal();
    // One typed letter changes the encoding of the whole text: the single byte E9 comes back as C3
    // A9, followed by the "s".
    EXPECT_EQ(typed.ended, "Caf\xC3\xA9s");

    // A text longer than Qt's usual limit for a line is held whole, so typing keeps its end.
    const std::string longText(40000, 'a');
    // QLineEdit holds 32767 characters by default and this text has 40001. The "z" marks the end
    // that would be cut off.
    EditDialog appended(longText + "z");
    WhenModal<QDialog>([&](QDialog* window) {
        auto* edit = window->findChild<QLineEdit*>(ControlName(ids::kNameEdit));
        ASSERT_NE(edit, nullptr);
        edit->setCursorPosition(edit->text().size());
        Key(edit, Qt::Key_S, QStringLiteral("s"));
        Key(window, Qt::Key_Escape);
    });
    appended.DoModal();
    // The 40000 letters plus the "z" and the typed "s".
    EXPECT_EQ(appended.ended.size(), longText.size() + 2);
    // Compared inside EXPECT_TRUE, so that a failure does not print 40000 letters.
    EXPECT_TRUE(appended.ended == longText + "zs");
}

// Any dialog of the program's templates, shown as it comes.
class PlainDialog : public CDialog {
  public:
    explicit PlainDialog(UINT id) : CDialog(id) {}
};

TEST(HostTest, ALabelShowsItsWholeTextAndNamesTheFieldBesideIt) {
    PlainDialog dialog(ids::kEditUrlDialog);
    WhenModal<QDialog>([&](QDialog* window) {
        auto* label = window->findChild<QLabel*>(ControlName(ids::kSecondLabel));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Address:");
        // The label must be at least as wide as its text in its own font, or the end would be cut
        // off.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("Address:"));
        auto* address = window->findChild<QLineEdit*>(ControlName(ids::kUrlEdit));
        auto* name = window->findChild<QLineEdit*>(ControlName(ids::kNameEdit));
        // The buddy link ties a label to its field. Both pairs are checked, so labels tied to each
        // other's fields would fail.
        EXPECT_EQ(label->buddy(), address);
        EXPECT_EQ(window->findChild<QLabel*>(ControlName(ids::kFirstLabel))->buddy(), name);
        // The label and its field share a row, the label before it.
        EXPECT_LT(label->x(), address->x());
        // The centres may differ a little, since a label and an edit box differ in height, but by
        // less than one field height.
        EXPECT_LT(std::abs(label->geometry().center().y() - address->geometry().center().y()),
                  address->height());
        // Assistive tools read a field by its label.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(address)->text(QAccessible::Name),
                  "Address:");
        // A label that does not notify lets clicks through to what it now covers.
        EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
        Key(window, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(HostTest, WrappedTextShrinksToKeepItsLastWordsInItsBox) {
    const QString text = QStringLiteral(
        "There are a portions of freely distributed code used in this programme. This code "
        "and many other things can be found at");
    // The same flags go to the measuring and to the fitting, because alignment and wrapping decide
    // how high the text gets.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    QFont font;
    font.setPointSizeF(10);
    const QFontMetrics metrics(font);
    // Two fifths of the text's length on one line, so the text needs at least three lines.
    const int width = metrics.horizontalAdvance(text) * 2 / 5;
    // Room for two lines and two pixels, which is too little at the starting size.
    const QRect tight(0, 0, width, 2 * metrics.lineSpacing() + 2);
    // Makes sure that the text really is too high with whatever font the machine has; otherwise
    // the checks below would prove nothing.
    ASSERT_GT(metrics.boundingRect(tight, flags, text).height(), tight.height());
    const QFont fitted = vmqt::FontToFit(font, tight, flags, text);
    EXPECT_LT(fitted.pointSizeF(), font.pointSizeF());
    // The shrinking has a floor: from 10 points the font may go down to 7.5 and no further.
    EXPECT_GE(fitted.pointSizeF(), 7.5);
    EXPECT_LE(QFontMetrics(fitted).boundingRect(tight, flags, text).height(), tight.height());
    // Text that fits keeps its font.
    const QRect roomy(0, 0, width, 6 * metrics.lineSpacing());
    // About three lines of text in room for six, so the size has to stay exactly 10.
    EXPECT_EQ(vmqt::FontToFit(font, roomy, flags, text).pointSizeF(), 10.0);
}

TEST(HostTest, TabGoesThroughTheFieldsAsTheyReadThenTheButtons) {
    PlainDialog dialog(ids::kAddUrlDialog);
    QStringList order;
    WhenModal<QDialog>([&](QDialog* window) {
        QWidget* name = window->findChild<QWidget*>(ControlName(ids::kNameEdit));
        name->setFocus();
        QWidget* at = name;
        // Eight steps make a full round: five fields, two buttons, and the first field again.
        for (int i = 0; i < 8; ++i) {
            order.append(at->objectName());
            at = at->nextInFocusChain();
            // The focus chain also holds labels and hidden widgets. Those that Tab would pass over
            // are skipped here too.
            while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible()) {
                at = at->nextInFocusChain();
            }
        }
        Key(window, Qt::Key_Escape);
    });
    dialog.DoModal();
    // The details' fields below the name and the address come before the buttons too.
    ASSERT_EQ(order.size(), 8);
    EXPECT_EQ(order.mid(0, 5),
              QStringList({ControlName(ids::kNameEdit), ControlName(ids::kUrlEdit),
                           ControlName(ids::kTagsEdit), ControlName(ids::kKeywordEdit),
                           ControlName(ids::kNoteEdit)}));
    // Which of the two buttons comes first depends on the platform's layout, so either order is
    // accepted.
    EXPECT_TRUE(order.mid(5, 2).contains("control-1") && order.mid(5, 2).contains("control-2"));
    // Being back at the name shows that there is no further stop after the buttons.
    EXPECT_EQ(order[7], ControlName(ids::kNameEdit));
}

TEST(HostTest, ALabelAboveItsFieldNamesItAndAFieldWithoutOneHasAName) {
    // The dialog to open, the control to look for in it, and the name that assistive tools should
    // read.
    struct Case {
        int dialog;
        int field;
        const char* name;
    };
    const Case cases[] = {
        {ids::kRenameGroupDialog, ids::kNameEdit, "New name:"},
        {ids::kAddGroupDialog, ids::kNameEdit, "Group name"},
        {ids::kMoveToDialog, ids::kGroupChoice, "Target group"},
        // A choice is named by its label, not by the entry it shows.
        {ids::kRestoreBackupDialog, ids::kBackupChoice, "Bring back the bookmarks of:"},
        {ids::kImportBrowserDialog, ids::kProfileChoice, "Browser profile:"},
        {ids::kFindDialog, ids::kMatchList, "Found bookmarks"},
        {ids::kDuplicatesDialog, ids::kDuplicateList, "Duplicate bookmarks"},
        {ids::kCheckResultsDialog, ids::kCheckResultsList, "Checked links"}};
    for (const Case& c : cases) {
        PlainDialog dialog(c.dialog);
        // Stays empty when the control is not found, so a missing field fails the comparison below
        // instead of crashing.
        QString name;
        WhenModal<QDialog>([&](QDialog* window) {
            // The widget that shows the control, whatever object name it has.
            QWidget* field = nullptr;
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                const CWnd* control = vmqt::ControlOf(widget);
                // A matching id is not enough: the widget must also carry the vellumarkControl
                // property to count as the one that shows the control.
                if (control != nullptr && control->GetDlgCtrlID() == c.field &&
                    widget->property("vellumarkControl").isValid()) {
                    field = widget;
                }
            }
            if (field != nullptr) {
                name = QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
            }
            Key(window, Qt::Key_Escape);
        });
        dialog.DoModal();
        // The dialog's id is added to the message, since all eight cases fail at this one line.
        EXPECT_EQ(name, c.name) << c.dialog;
    }
}

TEST(HostTest, AButtonBesideAFieldStaysBesideItAndTheOthersGoToTheButtonBox) {
    PlainDialog dialog(ids::kSyncSettingsDialog);
    // The findings are gathered in the callback and checked once the dialog has closed, so a
    // missing widget leads to a failed check and not to a null pointer.
    bool beside = false;
    QString name;
    QStringList inBox;
    WhenModal<QDialog>([&](QDialog* window) {
        auto* field = window->findChild<QWidget*>("syncFolder");
        auto* browse = window->findChild<QPushButton*>("syncBrowse");
        if (field != nullptr) {
            name = QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
        }
        if (field != nullptr && browse != nullptr) {
            // Both rectangles are mapped to the window, because positions relative to different
            // parents could not be compared.
            const QRect f(field->mapTo(window, QPoint()), field->size());
            const QRect b(browse->mapTo(window, QPoint()), browse->size());
            // Beside means wholly to the right with overlapping heights. A field from 10 to 30 and
            // a button from 12 to 34 pass, since 12 is less than 30 and 10 less than 34.
            beside = b.left() > f.right() && b.top() < f.bottom() && f.top() < b.bottom();
        }
        if (auto* box = window->findChild<QDialogButtonBox*>("buttonBox")) {
            for (QAbstractButton* button : box->buttons()) inBox << button->text();
        }
        Key(window, Qt::Key_Escape);
    });
    dialog.DoModal();
    EXPECT_TRUE(beside);
    // The label above the field names it, though the Browse button shares the field's row.
    EXPECT_EQ(name, "Sync folder:");
    // Two buttons remain in the box, and the Browse button is not one of them.
    EXPECT_EQ(inBox.size(), 2);
    EXPECT_FALSE(inBox.contains("&Browse..."));
}

TEST(HostTest, TheAboutBoxWrapsItsTextAndMayBeResized) {
    PlainDialog dialog(ids::kAboutDialog);
    WhenModal<QDialog>([&](QDialog* window) {
        auto* label = window->findChild<QLabel*>(ControlName(ids::kCreditsText));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->wordWrap());
        // Different limits mean that the width can change; a dialog of fixed size has equal ones.
        EXPECT_LT(window->minimumSize().width(), window->maximumSize().width());
        // Its whole text is shown at the width it has.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        Key(window, Qt::Key_Escape);
    });
    dialog.DoModal();
}

TEST(HostTest, TheAboutTextFitsItsBox) {
    PlainDialog dialog(ids::kAboutDialog);
    WhenModal<QDialog>([&](QDialog* window) {
        auto* label = window->findChild<QLabel*>(ControlName(ids::kCreditsText));
        ASSERT_NE(label, nullptr);
        // Measures with the label's own alignment and with wrapping on, as the label lays out its
        // text.
        const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
        const QFont fitted = vmqt::FontToFit(label->font(), label->rect(), flags, label->text());
        // The fitted font is measured, not the label's own, since FontToFit may have made it
        // smaller.
        EXPECT_LE(QFontMetrics(fitted).boundingRect(label->rect(), flags, label->text()).height(),
                  label->height());
        Key(window, Qt::Key_Escape);
    });
    dialog.DoModal();
}

TEST(TextTest, BytesShowAsUtf8OrElseAsWindows1252) {
    EXPECT_EQ(vmqt::ToQt("plain"), "plain");
    EXPECT_EQ(vmqt::ToQt("\xC3\xA9t\xC3\xA9"), QString::fromUtf8("\u00E9t\u00E9"));
    // The same word as above in Windows-1252. E9 followed by "t" is not valid UTF-8, so the whole
    // text is read the other way.
    EXPECT_EQ(vmqt::ToQt("\xE9t\xE9"), QString::fromUtf8("\u00E9t\u00E9"));
    EXPECT_EQ(vmqt::ToQt("\x93quoted\x94"), QString::fromUtf8("\u201Cquoted\u201D"));
    // Overlong forms and surrogates are not UTF-8.
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
    // These bytes would stand for U+D800, half of a surrogate pair, which UTF-8 does not allow.
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x93\x9A"));
    EXPECT_EQ(vmqt::FromQt(QString::fromUtf8("\u00E9")), "\xC3\xA9");
    // Byte offsets map to character offsets.
    EXPECT_EQ(vmqt::CharIndexOfByte("a\xC3\xA9z", 3), 2);
    // This text is not valid UTF-8, so each byte is one character and byte 2 is character 2.
    EXPECT_EQ(vmqt::CharIndexOfByte("a\xE9z", 2), 2);
    // QString counts UTF-16 units, and a four-byte letter takes two of them: one for "a" plus two
    // makes 3.
    EXPECT_EQ(vmqt::CharIndexOfByte("a\xF0\x9F\x93\x9Az", 5), 3);
    // An offset past the end gives the length of the text.
    EXPECT_EQ(vmqt::CharIndexOfByte("abc", 99), 3);
}

TEST(TextTest, ALongTextIsShownShortenedAtALetterBoundary) {
    // The ellipsis is added only when something was left out: "abcd" with a limit of 4 stays as it
    // is, and "abcde" becomes "abcd" and the ellipsis.
    const QString more(QChar(0x2026));
    const struct {
        const char* bytes;
        // Counts bytes of the source text, not characters shown, and does not include the
        // ellipsis.
        std::size_t limit;
        QString shown;
    } cases[] = {
        {"abcd", 4, "abcd"},
        {"abcde", 4, "abcd" + more},
        // A two-byte and a four-byte letter that the limit would split are left out whole.
        {"abc\xC3\xA9z", 4, "abc" + more},
        {"a\xF0\x9F\x93\x9A"
         "bc",
         3, "a" + more},
        // Windows-1252 text is cut at the limit or at most three bytes before it.
        {"\x93quoted\x94 text", 8, QString::fromUtf8("\u201Cquoted\u201D") + more},
        {"\xA9\xA9\xA9\xA9\xA9\xA9", 5, QString::fromUtf8("\u00A9\u00A9") + more},
    };
    // In "abc\xC3\xA9z" a cut at 4 would fall between C3 and A9, so it moves back to 3. In the
    // last case every A9 looks like the inside of a UTF-8 letter, so the cut moves back from 5 by
    // the full three bytes and leaves two signs. In the quoted text byte 8 is a blank, so the cut
    // stays there.
    for (const auto& c : cases) {
        EXPECT_EQ(vmqt::ToQtShown(c.bytes, c.limit), c.shown) << c.bytes;
    }
}

}  // namespace

namespace {

TEST(FileDialogTest, TheDialogHasTheProgramsTitleFilterNameAndOverwritePrompt) {
    TempDir dir;
    struct Case {
        bool open;
        DWORD flags;
        bool confirms;
    };
    // A save with the overwrite flag, a save without it, and an open, which has no prompt to ask
    // about.
    const Case cases[] = {{false, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, true},
                          {false, OFN_HIDEREADONLY, false},
                          {true, OFN_HIDEREADONLY, false}};
    for (const Case& c : cases) {
        FileDialogRequest request;
        request.open = c.open;
        request.title = "Export Set";
        // Pairs of description and pattern separated by bars, with two bars at the end.
        request.filter = "Vellumark Data Files|*.VLM||";
        request.initialName = "default";
        request.defaultExtension = "VLM";
        request.flags = c.flags;
        // The chosen file exists already, so the save cases are the ones in which a prompt would
        // matter.
        WriteFileBytes(dir.File("chosen.VLM"), "[G]\n");
        QStringList seen;
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            seen << dialog->windowTitle() << dialog->nameFilters().join(";");
            seen << (dialog->acceptMode() == QFileDialog::AcceptSave ? "save" : "open");
            // The prompt for an existing file is Qt's, when the user accepts a save.
            if (dialog->acceptMode() == QFileDialog::AcceptSave) {
                // Has to be recorded before the option is changed further down.
                seen << (dialog->testOption(QFileDialog::DontConfirmOverwrite) ? "no prompt"
                                                                               : "prompt");
            }
            EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "default");
            dialog->setDirectory(QString::fromStdString(dir.path()));
            // Accepting an existing file would otherwise open Qt's question as another modal box,
            // and nothing here would answer it.
            dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("chosen.VLM");
            // QFileDialog's accept is protected, so it is called through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const auto path = TestHost().FileDialog(request);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, dir.File("chosen.VLM"));
        QStringList wanted = {"Export Set", "Vellumark Data Files (*.VLM)",
                              c.open ? "open" : "save"};
        // An open dialog recorded only three entries, so the prompt is expected for saves alone.
        if (!c.open) wanted << (c.confirms ? "prompt" : "no prompt");
        EXPECT_EQ(seen, wanted);
    }
}

}  // namespace

namespace {

TEST(FileDialogTest, TheFolderDialogShowsFoldersOnlyAndGivesTheChosenFolder) {
    TempDir dir;
    // The dialog selects an existing folder, so it is made before the dialog opens.
    std::filesystem::create_directory(dir.File("shared"));
    FileDialogRequest request;
    request.folder = true;
    request.title = "Sync Folder";
    // For a folder request this is the folder to start in.
    request.initialName = dir.path();
    bool foldersOnly = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        // Both are needed: the mode decides what can be chosen, the option what is listed.
        foldersOnly = dialog->fileMode() == QFileDialog::Directory &&
                      dialog->testOption(QFileDialog::ShowDirsOnly);
        dialog->selectFile(QString::fromStdString(dir.File("shared")));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto path = TestHost().FileDialog(request);
    EXPECT_TRUE(foldersOnly);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, dir.File("shared"));
}

// A main window that counts its timers and the changes of its watched folder.
class Watcher : public CDialog {
  public:
    Watcher() : CDialog(ids::kMainDialog) {}
    void OnTimer(UINT id) override {
        ++ticks;
        // The timer ends itself from inside its own handler at the second tick, so the count must
        // stay at 2.
        if (id == 7 && ticks == 2) KillTimer(7);
    }
    void OnFolderChanged() override { ++changes; }
    void OnClose() override { EndDialog(IDCANCEL); }
    int ticks = 0;
    int changes = 0;
};

// Lets the event loop run until the condition holds, two seconds at most.
bool WaitFor(const std::function<bool()>& condition) {
    // 200 rounds of 10 ms. qWait runs the event loop, without which no timer tick or folder change
    // would arrive.
    for (int i = 0; i < 200 && !condition(); ++i) QTest::qWait(10);
    return condition();
}

TEST(HostTest, TimersRepeatUntilKilledAndTheFolderWatchSeesFilesArriveAndGo) {
    TempDir dir;
    Watcher window;
    RunMain(window, [&](QWidget&) {
        // The id has to be the 7 that OnTimer looks for, or the timer would never be killed.
        window.SetTimer(7, 10);
        ASSERT_TRUE(window.WatchFolder(dir.path()));
        EXPECT_TRUE(WaitFor([&] { return window.ticks == 2; }));
        // Six periods of the 10 ms timer, in which one still running would have ticked again.
        QTest::qWait(60);
        EXPECT_EQ(window.ticks, 2);
        // A file written whole by rename, as the sync engines and the program write theirs.
        WriteFileBytes(dir.File(".partial"), "x");
        std::filesystem::rename(dir.File(".partial"), dir.File("a.vellumark.json"));
        // Asks for more than none and not for an exact number, since writing and renaming may be
        // told as several changes.
        EXPECT_TRUE(WaitFor([&] { return window.changes > 0; }));
        // Taken before the file is removed, so that only a change after this point satisfies the
        // next wait.
        const int seen = window.changes;
        std::filesystem::remove(dir.File("a.vellumark.json"));
        EXPECT_TRUE(WaitFor([&] { return window.changes > seen; }));
        // An ended watch tells nothing more.
        window.WatchFolder({});
        const int ended = window.changes;
        WriteFileBytes(dir.File("b.vellumark.json"), "y");
        QTest::qWait(100);
        EXPECT_EQ(window.changes, ended);
        // A folder that does not exist is refused with false.
        EXPECT_FALSE(window.WatchFolder(dir.File("no-such-folder")));
    });
}

}  // namespace
