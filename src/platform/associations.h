#pragma once
// The desktop's associations as the classes roots show them, and the command lines that are
// composed from their command templates.

#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

// Read-only view of the XDG associations (mimeapps.list files and desktop entries), read afresh
// on every question so that a change of the default browser shows at once:
//   ".htm", ".html"                 default value: the desktop entry id that opens text/html
//   "ENTRY\shell\open\command"      default value: the entry's Exec line, %u %U %f %F as %1
//   "ftp\shell\open\command"        the same for the ftp handler, else the http handler
std::shared_ptr<AssociationView> MakeDesktopAssociationView();

// A command line made of a command template, one blank and a target. While it lives,
// LaunchCommandLine handed exactly its text runs the template's words and then the target as
// one word of its own, whatever blanks, quotes or backslashes the target holds. A template
// without a word runs nothing (the target never becomes the program).
class ComposedCommandLine {
  public:
    ComposedCommandLine(const std::string& commandTemplate, const std::string& target);
    ~ComposedCommandLine();
    ComposedCommandLine(const ComposedCommandLine&) = delete;
    ComposedCommandLine& operator=(const ComposedCommandLine&) = delete;

    const std::string& Text() const { return m_text; }
    const std::vector<std::string>& Words() const { return m_words; }

  private:
    friend std::vector<std::string> CommandLineWords(const std::string& commandLine);
    std::string m_text;
    std::vector<std::string> m_words;
    const ComposedCommandLine* m_outer;
};

// The words LaunchCommandLine runs for a command line: those of a living ComposedCommandLine
// with exactly this text, else SplitCommandLine's.
std::vector<std::string> CommandLineWords(const std::string& commandLine);
