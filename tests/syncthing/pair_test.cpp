// The test kit's Syncthing pair: two real instances on the loopback address carry a file, its
// change and its deletion in seconds, stay on 127.0.0.1, leave no process behind, and say why
// when Syncthing is missing or cannot start.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/children.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/syncthing.h"

namespace {

using json = nlohmann::json;
using Clock = SyncthingPair::Clock;
using namespace std::chrono_literals;

// A whole test with two Syncthing instances takes seconds; a minute means something is wrong.
constexpr auto kTestLimit = 60s;
// Names the environment variable that carries a file path from the killing test to its child
// process. The child test skips itself when it is unset, so an ordinary run of all tests does not
// hang there.
constexpr const char* kPidFileVariable = "VM_SYNCTHING_PID_FILE";

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Every byte value, then random bytes: more than one of Syncthing's 128 KiB blocks.
std::string SomeBytes(std::size_t size, unsigned seed) {
    std::string bytes;
    for (int b = 0; b < 256 && bytes.size() < size; ++b) bytes += static_cast<char>(b);
    // The seed is fixed, so a given size and seed give the same bytes on every run and a failure
    // can be repeated.
    std::mt19937 random(seed);
    while (bytes.size() < size) bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

// Live processes (not zombies) with an argument inside root: a pair's instances, and whatever
// they started, all name their home there.
std::vector<pid_t> ProcessesUsing(const std::string& root) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // /proc also holds entries that are not processes. Only all-digit names are pids, and the
        // stoi below depends on that.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string cmdline = ReadFileBytes(entry.path() / "cmdline");
        // The arguments in cmdline are separated by NUL bytes, which find treats like any other
        // byte, so all of them are searched. The added slash keeps a root such as /tmp/p1 from
        // matching a process that uses /tmp/p12/.
        if (cmdline.find(root + "/") == std::string::npos) continue;
        std::ifstream status(entry.path() / "status");
        std::string line;
        // A process that has ended but was not yet reaped by its parent still has its /proc entry,
        // with state Z. It no longer runs, so it does not count as left behind.
        bool zombie = false;
        while (std::getline(status, line)) zombie = zombie || line.rfind("State:\tZ", 0) == 0;
        if (!zombie) found.push_back(std::stoi(name));
    }
    return found;
}

// Puts a space before each pid: 12 and 34 give " 12 34", and an empty list gives "". Tests compare
// the result with "", so a failure prints the surviving pids instead of just a count.
std::string Listed(const std::vector<pid_t>& pids) {
    std::string text;
    for (const pid_t pid : pids) text += " " + std::to_string(pid);
    return text;
}

