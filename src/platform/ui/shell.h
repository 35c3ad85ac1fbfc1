#pragma once
// The shell's launches as the program calls them; the host decides how they start.

#include <string>

#include "platform/ground/types.h"
#include "platform/system/launch.h"

class CWnd;

// Opens file with the desktop's handler for the verb (only "open" exists). More than 32 when
// the handler was started, otherwise a shell error code (2 not found, 31 no association...).
UINT ShellExecuteA(CWnd* window, const char* verb, const std::string& file, const char* parameters,
                   const char* directory, int show);
// Starts a command line, split into words as a shell would but never run by one. More than
// 31 when the program was started; otherwise 0, 2 (not found) or 5 (access denied)...
UINT WinExec(const std::string& commandLine, int show);
class ComposedCommandLine;
// The same for a composed command line: the host records its text and starts its words.
UINT WinExec(const ComposedCommandLine& commandLine, int show);
