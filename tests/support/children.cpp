#include "support/children.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

pid_t StartChild(const std::string& filter, const ChildEnvironment& environment) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        const std::string filterArgument = "--gtest_filter=" + filter;
        ::execl("/proc/self/exe", "test-child", filterArgument.c_str(), "--gtest_brief=1",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int WaitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunChild(const std::string& filter, const ChildEnvironment& environment) {
    return WaitChild(StartChild(filter, environment));
}
