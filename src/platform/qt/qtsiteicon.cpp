/*
 * Turns the bytes of a picture file into a QIcon with pictures at 16, 32 and 64 pixels, or a null
 * icon when the bytes are refused. Length is checked before anything is parsed, then a look at the
 * head splits the work. SVG text is rendered afresh at each side, while other data goes to
 * QImageReader, from which one picture is chosen and scaled into transparent squares. No state is
 * kept between calls.
 */
#include "platform/qt/qtsiteicon.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vmqt {
namespace {

constexpr qsizetype kMaxBytes = 100 * 1000;
constexpr int kMaxSide = 256;
constexpr int kSides[] = {16, 32, 64};

bool LooksLikeSvg(const QByteArray& data) {
    // An svg tag that starts beyond the first 4096 bytes is not found, and the data then goes to
    // the raster readers.
    const QByteArray head = data.left(4096).trimmed();
    return head.startsWith('<') && head.toLower().contains("<svg");
}

QImage Square(const QImage& image, int side) {
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    // Centres the scaled picture: 64 x 32 at side 16 becomes 16 x 8, drawn at (0, 4).
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return canvas;
}

}  // namespace

QIcon DecodeSiteIcon(const std::string& bytes) {
    if (bytes.empty() || static_cast<qsizetype>(bytes.size()) > kMaxBytes) return {};
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QIcon icon;
    if (LooksLikeSvg(data)) {
        QSvgRenderer renderer(data);
        if (!renderer.isValid()) return {};
        for (const int side : kSides) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(8);  // megabytes: far above a 256 x 256 picture
    // Of an icon file's pictures the largest that is no larger than allowed.
    int best = -1;
    int bestSide = 0;
    // A count of 0 or less still gets one try; the cap of 64 bounds the loop for files that claim
    // more.
    const int count = std::min(std::max(reader.imageCount(), 1), 64);
    for (int i = 0; i < count; ++i) {
        if (count > 1 && !reader.jumpToImage(i)) break;
        const QSize size = reader.size();
        const int side = std::max(size.width(), size.height());
        // An unknown size is invalid and passes here; the check after read() bounds what was
        // really decoded.
        if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) continue;
        if (best == -1 || side > bestSide) {
            best = i;
            bestSide = side;
        }
    }
    if (best == -1) return {};
    // The loop left the reader at the last picture it looked at.
    if (count > 1) reader.jumpToImage(best);
    const QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) return {};
    for (const int side : kSides) icon.addPixmap(QPixmap::fromImage(Square(image, side)));
    return icon;
}

}  // namespace vmqt
