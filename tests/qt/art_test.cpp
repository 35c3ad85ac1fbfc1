// The pictures: our own at every size without doubling pixels, drawn to suit a dark bar; the
// theme's in the list where one fits.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPalette>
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
            const QIcon icon = vmqt::ToolbarIcon(ids::kMainToolbar, index);
            const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
            ASSERT_EQ(pixmap.size(), QSize(size, size)) << index;
            if (size > 16) {
                EXPECT_FALSE(LooksPixelDoubled(pixmap.toImage())) << index;
            }
        }
    }
    // On a doubled screen a 16-pixel button gets a picture of 32 real pixels.
    const QPixmap doubled = vmqt::ToolbarIcon(ids::kMainToolbar, 1).pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(doubled.size(), QSize(32, 32));
    EXPECT_FALSE(LooksPixelDoubled(doubled.toImage()));
}

TEST(ArtTest, TheToolbarKeepsOurPicturesWhereTheThemeHasSomeAndTheListTakesTheThemes) {
    TempDir themes;
    const std::string folder = themes.File("plain/16x16/actions");
    std::filesystem::create_directories(folder);
    WriteFileBytes(themes.File("plain/index.theme"),
                   "[Icon Theme]\nName=Plain\nDirectories=16x16/actions\n\n"
                   "[16x16/actions]\nSize=16\nType=Fixed\n");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    for (const char* name : {"folder-new", "bookmark-new", "edit-delete", "text-html"}) {
        ASSERT_TRUE(red.save(QString::fromStdString(folder + "/" + name + ".png")));
    }
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(themes.path())});
    QIcon::setThemeName(QStringLiteral("plain"));

    // Every button, those the theme has a picture for too, shows ours: one look for the bar.
    for (int index = 1; index < 14; ++index) {
        const QIcon icon = vmqt::ToolbarIcon(ids::kMainToolbar, index);
        EXPECT_TRUE(icon.name().isEmpty()) << index;
        EXPECT_NE(icon.pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::red).rgb()) << index;
    }
    // The list's web page picture is the theme's.
    EXPECT_EQ(vmqt::ListIcon(ids::kBookmarkIcon).name(), "text-html");

    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(name);
}

TEST(ArtTest, OnADarkBarTheOutlinesTakeTheBarsTextColour) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    light.setColor(QPalette::WindowText, Qt::black);
    EXPECT_EQ(vmqt::ToolbarOutline(light), QColor(Qt::black));
    EXPECT_EQ(vmqt::ToolbarOutline(dark), QColor(0xE0, 0xE0, 0xE0));
    const auto blackPixels = [](const QIcon& icon, int size) {
        const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200 && c.lightness() < 30) ++count;
            }
        }
        return count;
    };
    for (int index = 1; index < 14; ++index) {
        for (const int size : {16, 32}) {
            EXPECT_GT(blackPixels(vmqt::ToolbarIcon(ids::kMainToolbar, index), size), 0)
                << index << " " << size;
            EXPECT_EQ(
                blackPixels(vmqt::ToolbarIcon(ids::kMainToolbar, index, vmqt::ToolbarOutline(dark)),
                            size),
                0)
                << index << " " << size;
        }
    }
}

}  // namespace
