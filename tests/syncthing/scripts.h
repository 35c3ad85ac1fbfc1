#pragma once
// What the Syncthing tests hand the scenario tool: texts of a script, the bookmarks it dumps.

#include <chrono>
#include <string>
#include <tuple>

#include "support/syncthing.h"

namespace syncthing_test {

using Clock = SyncthingPair::Clock;
using Entry = std::tuple<std::string, std::string, std::string>;  // group, name, address
using namespace std::chrono_literals;

// Runs of the tool take milliseconds and Syncthing carries a file in about one second.
inline constexpr auto kTestLimit = 60s;
inline constexpr const char* kSuffix = ".vellumark.json";

// A path as a text of the script: a backslash or a quote in it stays itself.
inline std::string Text(const std::string& bytes) {
    std::string text = "\"";
    for (const char c : bytes) {
        if (c == '\\' || c == '"') text += '\\';
        text += c;
    }
    return text + "\"";
}

inline std::string AddBookmark(const std::string& name, const std::string& url) {
    return "answer dialog 138 1007=" + Text(name) + " 1012=" + Text(url) + " ok\ncommand 32787\n";
}

}  // namespace syncthing_test