// Polls every 20 ms. The check comes before the deadline test, so there is at least one look even
// with a limit of zero, and one more after the last sleep.
bool NoneLeftWithin(const std::string& root, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (ProcessesUsing(root).empty()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

// Searches PATH from left to right and returns the first executable match, or an empty string when
// PATH is unset or has no match.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        // The last entry has no colon after it, so find gives npos and min cuts that to the
        // length. With "/a:/b" the entries are 0 to 2 and 3 to 5; start then becomes 6, past the
        // size of 5, and the loop ends.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        // An empty entry, as in "/a::/b", has end equal to start and is passed over; otherwise it
        // would yield a path directly under the root directory.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// A status other than 200 is recorded as a failure but does not stop the caller, which still gets
// a value back.
json Get(const SyncthingPair& pair, int side, const std::string& target) {
    const SyncthingPair::Answer answer = pair.Rest(side, "GET", target);
    EXPECT_EQ(200, answer.status) << target << ": " << answer.error << answer.body;
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of a
    // throw. Callers can catch that with is_object().
    return json::parse(answer.body, nullptr, false);
}

}  // namespace

TEST(SyncthingPair, CarriesAFileItsChangeAndItsDeletionInSeconds) {
    const auto begin = Clock::now();
    // Every wait below gets this same point in time, so together they share one minute instead of
    // having a minute each.
    const auto deadline = begin + kTestLimit;
    SyncthingPair pair;
    const std::string why = pair.Start(deadline);
    if (!why.empty()) GTEST_SKIP() << "Syncthing cannot run here, so this test did not: " << why;
    const long long startMs = MsSince(begin);
    ASSERT_EQ("", pair.WaitConnected(deadline));
    const long long connectedMs = MsSince(begin);

    // At 131,072 bytes a block this file needs three: two full ones and 37,856 bytes.
    const std::string first = SomeBytes(300'000, 1);
    ASSERT_TRUE(WriteFileBytes(pair.Folder(SyncthingPair::A) + "/carried.bin", first));
    // Restarted after the file is written, so the measured time covers the scan and the transfer
    // but not the local write.
    auto step = Clock::now();
    ASSERT_EQ("", pair.Rescan(SyncthingPair::A));
    ASSERT_EQ("", pair.WaitForFile(SyncthingPair::B, "carried.bin", first, deadline));
    const long long carryMs = MsSince(step);

    // Shorter and different throughout: a change Syncthing cannot mistake for the old file.
    const std::string changed = SomeBytes(200'001, 2);
    ASSERT_TRUE(WriteFileBytes(pair.Folder(SyncthingPair::A) + "/carried.bin", changed));
    step = Clock::now();
    ASSERT_EQ("", pair.Rescan(SyncthingPair::A));
    ASSERT_EQ("", pair.WaitForFile(SyncthingPair::B, "carried.bin", changed, deadline));
    const long long changeMs = MsSince(step);

    // The way back, with neither a scan request nor a second's pause: the watcher sees it.
    const std::string back = "written on B\n";
    ASSERT_TRUE(WriteFileBytes(pair.Folder(SyncthingPair::B) + "/back.txt", back));
    step = Clock::now();
    ASSERT_EQ("", pair.WaitForFile(SyncthingPair::A, "back.txt", back, deadline));
    const long long watcherMs = MsSince(step);

    std::filesystem::remove(pair.Folder(SyncthingPair::A) + "/carried.bin");
    ASSERT_EQ("", pair.Rescan(SyncthingPair::A));
    ASSERT_EQ("", pair.WaitForNoFile(SyncthingPair::B, "carried.bin", deadline));
    ASSERT_EQ("", pair.WaitInSync(deadline));
    // The deletion must take carried.bin alone; the file that was written on B has to survive it.
    EXPECT_EQ(back, ReadFileBytes(pair.Folder(SyncthingPair::B) + "/back.txt"));

    // Counted while both still run. This also shows that the search finds the instances, without
    // which the empty list after Stop would prove nothing.
    EXPECT_EQ(2u, ProcessesUsing(pair.Root()).size()) << "one process a side";
    pair.Stop();
    EXPECT_FALSE(pair.Running(SyncthingPair::A));
    EXPECT_FALSE(pair.Running(SyncthingPair::B));
    EXPECT_EQ("", Listed(ProcessesUsing(pair.Root()))) << "left behind by Stop";
    const long long totalMs = MsSince(begin);
    EXPECT_LT(totalMs, std::chrono::milliseconds(kTestLimit).count());

    // The first two times both count from the start of the test, so the connected time includes
    // the started time. The carry, change and watcher times each cover their own step.
    std::printf(
        "[ timing   ] started %lld ms, connected %lld ms, carried 300 kB %lld ms, its change "
        "%lld ms, through the watcher alone %lld ms, whole test %lld ms\n",
        startMs, connectedMs, carryMs, changeMs, watcherMs, totalMs);
    RecordProperty("start_ms", std::to_string(startMs));
    RecordProperty("connected_ms", std::to_string(connectedMs));
    RecordProperty("carry_ms", std::to_string(carryMs));
    RecordProperty("change_ms", std::to_string(changeMs));
    RecordProperty("watcher_ms", std::to_string(watcherMs));
}

// What the running instances took from their configuration, asked through their own API.
TEST(SyncthingPair, StaysOnTheLoopbackAddressAndQuiet) {
    const auto deadline = Clock::now() + kTestLimit;
    SyncthingPair pair;
    const std::string why = pair.Start(deadline);
    if (!why.empty()) GTEST_SKIP() << "Syncthing cannot run here, so this test did not: " << why;
    ASSERT_EQ("", pair.WaitConnected(deadline));
    for (int side : {SyncthingPair::A, SyncthingPair::B}) {
        SCOPED_TRACE(side == SyncthingPair::A ? "A" : "B");
        // Relies on the two sides being numbered 0 and 1.
        const int peer = 1 - side;
        const json config = Get(pair, side, "/rest/config");
        // Stops here if the request failed or the answer was not JSON, because the lookups below
        // need an object with these keys.
        ASSERT_TRUE(config.is_object());
        const json& options = config["options"];
        // Compares the whole array, so an additional listen address fails the test as much as a
        // wrong one.
        EXPECT_EQ(json::array({"tcp://127.0.0.1:" + std::to_string(pair.ListenPort(side))}),
                  options["listenAddresses"]);
        for (const char* off :
             {"globalAnnounceEnabled", "localAnnounceEnabled", "relaysEnabled", "natEnabled",
              "startBrowser", "crashReportingEnabled", "announceLANAddresses"}) {
            EXPECT_EQ(false, options[off]) << off;
        }
        // In Syncthing's options -1 declines usage reporting, whereas 0 would leave the question
        // open. For the two options below, 0 turns the feature off.
        EXPECT_EQ(-1, options["urAccepted"]);
        EXPECT_EQ(0, options["autoUpgradeIntervalH"]);
        EXPECT_EQ(0, options["stunKeepaliveStartS"]);
        EXPECT_EQ("127.0.0.1:" + std::to_string(pair.GuiPort(side)), config["gui"]["address"]);

        ASSERT_EQ(1u, config["folders"].size());
        const json& folder = config["folders"][0];
        EXPECT_EQ(SyncthingPair::kFolderId, folder["id"]);
        EXPECT_EQ(pair.Folder(side), folder["path"]);
        EXPECT_EQ(true, folder["fsWatcherEnabled"]);
        EXPECT_LE(folder["rescanIntervalS"].get<int>(), 10);
        EXPECT_EQ(2u, folder["devices"].size());

        for (const json& device : config["devices"]) {
            // The device list includes the instance itself; only the peer's entry must hold the
            // peer's fixed address.
            if (device["deviceID"] != pair.DeviceId(peer)) continue;
            EXPECT_EQ(json::array({"tcp://127.0.0.1:" + std::to_string(pair.ListenPort(peer))}),
                      device["addresses"]);
        }
        const json connection =
            Get(pair, side, "/rest/system/connections")["connections"][pair.DeviceId(peer)];
        EXPECT_EQ(true, connection["connected"]);
        // rfind with position 0 can match only at the start, so this tests a prefix. The port is
        // left open because a connection that came in from the peer may show another port than the
        // one it listens on.
        EXPECT_EQ(0u, connection["address"].get<std::string>().rfind("127.0.0.1:", 0))
            << connection["address"];
    }
}

// The child's part: start a pair, say where it lives, and wait to be killed.
TEST(SyncthingPairChild, StartsAndHangs) {
    const char* pidFile = std::getenv(kPidFileVariable);
    if (pidFile == nullptr) GTEST_SKIP() << "runs only as a child of SyncthingPair's tests";
    SyncthingPair pair;
    const std::string why = pair.Start(Clock::now() + kTestLimit);
    // Holds the pair's root folder, or "skip " and the reason when the start failed. The parent
    // waits for the final name to exist, so the text is written under another name and renamed,
    // and a half-written file is never read.
    WriteFileBytes(std::string(pidFile) + ".tmp", why.empty() ? pair.Root() : "skip " + why);
    std::filesystem::rename(std::string(pidFile) + ".tmp", pidFile);
    // Keeps the pair in scope, with its instances running, until the kill arrives. Without one the
    // child ends by itself after the limit.
    std::this_thread::sleep_for(kTestLimit);
}

// A test program that dies, here by SIGKILL, takes its Syncthing instances with it.
TEST(SyncthingPair, LeavesNoProcessBehindWhenTheTestProgramIsKilled) {
    TempDir scratch("vellumark-syncthing-child");
    const std::string pidFile = scratch.File("pids");
    const pid_t child =
        StartChild("SyncthingPairChild.StartsAndHangs", {{kPidFileVariable, pidFile}});
    // The loop ends when the file appears or the time is up, and the kill follows in both cases.
    // The assertion on the file comes only after that, so a failed start does not leave the child
    // running.
    const auto deadline = Clock::now() + kTestLimit;
    while (!FileExists(pidFile) && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
    ::kill(child, SIGKILL);
    WaitChild(child);
    ASSERT_TRUE(FileExists(pidFile)) << "the child never started its pair";
    const std::string root = ReadFileBytes(pidFile);
    if (root.rfind("skip ", 0) == 0) GTEST_SKIP() << "Syncthing cannot run here: " << root;
    // An empty or relative text stops here, before it is used to search for processes and to
    // remove a whole folder tree.
    ASSERT_EQ(0u, root.rfind("/", 0)) << root;
    // The instances may need a moment to end after their parent dies, so they are polled for up to
    // ten seconds.
    EXPECT_TRUE(NoneLeftWithin(root, 10s))
        << "outlived the test program:" << Listed(ProcessesUsing(root));
    // The killed child could not clear its folder.
    RemoveTree(root);
}

// The skip rule: a machine without a working Syncthing gets a reason, never a silent pass.
struct BrokenSyncthing {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* script;  // the syncthing found on PATH; none when null
    const char* reason;  // part of what Start says
};

// ctest lists a case by its name.
void PrintTo(const BrokenSyncthing& broken, std::ostream* out) {
    *out << broken.name;
}

class SyncthingPairBroken : public ::testing::TestWithParam<BrokenSyncthing> {};

TEST_P(SyncthingPairBroken, StartSaysWhy) {
    TempDir bin("vellumark-fake-path");
    if (GetParam().script != nullptr) {
        std::string script = GetParam().script;
        if (const auto at = script.find("@SYNCTHING@"); at != std::string::npos) {
            // Has to be looked up before PATH is replaced below, since afterwards the real program
            // can no longer be found by name.
            const std::string real = FindProgram("syncthing");
            if (real.empty()) GTEST_SKIP() << "this case wraps the real syncthing, missing here";
            // 11 is the length of the placeholder, both @ signs included. Only its first
            // occurrence is replaced.
            script.replace(at, 11, real);
        }
        const std::string program = bin.File("syncthing");
        ASSERT_TRUE(WriteFileBytes(program, script));
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    // From here PATH holds only the temporary folder, so a case without a script finds no
    // syncthing at all, even on a machine that has one installed.
    const ScopedEnv path("PATH", bin.path());
    SyncthingPair pair;
    const std::string why = pair.Start(Clock::now() + 20s);
    EXPECT_NE(std::string::npos, why.find(GetParam().reason)) << why;
    EXPECT_FALSE(pair.Running(SyncthingPair::A));
    EXPECT_FALSE(pair.Running(SyncthingPair::B));
    // A failed start must also clean up after itself: no process may still be using the pair's
    // folder.
    EXPECT_EQ("", Listed(ProcessesUsing(pair.Root())));
}

// GenerateFails breaks the first command, and its reason expects both the exit status 3 and the
// indented output. ServeDies fails only for serve and hands other commands to the real program, so
// the start gets as far as launching side A.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncthingPairBroken,
    ::testing::Values(BrokenSyncthing{"Missing", nullptr, "Syncthing is not installed"},
                      BrokenSyncthing{"GenerateFails", "#!/bin/sh\necho 'no keys today'\nexit 3\n",
                                      "syncthing generate exited with status 3:\n  no keys today"},
                      BrokenSyncthing{
                          "ServeDies",
                          "#!/bin/sh\nif [ \"$1\" = serve ]; then echo 'cannot serve'; exit 1; fi\n"
                          "exec @SYNCTHING@ \"$@\"\n",
                          "syncthing A exited with status 1 before its REST API answered:"}),
    [](const auto& info) { return std::string(info.param.name); });
