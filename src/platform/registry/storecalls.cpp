// The registry's calls about its store: where it lives, how it was opened, its failures.

#include <string>

#include "platform/registry/internal.h"
#include "platform/system/files.h"

using namespace registry_detail;

// --- Where the store lives --------------------------------------------------------------

bool RegistryOpenStore(const std::string& path, bool plainClassesRoots) {
    return OpenStore(path, plainClassesRoots);
}

bool RegistryOpenStoreCheckingLater(const std::string& path, bool plainClassesRoots) {
    return OpenStore(path, plainClassesRoots, false, true);
}

bool RegistryStoreCheckPending() {
    return g_store && g_store->checkPending;
}

bool RegistryStoreFoundDamaged() {
    return g_store && g_store->foundDamaged;
}

void RegistryStoreCheckPassed() {
    if (g_store) g_store->checkPending = false;
}

bool RegistryCheckStoreNow() {
    if (!g_store) return false;
    if (g_store->checkPending) {
        g_store->checkPending = false;
        g_store->foundDamaged = !FileIntact(g_store->db);
    }
    return !g_store->foundDamaged;
}

bool RegistryStorePlainClassesRoots() {
    return g_store && g_store->plain;
}

void RegistryCloseStore() {
    CloseStore();
}

bool RegistryOpenStoreForReading(const std::string& path, bool plainClassesRoots,
                                 StoreProblem cause) {
    if (!OpenStore(path, plainClassesRoots, true)) return false;
    g_store->readOnlyCause = cause;
    return true;
}

bool RegistryStoreReadOnly() {
    return g_store && g_store->readOnly;
}

StoreProblem RegistryReadOnlyCause() {
    return g_store && g_store->readOnly ? g_store->readOnlyCause : StoreProblem::None;
}

std::string RegistryStorePath() {
    return g_store ? g_store->path : std::string();
}

std::string RegistryDefaultPath() {
    return UserFolder("XDG_DATA_HOME", ".local/share") + "/vellumark/registry.sqlite3";
}

void RegistrySetBusyTimeout(int milliseconds) {
    g_busyTimeoutMs = milliseconds;
    if (g_store) sqlite3_busy_timeout(g_store->db, milliseconds);
}

void RegistrySetAssociationView(std::shared_ptr<AssociationView> view) {
    g_view = std::move(view);
    ++g_epoch;
}

HKEY RegistryRoot(int which) {
    static const bool init = [] {
        for (RegistryKeyHandle& r : g_roots) r.isRoot = true;
        return true;
    }();
    (void)init;
    if (which < 0 || which > 2) return nullptr;
    return &g_roots[which];
}

bool RegistryChangedElsewhere() {
    Store* s = EnsureStore();
    if (!s) return false;
    if (s->depth == 0) CheckDataVersion(s);
    const bool changed = s->changesElsewhere != s->changesReported;
    s->changesReported = s->changesElsewhere;
    return changed;
}

int RegistryLastFailure() {
    return g_lastFailure;
}

void RegistryClearFailure() {
    g_lastFailure = 0;
}

std::string RegistryFailureText(int failure) {
    switch (failure & 0xFF) {
        case SQLITE_FULL:
            return "The disk is full.";
        case SQLITE_READONLY:
            return "The store is read-only.";
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return "Permission to write the store was denied.";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "Another program kept the store locked for too long.";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "The store is damaged.";
        case SQLITE_NOMEM:
            return "There was not enough memory.";
        case SQLITE_IOERR:
            return "The disk could not be read or written.";
        default:
            return "The store could not be written.";
    }
}
