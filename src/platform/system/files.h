#pragma once
// Files and folders as the program asks for them.

#include <string>

#include "platform/ground/types.h"

// The current directory into buffer (size including the terminator). Returns its length, or
// the size needed when the buffer is too small (then the buffer is left empty), or 0.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL DeleteFileA(const std::string& path);
