// Site icons in the real window: decoded from their bytes (PNG, ICO, GIF, SVG; never a picture
// over 256 pixels a side, never an SVG's outside reference), shown in every view mode at the
// list's size and twice that on a doubled screen, the bookmark icon where a site has none.

#include "store/siteicons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "mainwindow_fixture.h"
#include "platform/qt/qtsiteicon.h"
#include "res/ids.h"
#include "store/pending.h"
#include "support/iconbytes.h"

namespace mainwindow_test {
namespace {

QRgb CentrePixel(const QIcon& icon, int side, qreal ratio) {
    const QImage image = icon.pixmap(QSize(side, side), ratio).toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

TEST(DecodeSiteIcon, DecodesTheFormatsAtEachSize) {
    const QIcon png = vmqt::DecodeSiteIcon(iconbytes::Png(16, 16, 0xCC3333FFu));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(qRed(CentrePixel(png, 16, 1.0)), 0xCC);
    // A doubled screen gets 64 pixels for the large icons' 32.
    EXPECT_EQ(png.pixmap(QSize(32, 32), 2.0).width(), 64);
    const QIcon ico = vmqt::DecodeSiteIcon(iconbytes::Ico(
        {iconbytes::Png(16, 16, 0xCC3333FFu), iconbytes::Png(48, 48, 0x3333CCFFu)}, {16, 48}));
    ASSERT_FALSE(ico.isNull());
    // Of an icon file's pictures the largest is drawn.
    EXPECT_EQ(qBlue(CentrePixel(ico, 32, 1.0)), 0xCC);
    EXPECT_FALSE(vmqt::DecodeSiteIcon(iconbytes::Gif()).isNull());
    const QIcon svg = vmqt::DecodeSiteIcon(iconbytes::kSvg);
    ASSERT_FALSE(svg.isNull());
    EXPECT_EQ(qGreen(CentrePixel(svg, 32, 1.0)), 0x9d);
    for (const std::string& refused : {iconbytes::Png(300, 300), std::string("not a picture"),
                                       std::string(), iconbytes::Png(16, 16).substr(0, 60)})
        EXPECT_TRUE(vmqt::DecodeSiteIcon(refused).isNull());
}

class SiteIconsWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Kept as a command would keep them, stored before the window opens.
        ASSERT_TRUE(KeepSiteIcon("https://news.example.com/", iconbytes::Png(16, 16, 0xCC3333FFu)));
        ASSERT_TRUE(KeepSiteIcon("https://www.reuters.com/", iconbytes::kSvg));
        ASSERT_TRUE(KeepSiteIcon("https://www.lemonde.fr/", iconbytes::Png(32, 32, 0x3333CCFFu)));
        ASSERT_TRUE(WriteStored());
        ResetSiteIcons();
    }
    static bool WriteStored();
};

// The command's store write, as StoreCommandChanges does it.
bool SiteIconsWindowTest::WriteStored() {
    return StorePendingChanges();
}

TEST_F(SiteIconsWindowTest, EveryViewModeShowsTheSitesOwnIcons) {
    RunMainWindow([](QWidget& window) {
        for (const UINT mode :
             {ids::kViewLargeIcons, ids::kViewSmallIcons, ids::kViewList, ids::kViewDetails}) {
            Command(window, mode)->trigger();
            Settle();
            QAbstractItemView* view = ShownList(window);
            ASSERT_NE(view, nullptr);
            const QAbstractItemModel* model = view->model();
            ASSERT_EQ(model->rowCount(), 3);
            const auto icon = [&](int row) {
                return model->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
            };
            const int side = view->iconSize().width();
            EXPECT_EQ(side, mode == ids::kViewLargeIcons ? 32 : 16) << mode;
            EXPECT_EQ(qRed(CentrePixel(icon(0), side, 1.0)), 0xCC) << mode;
            EXPECT_EQ(qGreen(CentrePixel(icon(1), side, 1.0)), 0x9d) << mode;
            EXPECT_EQ(qBlue(CentrePixel(icon(2), side, 2.0)), 0xCC) << mode;
            EXPECT_EQ(icon(2).pixmap(QSize(side, side), 2.0).width(), 2 * side) << mode;
            // Drawn in the view, not only held by the model.
            const QImage shot = view->viewport()->grab().toImage();
            bool red = false;
            for (int y = 0; y < shot.height() && !red; ++y)
                for (int x = 0; x < shot.width() && !red; ++x)
                    red = shot.pixel(x, y) == qRgb(0xCC, 0x33, 0x33);
            EXPECT_TRUE(red) << mode;
        }
        // A group of sites without icons shows the bookmark icon.
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("groupSelector"));
        selector->setCurrentIndex(1);
        emit selector->activated(1);
        Settle();
        const QIcon plain =
            ShownList(window)->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_FALSE(plain.isNull());
    });
}

}  // namespace
}  // namespace mainwindow_test
