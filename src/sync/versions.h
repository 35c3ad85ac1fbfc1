#pragma once
// Versions of one group or bookmark weighed against each other and against the collection:
// which is newer, which are one change, which have expired (inside the library).

#include <cstdint>

#include "model/bookmark.h"
#include "sync/names.h"
#include "sync/state.h"
#include "sync/syncdetails.h"

namespace vmsync::detail {

// The total order that picks a winner, the same on every machine: the newest stamp, then (for
// files that disagree under one stamp) a live entry over a tombstone, then the bytes.
inline bool Newer(const SyncedBookmark& a, const SyncedBookmark& b) {
    if (a.changed != b.changed) return a.changed > b.changed;
    if (a.deleted != b.deleted) return !a.deleted;
    if (a.url != b.url) return a.url > b.url;
    if (a.name != b.name) return a.name > b.name;
    if (a.group != b.group) return a.group > b.group;
    if (a.from != b.from) return a.from > b.from;
    if (a.of != b.of) return a.of > b.of;
    return a.seen > b.seen;
}

inline bool Newer(const SyncedGroup& a, const SyncedGroup& b) {
    if (a.changed != b.changed) return a.changed > b.changed;
    if (a.deleted != b.deleted) return !a.deleted;
    return a.name > b.name;
}

// The stamp a kept copy of the version carries at least: its own, of a machine of copies ("+"
// and the version's machine), so that it is no version of the bookmark it copies nor of any
// other; every version of that copy is at least this, so a deletion of any covers it.
inline Stamp CopyStamp(const Stamp& version) {
    return Stamp{version.wallMs, version.counter, "+" + version.machine};
}

// One change of one bookmark, whatever each file knew besides.
inline bool SameVersion(const SyncedBookmark& a, const SyncedBookmark& b) {
    return a.changed == b.changed && a.deleted == b.deleted && a.url == b.url && a.name == b.name &&
           a.group == b.group && a.from == b.from;
}

inline bool SameBookmark(const SyncedBookmark& a, const CBookmark& b) {
    return a.url == b.m_url && a.name == b.m_name && a.group == b.m_group;
}

// The same name and address but perhaps for the spelling of its group, which is the group's
// own change, not the bookmark's (details aside: they are stamped on their own).
inline bool SameBookmarkInGroup(const SyncedBookmark& a, const CBookmark& b) {
    return a.url == b.m_url && a.name == b.m_name && EqualFolded(a.group, b.m_group);
}

inline CBookmark ToBookmark(const SyncedBookmark& bookmark) {
    CBookmark shown{bookmark.url, bookmark.name, bookmark.group};
    if (!bookmark.details.Empty()) shown.m_details = ToDetails(bookmark.details);
    return shown;
}

}  // namespace vmsync::detail
