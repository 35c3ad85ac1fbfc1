#pragma once
// What the machine file's writer and its two readers share inside the sync library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sync/state.h"

namespace vmsync {

// Larger numbers lose precision in many JSON readers, and keep the clock's arithmetic in range.
inline constexpr std::int64_t kMaxWallMs = (std::int64_t{1} << 53) - 1;

// Why a file is skipped before either reader looks at it (too large, or empty); nullopt when
// it is to be read.
std::optional<std::string> RefusedUnread(std::string_view bytes);

// The one-pass reader: the state of a file of the usual shape, nullopt at anything unusual
// (the general reader then reads the file and says why it is skipped).
std::optional<MachineState> ReadInOnePass(std::string_view bytes);

}  // namespace vmsync
