// Launches: how a command line splits into words, how a composed one keeps its target whole,
// the codes of launches that cannot start, and one real detached launch.

#include "platform/ui/shell.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headlesshost.h"
#include "platform/system/associations.h"
#include "platform/system/launch.h"
#include "support/env.h"
#include "support/events.h"
#include "support/harness.h"

namespace {

using Words = std::vector<std::string>;

// The stream is a temporary that closes at the end of its own statement, so the script is fully
// written and no longer open for writing when it gets its execute bits; Linux refuses to run a
// file that is still open for writing. An existing file of that name is replaced.
void WriteScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

// Children of this process that have ended but were never reaped.
std::vector<int> ZombieChildren() {
    // Found by walking /proc, so a folder that cannot be opened gives an empty list, the same
    // answer as having no zombies.
    std::vector<int> zombies;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return zombies;
    while (dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        // atoi gives 0 for names that are not numbers, such as "self", which leaves only the
        // process folders.
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command name stands in parentheses and may itself hold blanks or a ')', so the
        // fields are counted from the last one: in "42 (a) b) Z 7" the scan starts at " Z 7" and
        // reads state Z and parent 7. A process that ended since readdir gives an empty line,
        // which has no ')' and is skipped.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
            parent == getpid() && state == 'Z') {
            zombies.push_back(pid);
        }
    }
    closedir(proc);
    return zombies;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Polls every 20 ms on the steady clock, which a change of the system time does not move. Only the
// file's existence is tested, so whoever writes it must make it appear complete, and a limit of
// zero returns false without looking even once.
bool WaitForFile(const std::string& path, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (access(path.c_str(), F_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TEST(SplitCommandLine, SplitsLikeAShellWithoutExpandingAnything) {
    struct Case {
        std::string line;
        Words words;
    };
    // Blank input gives no words, but an empty pair of quotes gives an empty word. Quoted and bare
    // pieces that touch join into one word: 'it' directly followed by 's' is "its". A backslash
    // before a newline removes both, while one at the very end of the line stays as a character.
    const std::vector<Case> cases = {
        {"", {}},
        {"   \t ", {}},
        {"firefox", {"firefox"}},
        {"  firefox \t -new-window  url ", {"firefox", "-new-window", "url"}},
        {R"("/opt/my browser/run" "a b")", {"/opt/my browser/run", "a b"}},
        {R"('it''s' 'a "b"')", {"its", "a \"b\""}},
        {R"(pre"mid dle"post 'x'y)", {"premid dlepost", "xy"}},
        {R"("" '' x)", {"", "", "x"}},
        {R"(a\ b \"c\" \\d \'e)", {"a b", "\"c\"", "\\d", "'e"}},
        // In double quotes a backslash escapes only $ ` " \ and keeps itself elsewhere.
        {R"("C:\dir\x" "\$HOME \"q\" \\ \`")", {"C:\\dir\\x", "$HOME \"q\" \\ `"}},
        {R"('no \escape "here"')", {"no \\escape \"here\""}},
        {"a \\\n b", {"a", "b"}},
        {"trailing\\", {"trailing\\"}},
        {"one\ntwo", {"one", "two"}},
        {R"("unclosed quote)", {"unclosed quote"}},
        // No shell: operators, variables, substitutions and patterns are plain text.
        {"x; rm -rf ~ && $(id) `id` | *.txt > out $HOME",
         {"x;", "rm", "-rf", "~", "&&", "$(id)", "`id`", "|", "*.txt", ">", "out", "$HOME"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(ComposedCommandLine, KeepsTheTargetAsOneWordAndTheTextAsComposed) {
    // Each of these would change if it went through SplitCommandLine: blanks would split it,
    // quotes and backslashes would vanish, and the empty one would give no word at all instead of
    // an empty second word.
    const std::vector<std::string> targets = {
        "http://example.com/",
        "http://example.com/a b",
        "http://example.com/\"quoted\" 'single'",
        "x; rm -rf ~",
        "$(touch /tmp/vm-pwned) `id`",
        "C:\\path\\with\\backslashes",
        "",
    };
    for (const std::string& target : targets) {
        const ComposedCommandLine line("\"/usr/bin/firefox\" ", target);
        // The program part already ends in a blank and composing adds one more, hence the two
        // blanks here.
        EXPECT_EQ(line.Text(), "\"/usr/bin/firefox\"  " + target);
        EXPECT_EQ(line.Words(), (Words{"/usr/bin/firefox", target})) << target;
    }
}

TEST(ComposedCommandLine, TheTargetNeverBecomesTheProgram) {
    // The target is a program that exists, so if a blank program part merely dropped out,
    // /bin/true would move into first place and be run. No words at all are expected instead.
    for (const char* noProgram : {"", "  ", " \t "}) {
        const ComposedCommandLine line(noProgram, "/bin/true");
        EXPECT_EQ(line.Words(), Words{}) << '"' << noProgram << '"';
    }
}

TEST(ShellCalls, GoThroughTheHost) {
    WordsHost host;
    SetHost(&host);
    // The two results differ, so the value that comes back also shows which of the host's calls
    // was used.
    host.SetShellResult(2);
    host.SetExecResult(11);
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "http://example.com/", nullptr, nullptr, 5), 2u);
    // A verb other than "open" is answered with 31 and does not reach the host: the four calls
    // leave only three events, and this one is not among them.
    EXPECT_EQ(ShellExecuteA(nullptr, "print", "http://example.com/", nullptr, nullptr, 5), 31u);
    EXPECT_EQ(WinExec("browser http://example.com/", 1), 11u);
    EXPECT_EQ(WinExec(ComposedCommandLine("browser", "http://example.com/a b"), 1), 11u);
    // The host is a local object, so it is taken out before the ASSERT below can leave the test
    // early. What it recorded can still be read.
    SetHost(nullptr);

    // A plain command line runs as a shell would split it; a composed one keeps its target whole.
    EXPECT_EQ(host.words, (std::vector<Words>{{"browser", "http://example.com/"},
                                              {"browser", "http://example.com/a b"}}));

    // The events are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(host.Events().size(), 3u);
    EXPECT_EQ(host.Events()[2].target, "browser http://example.com/a b");
    EXPECT_EQ(host.Events()[0].mode, "open");
    EXPECT_EQ(host.Events()[0].target, "http://example.com/");
    EXPECT_EQ(host.Events()[0].show, 5);
    EXPECT_EQ(host.Events()[1].mode, "exec");
    EXPECT_EQ(host.Events()[1].target, "browser http://example.com/");
    EXPECT_EQ(host.Events()[1].show, 1);
}

TEST(ShellLaunch, ReportsWhyAProgramCannotStart) {
    TempDir dir;
    WriteScript(dir.File("runs"), "exit 0\n");
    // This file exists but lacks execute permission, which sets it apart from a name that is not
    // found.
    std::ofstream(dir.File("plain")) << "not a program\n";
    chmod(dir.File("plain").c_str(), 0644);
    mkdir(dir.File("folder").c_str(), 0755);
    // With only the temporary folder in PATH, a bare name such as "plain" can be found nowhere
    // else, and an xdg-open installed on the machine stays out of the test.
    const ScopedEnv path("PATH", dir.path());

    // The codes tell the causes apart: 0 for a line without words, 2 for a program that is not
    // found, 3 for a path whose folder does not exist, and 5 for something that is there but
    // cannot be executed, be it a plain file or a folder.
    EXPECT_EQ(LaunchCommandLine(""), 0u);
    EXPECT_EQ(LaunchCommandLine("  \t "), 0u);
    EXPECT_EQ(LaunchCommandLine("missing-program http://example.com/"), 2u);
    EXPECT_EQ(LaunchCommandLine(dir.File("missing")), 2u);
    EXPECT_EQ(LaunchCommandLine(dir.File("no-such-folder/program")), 3u);
    EXPECT_EQ(LaunchCommandLine("plain"), 5u);
    EXPECT_EQ(LaunchCommandLine(dir.File("plain")), 5u);
    EXPECT_EQ(LaunchCommandLine(dir.File("folder")), 5u);
    {
        // The target is a script that could run, yet an empty program leaves no words. The answer
        // is 2, not the 0 that a blank line gives.
        const ComposedCommandLine line("", dir.File("runs"));
        EXPECT_EQ(LaunchCommandLine(line.Text(), line.Words()), 2u)
            << "the address is not a program";
    }
    // The desktop's opener is looked up the same way.
    EXPECT_EQ(LaunchWithDesktop("http://example.com/"), 2u);
    WriteScript(dir.File("xdg-open"), "exit 0\n");
    // Has to follow WriteScript, which sets the execute bits that this takes away again.
    chmod(dir.File("xdg-open").c_str(), 0644);
    EXPECT_EQ(LaunchWithDesktop("http://example.com/"), 5u);
    // Launches that fail must not leave an unreaped child behind either.
    EXPECT_TRUE(ZombieChildren().empty());
}

TEST(ShellLaunch, ATargetThatIsAnOptionOrHoldsAControlCharacterIsRefused) {
    struct Case {
        std::string target;
        bool safe;
    };
    // A hyphen counts only when it comes first after leading blanks, and U+00A0 and U+200B count
    // as blanks here. In "\xC2-x" the broken byte is no blank, so the hyphen is not first and the
    // target passes. Control characters are refused at any place, among them 0x7F and NUL, while
    // bytes from 0x80 up are allowed. The last case gives its length because a plain literal would
    // end at the NUL.
    const Case cases[] = {
        {"http://example.com/", true},
        {"http://example.com/-x?a=-b", true},
        {" http://example.com/", true},
        {"http://caf\xC3\xA9.example/\x80\xFF", true},
        {"", true},
        {"-", false},
        {"-x", false},
        {"--new-window", false},
        {"   -x", false},
        {"\t-x", false},
        {"\xC2\xA0-x", false},
        {"\xE2\x80\x8B-x", false},
        {"\xC2\xA0x-", true},
        {"\xC2-x", true},
        {"http://example.com/\n", false},
        {"http://example.com/\r", false},
        {"a\x01", false},
        {"a\x1F", false},
        {"a\x7F", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeLaunchTarget(c.target), c.safe) << c.target;

    // The desktop's opener is never started for one.
    TempDir dir;
    // The script leaves a mark beside itself, named after its own path, so xdg-open.ran exists
    // only if it was run. The system folders stay in PATH below so that it can find touch.
    WriteScript(dir.File("xdg-open"), "touch \"$0.ran\"\n");
    const ScopedEnv path("PATH", dir.path() + ":/usr/bin:/bin");
    for (const Case& c : cases) {
        if (!c.safe) {
            // The opener can be executed here, so this 5 comes from refusing the target and not
            // from a missing permission as in the test above.
            EXPECT_EQ(LaunchWithDesktop(c.target), 5u) << c.target;
        }
    }
    EXPECT_NE(access(dir.File("xdg-open.ran").c_str(), F_OK), 0);
    EXPECT_TRUE(ZombieChildren().empty());
}

// The one test that really starts programs: two scripts that wait two seconds, then write
// down their arguments. Both calls must return long before that, and leave no zombie.
TEST(ShellLaunch, StartsDetachedAndReturnsAtOnce) {
    TempDir dir;
    // Writes the parent's process id and then each argument on a line of its own. The text goes to
    // a temporary name first and is moved into place, because WaitForFile returns as soon as the
    // name exists and must not let a half-written file be read.
    const std::string record =
        "sleep 2\nprintf '%s\\n' \"$PPID\" \"$@\" > \"$0.args.tmp\"\n"
        "mv \"$0.args.tmp\" \"$0.args\"\n";
    WriteScript(dir.File("browser"), record);
    WriteScript(dir.File("xdg-open"), record);
    const ScopedEnv path("PATH", dir.path() + ":/usr/bin:/bin");
    // If a shell saw this address, the blank and the semicolon would split it and the substitution
    // would create the file "pwned".
    const std::string address = "http://example.com/a b;$(touch " + dir.File("pwned") + ")";

    const auto start = std::chrono::steady_clock::now();
    UINT exec = 0;
    {
        // The composed line is gone at the end of this block, well before the script records its
        // arguments, so the launch may not depend on it afterwards.
        const ComposedCommandLine line("browser -new-window", address);
        exec = LaunchCommandLine(line.Text(), line.Words());
    }
    const UINT open = LaunchWithDesktop(address);
    const auto took = std::chrono::steady_clock::now() - start;

    // Success is above 31 for WinExec and above 32 for ShellExecute, and the two launch functions
    // keep to the same limits.
    EXPECT_GT(exec, 31u);
    EXPECT_GT(open, 32u);
    // Each script sleeps for two seconds, so both calls together can stay below one second only if
    // neither waits for its program.
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    // Checked right after the launches and again at the end, when the scripts have written their
    // files.
    EXPECT_TRUE(ZombieChildren().empty());

    ASSERT_TRUE(WaitForFile(dir.File("browser.args"), std::chrono::seconds(20)));
    ASSERT_TRUE(WaitForFile(dir.File("xdg-open.args"), std::chrono::seconds(20)));
    const std::vector<std::string> browser = ReadLines(dir.File("browser.args"));
    const std::vector<std::string> opener = ReadLines(dir.File("xdg-open.args"));
    // The parent's id, the option and the address. An address split at its blank would add a line,
    // because printf repeats its format for each argument.
    ASSERT_EQ(browser.size(), 3u);
    EXPECT_NE(browser[0], std::to_string(getpid()));  // not our child
    EXPECT_EQ(browser[1], "-new-window");
    EXPECT_EQ(browser[2], address);
    ASSERT_EQ(opener.size(), 2u);
    EXPECT_NE(opener[0], std::to_string(getpid()));
    EXPECT_EQ(opener[1], address);
    EXPECT_NE(access(dir.File("pwned").c_str(), F_OK), 0);
    EXPECT_TRUE(ZombieChildren().empty());
}
