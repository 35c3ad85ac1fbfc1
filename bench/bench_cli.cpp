// `vellumark add` as a whole process (start, open the store, add, exit) on a store of 100,000
// bookmarks: in 100 groups of 1,000 and in one group of 100,000, into a group that exists and
// into a new one. It must stay under 50 ms: it reads only the names the bookmark may take,
// never the whole collection. `vellumark groups` and `vellumark list` beside it for scale.
// Each benchmark runs five times and reports the aggregates (quote the median). The store's
// folder is in $VM_BENCH_DIR, else the system's temporary folder.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/collection.h"
#include "platform/registry/registry.h"
#include "store/registrystore.h"
#include "support/folders.h"

extern char** environ;

namespace {

#ifdef VM_PROGRAM

std::string BenchBase() {
    const char* base = std::getenv("VM_BENCH_DIR");
    return base != nullptr ? base : "";
}

// A home whose store holds `bookmarks` bookmarks in `groups` groups.
class StoreHome {
  public:
    StoreHome(int bookmarks, int groups) {
        const std::string folder = m_dir.File("data/vellumark");
        std::filesystem::create_directories(folder);
        if (!RegistryOpenStore(folder + "/registry.sqlite3", false)) std::abort();
        ResetCollection();
        for (int g = 0; g < groups; ++g) g_groups.push_back("Group " + std::to_string(g));
        for (int b = 0; b < bookmarks; ++b)
            g_bookmarks.push_back(CBookmark{
                "https://www.example.com/articles/" + std::to_string(b) + "/index.html",
                "Bookmark number " + std::to_string(b), "Group " + std::to_string(b % groups)});
        if (!SaveAllGroups()) std::abort();
        ResetCollection();
        RegistryCloseStore();
    }
    std::string Data() const { return m_dir.File("data"); }
    std::string State() const { return m_dir.File("state"); }

  private:
    TempDir m_dir{"vm-bench-cli", BenchBase()};
};

// Runs the program with these arguments on the home's store, its output thrown away; the
// seconds it took from start to exit.
double RunProgram(const StoreHome& home, const std::vector<std::string>& args) {
    std::vector<std::string> env = {"XDG_DATA_HOME=" + home.Data(),
                                    "XDG_STATE_HOME=" + home.State(), "HOME=/nonexistent",
                                    "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {VM_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, VM_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return std::chrono::duration<double>(end - start).count();
}

void BM_AddProcess(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(1));
    const bool newGroup = state.range(2) != 0;
    const StoreHome home(static_cast<int>(state.range(0)), groups);
    int n = 0;
    for (auto _ : state) {
        const std::string group =
            newGroup ? "New group " + std::to_string(n) : "Group " + std::to_string(groups / 2);
        // A name the group holds already: the new bookmark takes "NAME (2)".
        state.SetIterationTime(
            RunProgram(home, {"add", "https://new.example/" + std::to_string(n++), "--name",
                              "Bookmark number " + std::to_string(groups / 2), "--group", group}));
    }
}
BENCHMARK(BM_AddProcess)
    ->ArgNames({"bookmarks", "groups", "newGroup"})
    ->Args({100'000, 100, 0})
    ->Args({100'000, 100, 1})
    ->Args({100'000, 1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ReadProcess(benchmark::State& state) {
    const StoreHome home(static_cast<int>(state.range(0)), 100);
    const std::vector<std::string> args = state.range(1) == 0
                                              ? std::vector<std::string>{"groups"}
                                              : std::vector<std::string>{"list", "--json"};
    for (auto _ : state) state.SetIterationTime(RunProgram(home, args));
}
BENCHMARK(BM_ReadProcess)
    ->ArgNames({"bookmarks", "list"})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

#endif

}  // namespace

BENCHMARK_MAIN();
