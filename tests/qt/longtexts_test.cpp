// Very long names and addresses: the window shows them shortened and answers at once, while
// the program keeps and hands on every byte.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "qt/mainwindow_fixture.h"
#include "qt/qttesting.h"
#include "res/ids.h"

namespace {

using mainwindow_test::MainWindowTest;

constexpr std::size_t kTenMegabytes = 10u << 20;

// Ten megabytes of text with a two-byte letter in it, so that a cut must keep letters whole.
std::string Huge(const std::string& start, char filler) {
    std::string text = start;
    text.reserve(kTenMegabytes + 16);
    while (text.size() < kTenMegabytes) {
        text += filler;
        if (text.size() % 1001 == 0) text += "\xC3\xA9";
    }
    return text;
}

qint64 Median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class LongTextTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_name = Huge("Huge ", 'n');
        m_url = Huge("https://long.example/", 'u');
        mainwindow_test::StoreBookmark("News", m_name, m_url);
    }
    std::string m_name;
    std::string m_url;
};

TEST_F(LongTextTest, TheWindowAppearsAndAnswersAtOnceAndKeepsEveryByte) {
    QElapsedTimer started;
    started.start();
    RunMainWindow([this, &started](QWidget& window) {
        window.repaint();
        const qint64 appeared = started.elapsed();
        QAbstractItemView* view = ShownList(window);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->model()->rowCount(), 4);
        const int row = 3;
        auto* address = window.findChild<QLineEdit*>(QStringLiteral("addressBox"));
        ASSERT_NE(address, nullptr);

        // A click on the long row, then on a short one, in every mode.
        std::vector<qint64> clicks;
        for (UINT mode :
             {ids::kViewLargeIcons, ids::kViewSmallIcons, ids::kViewList, ids::kViewDetails}) {
            Command(window, mode)->trigger();
            Settle();
            view = ShownList(window);
            for (int target : {row, 0}) {
                const QRect cell = view->visualRect(view->model()->index(target, 0));
                ASSERT_TRUE(cell.isValid()) << mode;
                QElapsedTimer timer;
                timer.start();
                Click(view->viewport(), cell.center());
                Settle();
                window.repaint();
                clicks.push_back(timer.elapsed());
            }
            Click(view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
            Settle();
            // What Qt shows is shortened, and says so.
            const QString cellText = view->model()->index(row, 0).data().toString();
            EXPECT_LT(cellText.size(), 10000) << mode;
            EXPECT_TRUE(cellText.startsWith("Huge nnn")) << mode;
            EXPECT_TRUE(cellText.endsWith(QChar(0x2026))) << mode;
            const QString tip = view->model()->index(row, 0).data(Qt::ToolTipRole).toString();
            EXPECT_LT(tip.size(), 20000) << mode;
            EXPECT_TRUE(tip.contains("\nhttps://long.example/uuu")) << mode;
            EXPECT_LT(address->text().size(), 40000) << mode;
            EXPECT_TRUE(address->text().startsWith("https://long.example/uuu")) << mode;
            EXPECT_TRUE(address->text().endsWith(QChar(0x2026))) << mode;
        }

        // The program keeps every byte, and hands the whole address on.
        EXPECT_EQ(g_listView->GetItemText(row, 0), m_name);
        EXPECT_EQ(g_listView->GetItemText(row, 1), m_url);
        EXPECT_EQ(g_addressEdit->GetWindowText(), m_url);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->text().toStdString(), m_url);

        const qint64 click = Median(clicks);
        std::printf(
            "10 MB name and address: window shown in %lld ms, a click answered in %lld ms "
            "(median of %zu)\n",
            static_cast<long long>(appeared), static_cast<long long>(click), clicks.size());
        // Generous, so a busy machine passes; laying out the whole texts takes many seconds.
        EXPECT_LT(appeared, 1500);
        EXPECT_LT(click, 300);
    });
    const auto stored = std::find_if(g_bookmarks.begin(), g_bookmarks.end(),
                                     [](const CBookmark& b) { return b.m_name.size() > 1000; });
    ASSERT_NE(stored, g_bookmarks.end());
    EXPECT_EQ(std::string(stored->m_url), m_url);
}

}  // namespace
