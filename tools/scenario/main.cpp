// vellumark-scenario: runs the program headless from a script; see docs/scenario.md.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "scenario/runner.h"
#include "scenario/script.h"

namespace {

constexpr const char* kUsage = "usage: vellumark-scenario [--store FILE] SCRIPT\n";

// Fills script with the raw bytes and reports failure by false alone; main takes the reason from
// errno. The path "-" means standard input.
bool ReadScript(const std::string& path, std::string& script) {
    if (path == "-") {
        script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    std::string storePath;
    std::string scriptPath;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return scenario::kScriptDone;
        }
        // Counts only ahead of the script and with an argument after it. Anywhere else it is an
        // argument starting with '-' and ends in the usage branch.
        if (arg == "--store" && i + 1 < argc && !haveScript) {
            storePath = argv[++i];
            if (storePath.empty()) {
                std::fputs("vellumark-scenario: --store needs a file name\n", stderr);
                return scenario::kToolFailed;
            }
        } else if (!haveScript && (arg == "-" || arg.empty() || arg[0] != '-')) {
            // A lone "-" is taken as a script name although other arguments starting with '-' are
            // refused. An empty argument passes here and is turned away by the check after the
            // loop.
            scriptPath = arg;
            haveScript = true;
        } else {
            std::fputs(kUsage, stderr);
            return scenario::kToolFailed;
        }
    }
    if (!haveScript || scriptPath.empty()) {
        std::fputs(kUsage, stderr);
        return scenario::kToolFailed;
    }

    // The script is read before the store is opened, so an unreadable script leaves the store
    // untouched.
    std::string script;
    if (!ReadScript(scriptPath, script)) {
        std::fprintf(stderr, "vellumark-scenario: cannot read %s: %s\n", scriptPath.c_str(),
                     std::strerror(errno));
        return scenario::kToolFailed;
    }

    scenario::Runner runner(stdout, stderr);
    if (!runner.OpenStore(storePath)) {
        std::fprintf(stderr, "vellumark-scenario: cannot open the store %s\n", storePath.c_str());
        return scenario::kToolFailed;
    }
    // The exit code is Run's own: kScriptDone, kBadLine or kToolFailed.
    return runner.Run(scenario::SplitLines(script));
}
