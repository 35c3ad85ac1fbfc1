// The program's launches go through the host, so the scripted host can record them.

#include "platform/ui/shell.h"

#include <cstring>

#include "platform/ui/host.h"

namespace {
constexpr UINT kNoAssociation = 31;
}

UINT ShellExecuteA(CWnd*, const char* verb, const std::string& file, const char*, const char*,
                   int show) {
    if (verb != nullptr && std::strcmp(verb, "open") != 0) return kNoAssociation;
    return TheHost().ShellOpen(file, show);
}

UINT WinExec(const std::string& commandLine, int show) {
    return TheHost().Exec(commandLine, SplitCommandLine(commandLine), show);
}

UINT WinExec(const ComposedCommandLine& commandLine, int show) {
    return TheHost().Exec(commandLine.Text(), commandLine.Words(), show);
}
