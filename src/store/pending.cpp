/*
 * Queues store changes as small records and replays them in order. The Pend functions only alter
 * g_pending; StorePendingChanges turns its records into registrystore calls inside one outer
 * transaction and empties the queue once the commit succeeds. A bookmark record carries the
 * bookmark itself, while a group record carries just a name, so its bookmarks are taken from the
 * collection at the time of storing.
 */
#include "store/pending.h"

#include <utility>
#include <vector>

#include "platform/registry/registry.h"
#include "store/registrystore.h"

namespace {

struct PendingChange {
    enum Kind { Bookmark, DeletedValue, Group, DeletedGroup, WholeCollection, Settings };
    Kind kind;
    CBookmark bookmark;  // Bookmark: the bookmark; DeletedValue: its group and name
    std::string group;   // Group, DeletedGroup
    // WholeCollection, Settings: runs when the change is stored, and again on a retry. Apply calls
    // it without a null check, so both kinds need a function here.
    bool (*writeSettings)() = nullptr;
};

std::vector<PendingChange> g_pending;
int g_failure = 0;

bool Apply(const PendingChange& change) {
    switch (change.kind) {
        case PendingChange::Bookmark:
            return WriteStoredBookmark(change.bookmark);
        case PendingChange::DeletedValue:
            return DeleteStoredValue(change.bookmark.m_group, change.bookmark.m_name);
        case PendingChange::Group:
            return WriteStoredGroup(change.group);
        case PendingChange::DeletedGroup:
            return DeleteStoredGroup(change.group);
        case PendingChange::WholeCollection:
            // Settings come second because ReplaceStoredCollection clears everything but the
            // groups from the product key.
            return ReplaceStoredCollection() && change.writeSettings();
        case PendingChange::Settings:
            return change.writeSettings();
    }
    return false;
}

}  // namespace

void PendStoredBookmark(const CBookmark& bookmark) {
    g_pending.push_back({PendingChange::Bookmark, bookmark, {}});
}

void PendDeletedValue(const std::string& group, const std::string& name) {
    g_pending.push_back({PendingChange::DeletedValue, CBookmark{{}, name, group}, {}});
}

void PendStoredGroup(const std::string& group) {
    g_pending.push_back({PendingChange::Group, {}, group});
}

void PendDeletedGroup(const std::string& group) {
    g_pending.push_back({PendingChange::DeletedGroup, {}, group});
}

void PendWholeCollection(bool (*writeSettings)()) {
    g_pending.clear();
    g_pending.push_back({PendingChange::WholeCollection, {}, {}, writeSettings});
}

void PendSettings(bool (*writeSettings)()) {
    g_pending.push_back({PendingChange::Settings, {}, {}, writeSettings});
}

bool HasPendingChanges() {
    return !g_pending.empty();
}

void DiscardPendingChanges() {
    g_pending.clear();
    g_failure = 0;
}

bool StorePendingChanges() {
    if (g_pending.empty()) return true;
    RegistryClearFailure();
    RegistryTransaction transaction;
    bool stored = true;
    // The body advances i, since a run of groups uses up several entries at once; the first
    // failure ends the loop.
    for (std::size_t i = 0; stored && i < g_pending.size();) {
        // A run of whole groups (an import's) is written with one pass over the bookmarks.
        if (g_pending[i].kind == PendingChange::Group) {
            std::vector<std::string> groups;
            // Stops at the first other kind to keep the order: Group A, Group B, DeletedGroup A
            // becomes one write of A and B, then the delete.
            for (; i < g_pending.size() && g_pending[i].kind == PendingChange::Group; ++i)
                groups.push_back(g_pending[i].group);
            stored = WriteStoredGroups(groups);
            continue;
        }
        stored = Apply(g_pending[i]);
        ++i;
    }
    if (stored) stored = transaction.Commit();
    if (!stored) {
        transaction.Rollback();
        g_failure = RegistryLastFailure();
        return false;
    }
    g_pending.clear();
    g_failure = 0;
    return true;
}

std::string StoreFailureText() {
    return RegistryFailureText(g_failure);
}
