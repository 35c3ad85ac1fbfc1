#pragma once
// The text of a toolbar tip as the tip request carries it back.

#include <string_view>

#include "platform/ui/wnd.h"

// Copies tip into the request's 80-byte field: at most 79 bytes and a terminator.
void CopyTipText(NMTTDISPINFO& info, std::string_view tip);
