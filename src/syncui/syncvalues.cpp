// The sync's values in the store: read, written with the changes they belong to, kept across a
// replaced tree.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "sync/machinefile.h"
#include "sync/packed.h"
#include "syncui/sync.h"
#include "syncui/syncmemory.h"
#include "window/session.h"

namespace syncui_detail {

bool IsMachineId(std::string_view id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The Sync key's values by name; empty when there is none.
std::vector<RegistryValue> StoredSyncValues() {
    std::vector<RegistryValue> values;
    ClosingKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSyncKeyPath, 0, KEY_READ, key.receiver()) !=
        ERROR_SUCCESS)
        return values;
    RegListValues(key.get(), values);
    for (RegistryValue& value : values) {
        if (value.type == REG_SZ && !value.data.empty() && value.data.back() == '\0')
            value.data.pop_back();
        // A large state is kept packed; one that does not unpack is no state.
        if (value.type == REG_BINARY &&
            (EqualNoCase(value.name, "State") || EqualNoCase(value.name, "Times"))) {
            std::optional<std::string> bytes = vmsync::UnpackState(value.data);
            value.data = bytes ? std::move(*bytes) : std::string();
            value.type = bytes ? REG_SZ : REG_NONE;
        }
    }
    return values;
}

const std::string* Find(const std::vector<RegistryValue>& values, std::string_view name) {
    for (const RegistryValue& value : values) {
        if (value.type == REG_SZ && EqualNoCase(value.name, name)) return &value.data;
    }
    return nullptr;
}

bool SetText(HKEY key, std::string_view name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, text.c_str(),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

// The state as it is while small, packed when large (written with every sync, it would
// otherwise be most of what the sync writes into the store).
bool SetPacked(HKEY key, std::string_view name, const std::string& bytes) {
    if (bytes.size() < vmsync::kPackFromBytes) return SetText(key, name, bytes);
    const std::string packed = vmsync::PackState(bytes);
    if (packed.empty()) return false;
    return RegSetValueExA(key, name, 0, REG_BINARY, packed.data(),
                          static_cast<DWORD>(packed.size())) == ERROR_SUCCESS;
}

bool SetState(HKEY key, const std::string& state) {
    return SetPacked(key, "State", state);
}

// The command times not yet stamped by a sync; none once one has.
bool SetChangeTimes(HKEY key) {
    const std::string bytes = vmsync::WriteChangeTimes(g_sync.changeTimes, kMaxStoredChangeTimes);
    if (!bytes.empty()) return SetPacked(key, "Times", bytes);
    const LONG deleted = RegDeleteValueA(key, "Times");
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

bool WriteChangeTimesOnly() {
    ClosingKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSyncKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, key.receiver(), nullptr) != ERROR_SUCCESS)
        return false;
    return SetChangeTimes(key.get());
}

// Runs inside the transaction of the pending changes, so the state and the collection it
// describes are stored together or not at all.
bool WriteSyncValues() {
    ClosingKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSyncKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, key.receiver(), nullptr) != ERROR_SUCCESS)
        return false;
    bool stored =
        SetText(key.get(), "Machine", g_sync.id) && SetText(key.get(), "Label", g_sync.label);
    if (stored && !g_sync.stateToStore.empty()) stored = SetState(key.get(), g_sync.stateToStore);
    return stored && SetChangeTimes(key.get());
}

void PendSyncValues() {
    // The pending list empties only when it was stored or given up.
    if (!HasPendingChanges()) g_sync.valuesPended = false;
    if (g_sync.valuesPended) return;
    // It reads only the sync's own values, which the window leaves alone while it waits.
    PendSettings(&WriteSyncValues, true);
    g_sync.valuesPended = true;
}

