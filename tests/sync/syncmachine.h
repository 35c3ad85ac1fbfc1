#pragma once
// A machine of the tests: a collection, its last written state and clock, syncing through a
// real folder the way the program does (its own file written whole, every other read).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "support/files.h"
#include "support/folders.h"
#include "sync/machinefile.h"
#include "sync/merge.h"

namespace synctest {

inline constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// 2026-12-22, a plausible wall clock.
inline constexpr std::int64_t kStartMs = 1'766'400'000'000;

class SyncMachine {
  public:
    SyncMachine(std::string id, std::string label, CStringArray groups = {},
                CBookmarkArray bookmarks = {})
        : groups(std::move(groups)),
          bookmarks(std::move(bookmarks)),
          m_id(std::move(id)),
          m_label(std::move(label)),
          m_clock(m_id) {
        m_previous = vmsync::FirstState(m_id, m_label, this->groups, this->bookmarks);
    }

    const std::string& id() const { return m_id; }
    const vmsync::MachineState& previous() const { return m_previous; }
    // How far this machine's wall clock is from the true time.
    std::int64_t clockOffsetMs = 0;
    // The renames, moves and command times of the changes made since the last sync.
    vmsync::ChangeTimes times;
    // Renames or moves a bookmark, as a command does.
    void Move(const std::string& group, const std::string& name, const std::string& toGroup,
              const std::string& toName) {
        for (CBookmark& b : bookmarks) {
            if (b.m_group == group && b.m_name == name) {
                b.m_group = toGroup;
                b.m_name = toName;
            }
        }
        times.NoteMove(group, name, toGroup, toName);
    }

    // Stamps the local changes, merges every other file of the folder, applies the plan and
    // writes this machine's file; returns the plan.
    vmsync::MergePlan Sync(const std::string& folder, std::int64_t trueNowMs) {
        const std::int64_t now = trueNowMs + clockOffsetMs;
        vmsync::MachineState mine =
            vmsync::Observe(m_previous, groups, bookmarks, m_clock, now, std::exchange(times, {}));
        std::vector<vmsync::MachineState> others;
        lastSkipped.clear();
        for (const std::string& name : FilesIn(folder)) {
            if (!vmsync::ShouldReadFile(name, m_id)) continue;
            vmsync::ReadResult read = vmsync::ReadMachineFile(ReadFileBytes(folder + "/" + name));
            if (read.ok()) {
                others.push_back(std::move(*read.state));
            } else {
                lastSkipped.push_back(name + ": " + read.error);
            }
        }
        vmsync::MergePlan plan = vmsync::Merge(mine, others, now);
        groups = plan.groups;
        bookmarks = plan.bookmarks;
        WriteState(folder, plan.state);
        m_previous = plan.state;
        return plan;
    }

    // Writes the state the way the caller does: a temporary dot-file renamed over the file.
    void WriteState(const std::string& folder, const vmsync::MachineState& state) const {
        const std::string temporary = folder + "/" + vmsync::TemporaryFileName(m_id);
        WriteFileBytes(temporary, vmsync::WriteMachineFile(state));
        std::filesystem::rename(temporary, folder + "/" + vmsync::MachineFileName(m_id));
    }

    CStringArray groups;
    CBookmarkArray bookmarks;
    std::vector<std::string> lastSkipped;

  private:
    std::string m_id;
    std::string m_label;
    vmsync::HybridClock m_clock;
    vmsync::MachineState m_previous;
};

// What a person sees, whatever the order: the groups and the bookmarks as sorted lists.
struct Shown {
    CStringArray groups;
    CBookmarkArray bookmarks;
    friend bool operator==(const Shown&, const Shown&) = default;
};

inline void PrintTo(const Shown& shown, std::ostream* out) {
    *out << "groups:";
    for (const std::string& group : shown.groups) *out << " [" << group << "]";
    *out << "\n";
    for (const CBookmark& b : shown.bookmarks) {
        *out << "  [" << b.m_group << "] [" << b.m_name << "] " << b.m_url << "\n";
    }
}

inline Shown ShownBy(const SyncMachine& machine) {
    Shown shown{machine.groups, machine.bookmarks};
    std::sort(shown.groups.begin(), shown.groups.end());
    std::sort(
        shown.bookmarks.begin(), shown.bookmarks.end(), [](const CBookmark& a, const CBookmark& b) {
            return std::tie(a.m_group, a.m_name, a.m_url) < std::tie(b.m_group, b.m_name, b.m_url);
        });
    return shown;
}

inline CBookmark* Find(CBookmarkArray& bookmarks, const std::string& group,
                       const std::string& name) {
    for (CBookmark& bookmark : bookmarks) {
        if (bookmark.m_group == group && bookmark.m_name == name) return &bookmark;
    }
    return nullptr;
}

inline std::string UrlOf(const SyncMachine& machine, const std::string& group,
                         const std::string& name) {
    for (const CBookmark& bookmark : machine.bookmarks) {
        if (bookmark.m_group == group && bookmark.m_name == name) return bookmark.m_url;
    }
    return "(none)";
}

}  // namespace synctest
