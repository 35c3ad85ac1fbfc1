#pragma once
// The store changes a command makes, kept until they are stored. A command records what it
// changed as it goes; when it ends, StorePendingChanges writes all of it in one transaction.
// What cannot be stored (a full disk, a read-only or locked store) stays pending in order and
// is tried again with the next command and at exit, so the store catches up with the window
// and never gets a change twice or out of order.

#include <string>

#include "model/collection.h"

void PendStoredBookmark(const CBookmark& bookmark);
void PendDeletedValue(const std::string& group, const std::string& name);
// The group's key with every bookmark the collection then holds under it (ignoring case).
void PendStoredGroup(const std::string& group);
void PendDeletedGroup(const std::string& group);
// The stored tree replaced by the collection as it is when stored, then the settings through
// writeSettings; earlier pending changes are part of it and are dropped. Only what differs
// from the store is written (ReplaceStoredCollection).
void PendWholeCollection(bool (*writeSettings)());
void PendSettings(bool (*writeSettings)());

bool HasPendingChanges();
void DiscardPendingChanges();
// Stores every pending change in one transaction. False when the store refused it: then
// nothing of it was stored, everything stays pending, and StoreFailureText says why.
bool StorePendingChanges();
// The last failure's cause in plain words ("The disk is full.").
std::string StoreFailureText();
