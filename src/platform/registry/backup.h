#pragma once
// Copies of the store, for backups and for bringing a damaged store back.

#include <string>

#include "platform/registry/registry.h"

// A consistent copy of the open store (VACUUM INTO), written whole or not at all; never inside
// a transaction.
bool RegistryBackupTo(const std::string& file);
// Checks a store file, as far as its schema shows, without writing it or checkpointing a journal
// into it: None for a store of ours, one that does not exist, or an empty one (then blank is
// set: no bytes, or no table). Damage inside is found by opening it (RegistryOpenStore).
StoreProblem RegistryCheckFile(const std::string& path, bool& blank);
// Moves a (closed) store's journal aside, byte for byte, as PATH-wal.strange-STAMP; the new
// name, or empty when it could not be moved.
std::string RegistrySetJournalAside(const std::string& path, const std::string& stamp);
// Removes the unfinished copy a backup left (PATH.partial) when nothing has written it for
// `seconds`: the program that made it was ended halfway. True when it was removed.
bool RegistryRemoveAbandonedCopy(const std::string& partial, int seconds);
// Whether another store file passes PRAGMA quick_check.
bool RegistryFileIntact(const std::string& file);
// In another store file: the sub-keys of HKEY_CURRENT_USER\keyPath and the values of those
// sub-keys (no key: both 0). False when the file cannot be read.
bool RegistryFileSummary(const std::string& file, const std::string& keyPath, long& subKeys,
                         long& valuesBelow);
// Everything in the open store replaced by what an intact backup holds, in one transaction.
// Open handles become stale (ERROR_KEY_DELETED).
bool RegistryReplaceWith(const std::string& backup);
// Moves a (closed) store file and its journal aside, byte for byte, as PATH.damaged-STAMP;
// the new name, or empty when it could not be moved.
std::string RegistrySetAside(const std::string& path, const std::string& stamp);
// Copies into the open (fresh) store every key and value of a damaged file that can still be
// read; the number of rows saved, or -1.
long RegistrySalvageInto(const std::string& damaged);
