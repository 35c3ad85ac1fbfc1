#pragma once
// The real main window over a small stored collection: started, driven by the test's steps
// once it is on the screen, then closed as the user would.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QWidget>
#include <functional>
#include <string>

#include "app/app.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "qt/qttesting.h"

namespace mainwindow_test {

inline const std::string kUrls = "Software\\Tarvossen\\Vellumark\\URLs\\";

inline void StoreBookmark(const std::string& group, const std::string& name,
                          const std::string& url) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kUrls + group, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, url.c_str(), static_cast<DWORD>(url.size() + 1));
    RegCloseKey(key);
}

// Starts the program on the open store, runs body on the shown window, then closes it as the
// user would.
inline void RunMainWindow(const std::function<void(QWidget&)>& body) {
    bool ran = false;
    TestHost().onMainWindowShown = [&](CDialog& dialog, QWidget& window) {
        ran = true;
        Settle();
        body(window);
        window.close();
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    };
    CBookmarkApp app;
    app.InitInstance();
    EXPECT_TRUE(ran);
}

// The window's action of a menu command.
inline QAction* Command(QWidget& window, UINT id) {
    return window.findChild<QAction*>(QStringLiteral("command-%1").arg(id));
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegistryOpenStore("", true));
        StoreBookmark("News", "BBC News", "https://news.example.com/");
        StoreBookmark("News", "Reuters", "https://www.reuters.com/");
        StoreBookmark("News", "Le Monde", "https://www.lemonde.fr/");
        StoreBookmark("Reference", "Wikipedia", "https://en.wikipedia.org/");
        StoreBookmark("Reference", "cppreference", "https://en.cppreference.com/");
        ResetProgramState();
        // Each test starts the window as a first session would, without a kept size or place.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/vellumark/window.ini"));
    }
    void TearDown() override {
        TestHost().onMainWindowShown = nullptr;
        RegistryCloseStore();
    }

    void RunMainWindow(const std::function<void(QWidget&)>& body) {
        mainwindow_test::RunMainWindow(body);
    }
    static QAction* Command(QWidget& window, UINT id) {
        return mainwindow_test::Command(window, id);
    }

    static QAbstractItemView* ShownList(QWidget& window) {
        auto* list = window.findChild<QStackedWidget*>(QStringLiteral("bookmarkList"));
        return list != nullptr ? qobject_cast<QAbstractItemView*>(list->currentWidget()) : nullptr;
    }

    static QStringList ShownNames(QWidget& window) {
        QStringList names;
        QAbstractItemView* view = ShownList(window);
        if (view == nullptr || view->model() == nullptr) return names;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            names.append(view->model()->index(row, 0).data().toString());
        }
        return names;
    }

    BoxAnswerer m_boxes;
};

}  // namespace mainwindow_test
