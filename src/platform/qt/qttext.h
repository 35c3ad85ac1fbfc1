#pragma once
// The program's texts are bytes: valid UTF-8 is shown as UTF-8, anything else as Windows-1252
// (set files written on Windows). Texts the user did not change go back as the original bytes.

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "platform/ui/wnd.h"

namespace vmqt {

QString ToQt(std::string_view bytes);
// What Qt is asked to lay out and paint of a text that may be very long: the whole text when it
// has at most limit bytes, else its first bytes up to a character boundary and "\u2026". Laying
// out megabytes takes Qt seconds; the text itself stays whole wherever it is kept. A shortened
// text is read as UTF-8 or Windows-1252 by the part shown.
QString ToQtShown(std::string_view bytes, std::size_t limit);
// Limits for one line of a list, a tip, a label or a box's line, and for a read-only edit box.
inline constexpr std::size_t kShownLine = 2048;
inline constexpr std::size_t kShownBox = 32000;
std::string FromQt(const QString& text);
// Index into ToQt(bytes) of the character that starts at byte offset (rounded down to a
// character boundary); offsets past the end give the length.
int CharIndexOfByte(std::string_view bytes, int offset);

// The font a LOGFONT describes: empty face and height 0 take the desktop's default UI font.
QFont FontFromLogFont(const LOGFONT& font);

}  // namespace vmqt

namespace vmqt {

// A text of res/ as the user's language has it (res::Tr), shown as ToQt shows bytes. Texts the
// translations do not hold (names, addresses, paths) are shown as they are.
QString ToQtTr(std::string_view bytes);
// The same for a text that may be very long (see ToQtShown).
QString ToQtTrShown(std::string_view bytes, std::size_t limit);

}  // namespace vmqt
