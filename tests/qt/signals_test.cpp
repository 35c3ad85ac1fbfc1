// The real program ended by a signal while a modal box waits for an answer: the box blocks
// nothing, the save runs and the program exits at once.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "support/folders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Waits up to the timeout for the child; its wait status, or -1 when it is still running.
int WaitFor(pid_t child, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void Seed(const std::string& store) {
    ASSERT_TRUE(RegistryOpenStore(store, true));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\News", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string url = "http://example.com/";
    RegSetValueExA(key, "Site", 0, REG_SZ, url.c_str(), static_cast<DWORD>(url.size() + 1));
    RegCloseKey(key);
    RegistryCloseStore();
}

// With a stored group the window comes up and the signal saves; on a first start the signal
// arrives while the box saying that there are no groups waits, before anything could change.
TEST(Signals, EverySaveSignalEndsTheProgramAtOnceEvenDuringAModalBox) {
    for (const bool firstStart : {false, true})
        for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (firstStart ? ", first start" : ""));
            TempDir home;
            const std::string data = home.File("data");
            const std::string store = data + "/vellumark/registry.sqlite3";
            if (!firstStart) Seed(store);
            std::vector<std::string> env = {"HOME=" + home.path(), "XDG_DATA_HOME=" + data,
                                            "XDG_STATE_HOME=" + home.File("state"),
                                            "QT_QPA_PLATFORM=offscreen"};
            for (char** e = environ; *e; ++e) {
                const std::string entry = *e;
                if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0 &&
                    entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
                    env.push_back(entry);
            }
            std::vector<char*> envp;
            for (std::string& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            std::string program = VM_PROGRAM;
            char* argv[] = {program.data(), nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addchdir_np(&actions, home.path().c_str());
            pid_t child = 0;
            ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()),
                      0);
            posix_spawn_file_actions_destroy(&actions);

            for (int i = 0; i < 500 && !fs::exists(store); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            ASSERT_EQ(WaitFor(child, std::chrono::milliseconds(0)), -1) << "it ended by itself";
            ::kill(child, sig);
            const int status = WaitFor(child, std::chrono::seconds(10));
            if (status == -1) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                FAIL() << "the program did not end";
            }
            ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of saving";
            EXPECT_EQ(WEXITSTATUS(status), 0);

            // The save at the end wrote the settings beside what was stored.
            ASSERT_TRUE(RegistryOpenStore(store, true));
            HKEY key = nullptr;
            EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\Settings",
                                    0, KEY_READ, &key),
                      firstStart ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
            if (key) RegCloseKey(key);
            EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\News",
                                    0, KEY_READ, &key),
                      firstStart ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
            if (key) RegCloseKey(key);
            RegistryCloseStore();
        }
}

}  // namespace
