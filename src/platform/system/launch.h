#pragma once
// Starting programs detached, without a shell.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ground/types.h"

// The length of the blanks text starts with: spaces and Unicode's other blanks in UTF-8 (the
// no-break spaces, the typographic and ideographic spaces, the zero width ones).
std::size_t LeadingBlanks(std::string_view text);
// Whether target may be given to the desktop's opener or a browser as an argument: one that
// starts with "-" (after blanks, LeadingBlanks) would be taken for an option, and a control
// character (below 0x20, or 0x7F) has no place in an address.
bool IsSafeLaunchTarget(std::string_view target);

// The real launches behind the Qt host: detached, never waited for. A target that is not
// IsSafeLaunchTarget is refused (5, access denied) and nothing starts.
UINT LaunchWithDesktop(const std::string& target);
UINT LaunchCommandLine(const std::string& commandLine);
// Starts the words of a command line (its text only tells an empty line from one that names
// no program).
UINT LaunchCommandLine(const std::string& commandLine, const std::vector<std::string>& words);
// Splits a command line into words: blanks separate, double and single quotes group,
// a backslash escapes the next character outside single quotes.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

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
