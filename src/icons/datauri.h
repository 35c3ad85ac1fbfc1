#pragma once
// Icons as data URIs ("data:image/png;base64,..."), as bookmark files carry them in ICON.

#include <optional>
#include <string>
#include <string_view>

namespace icons {

// The bytes of a base64 data URI of an image type; nothing for another URI, a broken one or one
// that would be larger than the largest icon kept.
std::optional<std::string> DecodeIconDataUri(std::string_view uri);
// The icon's bytes as a base64 data URI of its format's type.
std::string EncodeIconDataUri(std::string_view bytes);

}  // namespace icons
