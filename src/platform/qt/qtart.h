#pragma once
// The program's pictures, as the resources in res/ hold them, for windows, lists and toolbars.

#include <QIcon>
#include <QPixmap>

#include "platform/ui/wnd.h"

namespace vmqt {

// Icon resource id at an edge length in pixels; null when the resources have no such icon.
QPixmap ResourcePixmap(HICON icon, int size);
// Every size of an icon resource, for windows and views.
QIcon ResourceIcon(HICON icon);
// Image index of a toolbar resource's strip; null when there is none.
QPixmap ToolbarImage(UINT toolbarId, int index);

}  // namespace vmqt
