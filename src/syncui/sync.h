#pragma once
// Sync in the window: Sync Now, the automatic syncs (after the start, a while after another
// machine's file changed, before the exit) and what they keep in the store. The merge itself
// is the sync library's (src/sync/); here are the folder, the files, the user's answers, the
// collection, the store and the window.
//
// The store keeps, beside the groups' keys, "Software\Tarvossen\Vellumark\Sync" with the
// machine id ("Machine"), the name other machines see ("Label") and the state this machine
// last wrote ("State", the bytes of its file, packed when large), stored in the same transaction as
// the changes a sync makes. The folder is the "Sync Folder" string of the settings.

#include <functional>
#include <string>

#include "platform/ground/types.h"

class CDialog;

inline constexpr const char* kSyncFolderSetting = "Sync Folder";
// After a change in the folder the sync waits this long for more changes.
inline constexpr UINT kSyncDelayMs = 3000;
// A sync that is due while the user is in a dialog is looked at again this often.
inline constexpr UINT kSyncRetryMs = 1000;

enum class SyncTrigger {
    command,     // Sync Now: every problem gets its box
    automatic,   // after the start, after a change in the folder: a box once for each problem
    sessionEnd,  // the session's end or a signal: no box, deletions over the limit wait
};

// The folder setting (or the one Sync Settings chose while the store has not taken it yet);
// empty when sync is off.
std::string SyncFolder();
// Pends the folder setting with the next store write.
void PendSyncFolder(const std::string& folder);
// One sync, with the store written at its end. Does nothing while another runs.
void RunSync(SyncTrigger trigger);
// The sync before the exit save, when sync is on; interactive false at the session's end.
void SyncBeforeExit(bool interactive);

// Sync is being turned on: the id and the first state (everything there counts as older than
// any change made from now on) are pended with the setting, when the store has none yet.
void PrepareSyncState();

// The automatic syncs of the main window: the watch on the folder and a sync soon after the
// start (or after the settings changed).
void StartAutomaticSync(CDialog& main);
void OnSyncTimer(CDialog& main);
void OnSyncFolderChanged(CDialog& main);

// Import Set replaces the whole stored tree: the sync values go back with it, written after
// the settings (what the program's start names to the session as kept across a replacement).
void RememberSyncValues();
bool WriteRememberedSyncValues();

// Process-start values.
void ResetSyncState();
// Called with each file's path between listing the folder and reading it.
void SetSyncReadHookForTests(std::function<void(const std::string& path)> hook);
