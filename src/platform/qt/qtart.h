#pragma once
// The program's pictures, as the resources in res/ hold them, for windows, lists and toolbars.

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

#include "platform/ui/wnd.h"

namespace vmqt {

// Icon resource id at an edge length in device-independent pixels, drawn for the screen's
// scale; null when the resources have no such icon.
QPixmap ResourcePixmap(HICON icon, int size);
// Every size of an icon resource, for windows and views: the hand-drawn pixels at their own
// sizes, the vector drawing at the others.
QIcon ResourceIcon(HICON icon);
// The same for a list's rows, or the desktop theme's icon where one fits.
QIcon ListIcon(HICON icon);
// Image index of a toolbar resource's strip at 16 pixels; null when there is none.
QPixmap ToolbarImage(UINT toolbarId, int index);
// A toolbar button's picture at every size, always our own so the bar looks of one piece; its
// black outlines drawn in outline instead.
QIcon ToolbarIcon(UINT toolbarId, int index, const QColor& outline = QColor(Qt::black));
// The outline colour that suits a palette: black, or on a dark window its text colour.
QColor ToolbarOutline(const QPalette& palette);

}  // namespace vmqt
