// The host's own behaviour, with small dialogs of the program's templates.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "platform/qt/qtcontrols.h"
#include "platform/qt/qthost.h"
#include "platform/qt/qttext.h"
#include "qt/qttesting.h"
#include "res/ids.h"

namespace {

// A main window (template 102 has the menu) that keeps what was dropped on it.
class DropTarget : public CDialog {
  public:
    DropTarget() : CDialog(ids::kMainDialog) {}
    void OnDropFiles(HDROP drop) override {
        ++drops;
        paths = drop->paths;
        DragFinish(drop);
    }
    void OnClose() override { EndDialog(IDCANCEL); }
    int drops = 0;
    std::vector<std::string> paths;
};

void RunMain(CDialog& dialog, const std::function<void(QWidget&)>& body) {
    TestHost().onMainWindowShown = [&](CDialog&, QWidget& window) {
        Settle();
        body(window);
        window.close();
    };
    dialog.DoModal();
    TestHost().onMainWindowShown = nullptr;
}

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
        const bool accepted = SendDrop(
            window, {QUrl::fromLocalFile("/tmp/first.URL"), QUrl("http://example.com/page.URL"),
                     QUrl("file:///tmp/with%20blank.URL"), QUrl("file:///tmp/caf%E9.URL")});
        EXPECT_TRUE(accepted);
    });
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
    EXPECT_EQ(dialog.drops, 1);
}

TEST(HostTest, ADropWithoutLocalFilesDeliversNothing) {
    DropTarget dialog;
    RunMain(dialog, [&](QWidget& window) {
        EXPECT_FALSE(SendDrop(window, {QUrl("http://example.com/"), QUrl("ftp://host/x.URL")}));
    });
    EXPECT_EQ(dialog.drops, 0);
}

// Dialog 131 (Add Group): records the edit box's state when it ends.
class EditDialog : public CDialog {
  public:
    explicit EditDialog(std::string start)
        : CDialog(ids::kAddGroupDialog), m_start(std::move(start)) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        GetDlgItem(ids::kNameEdit)->SetWindowText(m_start);
        GetDlgItem(ids::kNameEdit)->SetFocus();
        return FALSE;
    }
    void OnOK() override {
        ended = GetDlgItem(ids::kNameEdit)->GetWindowText();
        CDialog::OnOK();
    }
    void OnCancel() override {
        ended = GetDlgItem(ids::kNameEdit)->GetWindowText();
        CDialog::OnCancel();
    }
    std::string ended;

  private:
    std::string m_start;
};

void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

TEST(HostTest, ADialogHasItsCaptionSizeAndDefaultButtonAndTakesEnter) {
    EditDialog dialog("News");
    bool checked = false;
    WhenModal<QDialog>([&](QDialog* window) {
        checked = true;
        EXPECT_EQ(window->windowTitle(), "Add Group");
        const CRect size = dialog.DialogUnitsToPixels(0, 0, 186, 46);
        EXPECT_EQ(window->size(), QSize(size.Width(), size.Height()));
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("control-1"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(ok->text(), "OK");
        auto* edit = window->findChild<QLineEdit*>(ControlName(ids::kNameEdit));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "News");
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
        EXPECT_EQ(edit->text(), QString::fromUtf8("Caf\u00E9 \u20AC"));
        Key(window, Qt::Key_Escape);
    });
    kept.DoModal();
    EXPECT_EQ(kept.ended, "Caf\xE9 \x80");

    // What the user typed is UTF-8.
    EditDialog typed("Caf\xE9");
    WhenModal<QDialog>([&](QDialog* window) {
        auto* edit = window->findChild<QLineEdit*>(ControlName(ids::kNameEdit));
        ASSERT_NE(edit, nullptr);
        edit->setCursorPosition(edit->text().size());
        Key(edit, Qt::Key_S, QStringLiteral("s"));
        Key(window, Qt::Key_Escape);
    });
    typed.DoModal();
    EXPECT_EQ(typed.ended, "Caf\xC3\xA9s");
}

