#pragma once
// A bookmark's details in the synced state (inside the library): from and to the collection's
// CDetails, stamped detail by detail when they change, and merged detail by detail.
//
// The rules: the note and the keyword each go with the newest stamp of its own among the
// versions of the bookmark; the tags are a set of their own entries, each tag (ignoring ASCII
// case) with the newest stamp of its own, added or removed: so a tag added on one machine and
// a note changed on another both stay, both sides' additions of tags are kept, and a tag
// removed is removed unless it was added again later (a removal is never undone by an older
// or an unknowing version). The dates take the earliest known addition and the latest edit.

#include <functional>
#include <vector>

#include "model/bookmark.h"
#include "sync/state.h"

namespace vmsync::detail {

CDetailsRef ToDetails(const SyncedDetails& details);
bool SameDetails(const SyncedDetails& synced, const CDetailsRef& shown);

// The details of an entry whose bookmark now shows `shown`: unchanged details keep their
// stamps, each changed one gets stamp() (called once, when anything changed).
SyncedDetails StampDetails(const SyncedDetails& previous, const CDetailsRef& shown,
                           const std::function<Stamp()>& stamp);
// The details of a bookmark first seen by sync (no stamps: older than any change).
SyncedDetails FirstDetails(const CDetailsRef& shown);

// The details of every version given merged into one, detail by detail.
SyncedDetails MergeDetails(const std::vector<const SyncedDetails*>& versions);

}  // namespace vmsync::detail
