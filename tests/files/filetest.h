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
#include "support/harness.h"

inline std::string Expected(const std::string& name) {
    return ReadFileBytes(std::string(VM_TEST_DATA) + "/files/" + name);
}

inline std::vector<HeadlessEvent> EventsOfKind(const HeadlessHost& host, const std::string& kind) {
    std::vector<HeadlessEvent> found;
    for (const HeadlessEvent& e : host.Events()) {
        if (e.kind == kind) found.push_back(e);
    }
    return found;
}

inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FilesTest : public ::testing::Test {
  protected:
    FilesTest() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
    }
    ~FilesTest() override { std::filesystem::current_path(m_previous); }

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
    Harness h;

  private:
    std::filesystem::path m_previous;
};
