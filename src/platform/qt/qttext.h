#pragma once
// The program's texts are bytes: valid UTF-8 is shown as UTF-8, anything else as Windows-1252
// (set files written on Windows). Texts the user did not change go back as the original bytes.

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "platform/ui/wnd.h"

namespace vmqt {

bool IsValidUtf8(std::string_view bytes);
QString ToQt(std::string_view bytes);
std::string FromQt(const QString& text);
// Index into ToQt(bytes) of the character that starts at byte offset (rounded down to a
// character boundary); offsets past the end give the length.
int CharIndexOfByte(std::string_view bytes, int offset);

// The font a LOGFONT describes: empty face and height 0 take the desktop's default UI font.
QFont FontFromLogFont(const LOGFONT& font);

}  // namespace vmqt
