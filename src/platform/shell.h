#pragma once
// The operating system services the program calls: launching, files, profile files.

#include <string>
#include <vector>

#include "platform/types.h"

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

// The real launches behind the Qt host: detached, never waited for.
UINT LaunchWithDesktop(const std::string& target);
UINT LaunchCommandLine(const std::string& commandLine);
// Starts the words of a command line (its text only tells an empty line from one that names
// no program).
UINT LaunchCommandLine(const std::string& commandLine, const std::vector<std::string>& words);
// Splits a command line into words: blanks separate, double and single quotes group,
// a backslash escapes the next character outside single quotes.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The current directory into buffer (size including the terminator). Returns its length, or
// the size needed when the buffer is too small (then the buffer is left empty), or 0.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL DeleteFileA(const std::string& path);

// Value of key in [section] of a profile file; section and key match ignoring case, names
// and values are trimmed of surrounding blanks; a missing file, section or key gives the
// default. Returns the length of what was put in value.
DWORD GetPrivateProfileStringA(const std::string& section, const std::string& key,
                               const std::string& defaultValue, std::string& value,
                               const std::string& path);

// A command line made of a command template, one blank and a target: its text exactly as
// composed, and the words it runs: the template's words and then the target as one word of its
// own, whatever blanks, quotes or backslashes the target holds. A template without a word runs
// nothing (the target never becomes the program).
class ComposedCommandLine {
  public:
    ComposedCommandLine(const std::string& commandTemplate, const std::string& target);

    const std::string& Text() const { return m_text; }
    const std::vector<std::string>& Words() const { return m_words; }

  private:
    std::string m_text;
    std::vector<std::string> m_words;
};
