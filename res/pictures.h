#pragma once
// The program's pictures as XPM data, drawn in res/icons/: icons by resource id and edge
// length, and the image strips of toolbars.

#include "platform/ground/types.h"

namespace res {

// The picture of an icon resource drawn at exactly size pixels (16, 32 or 48), or null.
const char* const* IconPicture(int iconId, int size);
// The strip of a toolbar resource's images, side by side, or null.
const char* const* ToolbarPicture(UINT toolbarId);

// The same pictures as SVG, for every other size and for doubled screens; null when none.
const char* IconVector(int iconId);
const char* ToolbarVector(UINT toolbarId, int index);

// The name of the desktop theme's icon that fits an icon resource, shown instead of our own
// picture when the theme has it; null when none fits.
const char* IconThemeName(int iconId);

}  // namespace res
