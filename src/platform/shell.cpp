// PLACEHOLDER: replaced by the launches.
#include "platform/host.h"
#include "platform/shell.h"
// The window, verb, parameters and directory are dropped here: the host gets only the file and the
// show value, and its result goes back unchanged.
UINT ShellExecuteA(CWnd*, const char*, const std::string& file, const char*, const char*, int show) {
    return TheHost().ShellOpen(file, show);
}
UINT WinExec(const std::string& commandLine, int show) { return TheHost().Exec(commandLine, show); }
UINT LaunchWithDesktop(const std::string&) { return 31; }
UINT LaunchCommandLine(const std::string&) { return 2; }
std::vector<std::string> SplitCommandLine(const std::string& commandLine) { return {commandLine}; }
