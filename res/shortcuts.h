#pragma once
// Keyboard shortcuts of menu commands, as key sequence texts a host understands ("Ctrl+F").

#include "platform/ground/types.h"

namespace res {

// The shortcut of a menu command, or null when it has none.
const char* Shortcut(UINT command);

}  // namespace res
