#pragma once
// The host of a process without a window: the few boxes the shared code shows (a file that
// cannot be read, a wrong format) become lines for the caller, every question is answered
// OK, and nothing is ever shown or launched.

#include <functional>
#include <string>

namespace cli {

// Installs the host unless one is installed already. Boxes go to sink (standard error when
// none is given).
void UseWindowlessHost(std::function<void(const std::string& text)> sink);
// The boxes told since the last call, and forgets them.
std::string TakeToldBoxes();

}  // namespace cli
