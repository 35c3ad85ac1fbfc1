#pragma once
// `vellumark COMMAND ...`: the command line over the user's store, without a window.

#include <string_view>

namespace cli {

// Whether the program's first argument names a command of the command line.
bool IsCommand(std::string_view word);
// Runs the command argv[1] with its arguments: 0 done, 1 refused (the store, a file, a
// bookmark that is not there: the reason on standard error), 2 a wrong command line.
int RunCommand(int argc, char** argv);

}  // namespace cli
