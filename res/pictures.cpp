#include "res/pictures.h"

#include "res/ids.h"

// The pictures are XPM, which is C; each file defines one array.
#include "res/icons/bookmark-133-16.xpm"
#include "res/icons/bookmark-133-32.xpm"
#include "res/icons/bookmark-135-16.xpm"
#include "res/icons/bookmark-135-32.xpm"
#include "res/icons/toolbar-156.xpm"
#include "res/icons/vectors.h"
#include "res/icons/vellumark-16.xpm"
#include "res/icons/vellumark-32.xpm"
#include "res/icons/vellumark-48.xpm"

namespace res {
namespace {

struct IconPictures {
    int id;
    const char* const* small;   // 16 pixels
    const char* const* normal;  // 32 pixels
    const char* const* large;   // 48 pixels; only the application icon has one
};

constexpr IconPictures kIcons[] = {
    {ids::kAppIcon, vellumark_16, vellumark_32, vellumark_48},
    {ids::kOldBookmarkIcon, bookmark_133_16, bookmark_133_32, nullptr},
    {ids::kBookmarkIcon, bookmark_135_16, bookmark_135_32, nullptr},
};

}  // namespace

const char* const* IconPicture(int iconId, int size) {
    for (const IconPictures& icon : kIcons) {
        if (icon.id != iconId) continue;
        if (size == 16) return icon.small;
        if (size == 32) return icon.normal;
        if (size == 48) return icon.large;
        return nullptr;
    }
    return nullptr;
}

const char* const* ToolbarPicture(UINT toolbarId) {
    return toolbarId == ids::kMainToolbar ? toolbar_156 : nullptr;
}

const char* IconVector(int iconId) {
    switch (iconId) {
        case ids::kAppIcon:
            return svg_app;
        case ids::kOldBookmarkIcon:
            return svg_bookmark_133;
        case ids::kBookmarkIcon:
            return svg_bookmark_135;
        default:
            return nullptr;
    }
}

const char* ToolbarVector(UINT toolbarId, int index) {
    constexpr int count = static_cast<int>(sizeof svg_toolbar_156 / sizeof svg_toolbar_156[0]);
    if (toolbarId != ids::kMainToolbar || index < 0 || index >= count) return nullptr;
    return svg_toolbar_156[index];
}

const char* IconThemeName(int iconId) {
    // The old-fashioned picture is a choice of its own; the new one is a web page.
    return iconId == ids::kBookmarkIcon ? "text-html" : nullptr;
}

}  // namespace res
