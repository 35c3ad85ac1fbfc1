#pragma once
// Opening the store at start-up: a damaged store is set aside byte for byte and never written
// again; the collection comes back from the newest intact backup, or, with none, what can still
// be read of the damaged file is saved into a new store. With backups beside it, a store that is
// empty or not a store at all counts as damaged. Another database's journal beside the store is
// set aside, and the store opened without it. A store that can be read but not written (it is
// read-only, or another program keeps it locked) is opened for reading only.

#include <string>

struct StoreOpening {
    bool opened = false;
    // Opened for reading only (it is read-only, or another program keeps it locked).
    bool readOnly = false;
    // What the user must be told (why it cannot be opened, or what was brought back); empty
    // when the store simply opened.
    std::string notice;
};

// checkLater: a store that opens is not yet checked whole (RegistryOpenStoreCheckingLater); the
// window's session has a worker check it beside the window (StartCheckingStore).
StoreOpening OpenStoreRecovering(const std::string& path, bool plainClassesRoots,
                                 bool checkLater = false);
// The open store found damaged after it opened: closed, set aside and recovered as above.
StoreOpening RecoverDamagedOpenStore();
