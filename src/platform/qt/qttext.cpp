/*
 * Converts between the program's byte strings and Qt's UTF-16 strings, and builds Qt fonts from
 * LOGFONT records. ToQt is the one decoder, and the shortened and translated forms end in it.
 * CharIndexOfByte makes the same choice of encoding, so its indices fit ToQt's result for the same
 * bytes.
 */
#include "platform/qt/qttext.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

#include "platform/ground/utf8.h"
#include "res/translation.h"

namespace vmqt {
namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their C1 code points.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString ToQt(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // One UTF-16 unit per byte, which is why CharIndexOfByte can return the byte offset itself for
    // such text.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Byte 0x93 takes entry 19, 0x201C; 0xE9 lies outside the table and stays 0x00E9.
        const char16_t unit = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t{c};
        text[static_cast<qsizetype>(i)] = QChar(unit);
    }
    return text;
}

QString ToQtShown(std::string_view bytes, std::size_t limit) {
    if (bytes.size() <= limit) return ToQt(bytes);
    // The first byte left out must not continue a letter that is kept (UTF-8 letters have at
    // most three such bytes).
    std::size_t end = limit;
    // With limit 2048 and a three-byte letter starting at 2047, byte 2048 is a continuation, so
    // end steps back to 2047 and the whole letter is dropped.
    for (int back = 0;
         back < 3 && end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80; ++back) {
        --end;
    }
    return ToQt(bytes.substr(0, end)) + QChar(0x2026);
}

std::string FromQt(const QString& text) {
    return text.toUtf8().toStdString();
}

int CharIndexOfByte(std::string_view bytes, int offset) {
    const std::size_t end = std::min(bytes.size(), static_cast<std::size_t>(std::max(offset, 0)));
    if (!IsValidUtf8(bytes)) return static_cast<int>(end);
    int index = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        // Stops before a character that the offset cuts: for a one-byte letter and then a two-byte
        // one, offset 2 gives index 1.
        if (i + length > end) break;
        index += length == 4 ? 2 : 1;  // characters beyond the BMP take two UTF-16 units
        i += length;
    }
    return index;
}

QFont FontFromLogFont(const LOGFONT& font) {
    QFont result = QApplication::font();
    if (!font.lfFaceName.empty()) result.setFamily(ToQt(font.lfFaceName));
    // The sign of the height is dropped; either way it becomes a size in pixels.
    if (font.lfHeight != 0) result.setPixelSize(std::abs(font.lfHeight));
    if (font.lfWeight > 0)
        result.setWeight(static_cast<QFont::Weight>(std::clamp(font.lfWeight, 1, 1000)));
    result.setItalic(font.lfItalic);
    result.setUnderline(font.lfUnderline);
    return result;
}

QString ToQtTr(std::string_view bytes) {
    return ToQt(res::Tr(std::string(bytes)));
}

QString ToQtTrShown(std::string_view bytes, std::size_t limit) {
    // A text over the limit is shortened without being looked up for a translation.
    if (bytes.size() > limit) return ToQtShown(bytes, limit);
    return ToQt(res::Tr(std::string(bytes)));
}

}  // namespace vmqt
