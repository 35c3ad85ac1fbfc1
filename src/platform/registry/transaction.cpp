// Transactions of the registry: one core of levels that every write goes through, the
// RegistryTransaction guards of the program and the automatic ones of single calls alike.
//
// Locking. The program calls the registry from its window's thread only, so the registry keeps
// no lock of its own in the process. Between processes (a second running copy, a test's child)
// the database file's lock orders the writers: the outermost level takes the write lock at once
// (BEGIN IMMEDIATE), waiting up to the busy timeout for the other's transaction to end, so a
// level never fails halfway for want of the lock. Inner levels are savepoints of the outer one.
// A RegistryTransaction whose outermost level cannot get the lock dooms the store until it
// ends: every write fails at once, so none of its changes reaches the file piecemeal and none
// waits for the lock again.

#include "platform/registry/internal.h"

namespace registry_detail {

bool BeginLevel(Store* s) {
    if (s->doomed) return false;
    const bool nested = s->depth > 0;
    if (Run(nested ? s->savepoint : s->begin) != SQLITE_DONE) return false;
    if (!nested) CheckDataVersion(s);
    ++s->depth;
    return true;
}

bool EndLevel(Store* s, bool commit) {
    --s->depth;
    if (s->doomed) {
        if (s->depth == 0) s->doomed = false;
        return false;
    }
    // A full disk in a statement without a journal makes SQLite roll the whole transaction back
    // itself: nothing is left to end, and the failure noted stays the cause.
    if (sqlite3_get_autocommit(s->db)) {
        ++g_epoch;
        return false;
    }
    const bool nested = s->depth > 0;
    if (commit && Run(nested ? s->release : s->commit) == SQLITE_DONE) return true;
    ++g_epoch;
    // A COMMIT that failed for want of room (or any cause SQLite ends the transaction for) has
    // rolled everything back already: a ROLLBACK then fails and would hide the cause.
    if (sqlite3_get_autocommit(s->db)) return false;
    const int cause = g_lastFailure;
    if (nested) {
        Run(s->rollbackTo);
        Run(s->release);
    } else {
        Run(s->rollback);
    }
    if (cause != 0) g_lastFailure = cause;
    return false;
}

}  // namespace registry_detail

using namespace registry_detail;

RegistryTransaction::RegistryTransaction() {
    Store* s = EnsureStore();
    if (!s) return;
    if (!BeginLevel(s)) {
        // A savepoint that cannot begin leaves the guard inactive; an outermost level that
        // cannot get the lock, or any level of a doomed store, joins the doomed transaction.
        if (s->depth > 0 && !s->doomed) return;
        s->doomed = true;
        ++s->depth;
    }
    m_active = true;
    m_store = s->id;
}

RegistryTransaction::~RegistryTransaction() {
    Rollback();
}

namespace {

// The open store when it is the one the guard began on and the guard's level is still open.
Store* StoreOf(std::uint64_t id) {
    Store* s = g_store.get();
    return s && s->id == id && s->depth > 0 ? s : nullptr;
}

}  // namespace

bool RegistryTransaction::Commit() {
    if (!m_active) return false;
    m_active = false;
    Store* s = StoreOf(m_store);
    return s && EndLevel(s, true);
}

void RegistryTransaction::Rollback() {
    if (!m_active) return;
    m_active = false;
    if (Store* s = StoreOf(m_store)) EndLevel(s, false);
}
