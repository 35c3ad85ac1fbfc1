#pragma once
// Files and folders as the program asks for them.

#include <string>

#include "platform/ground/types.h"

// The current directory into buffer (size including the terminator). Returns its length, or
// the size needed when the buffer is too small (then the buffer is left empty), or 0.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL DeleteFileA(const std::string& path);
// True for a regular file (after links) of at most maxBytes; false for folders, pipes,
// devices, sockets and files that are missing or larger.
bool IsRegularFileUpTo(const std::string& path, long long maxBytes);
// The folder an XDG variable names when it holds an absolute path, else HOME (or the user's
// home from the password database) followed by fallbackBelowHome; no trailing slash.
std::string UserFolder(const char* variable, const char* fallbackBelowHome);
// Makes the folders leading to file (mode 0700 for new ones); true when its folder exists.
bool MakeFoldersFor(const std::string& file);
// $XDG_STATE_HOME/vellumark (default ~/.local/state/vellumark), made with mode 0700 when
// missing; empty when it cannot be made.
std::string StateFolder();
