#pragma once
// Well-formed UTF-8, the one rule every reader and the window share: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut short.

#include <cstddef>
#include <string_view>

// Whether every byte belongs to a well-formed sequence (an empty text is).
bool IsValidUtf8(std::string_view bytes);

// The length of the well-formed sequence that starts at bytes[at]: 1 for an ASCII byte, 2 to 4
// for a longer character, 0 when none starts there (or at is past the end).
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at);
