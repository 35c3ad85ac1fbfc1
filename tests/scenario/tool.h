#pragma once
// Runs the real vellumark-scenario executable on a script, in a fresh folder of its own.

#include <string>
#include <vector>

struct ToolResult {
    int status = -1;  // the exit status, or minus the signal that ended the tool
    std::string out;
    std::string err;
    std::vector<std::string> lines;  // out split at line feeds
};

// A temporary folder: "cwd" inside it is the tool's current directory (its start directory);
// the script, the captured output and any store file lie beside it.
class Sandbox {
  public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // args come before the script's path, e.g. {"--store", StorePath()}.
    ToolResult Run(const std::string& script, const std::vector<std::string>& args = {}) const;
    // Runs the tool with exactly these arguments and nothing on its standard input but input.
    ToolResult RunWithArgs(const std::vector<std::string>& args,
                           const std::string& input = {}) const;

    const std::string& Root() const { return m_root; }
    std::string Cwd() const { return m_root + "/cwd"; }
    std::string InCwd(const std::string& name) const { return Cwd() + "/" + name; }
    std::string StorePath() const { return m_root + "/store.sqlite3"; }

  private:
    std::string m_root;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// The messages of a first run on an empty store with no default set file, as printed.
extern const char* const kFirstRunEvents[3];