// Any dialog of the program's templates, shown as it comes.
class PlainDialog : public CDialog {
  public:
    explicit PlainDialog(UINT id) : CDialog(id) {}
};

TEST(HostTest, AOneLineLabelShowsItsWholeTextInAWiderFont) {
    PlainDialog dialog(ids::kEditUrlDialog);
    WhenModal<QDialog>([&](QDialog* window) {
        auto* label = window->findChild<QLabel*>(ControlName(ids::kSecondLabel));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Address:");
        const CRect box = dialog.DialogUnitsToPixels(7, 29, 28, 8);
        EXPECT_EQ(label->pos(), QPoint(box.left, box.top));
        EXPECT_GE(label->width(), box.Width());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("Address:"));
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
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    QFont font;
    font.setPointSizeF(10);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text) * 2 / 5;
    const QRect tight(0, 0, width, 2 * metrics.lineSpacing() + 2);
    ASSERT_GT(metrics.boundingRect(tight, flags, text).height(), tight.height());
    const QFont fitted = vmqt::FontToFit(font, tight, flags, text);
    EXPECT_LT(fitted.pointSizeF(), font.pointSizeF());
    EXPECT_GE(fitted.pointSizeF(), 7.5);
    EXPECT_LE(QFontMetrics(fitted).boundingRect(tight, flags, text).height(), tight.height());
    // Text that fits keeps its font.
    const QRect roomy(0, 0, width, 6 * metrics.lineSpacing());
    EXPECT_EQ(vmqt::FontToFit(font, roomy, flags, text).pointSizeF(), 10.0);
}

TEST(HostTest, TheAboutTextFitsItsBox) {
    PlainDialog dialog(ids::kAboutDialog);
    WhenModal<QDialog>([&](QDialog* window) {
        auto* label = window->findChild<QLabel*>(ControlName(ids::kCreditsText));
        ASSERT_NE(label, nullptr);
        const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
        const QFont fitted = vmqt::FontToFit(label->font(), label->rect(), flags, label->text());
        EXPECT_LE(QFontMetrics(fitted).boundingRect(label->rect(), flags, label->text()).height(),
                  label->height());
        Key(window, Qt::Key_Escape);
    });
    dialog.DoModal();
}

TEST(TextTest, BytesShowAsUtf8OrElseAsWindows1252) {
    EXPECT_EQ(vmqt::ToQt("plain"), "plain");
    EXPECT_EQ(vmqt::ToQt("\xC3\xA9t\xC3\xA9"), QString::fromUtf8("\u00E9t\u00E9"));
    EXPECT_EQ(vmqt::ToQt("\xE9t\xE9"), QString::fromUtf8("\u00E9t\u00E9"));
    EXPECT_EQ(vmqt::ToQt("\x93quoted\x94"), QString::fromUtf8("\u201Cquoted\u201D"));
    // Overlong forms and surrogates are not UTF-8.
    EXPECT_FALSE(vmqt::IsValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(vmqt::IsValidUtf8("\xED\xA0\x80"));
    EXPECT_TRUE(vmqt::IsValidUtf8("\xF0\x9F\x93\x9A"));
    EXPECT_EQ(vmqt::FromQt(QString::fromUtf8("\u00E9")), "\xC3\xA9");
    // Byte offsets map to character offsets.
    EXPECT_EQ(vmqt::CharIndexOfByte("a\xC3\xA9z", 3), 2);
    EXPECT_EQ(vmqt::CharIndexOfByte("a\xE9z", 2), 2);
    EXPECT_EQ(vmqt::CharIndexOfByte("a\xF0\x9F\x93\x9Az", 5), 3);
    EXPECT_EQ(vmqt::CharIndexOfByte("abc", 99), 3);
}

}  // namespace
