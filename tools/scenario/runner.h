#pragma once
// Runs a script: the program headless on the scripted host, one statement at a time, and its
// events and dumps as JSON lines.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/headlesshost.h"
#include "scenario/script.h"

class CDialog;

namespace scenario {

// Exit statuses of the tool.
inline constexpr int kScriptDone = 0;
inline constexpr int kToolFailed = 1;  // the store, the script or a file could not be used
inline constexpr int kBadLine = 2;

class Runner {
  public:
    // out receives the JSON lines, err the reason a script stopped early.
    Runner(std::FILE* out, std::FILE* err);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Opens the store (a file path, or empty for one in memory) with plain classes roots.
    bool OpenStore(const std::string& path);
    // Runs the lines of a script to their end; returns the tool's exit status.
    int Run(std::vector<std::string> lines);

  private:
    // The next statement, left unread (m_nextLine = its line number reads past it); false at
    // the end of the script.
    bool Peek(Statement& statement);
    // Ends the script early: the output so far, then the reason for the current line.
    void Stop(const std::string& reason);
    void StartRun(const std::vector<std::string>& files = {});
    // The main window's run: statements up to the window's end, the script's end or a start.
    void Drive(CDialog& main);
    void Execute(const Statement& s);
    void QueueDialogAnswer(const Statement& s);
    void SetStoreValue(const Statement& s);
    void DeleteStoreKey(const Statement& s);
    // Delivers a statement of program input to the open run's main window.
    void Send(const Statement& s, CDialog& main);

    void Print(const std::string& line);
    void PrintEvent(const HeadlessEvent& event);
    void DumpState();
    void DumpDialog(const CDialog& dialog);
    void DumpStore();
    void DumpFile(const std::string& path);
    void WriteFile(const Statement& s);

    std::FILE* m_out;
    std::FILE* m_err;
    HeadlessHost m_host;
    std::vector<std::string> m_lines;
    std::size_t m_nextLine = 0;
    int m_currentLine = 0;
    bool m_storeOpen = false;
    // The details' clock (seconds since 1970); 0 keeps it off.
    std::int64_t m_clock = 0;
};

}  // namespace scenario
