#pragma once
// The program's pictures as XPM data, drawn in res/icons/: icons by resource id and edge
// length, and the image strips of toolbars.

#include "platform/ground/types.h"

namespace res {

// The picture of an icon resource drawn at exactly size pixels (16, 32 or 48), or null.
const char* const* IconPicture(int iconId, int size);
// The strip of a toolbar resource's images, side by side, or null.
const char* const* ToolbarPicture(UINT toolbarId);

}  // namespace res
