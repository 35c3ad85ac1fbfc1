// A link dragged from a browser onto the real main window becomes a bookmark of the group on
// show; the drag is taken as a copy.

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <string>

#include "app/app.h"
#include "details/details.h"
#include "model/collection.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "qt/qttesting.h"

namespace {

// Runs the whole app on an empty group, sends its main window a drag and a drop as a browser
// would, and checks the result in memory and in the store. MozUrl builds the dropped bytes and
// StoredUrl reads the address back from the group's key. The store must be open and the key made
// before the app starts, and the store is closed only after the last read.
const std::string kNewsKey = "Software\\Tarvossen\\Vellumark\\URLs\\News";

// What Firefox puts in text/x-moz-url: UTF-16LE lines, the address and then the title.
QByteArray MozUrl(const QString& address, const QString& title) {
    const QString text = address + QLatin1Char('\n') + title;
    QByteArray bytes;
    // Low byte first: U+00E9 becomes E9 00, and the letter h becomes 68 00.
    for (const QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

std::string StoredUrl(const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kNewsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    std::vector<RegistryValue> values;
    RegListValues(key, values);
    RegCloseKey(key);
    for (RegistryValue& v : values) {
        // The value is cut at its first NUL; without one, find gives npos and substr keeps it all.
        // An unknown name or a key that does not open gives an empty string.
        if (v.name == name) return v.data.substr(0, v.data.find('\0'));
    }
    return {};
}

TEST(BrowserDrop, AMozUrlDropAddsABookmarkToTheGroupOnShow) {
    vmdetails::SetClock([] { return std::int64_t{0}; });
    ASSERT_TRUE(RegistryOpenStore("", true));
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kNewsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegCloseKey(key);
    ResetProgramState();
    BoxAnswerer boxes;
    bool entered = false;
    Qt::DropAction action = Qt::IgnoreAction;
    // Set before InitInstance, which runs the window and returns once it has closed. The lambda
    // holds references to this test's locals, so it is cleared afterwards.
    TestHost().onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
        Settle();
        QMimeData data;
        data.setData(QStringLiteral("text/x-moz-url"),
                     MozUrl(QStringLiteral("https://www.example.org/caf\u00E9"),
                            QStringLiteral("Caf\u00E9 page")));
        // The plain text carries the address alone, so the title expected below can come only from
        // the text/x-moz-url data.
        data.setText(QStringLiteral("https://www.example.org/caf\u00E9"));
        const QPoint at(60, 80);
        // A browser offers a move too; the window takes a copy only.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers at once, so the event's answer can be read on the next line.
        QApplication::sendEvent(&window, &enter);
        entered = enter.isAccepted();
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        action = drop.dropAction();
        Settle();
        window.close();
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    TestHost().onMainWindowShown = nullptr;
    EXPECT_TRUE(entered);
    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_TRUE(boxes.texts.empty());
    // The accented letter went in as UTF-16 and is held as UTF-8: U+00E9 is the bytes C3 A9.
    EXPECT_EQ(
        g_bookmarks,
        (CBookmarkArray{{"https://www.example.org/caf\xC3\xA9", "Caf\xC3\xA9 page", "News"}}));
    EXPECT_EQ(StoredUrl("Caf\xC3\xA9 page"), "https://www.example.org/caf\xC3\xA9");
    RegistryCloseStore();
}

}  // namespace
