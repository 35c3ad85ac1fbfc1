#pragma once
// What the tests of the file commands share: a scratch folder that is also the current
// directory (so start-up finds no stray default set file), a headless run whose steps must
// really run, the expected files, and the recorded events by kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headlesshost.h"
#include "support/events.h"
#include "support/harness.h"

inline std::string Expected(const std::string& name) {
    return ReadFileBytes(std::string(VM_TEST_DATA) + "/files/" + name);
}

class FilesTest : public ::testing::Test {
  protected:
    // A run whose steps must be reached; the events of start-up are dropped before them.
    void Run(const std::function<void()>& steps) {
        bool reached = false;
        h.Run([&] {
            reached = true;
            h.host.TakeEvents();
            steps();
        });
        ASSERT_TRUE(reached) << "the main window's run did not start";
    }

    TempDir dir;
    CurrentDirectory m_inDir{dir.path()};
    Harness h;
};
