/*
 * Queues changes of the collection and later writes them to the store in one transaction. Each
 * Pend function appends one entry with copies of what it needs, and those that touch bookmarks or
 * groups also tell the hook. StorePendingChanges writes the entries in the order they came; on
 * failure it rolls back and keeps the queue, so the same changes can be tried again or discarded.
 * The queue, the last failure and the hook are plain globals without a lock, so callers must keep
 * threads from using them at the same time.
 */
#include "store/pending.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ground/strings.h"
#include "platform/registry/registry.h"
#include "res/storetexts.h"
#include "store/registrystore.h"

namespace {

// One queued change; kind decides which of the other fields mean anything. Bookmarks and names are
// held as copies, so editing the collection afterwards does not alter what is waiting.
struct PendingChange {
    enum Kind {
        Bookmark,
        Added,
        Changed,
        Removed,
        DeletedValue,
        Group,
        DeletedGroup,
        RemovedGroup,
        RenamedGroup,
        WholeCollection,
        Settings
    };
    Kind kind = Bookmark;
    CBookmark bookmark;  // Bookmark, Added, Changed (after); DeletedValue: its group and name
    std::string group;   // Group, DeletedGroup, RemovedGroup, RenamedGroup (from)
    // Used by Settings and WholeCollection. It is called without a test for null, so both need a
    // real function.
    bool (*writeSettings)() = nullptr;
    bool onAnyThread = false;  // Settings: the writer reads nothing of the window
    CBookmark before;          // Changed, Removed
    // Worked out when the change is queued, because the collection may look different by the time
    // it is written.
    bool beforeStays = false;  // Changed, Removed: the collection keeps a bookmark of that name
    std::string to;            // RenamedGroup
    CBookmarkArray removed;    // RemovedGroup
};

// Order matters: a later entry may build on an earlier one, such as a bookmark added to a group
// that was just renamed.
std::vector<PendingChange> g_pending;
// The code of the last failed store, kept for StoreFailureText; 0 after a success or a discard.
int g_failure = 0;
PendingChangeHook g_hook = nullptr;

void Tell(const CBookmark& bookmark) {
    if (g_hook) g_hook(PendingScope::bookmark, bookmark.m_group, bookmark.m_name);
}

void TellGroup(const std::string& group) {
    if (g_hook) g_hook(PendingScope::group, group, {});
}

PendingChange Make(PendingChange::Kind kind) {
    PendingChange change;
    change.kind = kind;
    return change;
}

// Whether the collection still holds a bookmark where the store keeps this one.
bool SlotStillHeld(const CBookmark& bookmark) {
    // This looks at the collection as it is now, so the bookmark must have left its old place
    // before the change is queued; otherwise it would find itself and report the slot as held.
    for (const BookmarkRun& run : BookmarksOfGroup(bookmark.m_group)) {
        for (std::size_t i = run.first; i < std::size_t{run.first} + run.count; ++i)
            if (EqualNoCase(g_bookmarks[i].m_name, bookmark.m_name)) return true;
    }
    return false;
}

bool Apply(const PendingChange& change) {
    switch (change.kind) {
        case PendingChange::Bookmark:
            return WriteStoredBookmark(change.bookmark);
        case PendingChange::Added:
            return AddStoredBookmarks({&change.bookmark});
        case PendingChange::Changed:
            return ChangeStoredBookmark(&change.before, &change.bookmark, change.beforeStays);
        case PendingChange::Removed:
            return ChangeStoredBookmark(&change.before, nullptr, change.beforeStays);
        case PendingChange::DeletedValue:
            return DeleteStoredValue(change.bookmark.m_group, change.bookmark.m_name);
        case PendingChange::Group:
            return AddStoredGroups({change.group});
        case PendingChange::DeletedGroup:
            return DeleteStoredGroup(change.group);
        case PendingChange::RemovedGroup:
            return RemoveStoredGroup(change.group, change.removed);
        case PendingChange::RenamedGroup:
            return RenameStoredGroup(change.group, change.to);
        case PendingChange::WholeCollection:
            // The settings are written only after the collection was replaced, and a failure of
            // either fails the whole change. The collection is not copied into the entry, so this
            // depends on its state at the time of writing.
            return ReplaceStoredCollection() && change.writeSettings();
        case PendingChange::Settings:
            return change.writeSettings();
    }
    return false;
}

}  // namespace

