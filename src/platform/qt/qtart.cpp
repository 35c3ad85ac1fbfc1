#include "platform/qt/qtart.h"

#include <map>
#include <utility>

// The pictures are XPM, which is C; each file defines one array.
#include "res/icons/bookmark-133-16.xpm"
#include "res/icons/bookmark-133-32.xpm"
#include "res/icons/bookmark-135-16.xpm"
#include "res/icons/bookmark-135-32.xpm"
#include "res/icons/toolbar-156.xpm"
#include "res/icons/vellumark-16.xpm"
#include "res/icons/vellumark-32.xpm"
#include "res/icons/vellumark-48.xpm"

namespace vmqt {
namespace {

const char* const* Picture(HICON icon, int size) {
    switch (icon) {
        case 128:
            return size == 16 ? vellumark_16 : size == 48 ? vellumark_48 : vellumark_32;
        case 133:
            return size == 16 ? bookmark_133_16 : bookmark_133_32;
        case 135:
            return size == 16 ? bookmark_135_16 : bookmark_135_32;
        default:
            return nullptr;
    }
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
        if (size == 48 && icon != 128) continue;
        const QPixmap pixmap = ResourcePixmap(icon, size);
        if (!pixmap.isNull()) result.addPixmap(pixmap);
    }
    return result;
}

QPixmap ToolbarImage(UINT toolbarId, int index) {
    if (toolbarId != 156 || index < 0) return {};
    static const QPixmap strip(toolbar_156);
    constexpr int kImage = 16;
    if ((index + 1) * kImage > strip.width()) return {};
    return strip.copy(index * kImage, 0, kImage, kImage);
}

}  // namespace vmqt
