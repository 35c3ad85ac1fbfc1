#include "platform/qt/qttext.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

namespace vmqt {
namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their C1 code points.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the well-formed UTF-8 sequence at bytes[i], or 0 when there is none.
int SequenceLength(std::string_view bytes, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + static_cast<std::size_t>(length) > bytes.size()) return 0;
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (int k = 2; k < length; ++k) {
        const unsigned char c = at(i + static_cast<std::size_t>(k));
        if (c < 0x80 || c > 0xBF) return 0;
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const int length = SequenceLength(bytes, i);
        if (length == 0) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

QString ToQt(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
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
        const std::size_t length = static_cast<std::size_t>(SequenceLength(bytes, i));
        if (i + length > end) break;
        index += length == 4 ? 2 : 1;  // characters beyond the BMP take two UTF-16 units
        i += length;
    }
    return index;
}

QFont FontFromLogFont(const LOGFONT& font) {
    QFont result = QApplication::font();
    if (!font.lfFaceName.empty()) result.setFamily(ToQt(font.lfFaceName));
    if (font.lfHeight != 0) result.setPixelSize(std::abs(font.lfHeight));
    if (font.lfWeight > 0)
        result.setWeight(static_cast<QFont::Weight>(std::clamp(font.lfWeight, 1, 1000)));
    result.setItalic(font.lfItalic);
    result.setUnderline(font.lfUnderline);
    return result;
}

}  // namespace vmqt