void PendStoredBookmark(const CBookmark& bookmark) {
    PendingChange change = Make(PendingChange::Bookmark);
    change.bookmark = bookmark;
    g_pending.push_back(std::move(change));
    Tell(bookmark);
}

void PendAddedBookmark(const CBookmark& bookmark) {
    PendingChange change = Make(PendingChange::Added);
    change.bookmark = bookmark;
    g_pending.push_back(std::move(change));
    Tell(bookmark);
}

// Call it once the collection holds the new state. Renaming "Daily" to "DAILY" in one group leaves
// beforeStays false and tells the hook of one bookmark. Renaming "Daily" to "Weekly" while a
// second "Daily" remains sets beforeStays, and the hook hears movedFrom, then movedTo.
void PendChangedBookmark(const CBookmark& before, const CBookmark& after) {
    PendingChange change = Make(PendingChange::Changed);
    change.before = before;
    change.bookmark = after;
    // A name that only changed its letters' case, or an exact copy left behind, keeps the slot.
    change.beforeStays =
        !(EqualNoCase(before.m_group, after.m_group) && EqualNoCase(before.m_name, after.m_name)) &&
        SlotStillHeld(before);
    g_pending.push_back(std::move(change));
    if (!g_hook) return;
    if (EqualNoCase(before.m_group, after.m_group) && EqualNoCase(before.m_name, after.m_name)) {
        Tell(after);
    } else {
        g_hook(PendingScope::movedFrom, before.m_group, before.m_name);
        g_hook(PendingScope::movedTo, after.m_group, after.m_name);
    }
}

// Call it after the bookmark was taken out of the collection, so that beforeStays speaks only of
// another one with the same name.
void PendRemovedBookmark(const CBookmark& before) {
    PendingChange change = Make(PendingChange::Removed);
    change.before = before;
    change.beforeStays = SlotStillHeld(before);
    g_pending.push_back(std::move(change));
    Tell(before);
}

void PendDeletedValue(const std::string& group, const std::string& name) {
    PendingChange change = Make(PendingChange::DeletedValue);
    // Only a carrier for the group and the name; Apply reads nothing else of it.
    change.bookmark = CBookmark{{}, name, group};
    g_pending.push_back(std::move(change));
    if (g_hook) g_hook(PendingScope::bookmark, group, name);
}

void PendStoredGroup(const std::string& group) {
    PendingChange change = Make(PendingChange::Group);
    change.group = group;
    g_pending.push_back(std::move(change));
    TellGroup(group);
}

void PendDeletedGroup(const std::string& group) {
    PendingChange change = Make(PendingChange::DeletedGroup);
    change.group = group;
    g_pending.push_back(std::move(change));
    TellGroup(group);
}

// The removed bookmarks are copied along because the store function is given them together with
// the group's name.
void PendRemovedGroup(const std::string& group, const CBookmarkArray& removed) {
    PendingChange change = Make(PendingChange::RemovedGroup);
    change.group = group;
    change.removed = removed;
    g_pending.push_back(std::move(change));
    TellGroup(group);
}

void PendRenamedGroup(const std::string& from, const std::string& to) {
    PendingChange change = Make(PendingChange::RenamedGroup);
    change.group = from;
    change.to = to;
    g_pending.push_back(std::move(change));
    // The old name is told before the new one, as with a bookmark that moves.
    if (g_hook) {
        g_hook(PendingScope::groupFrom, from, {});
        g_hook(PendingScope::groupTo, to, {});
    }
}

void PendWholeCollection(bool (*writeSettings)()) {
    // Replacing the whole collection makes the earlier changes pointless. Queued settings are
    // dropped with them, which is why this entry brings its own writeSettings. Changes queued
    // afterwards are written after it.
    g_pending.clear();
    PendingChange change = Make(PendingChange::WholeCollection);
    change.writeSettings = writeSettings;
    g_pending.push_back(std::move(change));
    if (g_hook) g_hook(PendingScope::collection, {}, {});
}

// The function is only remembered here and runs when the queue is stored. The hook is not told, as
// no bookmark or group is concerned.
void PendSettings(bool (*writeSettings)(), bool onAnyThread) {
    PendingChange change = Make(PendingChange::Settings);
    change.writeSettings = writeSettings;
    change.onAnyThread = onAnyThread;
    g_pending.push_back(std::move(change));
}

// Replaces the earlier hook; null turns the telling off.
void SetPendingChangeHook(PendingChangeHook hook) {
    g_hook = hook;
}

