/*
 * Runs a program with its standard streams tied to files, waits for it to end and returns its
 * status and output. Sandbox::Run writes the script and passes its path last to RunWithArgs, which
 * puts the tool in front and calls RunCaptured with the sandbox root as scratch. Runs in one
 * sandbox reuse the same file names, so they must not overlap.
 */
#include "support/scenario.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "support/files.h"

extern char** environ;

namespace {

std::vector<std::string> SplitOutput(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // "a\n\nb\n" gives "a", "" and "b": the final line feed adds no empty entry.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

const char* ScenarioTool() {
    return VM_SCENARIO_TOOL;
}

Sandbox::Sandbox() {
    std::filesystem::create_directory(Cwd());
}

ToolResult Sandbox::Run(const std::string& script, const std::vector<std::string>& args) const {
    const std::string scriptPath = Root() + "/script.txt";
    WriteFileBytes(scriptPath, script);
    std::vector<std::string> all = args;
    all.push_back(scriptPath);
    return RunWithArgs(all);
}

ToolResult Sandbox::RunWithArgs(const std::vector<std::string>& args,
                                const std::string& input) const {
    std::vector<std::string> words = {ScenarioTool()};
    words.insert(words.end(), args.begin(), args.end());
    return RunCaptured(words, Cwd(), input, nullptr, Root());
}

ToolResult RunCaptured(std::vector<std::string> words, const std::string& cwd,
                       const std::string& input, const std::vector<std::string>* environment,
                       const std::string& scratch) {
    // Declared out here so that the folder lasts until the output has been read back below.
    std::optional<TempDir> own;
    if (scratch.empty()) own.emplace("vellumark-run");
    const std::string folder = scratch.empty() ? own->path() : scratch;
    const std::string inPath = folder + "/stdin.txt";
    const std::string outPath = folder + "/stdout.txt";
    const std::string errPath = folder + "/stderr.txt";
    WriteFileBytes(inPath, input);
    std::vector<std::string> env =
        environment != nullptr ? *environment : std::vector<std::string>{};
    // These pointers lead into env's strings, so env must not change before the spawn.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order added, so the child opens the paths below from cwd; a relative
    // scratch would miss the input written above.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    // No PATH search: argv[0] is used as a path. Failure comes back as the return value.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                                    environment != nullptr ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + words[0]);

    int status = 0;
    // A signal caught here can interrupt the wait, which then starts again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ToolResult result;
    // Exit status 3 gives 3; death by SIGKILL gives -9.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    result.lines = SplitOutput(result.out);
    return result;
}

bool Has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}
