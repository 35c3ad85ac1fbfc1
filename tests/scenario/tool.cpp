/*
 * Starts the scenario tool as a child process inside a temporary folder and hands back its exit
 * status and both output streams. The streams go through plain files and not pipes, so the parent
 * can wait for the child first and read afterwards, with no full pipe to block on. Run writes the
 * script to a file, puts its path last and passes on to RunWithArgs, which writes the input,
 * spawns, waits and reads. Runs of one Sandbox share these file names, so each result is copied
 * out before the next run overwrites them.
 */
#include "tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

const char* const kFirstRunEvents[3] = {
    R"({"event":"message","style":"information","buttons":"ok","text":"There are no saved groups. Trying to restore groups from the file..."})",
    R"({"event":"message","style":"stop","buttons":"ok","text":"Wrong file format."})",
    R"({"event":"message","style":"information","buttons":"ok","text":"Groups are not restored. To add new bookmarks, you need to create at least one group."})",
};

namespace {

std::vector<std::string> SplitOutput(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // A closing line feed adds no empty line: "a\nb\n" gives two lines, "a\n\nb" three, and empty
    // output none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

Sandbox::Sandbox() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vellumark-scenario-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the buffer must be writable and holds the real name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    std::filesystem::create_directory(Cwd());
}

Sandbox::~Sandbox() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

ToolResult Sandbox::Run(const std::string& script, const std::vector<std::string>& args) const {
    const std::string scriptPath = m_root + "/script.txt";
    WriteBytes(scriptPath, script);
    std::vector<std::string> all = args;
    all.push_back(scriptPath);
    return RunWithArgs(all);
}

ToolResult Sandbox::RunWithArgs(const std::vector<std::string>& args,
                                const std::string& input) const {
    const std::string inPath = m_root + "/stdin.txt";
    const std::string outPath = m_root + "/stdout.txt";
    const std::string errPath = m_root + "/stderr.txt";
    WriteBytes(inPath, input);

    std::vector<std::string> words = {VM_SCENARIO_TOOL};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must stay unchanged until the spawn.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, Cwd().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Released before the check, so a failed start leaks nothing.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + words[0]);

    int status = 0;
    // A signal can interrupt the wait while the child still runs; then it waits again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ToolResult result;
    // Exit code 3 gives 3; an end by SIGKILL gives -9.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    result.lines = SplitOutput(result.out);
    return result;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened reads as an empty string.
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}
