#pragma once
// Files and folders as the program asks for them.

#include <cstddef>
#include <string>

#include "platform/ground/types.h"

// The current directory into buffer (size including the terminator). Returns its length, or
// the size needed when the buffer is too small (then the buffer is left empty), or 0.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL DeleteFileA(const std::string& path);
// The folder an XDG variable names when it holds an absolute path, else HOME (or the user's
// home from the password database) followed by fallbackBelowHome; no trailing slash.
std::string UserFolder(const char* variable, const char* fallbackBelowHome);
// Makes the folders leading to file (mode 0700 for new ones); true when its folder exists.
bool MakeFoldersFor(const std::string& file);
// $XDG_STATE_HOME/vellumark (default ~/.local/state/vellumark), made with mode 0700 when
// missing; empty when it cannot be made.
std::string StateFolder();

// Why a file handed over from outside was not read.
enum class OutsideFileProblem { none, cannotRead, notRegular, tooLarge };
// Reads a file handed over from outside (a drop) whole into bytes, never blocking: only a
// regular file (symbolic links followed) of at most limit bytes is read; a FIFO, device,
// socket or folder is refused, also when one is swapped in before the open.
OutsideFileProblem ReadOutsideFile(const std::string& path, std::size_t limit, std::string& bytes);
