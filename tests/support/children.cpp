/*
 * Runs the test program again as a child process and turns the way it ended into one number.
 * StartChild forks and replaces the copy with a fresh image of the same executable; WaitChild or
 * WaitChildFor then reaps it by pid. A started child needs one of these two calls, or it stays
 * behind as a zombie.
 */
#include "support/children.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

pid_t StartChild(const std::string& filter, const ChildEnvironment& environment) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Set after the fork, so the parent's own environment stays as it was; the 1 replaces an
        // inherited value of the same name.
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        // Exit status 127 means that execl failed; _exit skips the atexit handlers copied from the
        // parent.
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
    // A child ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunChild(const std::string& filter, const ChildEnvironment& environment) {
    return WaitChild(StartChild(filter, environment));
}

std::optional<int> WaitChildFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A pidfd turns readable when the child ends; without one, look now and then.
#ifdef SYS_pidfd_open
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    const int pidfd = -1;
#endif
    for (;;) {
        int status = 0;
        // Gives 0 while the child still runs, which leads on to the deadline check.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (pidfd >= 0) ::close(pidfd);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 && errno != EINTR) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (pidfd >= 0) {
            pollfd watch{pidfd, POLLIN, 0};
            ::poll(&watch, 1, static_cast<int>(left.count()));
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(20)));
        }
    }
    if (pidfd >= 0) ::close(pidfd);
    ::kill(pid, SIGKILL);
    // Reaps the killed child; SIGKILL cannot be caught or ignored.
    WaitChild(pid);
    return std::nullopt;
}

std::optional<int> RunChildWithin(const std::string& filter, const ChildEnvironment& environment,
                                  std::chrono::milliseconds limit) {
    return WaitChildFor(StartChild(filter, environment), limit);
}
