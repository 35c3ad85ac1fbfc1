#pragma once
// A site's own icon decoded from its file's bytes: PNG, ICO, GIF, JPEG and WebP through Qt's
// image readers, SVG through Qt's SVG renderer (which runs no script and the program only keeps
// SVGs that load nothing from outside), never larger than 256 pixels a side.

#include <QIcon>
#include <string>

namespace vmqt {

// The icon at 16, 32 and 64 pixels; a null icon for bytes that do not decode.
QIcon DecodeSiteIcon(const std::string& bytes);

}  // namespace vmqt
