#pragma once
// The state a store keeps of its last sync, packed when it is large: a whole machine file of a
// big collection is tens of megabytes, and the store writes it with every sync.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vmsync {

// States up to this size are kept as they are (readable in the store); larger ones packed.
inline constexpr std::size_t kPackFromBytes = 1024 * 1024;
// An unpacked state larger than this is no state this program wrote.
inline constexpr std::size_t kMaxStateBytes = 1024u * 1024 * 1024;

// The bytes packed with Zstandard (a frame with its size and a checksum).
std::string PackState(std::string_view bytes);
// The bytes again; empty for anything that is not a whole, undamaged frame of PackState's.
std::optional<std::string> UnpackState(std::string_view packed);

}  // namespace vmsync
