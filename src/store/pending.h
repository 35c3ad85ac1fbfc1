#pragma once
// The store changes a command makes, kept until they are stored. A command records what it
// changed as it goes; when it ends, StorePendingChanges writes all of it in one transaction.
// What cannot be stored (a full disk, a read-only or locked store) stays pending in order and
// is tried again with the next command and at exit, so the store catches up with the window
// and never gets a change twice or out of order.

#include <string>
#include <string_view>

#include "model/collection.h"

// Every change is applied to the store as it is when stored, inside the storing transaction:
// what another running copy stored meanwhile is neither overwritten nor brought back.
//
// The bookmark written into its group's key as it is (a sync's own decision).
void PendStoredBookmark(const CBookmark& bookmark);
// A new bookmark: written where its group's key holds no value of its name; where the key holds
// that name with another address (another copy took it meanwhile) it takes the first free
// "NAME (2)", "NAME (3)"...
void PendAddedBookmark(const CBookmark& bookmark);
// A bookmark renamed, readdressed or moved; before is how it was. Applied only while the store
// still holds before (its name with its address): one that another copy changed or deleted
// meanwhile stays as that copy left it. Pended once the command's changes are all made.
void PendChangedBookmark(const CBookmark& before, const CBookmark& after);
// A bookmark gone from the collection; its value goes only while it holds the same address.
void PendRemovedBookmark(const CBookmark& before);
void PendDeletedValue(const std::string& group, const std::string& name);
// The group's key, with every bookmark the collection then holds under it (ignoring case)
// added as PendAddedBookmark adds one.
void PendStoredGroup(const std::string& group);
void PendDeletedGroup(const std::string& group);
// Delete Group: the removed bookmarks' values go, and the key once it holds nothing else.
void PendRemovedGroup(const std::string& group, const CBookmarkArray& removed);
// Rename Group: the key itself takes the new name, with whatever it holds when stored.
void PendRenamedGroup(const std::string& from, const std::string& to);
// The stored tree replaced by the collection as it is when stored, then the settings through
// writeSettings; earlier pending changes are part of it and are dropped. Only what differs
// from the store is written (ReplaceStoredCollection).
void PendWholeCollection(bool (*writeSettings)());
// onAnyThread: the writer reads nothing of the window's controls or settings (only the store and
// what it was given), so the transaction may run on a worker (StoreCommandChangesOnWorker).
void PendSettings(bool (*writeSettings)(), bool onAnyThread = false);

// Told of every change as it is pended, that is while its command runs (the sync stamps each
// change with the time its command ran): a bookmark's group and name (each bookmark of a
// change: before and after), a whole group, or the whole collection (group and name empty). A
// bookmark renamed or moved is told as movedFrom (before) right followed by movedTo (after), a
// group renamed as groupFrom then groupTo.
enum class PendingScope { bookmark, group, collection, movedFrom, movedTo, groupFrom, groupTo };
using PendingChangeHook = void (*)(PendingScope scope, std::string_view group,
                                   std::string_view name);
void SetPendingChangeHook(PendingChangeHook hook);

bool HasPendingChanges();
// Something pending is written from the window's own state (its settings, the whole collection
// replaced), so the transaction must run on the window's thread.
bool PendingChangesNeedTheWindow();
void DiscardPendingChanges();
// Stores every pending change in one transaction. False when the store refused it: then
// nothing of it was stored, everything stays pending, and StoreFailureText says why.
bool StorePendingChanges();
// The last failure's cause in plain words ("The disk is full.").
std::string StoreFailureText();
// What is pending, one line a change ("added: Late (http://late.example/) in News"), at most
// `lines` lines and then one that counts the rest.
std::string PendingChangesText(std::size_t lines);
