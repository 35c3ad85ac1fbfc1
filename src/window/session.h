#pragma once
// The store session every command shares: the rest of the collection read once, each
// command's changes stored when it ends, another running copy's changes taken in before the
// next one, the settings written, and a store that can only be read refused a change.

#include <cstdint>
#include <string>

#include "model/collection.h"

// Writes the four settings (view mode from the list, then the three flags); false when the
// store refused one.
bool SaveSettings();
// After a command: stores its changes, or says why they could not be stored.
void StoreCommandChanges();
// The same, the one transaction run on a worker while the window waits with a progress line
// (an import's million rows). The window lends the worker its store connection, the pending
// changes and the collection to read: while it waits it is modal (no command, drop, sync,
// hand-over or reload of another copy's changes runs, and the window takes no input), it
// repaints from the collection without changing it and touches neither the store nor the
// pending changes, and it takes them back once the worker's thread has been joined. The rules
// of StorePendingChanges hold as they are: all of it or none, the names, the details.
void StoreCommandChangesOnWorker(const std::string& progress);
// StorePendingChanges so, for a caller that says itself why a change was not stored (the sync).
bool StorePendingChangesOnWorker(const std::string& progress);
// Before a command: takes in what another running copy stored meanwhile.
void TakeInChangesElsewhere();
// The collection read again from the store and shown, the group on show and the selected row
// kept where they still exist.
void ReloadFromStore();
// How often the collection was read again from the store (another copy's commit, a restored
// backup) in this process: what a feature remembers of the store is the store's only while
// this has not changed since.
std::uint64_t StoreReloadCount();
// Reads the groups the start-up left unread (g_collectionPartial); nothing when none are. While
// a worker reads them (StartReadingRestOfCollection) it waits for it, the window answering.
void ReadRestOfCollection();
// Once the window shows the first group: the rest is read on a worker, through a connection of
// its own to the store file, and taken in on the window's thread when it is read (the window's
// own read when another copy changed the store meanwhile). Every command, drop, sync and the
// exit waits for it first (ReadRestOfCollection), so none of them sees or writes a partial
// collection, and the worker's arrays are touched by nobody but the worker until taken in.
void StartReadingRestOfCollection();
// Whether the whole collection a worker read (without details) still holds the first group
// as the partial collection shows it, by names, addresses and groups, and the same groups:
// then it takes the partial one's place.
bool RestOfCollectionFits(const CStringArray& groups, const CBookmarkArray& whole);
// With a store that can only be read: tells the user why the change cannot be made and returns
// true; false (and nothing shown) when the store can be written.
bool RefuseChangeOfReadOnlyStore();
// The store opened with its integrity check left for later (RegistryOpenStoreCheckingLater) is
// checked on a worker beside the window; every command waits for it with the rest of the
// collection, so nothing is written before it passed. A damaged store is then set aside and the
// collection brought back as at the start (RecoverDamagedOpenStore), and told.
void StartCheckingStore();
// The day's backup, when due, made on a worker from the store file; a failure is told once.
void StartDailyBackup();
// Tells the user, once a run, that a backup could not be made.
void ReportFailedBackup();

// What a feature keeps in the store beside the collection (the sync's folder, id and state),
// which Import Set would take away with the stored tree it replaces and Restore From Backup
// would set back to the backup's: remember runs before the replacement (or before it is
// pended), writeBack after it, inside its transaction when it is pended. The program's start
// names it; none by default.
struct KeptStoreValues {
    void (*remember)() = nullptr;
    bool (*writeBack)() = nullptr;
};
void KeepStoreValuesAcrossReplacement(KeptStoreValues kept);
// Before the whole stored tree is replaced: what is kept is remembered.
void RememberKeptStoreValues();
// The settings and then what was kept, for the transaction that replaces the stored tree;
// false when the store refused one.
bool SaveSettingsWithKeptValues();
// What was kept alone, written back after a replacement made without the pending changes (a
// restored backup); false when the store refused it.
bool WriteKeptStoreValues();

// The program's own window (not the tests' or the scenario tool's) watches the store: every
// so many milliseconds (0: never) it takes in what another running copy stored, the command
// line's changes among them, so they show without a touch, and it remembers the group on show
// for the command line. The program's start sets it.
extern unsigned g_storeWatchMs;
// The watch off and nothing remembered (the process-start state).
void ResetStoreWatch();
// One look of that watch: another copy's changes taken in unless the user is in a dialog, a
// box or a menu (they are taken in when it ends, before the next command), and the group on
// show remembered.
void WatchStore();
// The group on show remembered for the command line, when the store is watched (the watch and
// the window's end call it).
void RememberShownGroup();
// The group the window showed last (remembered in the state folder), or "" when none was.
std::string LastShownGroup();