bool HasPendingChanges() {
    return !g_pending.empty();
}

// True when a queued entry must not be stored away from the window's thread: a whole collection,
// or settings whose writer was not marked as free to run on any thread. One such entry decides for
// the whole queue, since it is stored in one go.
bool PendingChangesNeedTheWindow() {
    return std::any_of(g_pending.begin(), g_pending.end(), [](const PendingChange& change) {
        return change.kind == PendingChange::WholeCollection ||
               (change.kind == PendingChange::Settings && !change.onAnyThread);
    });
}

void DiscardPendingChanges() {
    g_pending.clear();
    g_failure = 0;
}

bool StorePendingChanges() {
    if (g_pending.empty()) return true;
    // Cleared first, so that the failure read at the end belongs to this attempt.
    RegistryClearFailure();
    RegistryTransaction transaction;
    bool stored = true;
    // The first failure ends the loop. Two groups, three added bookmarks and one settings entry
    // make three calls: AddStoredGroups with 2, AddStoredBookmarks with 3, and Apply once. A run
    // ends at the first entry of another kind, so the order between kinds is kept.
    for (std::size_t i = 0; stored && i < g_pending.size();) {
        const PendingChange::Kind kind = g_pending[i].kind;
        // A run of whole groups (an import's) is written with one pass over the bookmarks, a
        // run of added bookmarks (a merge's) with one look at each key.
        if (kind == PendingChange::Group) {
            std::vector<std::string> groups;
            for (; i < g_pending.size() && g_pending[i].kind == kind; ++i)
                groups.push_back(g_pending[i].group);
            stored = AddStoredGroups(groups);
            continue;
        }
        if (kind == PendingChange::Added) {
            // These point into g_pending, which must not change until AddStoredBookmarks returns.
            std::vector<const CBookmark*> added;
            for (; i < g_pending.size() && g_pending[i].kind == kind; ++i)
                added.push_back(&g_pending[i].bookmark);
            stored = AddStoredBookmarks(added);
            continue;
        }
        stored = Apply(g_pending[i]);
        ++i;
    }
    // A failed commit takes the same way out as a failed write.
    if (stored) stored = transaction.Commit();
    if (!stored) {
        transaction.Rollback();
        g_failure = RegistryLastFailure();
        return false;
    }
    // The queue is emptied only after the commit; before that it is the one record of what still
    // has to be written.
    g_pending.clear();
    g_failure = 0;
    return true;
}

std::string StoreFailureText() {
    return RegistryFailureText(g_failure);
}

// Describes the queue in order, one line per change, for at most the given number of changes. An
// empty queue gives an empty text.
std::string PendingChangesText(std::size_t lines) {
    namespace text = res::storetext;
    std::string out;
    std::size_t shown = 0;
    for (const PendingChange& change : g_pending) {
        std::string line;
        switch (change.kind) {
            case PendingChange::Bookmark:
            case PendingChange::Added:
                line = text::AddedLine(change.bookmark.m_name, change.bookmark.m_url,
                                       change.bookmark.m_group);
                break;
            case PendingChange::Changed:
                line = text::ChangedLine(change.before.m_name, change.before.m_group,
                                         change.bookmark.m_name, change.bookmark.m_url,
                                         change.bookmark.m_group);
                break;
            case PendingChange::Removed:
                line = text::DeletedLine(change.before.m_name, change.before.m_group);
                break;
            case PendingChange::DeletedValue:
                line = text::DeletedLine(change.bookmark.m_name, change.bookmark.m_group);
                break;
            case PendingChange::Group:
                line = text::AddedGroupLine(change.group);
                break;
            case PendingChange::DeletedGroup:
            case PendingChange::RemovedGroup:
                line = text::DeletedGroupLine(change.group);
                break;
            case PendingChange::RenamedGroup:
                line = text::RenamedGroupLine(change.group, change.to);
                break;
            case PendingChange::WholeCollection:
                line = text::kWholeCollectionLine;
                break;
            case PendingChange::Settings:
                line = text::kSettingsLine;
                break;
        }
        // Tested before a line is added, so the closing remark comes only when something is left
        // over: 5 changes with a limit of 3 give three lines and MoreLines(2), while 3 changes
        // give just their three lines.
        if (shown == lines) {
            out += text::MoreLines(g_pending.size() - shown);
            break;
        }
        if (!out.empty()) out += '\n';
        out += line;
        ++shown;
    }
    return out;
}