// The id, label and last state from the store, or new ones for a store that has none. With
// mayTrustMemory the values this copy holds are kept while they are the store's (the caller
// took in any other copy's commit just before).
void LoadSyncValues(bool mayTrustMemory) {
    // The pending list empties only when it was stored or given up; the sync's own changes
    // are pended after this, so the flag is right from here on.
    if (!HasPendingChanges()) g_sync.valuesPended = false;
    // A change that waits for the store is newer than what the store holds.
    if (HasPendingChanges() && g_sync.valuesPended) return;
    // The state is the size of the collection's file: read again only when it may differ.
    if (mayTrustMemory && ValuesCurrent() && g_sync.previous && !HasPendingChanges()) return;
    const std::vector<RegistryValue> values = StoredSyncValues();
    const std::string* id = Find(values, "Machine");
    const std::string* label = Find(values, "Label");
    const std::string* state = Find(values, "State");
    SetValuesCurrent(false);
    if (id == nullptr || !IsMachineId(*id)) {
        g_sync.id = vmsync::NewMachineId();
        g_sync.label = HostName();
        if (g_sync.label.empty()) g_sync.label = g_sync.id;
        g_sync.previous.reset();
        g_sync.storedState.clear();
        g_sync.stateToStore.clear();
        PendSyncValues();
        return;
    }
    g_sync.id = *id;
    g_sync.label = label != nullptr && !label->empty() ? *label : *id;
    // The times of changes made before this copy started (or stored by another copy) and not
    // yet stamped; ones that do not read are left to the sync's own time.
    g_sync.timesInStore = false;
    if (const std::string* times = Find(values, "Times")) {
        g_sync.timesInStore = true;
        if (std::optional<vmsync::ChangeTimes> read = vmsync::ReadChangeTimes(*times))
            vmsync::MergeChangeTimes(g_sync.changeTimes, *read);
    }
    if (state == nullptr) {
        g_sync.previous.reset();
        g_sync.storedState.clear();
        return;
    }
    if (g_sync.previous && *state == g_sync.storedState && g_sync.previous->machine == g_sync.id) {
        SetValuesCurrent(!HasPendingChanges());
        return;
    }
    g_sync.storedState = *state;
    vmsync::ReadResult read = vmsync::ReadMachineFile(*state);
    // A state of another machine (a store copied from one) is no state of this one.
    if (read.ok() && read.state->machine == g_sync.id) {
        g_sync.previous = std::move(*read.state);
        SetValuesCurrent(!HasPendingChanges());
    } else {
        g_sync.previous.reset();
    }
}

}  // namespace syncui_detail

using namespace syncui_detail;

void RememberSyncValues() {
    g_sync.keptFolder = SyncFolder();
    const std::vector<RegistryValue> values = StoredSyncValues();
    const std::string* id = Find(values, "Machine");
    if (id == nullptr || !IsMachineId(*id)) {
        // Values this copy made and has not stored yet go back; else there are none to keep.
        if (!HasPendingChanges() || !g_sync.valuesPended) {
            g_sync.id.clear();
            g_sync.previous.reset();
            g_sync.storedState.clear();
            g_sync.stateToStore.clear();
            SetValuesCurrent(false);
        }
        return;
    }
    LoadSyncValues();
    g_sync.stateToStore = g_sync.storedState;
    // From here until stored, the values to write back are the ones this copy holds (the
    // store may hold a backup's in the meantime).
    g_sync.valuesPended = true;
}

// A value of the section gone; true when there was none.
bool DeleteValue(const std::string& path, std::string_view name) {
    ClosingKey key;
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, key.receiver());
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) return false;
    const LONG deleted = RegDeleteValueA(key.get(), name);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

bool WriteRememberedSyncValues() {
    // The folder as it was: a replaced tree that brings one back (a restored backup's) does
    // not turn sync on, nor one without it off.
    const bool folderKept =
        g_sync.keptFolder.empty()
            ? DeleteValue(ProfileSectionPath(kSettings), kSyncFolderSetting)
            : WriteProfileString(kSettings, kSyncFolderSetting, g_sync.keptFolder);
    if (!folderKept) return false;
    if (g_sync.id.empty()) {
        // None were kept: a backup's must not come back with it.
        ClosingKey product;
        const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, kProductKeyPath, 0, KEY_ALL_ACCESS,
                                          product.receiver());
        if (opened == ERROR_FILE_NOT_FOUND) return true;
        if (opened != ERROR_SUCCESS) return false;
        const LONG deleted = RegDeleteTreeA(product.get(), "Sync");
        return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
    }
    // A state the replaced tree brings along is not the one kept.
    if (g_sync.stateToStore.empty() && !DeleteValue(kSyncKeyPath, "State")) return false;
    return WriteSyncValues();
}
