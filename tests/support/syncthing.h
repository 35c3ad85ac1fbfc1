#pragma once
// Two real Syncthing instances on the loopback address that share one folder, the peer a
// user's machines sync Vellumark's files through. Each has its own home and folder in a
// temporary folder; nothing of theirs leaves 127.0.0.1 (no discovery, relays, NAT, upgrades or
// reports), and both processes are ended, at the latest by the destructor.
//
//   SyncthingPair pair;
//   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
//   if (std::string why = pair.Start(deadline); !why.empty()) GTEST_SKIP() << why;
//   ASSERT_EQ("", pair.WaitConnected(deadline));
//   WriteFileBytes(pair.Folder(SyncthingPair::A) + "/x", bytes);
//   ASSERT_EQ("", pair.Rescan(SyncthingPair::A));
//   ASSERT_EQ("", pair.WaitForFile(SyncthingPair::B, "x", bytes, deadline));
//
// Every step returns why it failed, or an empty text when it worked.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/folders.h"

class SyncthingPair {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int A = 0;
    static constexpr int B = 1;
    // The folder id both sides share.
    static constexpr const char* kFolderId = "vellumark-sync";

    struct Completion {
        double percent = 0;
        long long needBytes = 0;
        long long needItems = 0;
    };

    SyncthingPair();
    ~SyncthingPair();
    SyncthingPair(const SyncthingPair&) = delete;
    SyncthingPair& operator=(const SyncthingPair&) = delete;

    // Finds syncthing on PATH, makes both homes and folders, configures and starts both
    // instances and waits until each answers its REST API. A failure here means Syncthing is
    // missing or cannot start on this machine: the caller skips with the text returned.
    std::string Start(Clock::time_point deadline);
    // Waits until each side is connected to the other and both folders are idle; then B also
    // knows A's address (A knows B's from Start), so either can dial the other from there on.
    std::string WaitConnected(Clock::time_point deadline);
    // Asks a side to scan the shared folder now, without waiting for the scan to end.
    std::string Rescan(int side) const;
    // Waits until the file (a name inside the folder) holds exactly these bytes on that side.
    std::string WaitForFile(int side, const std::string& name, const std::string& bytes,
                            Clock::time_point deadline) const;
    // Waits until the file is gone on that side.
    std::string WaitForNoFile(int side, const std::string& name, Clock::time_point deadline) const;
    // Waits until each side reports the other 100 % complete with nothing needed.
    std::string WaitInSync(Clock::time_point deadline) const;
    // Stops the side's sharing of the folder (paused) or lets it go on: while it is paused,
    // nothing moves between the two folders, so each side can change its files unseen.
    std::string PauseFolder(int side, bool paused) const;
    // How complete one side sees the other's copy of the folder; nothing when it cannot say.
    std::optional<Completion> CompletionOf(int asking, int about) const;
    // Ends both instances: SIGTERM, then SIGKILL after a few seconds; safe to call again.
    void Stop();

    // The temporary folder that holds both homes, folders and logs.
    const std::string& Root() const { return m_root.path(); }
    const std::string& Folder(int side) const { return m_sides[side].folder; }
    const std::string& DeviceId(int side) const { return m_sides[side].deviceId; }
    int GuiPort(int side) const { return m_sides[side].guiPort; }
    int ListenPort(int side) const { return m_sides[side].listenPort; }
    bool Running(int side) const { return m_sides[side].pid > 0; }
    pid_t Pid(int side) const { return m_sides[side].pid; }

    struct Answer {
        long status = 0;  // the HTTP status, 0 when none came
        std::string body;
        std::string error;  // the transfer's error, empty when an answer came
    };
    // A REST call with this side's API key: target is the path and query, body JSON or none.
    Answer Rest(int side, const std::string& method, const std::string& target,
                const std::string& body = {}) const;
    // The last lines the side's process printed, for failure messages.
    std::string LogTail(int side, int lines = 20) const;

  private:
    struct Side {
        std::string name;
        std::string home;
        std::string folder;
        std::string log;
        std::string deviceId;
        std::string apiKey;
        int guiPort = 0;
        int listenPort = 0;
        pid_t pid = -1;
    };

    std::string Generate(int side, Clock::time_point deadline);
    std::string Configure(int side) const;
    std::string Launch(Side& side) const;
    std::string WaitAnswering(int side, Clock::time_point deadline);
    // The side learns the other's loopback address (once).
    std::string GiveAddress(int side);
    static std::string PeerAddress(const Side& peer);
    // Both sides' log tails and what each knows of the other, for a failure's message.
    std::string Diagnosis() const;
    std::vector<std::string> LaunchEnvironment(const Side& side) const;

    TempDir m_root{"vellumark-syncthing"};
    std::string m_program;
    std::array<Side, 2> m_sides;
    std::array<bool, 2> m_knowsPeer{};
    // libcurl's easy handles, one a side, made on the first call.
    mutable std::array<void*, 2> m_rest{};
    mutable std::mutex m_restMutex;
};
