// The program as the desktop and a terminal start it: --help and --version need no display,
// and without a display it says so in one line and ends with status 1, never with an abort.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/folders.h"
#include "support/scenario.h"

namespace {

// The environment of a terminal with no desktop session: a home and a path, nothing else.
std::vector<std::string> Terminal(const TempDir& home, std::vector<std::string> more = {}) {
    std::vector<std::string> env = {"HOME=" + home.path(), "PATH=/usr/bin:/bin",
                                    "XDG_DATA_HOME=" + home.File("data"),
                                    "XDG_CONFIG_HOME=" + home.File("config")};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
    TempDir home;
    const auto env = Terminal(home);
    for (const char* option : {"--help", "-h"}) {
        const ToolResult r = RunCaptured({VM_PROGRAM, option}, home.path(), {}, &env);
        EXPECT_EQ(r.status, 0) << option << r.err;
        EXPECT_EQ(r.out.rfind("Usage: vellumark [OPTION]...\n", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--version"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
    for (const char* option : {"--version", "-v"}) {
        const ToolResult r = RunCaptured({VM_PROGRAM, option}, home.path(), {}, &env);
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.out, std::string("vellumark ") + VM_VERSION + "\n");
    }
}

TEST(CommandLine, WithoutADisplayItSaysSoInOneLineAndEndsWithStatusOne) {
    TempDir home;
    struct Case {
        const char* what;
        std::vector<std::string> env;
    };
    const Case cases[] = {
        {"no display at all", {}},
        {"an X display that is not there", {"DISPLAY=:97", "QT_QPA_PLATFORM=xcb"}},
        {"a Wayland platform without a compositor", {"QT_QPA_PLATFORM=wayland"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto env = Terminal(home, c.env);
        const ToolResult r = RunCaptured({VM_PROGRAM}, home.path(), {}, &env);
        EXPECT_EQ(r.status, 1) << r.err;
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("vellumark: ", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
