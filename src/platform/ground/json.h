#pragma once
// A text as a JSON string, the one way every file and line of JSON the program writes has it.

#include <string>
#include <string_view>

// Appends text as a JSON string: the quote and the backslash escaped, the short forms of \b,
// \f, \n, \r and \t, \u00XX for the other control characters, every other byte as it is (the
// caller gives UTF-8, or carries other bytes another way).
void AppendJsonString(std::string& out, std::string_view text);
