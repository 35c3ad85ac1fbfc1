// A set file opened from the desktop in the real window: the question shows the file, its
// three buttons, Merge the default; Import replaces the collection as Import Set does.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "model/collection.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "qt/mainwindow_fixture.h"
#include "qt/qttesting.h"
#include "res/filetexts.h"
#include "res/ids.h"
#include "support/files.h"
#include "support/folders.h"

namespace {

using mainwindow_test::MainWindowTest;

// Gives the same file to one running window three times and answers differently each time. The
// order matters, as every answer starts from the groups the one before left.
TEST_F(MainWindowTest, AnOpenedSetFileAsksImportMergeOrCancel) {
    TempDir dir;
    const std::string file = dir.File("links.VLM");
    WriteFileBytes(file, "[Alpha]\r\nFirst=http://alpha.example/1\r\n");
    RunMainWindow([&](QWidget&) {
        // The main window exists only while RunMainWindow runs the body, so the pointer is fetched
        // here and not kept.
        auto* main = static_cast<CDialog*>(AfxGetMainWnd());
        ASSERT_NE(main, nullptr);
        // Sets the watcher first, then hands the file over; the watcher checks the question and
        // presses the given button. shown proves that the question came up, as the checks inside
        // would otherwise be skipped unnoticed.
        const auto answerWith = [&](int button) {
            bool shown = false;
            WhenModal<QDialog>([&](QDialog* dialog) {
                shown = true;
                EXPECT_EQ(dialog->windowTitle(), "Open Set File");
                auto* question = dialog->findChild<QLabel*>(QStringLiteral("openSetQuestion"));
                ASSERT_NE(question, nullptr);
                EXPECT_EQ(question->text().toStdString(), res::filetext::OpenSetQuestion(file));
                auto* import = dialog->findChild<QPushButton*>(QStringLiteral("openSetImport"));
                auto* merge = dialog->findChild<QPushButton*>(ControlName(IDOK));
                auto* cancel = dialog->findChild<QPushButton*>(ControlName(IDCANCEL));
                ASSERT_TRUE(import != nullptr && merge != nullptr && cancel != nullptr);
                EXPECT_EQ(import->text(), "&Import");
                EXPECT_EQ(merge->text(), "&Merge");
                // Merge has the focus and is the default: Enter only adds.
                EXPECT_TRUE(merge->isDefault());
                EXPECT_TRUE(merge->hasFocus());
                (button == ids::kOpenSetImport ? import : button == IDOK ? merge : cancel)->click();
            });
            Deliver([&] { main->OnHandOver(file); });
            Settle();
            EXPECT_TRUE(shown);
        };
        // Cancel leaves the two stored groups as they are.
        answerWith(IDCANCEL);
        EXPECT_EQ(g_groups, (std::vector<std::string>{"News", "Reference"}));
        // Merge adds the file's group after the existing ones.
        answerWith(IDOK);
        EXPECT_EQ(g_groups, (std::vector<std::string>{"News", "Reference", "Alpha"}));
        // Import drops News and Reference, although Merge had already added Alpha, and leaves the
        // file's single bookmark.
        answerWith(ids::kOpenSetImport);
        EXPECT_EQ(g_groups, std::vector<std::string>{"Alpha"});
        EXPECT_EQ(g_bookmarks.size(), 1u);
    });
}

}  // namespace
