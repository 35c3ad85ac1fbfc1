#pragma once
// The place where a running window listens for what a second start hands over, and the
// standard streams of a program run by another one (the browsers' native messaging host).

#include <cstddef>
#include <string>
#include <string_view>

// One place for each store file, so copies on other stores (tests, a second account's
// XDG_DATA_HOME) never take each other's requests: in $XDG_RUNTIME_DIR, else in the state
// folder, both only the user's.
std::string HandOverSocketPath(const std::string& storePath);

// Reads what standard input has, up to size bytes, waiting for at least one: the count, 0 at
// its end, -1 on a failure (an interrupted call is tried again).
long ReadStandardInput(char* buffer, std::size_t size);
// Writes all of bytes to standard output; false when it cannot (the reader went away).
bool WriteStandardOutput(std::string_view bytes);

// The folder of the running program's executable (for the programs installed beside it), or
// empty.
std::string ProgramFolder();
