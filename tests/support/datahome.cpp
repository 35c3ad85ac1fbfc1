// Keeps every test program away from the user's real store and settings: each gets a private
// XDG_DATA_HOME, and XDG_CONFIG_HOME and XDG_STATE_HOME below it, for its lifetime. Linked
// whole into every test program.

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/folders.h"

namespace {

constexpr const char* kPrefix = "vellumark-test-home";
std::string g_dataHome;
pid_t g_dataHomeOwner = 0;

void RemoveDataHome() {
    // Forked children of a test leave the folder to the process that made it.
    if (g_dataHome.empty() || ::getpid() != g_dataHomeOwner) return;
    RemoveTree(g_dataHome);
}

const bool g_privateDataHome = [] {
    // A child run of a test program keeps its parent's folder.
    const char* inherited = std::getenv("XDG_DATA_HOME");
    if (inherited != nullptr && std::strstr(inherited, kPrefix) != nullptr) return true;
    try {
        g_dataHome = MakeTempFolder(kPrefix);
    } catch (...) {
        return false;
    }
    g_dataHomeOwner = ::getpid();
    ::setenv("XDG_DATA_HOME", g_dataHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_dataHome + "/config").c_str(), 1);
    // Set files an exit could not store are kept there, and offered at the next start.
    ::setenv("XDG_STATE_HOME", (g_dataHome + "/state").c_str(), 1);
    std::atexit(RemoveDataHome);
    return true;
}();

}  // namespace
