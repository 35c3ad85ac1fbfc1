#pragma once
// Runs the real vellumark-scenario executable on a script, in a fresh folder of its own.

#include <string>
#include <vector>

#include "support/folders.h"

struct ToolResult {
    int status = -1;  // the exit status, or minus the signal that ended the tool
    std::string out;
    std::string err;
    std::vector<std::string> lines;  // out split at line feeds
};

// Runs any program (words[0], a path) in cwd with input on its standard input, in the given
// environment ("NAME=VALUE" entries; null: this process's), and captures what it prints. The
// captured files lie in scratch, or in a folder of their own that goes afterwards.
ToolResult RunCaptured(std::vector<std::string> words, const std::string& cwd,
                       const std::string& input = {},
                       const std::vector<std::string>* environment = nullptr,
                       const std::string& scratch = {});

// The tool as this build made it.
const char* ScenarioTool();

// Whether an output line holds part anywhere.
bool Has(const std::string& line, const std::string& part);

// A temporary folder: "cwd" inside it is the tool's current directory (its start directory);
// the script, the captured output and any store file lie beside it.
class Sandbox {
  public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // args come before the script's path, e.g. {"--store", StorePath()}.
    ToolResult Run(const std::string& script, const std::vector<std::string>& args = {}) const;
    // Runs the tool with exactly these arguments and nothing on its standard input but input.
    ToolResult RunWithArgs(const std::vector<std::string>& args,
                           const std::string& input = {}) const;

    const std::string& Root() const { return m_root.path(); }
    std::string Cwd() const { return Root() + "/cwd"; }
    std::string InCwd(const std::string& name) const { return Cwd() + "/" + name; }
    std::string StorePath() const { return Root() + "/store.sqlite3"; }

  private:
    TempDir m_root{"vellumark-scenario"};
};

// The messages of a first run on an empty store with no default set file, as printed: a file
// that is not there is not one of the wrong format.
inline constexpr const char* kFirstRunEvents[2] = {
    R"({"event":"message","style":"information","buttons":"ok","text":"There are no saved groups. Trying to restore groups from the file..."})",
    R"({"event":"message","style":"information","buttons":"ok","text":"Groups are not restored. To add new bookmarks, you need to create at least one group."})",
};
