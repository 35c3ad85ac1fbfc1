/*
 * Turns picture resources into Qt pixmaps and icons. Picture is the common source for windows and
 * lists: it tries hand-drawn pixels, then the vector drawing, then a scaled 32-pixel picture, and
 * ResourcePixmap and ResourceIcon build on it. Toolbar buttons take another path, cut from a strip
 * and completed with vector drawings in the outline colour. Two function-local maps keep pixmaps
 * for the life of the process and have no lock.
 */
#include "platform/qt/qtart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <utility>

#include "platform/qt/qtsiteicon.h"
#include "platform/ui/bytespicture.h"
#include "res/pictures.h"

namespace vmqt {
namespace {

// The sizes besides the hand-drawn ones that an icon carries, for lists, toolbars and
// doubled screens.
constexpr int kVectorSizes[] = {16, 24, 32, 48, 64, 96, 128};

// Gives a null pixmap for a missing or unreadable drawing, which callers test to fall back or to
// leave that size out.
QPixmap Rendered(const char* svg, int pixels) {
    if (svg == nullptr) return {};
    QSvgRenderer renderer{QByteArray(svg)};
    if (!renderer.isValid()) return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so the background must be cleared before the drawing is
    // blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

// Hand-drawn pixels where they exist at exactly this size, else the vector drawing.
QPixmap Picture(HICON icon, int pixels) {
    if (const char* const* xpm = res::IconPicture(icon, pixels)) return QPixmap(xpm);
    if (const QPixmap drawn = Rendered(res::IconVector(icon), pixels); !drawn.isNull()) {
        return drawn;
    }
    if (const char* const* fallback = res::IconPicture(icon, 32)) {
        return QPixmap(fallback).scaled(pixels, pixels, Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation);
    }
    return {};
}

qreal ScreenScale() {
    return qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
}

}  // namespace

QPixmap ResourcePixmap(HICON icon, int size) {
    static std::map<std::pair<HICON, int>, QPixmap> cache;
    const qreal scale = ScreenScale();
    // The key uses real pixels, because Picture chooses by them: size 16 at scale 1.5 looks for a
    // 24-pixel picture. An icon that is not found is cached as a null pixmap and not searched for
    // again.
    const int pixels = qRound(size * scale);
    const auto key = std::make_pair(icon, pixels);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QPixmap pixmap = Picture(icon, pixels);
    pixmap.setDevicePixelRatio(scale);
    cache.emplace(key, pixmap);
    return pixmap;
}

QIcon ResourceIcon(HICON icon) {
    QIcon result;
    for (const int size : kVectorSizes) {
        const QPixmap pixmap = Picture(icon, size);
        if (!pixmap.isNull()) result.addPixmap(pixmap);
    }
    if (res::IconPicture(icon, 48) != nullptr)
        result.addPixmap(QPixmap(res::IconPicture(icon, 48)));
    return result;
}

QIcon ListIcon(HICON icon) {
    // An icon handle may stand for picture bytes instead of a resource; those are decoded and
    // neither the resources nor the theme are asked.
    if (const auto bytes = BytesOfPicture(icon)) return DecodeSiteIcon(*bytes);
    const QIcon ours = ResourceIcon(icon);
    const char* themed = res::IconThemeName(icon);
    return themed != nullptr ? QIcon::fromTheme(QString::fromLatin1(themed), ours) : ours;
}

QPixmap ToolbarImage(UINT toolbarId, int index) {
    const char* const* picture = res::ToolbarPicture(toolbarId);
    if (picture == nullptr || index < 0) return {};
    static std::map<UINT, QPixmap> strips;
    auto it = strips.find(toolbarId);
    if (it == strips.end()) it = strips.emplace(toolbarId, QPixmap(picture)).first;
    const QPixmap& strip = it->second;
    constexpr int kImage = 16;
    // Refuses an image that would reach past the strip's right edge: in a strip 64 wide, index 3
    // ends at 64 and passes, index 4 would end at 80.
    if ((index + 1) * kImage > strip.width()) return {};
    return strip.copy(index * kImage, 0, kImage, kImage);
}

QIcon ToolbarIcon(UINT toolbarId, int index, const QColor& outline) {
    // Our pictures are outlined in black; on a dark bar the outlines take the bar's text colour,
    // so every button keeps its shape.
    const bool black = outline == QColor(Qt::black);
    QIcon ours;
    QPixmap pixels = ToolbarImage(toolbarId, index);
    if (!pixels.isNull() && !black) {
        QImage image = pixels.toImage().convertToFormat(QImage::Format_ARGB32);
        const QRgb ink = outline.rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Only fully opaque pure black counts as outline; other dark or half-transparent
                // pixels keep their colour. The ink from rgb() is opaque as well.
                if (line[x] == qRgba(0, 0, 0, 255)) line[x] = ink;
            }
        }
        pixels = QPixmap::fromImage(image);
    }
    if (!pixels.isNull()) ours.addPixmap(pixels);
    const char* vector = res::ToolbarVector(toolbarId, index);
    QByteArray drawing = vector != nullptr ? QByteArray(vector) : QByteArray();
    if (!black) {
        // The quotes are part of the match, so "#000" does not hit the start of a longer colour
        // such as "#0000ff".
        const QByteArray ink = "\"" + outline.name().toLatin1() + "\"";
        drawing.replace("\"#000\"", ink).replace("\"#000000\"", ink);
    }
    for (const int size : kVectorSizes) {
        // Size 16 is left to the strip's own pixels.
        if (size == 16 || drawing.isEmpty()) continue;
        const QPixmap drawn = Rendered(drawing.constData(), size);
        if (!drawn.isNull()) ours.addPixmap(drawn);
    }
    return ours;
}

QColor ToolbarOutline(const QPalette& palette) {
    // Lightness runs from 0 to 255, so the lower half counts as dark.
    return palette.color(QPalette::Window).lightness() < 128 ? palette.color(QPalette::WindowText)
                                                             : QColor(Qt::black);
}

}  // namespace vmqt
