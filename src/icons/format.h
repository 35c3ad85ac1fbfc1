#pragma once
// The icon formats a site's icon may come in, and the checks every icon passes before it is
// kept: at most kMaxIconBytes, a picture of at most kMaxIconSide pixels a side, its file's
// structure whole (a PNG's chunks and their checksums, an ICO's entries inside the file), and an
// SVG without scripts or anything from outside it.

#include <cstddef>
#include <string>
#include <string_view>

namespace icons {

inline constexpr std::size_t kMaxIconBytes = 100 * 1000;
inline constexpr int kMaxIconSide = 256;

enum class IconFormat { None, Png, Ico, Gif, Jpeg, Webp, Svg };

// The format the bytes start like (their magic numbers; an SVG by its root element).
IconFormat SniffIconFormat(std::string_view bytes);

struct CheckedIcon {
    IconFormat format = IconFormat::None;  // None: not to be kept
    int width = 0;                         // 0 for an SVG without a size of its own
    int height = 0;
};
// The bytes as an icon that may be kept and shown, or None.
CheckedIcon CheckIcon(std::string_view bytes);
inline bool IsKeepableIcon(std::string_view bytes) {
    return CheckIcon(bytes).format != IconFormat::None;
}

// The MIME type of a format ("image/png"), for data URIs.
const char* IconMimeType(IconFormat format);

}  // namespace icons
