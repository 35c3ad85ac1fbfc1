#pragma once
// The program's pictures: the application icon (128), the bookmark icons (133, 135) and the
// images of toolbar 156, drawn in res/icons/.

#include <QIcon>
#include <QPixmap>

#include "platform/ui/wnd.h"

namespace vmqt {

// Icon resource id at an edge length in pixels (16 or 32; 128 also at 48). Null when unknown.
QPixmap ResourcePixmap(HICON icon, int size);
// Every size of an icon resource, for windows and views.
QIcon ResourceIcon(HICON icon);
// Image index of a toolbar resource's strip; null when there is none.
QPixmap ToolbarImage(UINT toolbarId, int index);

}  // namespace vmqt
