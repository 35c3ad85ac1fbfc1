// The pictures: our own at every size without doubling pixels, the theme's where one fits.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <filesystem>

#include "platform/qt/qtart.h"
#include "res/ids.h"
#include "support/files.h"
#include "support/folders.h"

namespace {

// How many pixels differ from their neighbour to the right in every pair: a picture blown up
// from half its size has each pixel twice, so every second pair is equal.
bool LooksPixelDoubled(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            if (image.pixel(x, y) != image.pixel(x + 1, y)) return false;
        }
    }
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(x, y + 1)) return false;
        }
    }
    return true;
}

TEST(ArtTest, EveryPictureIsDrawnAtEverySizeWithoutDoubledPixels) {
    for (const int size : {16, 24, 32, 48}) {
        SCOPED_TRACE(size);
        for (const int icon : {ids::kAppIcon, ids::kOldBookmarkIcon, ids::kBookmarkIcon}) {
            const QPixmap pixmap = vmqt::ResourceIcon(icon).pixmap(QSize(size, size), 1.0);
            ASSERT_EQ(pixmap.size(), QSize(size, size)) << icon;
            if (size > 16) {
                EXPECT_FALSE(LooksPixelDoubled(pixmap.toImage())) << icon;
            }
        }
        for (int index = 1; index < 14; ++index) {
            const QIcon icon = vmqt::ToolbarIcon(ids::kMainToolbar, index, 0);
            const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
            ASSERT_EQ(pixmap.size(), QSize(size, size)) << index;
            if (size > 16) {
                EXPECT_FALSE(LooksPixelDoubled(pixmap.toImage())) << index;
            }
        }
    }
    // On a doubled screen a 16-pixel button gets a picture of 32 real pixels.
    const QPixmap doubled = vmqt::ToolbarIcon(ids::kMainToolbar, 1, 0).pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(doubled.size(), QSize(32, 32));
    EXPECT_FALSE(LooksPixelDoubled(doubled.toImage()));
}

TEST(ArtTest, TheDesktopThemesIconReplacesOursWhereOneFits) {
    TempDir themes;
    const std::string folder = themes.File("plain/16x16/actions");
    std::filesystem::create_directories(folder);
    WriteFileBytes(themes.File("plain/index.theme"),
                   "[Icon Theme]\nName=Plain\nDirectories=16x16/actions\n\n"
                   "[16x16/actions]\nSize=16\nType=Fixed\n");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(folder + "/folder-new.png")));
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(themes.path())});
    QIcon::setThemeName(QStringLiteral("plain"));

    const QIcon addGroup = vmqt::ToolbarIcon(ids::kMainToolbar, 1, ids::kAddGroup);
    EXPECT_EQ(addGroup.name(), "folder-new");
    EXPECT_EQ(addGroup.pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::red).rgb());
    // Delete Group has no fitting name, and the theme's Add URL icon is missing: ours show.
    EXPECT_TRUE(vmqt::ToolbarIcon(ids::kMainToolbar, 2, ids::kDeleteGroup).name().isEmpty());
    const QIcon addUrl = vmqt::ToolbarIcon(ids::kMainToolbar, 7, ids::kAddUrl);
    EXPECT_NE(addUrl.pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::red).rgb());
    EXPECT_FALSE(addUrl.pixmap(16, 16).isNull());

    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(name);
}

}  // namespace
