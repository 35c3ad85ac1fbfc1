#pragma once
// Inside the sync's window side: what this copy knows of the sync's values in the store, and
// the calls that read and write them (syncvalues.cpp), shared by the sync's run (sync.cpp).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"
#include "store/registrystore.h"
#include "sync/merge.h"
#include "sync/state.h"

namespace syncui_detail {

constexpr const char* kSettings = "Settings";
const std::string kSyncKeyPath = std::string(kProductKeyPath) + "\\Sync";

// What the store holds of sync, as this copy knows it.
struct SyncMemory {
    std::string id;
    std::string label;
    std::optional<vmsync::MachineState> previous;
    std::string storedState;  // the State bytes the store holds
    // The digest of what this copy last wrote into the own file (or found there as its own).
    std::string ownFileDigest;
    // The values above are the store's: read or stored by this copy, while the store was read
    // again (another copy's commit, a restored backup) reloadsSeen times; see ValuesCurrent.
    bool valuesCurrent = false;
    std::uint64_t reloadsSeen = 0;
    std::string stateToStore;   // the State bytes to store with the pending changes
    bool valuesPended = false;  // WriteSyncValues is among the pending changes
    bool running = false;
    std::string toldSkipped;        // what the last box about left-out files said
    std::size_t toldOversized = 0;  // how many too large bookmarks the last box about them named
    std::string toldWriteFailure;   // what the last box about the own file's write said
    std::map<std::string, std::string> labels;  // of the machines whose files were read, by id
    bool toldMissing = false;
    // Import and Merge Set: the folder kept across the replaced tree.
    std::string keptFolder;
    // When the commands since the last sync changed what they changed (the stamps of those
    // changes), and whether the sync itself is pending its own.
    vmsync::ChangeTimes changeTimes;
    bool pendingOwn = false;
    // The pending list (PendingListSerial) that holds the writer of changeTimes, if any.
    std::optional<std::uint64_t> timesPendedIn;
    bool timesInStore = false;  // the store held times when the values were last read
    // The other machines' files as the last complete sync read them (see FolderRead::digest).
    std::string lastFolderDigest;
    std::uint64_t lastFolderReloads = 0;  // the store's reloads then
};

extern SyncMemory g_sync;

// The store keeps at most this many bookmarks' times (the rest as one of the whole collection):
// they are written with every command until a sync has stamped them.
constexpr std::size_t kMaxStoredChangeTimes = 10'000;
// Whether the remembered values are still the store's: a reload since they were read or
// stored may have brought other ones.
bool ValuesCurrent();
void SetValuesCurrent(bool current);

bool IsMachineId(std::string_view id);
// The Sync key's values by name; empty when there is none.
std::vector<RegistryValue> StoredSyncValues();
const std::string* Find(const std::vector<RegistryValue>& values, std::string_view name);
bool WriteChangeTimesOnly();
bool WriteSyncValues();
void PendSyncValues();
void LoadSyncValues(bool mayTrustMemory = false);

}  // namespace syncui_detail
