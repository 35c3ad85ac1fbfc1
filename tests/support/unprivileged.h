#pragma once
// Permission bits bind root only when it gives up its rights, so as root the body runs in a
// child process that has become "nobody".

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

template <typename Body>
void RunUnprivileged(Body body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        try {
            body();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed";
}
