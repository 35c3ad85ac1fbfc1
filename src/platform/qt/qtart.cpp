#include "platform/qt/qtart.h"

#include <map>
#include <utility>

#include "res/pictures.h"

namespace vmqt {
namespace {

// An icon at a size it has no picture of is drawn from its 32-pixel picture.
const char* const* Picture(HICON icon, int size) {
    if (const char* const* exact = res::IconPicture(icon, size)) return exact;
    return res::IconPicture(icon, 32);
}

}  // namespace

QPixmap ResourcePixmap(HICON icon, int size) {
    static std::map<std::pair<HICON, int>, QPixmap> cache;
    const auto key = std::make_pair(icon, size);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QPixmap pixmap;
    if (const char* const* xpm = Picture(icon, size)) {
        pixmap = QPixmap(xpm);
        if (pixmap.width() != size) {
            pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
        }
    }
    cache.emplace(key, pixmap);
    return pixmap;
}

QIcon ResourceIcon(HICON icon) {
    QIcon result;
    for (int size : {16, 32, 48}) {
        if (size == 48 && res::IconPicture(icon, 48) == nullptr) continue;
        const QPixmap pixmap = ResourcePixmap(icon, size);
        if (!pixmap.isNull()) result.addPixmap(pixmap);
    }
    return result;
}

QPixmap ToolbarImage(UINT toolbarId, int index) {
    const char* const* picture = res::ToolbarPicture(toolbarId);
    if (picture == nullptr || index < 0) return {};
    static std::map<UINT, QPixmap> strips;
    auto it = strips.find(toolbarId);
    if (it == strips.end()) it = strips.emplace(toolbarId, QPixmap(picture)).first;
    const QPixmap& strip = it->second;
    constexpr int kImage = 16;
    if ((index + 1) * kImage > strip.width()) return {};
    return strip.copy(index * kImage, 0, kImage, kImage);
}

}  // namespace vmqt
