#pragma once
// Opening the store at start-up: a damaged store is set aside byte for byte and never written
// again; the collection comes back from the newest intact backup, or, with none, what can still
// be read of the damaged file is saved into a new store.

#include <string>

struct StoreOpening {
    bool opened = false;
    // What the user must be told (why it cannot be opened, or what was brought back); empty
    // when the store simply opened.
    std::string notice;
};

StoreOpening OpenStoreRecovering(const std::string& path, bool plainClassesRoots);
