// One sync against the folder, the collection, the store and the window.

#include "syncui/sync.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/worker.h"
#include "res/ids.h"
#include "res/synctexts.h"
#include "store/backups.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "sync/machinefile.h"
#include "sync/merge.h"
#include "sync/packed.h"
#include "syncui/syncfolder.h"
#include "syncui/syncmemory.h"
#include "syncui/syncsummary.h"
#include "window/session.h"

namespace syncui_detail {

SyncMemory g_sync;

// Whether the remembered values are still the store's: a reload since they were read or
// stored may have brought other ones.
bool ValuesCurrent() {
    return g_sync.valuesCurrent && g_sync.reloadsSeen == StoreReloadCount();
}

void SetValuesCurrent(bool current) {
    g_sync.valuesCurrent = current;
    g_sync.reloadsSeen = StoreReloadCount();
}

}  // namespace syncui_detail

namespace {

using namespace syncui_detail;

// Beyond this many bookmarks' times the rest count as a change of the whole collection at the
// newest of them (an import of a million is stamped at its end, not a million times apart).
constexpr std::size_t kMaxChangeTimes = 200'000;

// The pending-change hook: the time each command changed what it changed.
void NoteChange(PendingScope scope, std::string_view group, std::string_view name) {
    if (g_sync.pendingOwn) return;
    vmsync::ChangeTimes& times = g_sync.changeTimes;
    const std::int64_t now = CurrentTimeMs();
    // A move's start, until its end comes right after.
    static std::string movedGroup, movedName;
    if (scope == PendingScope::movedFrom || scope == PendingScope::groupFrom) {
        movedGroup = group;
        movedName = name;
        scope = scope == PendingScope::movedFrom ? PendingScope::bookmark : PendingScope::group;
        name = movedName;
        group = movedGroup;
    } else if (scope == PendingScope::movedTo) {
        times.NoteMove(movedGroup, movedName, group, name);
        scope = PendingScope::bookmark;
    } else if (scope == PendingScope::groupTo) {
        times.NoteGroupMove(movedGroup, group);
        scope = PendingScope::group;
    }
    if (scope == PendingScope::collection) {
        times.whole = std::max(times.whole, now);
    } else if (scope == PendingScope::group) {
        times.NoteGroup(group, now);
    } else if (times.bookmarks.size() < kMaxChangeTimes) {
        times.NoteBookmark(group, name, now);
    } else {
        times.whole = std::max(times.whole, now);
    }
    // The times are stored in the transaction of the change they belong to (the writer runs
    // last and writes them as they then are), so a kill or a quit keeps them for the next start.
    if (g_sync.timesPendedIn != PendingListSerial() && !SyncFolder().empty()) {
        PendSettings(&WriteChangeTimesOnly);
        g_sync.timesPendedIn = PendingListSerial();
    }
}

// The folder Sync Settings chose, until the store has taken it.
std::optional<std::string> g_chosenFolder;
std::function<void(const std::string&)> g_readHook;

// Whether the own file in the folder is what this store wrote: the state it keeps, or the
// bytes this copy last wrote there (a refusing store may have taken a newer state later,
// without it reaching the file). Anything else there was written by another store under this
// id.
bool IsOwnWriting(const std::string& bytes) {
    return bytes == g_sync.storedState ||
           (!g_sync.ownFileDigest.empty() && FileDigest(bytes) == g_sync.ownFileDigest);
}

// A store copied from another machine's (a data folder taken along to a second computer) has
// its id, and each would replace the other's file. The store that finds its file holding what
// it did not write takes a new id from now on; the file under the old id is then read like any
// other machine's, so both copies keep their changes and meet again through the folder.
// Returns the own file as read, when it stays the own file.
WholeFile TakeNewIdWhenCopied(const std::string& folder) {
    WholeFile own =
        ReadFolderFile(folder, vmsync::MachineFileName(g_sync.id), vmsync::kMaxFileBytes);
    if (own.status != WholeFile::Read || IsOwnWriting(own.bytes)) return own;
    if (ValuesCurrent()) {
        // What this copy remembers may be behind the store: decide on what the store holds.
        SetValuesCurrent(false);
        LoadSyncValues();
        if (IsOwnWriting(own.bytes)) return own;
    }
    g_sync.id = vmsync::NewMachineId();
    g_sync.label = HostName();
    if (g_sync.label.empty()) g_sync.label = g_sync.id;
    g_sync.ownFileDigest.clear();
    SetValuesCurrent(false);
    if (g_sync.previous) {
        g_sync.previous->machine = g_sync.id;
        g_sync.previous->label = g_sync.label;
    }
    PendSyncValues();
    return WholeFile{};
}

// Tells the user, or standard error when nobody is there to answer.
void Tell(SyncTrigger trigger, const std::string& text, UINT icon) {
    if (trigger == SyncTrigger::sessionEnd) {
        std::fprintf(stderr, "vellumark: %s\n", text.c_str());
        return;
    }
    AfxMessageBox(text, icon);
}

// The plan's changes as pending store changes: deletions first, so that a name freed and
// taken again in one sync ends with the new bookmark.
void PendPlan(const vmsync::MergePlan& plan) {
    // A group's settled spelling, so that the next start reads the spelling the state holds.
    for (const vmsync::GroupRename& rename : plan.groupsRenamed)
        PendRenamedGroup(rename.before, rename.after);
    for (const CBookmark& bookmark : plan.deleted)
        PendDeletedValue(bookmark.m_group, bookmark.m_name);
    for (const vmsync::BookmarkUpdate& update : plan.updated) {
        if (update.before.m_group != update.after.m_group ||
            update.before.m_name != update.after.m_name)
            PendDeletedValue(update.before.m_group, update.before.m_name);
    }
    for (const std::string& group : plan.groupsDeleted) PendDeletedGroup(group);
    for (const std::string& group : plan.groupsAdded) PendStoredGroup(group);
    for (const CBookmark& bookmark : plan.added) PendStoredBookmark(bookmark);
    for (const vmsync::BookmarkUpdate& update : plan.updated) PendStoredBookmark(update.after);
}

bool Changes(const vmsync::MergePlan& plan) {
    return !plan.added.empty() || !plan.updated.empty() || !plan.deleted.empty() ||
           !plan.groupsAdded.empty() || !plan.groupsDeleted.empty() || !plan.groupsRenamed.empty();
}

void ShowStatus(const std::string& text) {
    CDialog* main = g_listView != nullptr ? g_listView->GetOwnerDialog() : nullptr;
    if (main != nullptr) main->SetMessageText(text);
}

// This machine's file, written whole through a temporary file in the folder, unless it holds
// these bytes already (current: the file as the sync's start read it). A failure is told as a
// left-out file is: the automatic syncs say the same once. Whether the file holds the bytes.
bool WriteOwnFile(SyncTrigger trigger, const std::string& folder, const std::string& bytes,
                  const WholeFile& current) {
    const std::string name = vmsync::MachineFileName(g_sync.id);
    // Compared, written and synced to the disk on a worker while the window waits: it reads the
    // bytes and the file as found, which the waiting window keeps and does not touch until the
    // work is done.
    struct Written {
        bool ok = true;
        int error = 0;
        std::string digest;
    };
    Written written;
    WaitForWork(PostWork<Written>(
                    [&bytes, &current, folder, name](const WorkerJob&) {
                        Written out;
                        if ((current.status != WholeFile::Read || current.bytes != bytes) &&
                            !WriteFileByRename(folder, name, bytes)) {
                            out.ok = false;
                            out.error = errno;
                            return out;
                        }
                        out.digest = FileDigest(bytes);
                        return out;
                    },
                    [&written](Written&& done) { written = std::move(done); }),
                res::synctext::kSyncing);
    if (!written.ok) {
        const std::string text =
            res::synctext::CannotWriteOwnFile(folder + "/" + name, std::strerror(written.error));
        if (trigger != SyncTrigger::automatic || text != g_sync.toldWriteFailure)
            Tell(trigger, text, MB_ICONEXCLAMATION);
        g_sync.toldWriteFailure = text;
        return false;
    }
    g_sync.toldWriteFailure.clear();
    g_sync.ownFileDigest = std::move(written.digest);
    return true;
}

// The failsafe: one question per file over a limit (its deletions first, then the additions
// of a file not refused); the plan is merged again without the files refused. The refused ones.
std::set<std::size_t> AskFailsafeQuestions(SyncTrigger trigger, const std::string& folder,
                                           const vmsync::MachineState& mine, FolderRead& read,
                                           std::int64_t now, vmsync::MergePlan& plan) {
    std::set<std::size_t> refused;
    if (plan.NeedsConfirmation()) {
        const auto ask = [&](std::size_t k, const std::string& text) {
            if (refused.contains(k)) return;
            if (trigger == SyncTrigger::sessionEnd ||
                AfxMessageBox(text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                refused.insert(k);
        };
        const auto machineOf = [&](std::size_t k) {
            const vmsync::MachineState& from = read.states[k];
            return from.label.empty() ? from.machine : from.label;
        };
        for (const std::size_t k : plan.FilesOverDeletionLimit()) {
            ask(k, res::synctext::ConfirmDeletions(folder + "/" + read.names[k], machineOf(k),
                                                   plan.deletionsByFile[k].count));
        }
        for (const std::size_t k : plan.FilesOverAdditionLimit()) {
            ask(k, res::synctext::ConfirmAdditions(folder + "/" + read.names[k], machineOf(k),
                                                   plan.additionsByFile[k].count));
        }
        if (!refused.empty()) plan = MergeWithout(mine, read, refused, now);
    }

    return refused;
}

// The files the sync left out, each with why and its machine's label where known; an automatic
// sync says the same list once.
void TellSkippedFiles(SyncTrigger trigger, const FolderRead& read) {
    if (!read.skipped.empty()) {
        std::string list;
        for (const auto& [name, why] : read.skipped) {
            const std::optional<vmsync::FolderFileName> file = vmsync::ParseFolderFileName(name);
            const auto label = file ? g_sync.labels.find(file->machine) : g_sync.labels.end();
            list += label == g_sync.labels.end()
                        ? res::synctext::SkippedFile(name, why)
                        : res::synctext::SkippedFileOf(name, label->second, why);
            list += "\n";
        }
        list.pop_back();
        const std::string text = res::synctext::SkippedFiles(list);
        if (trigger != SyncTrigger::automatic || text != g_sync.toldSkipped)
            Tell(trigger, text, MB_ICONEXCLAMATION);
        g_sync.toldSkipped = text;
    } else {
        g_sync.toldSkipped.clear();
    }
}

void Sync(SyncTrigger trigger) {
    const std::string setting = SyncFolder();
    if (setting.empty()) {
        if (trigger == SyncTrigger::command)
            AfxMessageBox(res::synctext::kNoFolder, MB_ICONINFORMATION);
        return;
    }
    const std::string folder = RealFolderPath(setting);
    if (folder.empty()) {
        if (trigger != SyncTrigger::automatic || !g_sync.toldMissing)
            Tell(trigger, res::synctext::FolderMissing(setting), MB_ICONEXCLAMATION);
        g_sync.toldMissing = true;
        return;
    }
    g_sync.toldMissing = false;

    LoadSyncValues(trigger != SyncTrigger::sessionEnd);
    // The own file as the sync found it; a copy of this store may have written it.
    const WholeFile own = TakeNewIdWhenCopied(folder);
    // The first sync's state of the collection is made on the worker, from its copy.
    const bool first = !g_sync.previous;
    const std::int64_t now = CurrentTimeMs();
    // Nothing changed here since the last sync and the own file is what it wrote: a folder
    // that holds what it held then (this machine's own write woke the watch) is not merged.
    // Only for the automatic syncs: Sync Now tells every problem again.
    const bool quiet = trigger == SyncTrigger::automatic && !g_sync.lastFolderDigest.empty() &&
                       g_sync.lastFolderReloads == StoreReloadCount() &&
                       g_sync.changeTimes.empty() && !HasPendingChanges() && ValuesCurrent() &&
                       own.status == WholeFile::Read &&
                       FileDigest(own.bytes) == g_sync.ownFileDigest;
    // The work without the window, on its inputs alone, on a worker while the window waits:
    // each change stamped when its command ran, the files read, the merge. It is given a copy
    // of the collection and the stored sync values as they are now.
    const std::uint64_t reloads = StoreReloadCount();
    const std::size_t bookmarks = g_bookmarks.size();
    const std::size_t groups = g_groups.size();
    // The bytes of this machine's file for the plan as merged are made there too; a plan the
    // failsafe's questions change is written again here.
    struct Worked {
        SyncPrepared prepared;
        std::string bytes;
        std::size_t oversized = 0;  // bookmarks too large for the file, left out of bytes
    };
    std::optional<Worked> worked;
    WaitForWork(
        PostWork<Worked>(
            [inputs = SyncInputs{folder, g_sync.id,
                                 first ? vmsync::MachineState{} : std::move(*g_sync.previous),
                                 g_groups, g_bookmarks, std::exchange(g_sync.changeTimes, {}), now,
                                 g_readHook, quiet ? g_sync.lastFolderDigest : std::string()},
             first, label = g_sync.label](const WorkerJob&) mutable {
                if (first)
                    inputs.previous =
                        vmsync::FirstState(inputs.id, label, inputs.groups, inputs.bookmarks);
                Worked out{PrepareSync(std::move(inputs)), {}, 0};
                if (!out.prepared.read.unchanged)
                    out.bytes = vmsync::WriteMachineFile(out.prepared.plan.state, &out.oversized);
                return out;
            },
            [&worked](Worked&& done) { worked = std::move(done); }),
        res::synctext::kSyncing);
    if (!worked) {
        // (The host always runs it to its end.) The sync starts again from the collection.
        g_sync.previous.reset();
        return;
    }
    SyncPrepared prepared = std::move(worked->prepared);
    std::string mergedBytes = std::move(worked->bytes);
    const std::size_t mergedOversized = worked->oversized;
    worked.reset();
    // The window is modal while it waits, so nothing changes the collection or reloads the
    // store meanwhile; should it have, the state observed is merged again with the collection
    // as it is now, on the window's thread.
    if (StoreReloadCount() != reloads || g_bookmarks.size() != bookmarks ||
        g_groups.size() != groups) {
        prepared = PrepareSync(SyncInputs{folder, g_sync.id, std::move(prepared.mine), g_groups,
                                          g_bookmarks, std::exchange(g_sync.changeTimes, {}), now,
                                          g_readHook, std::string()});
        mergedBytes.clear();
    }
    g_sync.lastFolderDigest.clear();
    if (prepared.read.unchanged) {
        g_sync.previous = std::move(prepared.mine);
        g_sync.lastFolderDigest = std::move(prepared.read.digest);
        if (trigger == SyncTrigger::command) ShowStatus(res::synctext::kNoChanges);
        return;
    }
    g_sync.previous.reset();
    const vmsync::MachineState& mine = prepared.mine;
    FolderRead& read = prepared.read;
    // The machines' labels, of this sync's files and of earlier ones: a file left out is named
    // with its machine's when one is known.
    for (const vmsync::MachineState& state : read.states) {
        if (!state.label.empty()) g_sync.labels[state.machine] = state.label;
    }

    vmsync::MergePlan& plan = prepared.plan;
    const std::set<std::size_t> refused =
        AskFailsafeQuestions(trigger, folder, mine, read, now, plan);
    TellSkippedFiles(trigger, read);

    const bool changed = Changes(plan);
    const ShownPlace shownBefore = PlaceOnShow();
    if ((!plan.deleted.empty() || !plan.groupsDeleted.empty()) && !MakeSafetyBackup())
        ReportFailedBackup();
    if (changed) {
        g_sync.pendingOwn = true;
        PendPlan(plan);
        g_sync.pendingOwn = false;
        g_groups = std::move(plan.groups);
        g_bookmarks = std::move(plan.bookmarks);
    }
    std::size_t oversized = mergedOversized;
    std::string bytes = refused.empty() && !mergedBytes.empty()
                            ? std::move(mergedBytes)
                            : vmsync::WriteMachineFile(plan.state, &oversized);
    g_sync.previous = std::move(plan.state);
    // Told once (again only when their number changes): the rest syncs without them.
    if (oversized != g_sync.toldOversized && oversized > 0)
        Tell(trigger, res::synctext::OversizedLeftOut(oversized), MB_ICONINFORMATION);
    g_sync.toldOversized = oversized;
    if (bytes != g_sync.storedState || HasPendingChanges() || g_sync.timesInStore) {
        g_sync.stateToStore = bytes;
        PendSyncValues();
    }
    const bool stored = StorePendingChangesOnWorker(res::synctext::kSyncing);
    if (changed) ShowCollectionAgain(shownBefore);
    // Until the store holds this state the file must not claim it: the caller's end of the
    // command says why once and keeps the change pending.
    if (!stored) return;
    g_sync.storedState = bytes;
    g_sync.valuesPended = false;
    g_sync.timesInStore = false;
    SetValuesCurrent(true);
    if (WriteOwnFile(trigger, folder, bytes, own)) {
        RemoveMergedOwnCopies(folder, read, refused);
        // A refused file is asked about again at the next sync, a copy removed is a change.
        if (refused.empty() && read.ownCopies.empty()) {
            g_sync.lastFolderDigest = read.digest;
            g_sync.lastFolderReloads = StoreReloadCount();
        }
    }
    if (changed) {
        ShowStatus(res::synctext::Synced(SyncSummary(plan)));
    } else if (trigger == SyncTrigger::command) {
        ShowStatus(res::synctext::kNoChanges);
    }
}

bool WriteChosenFolder() {
    return WriteProfileString(kSettings, kSyncFolderSetting, g_chosenFolder.value_or(""));
}

}  // namespace

using namespace syncui_detail;

std::string SyncFolder() {
    if (g_chosenFolder && !HasPendingChanges()) g_chosenFolder.reset();
    if (g_chosenFolder) return *g_chosenFolder;
    return GetProfileString(kSettings, kSyncFolderSetting);
}

void PendSyncFolder(const std::string& folder) {
    if (g_chosenFolder && !HasPendingChanges()) g_chosenFolder.reset();
    const bool pended = g_chosenFolder.has_value();
    g_chosenFolder = folder;
    if (!pended) PendSettings(&WriteChosenFolder);
}

void RunSync(SyncTrigger trigger) {
    if (g_sync.running) return;
    // A sync merges the whole collection, also when it falls due before the rest was read.
    ReadRestOfCollection();
    g_sync.running = true;
    struct Done {
        ~Done() { g_sync.running = false; }
    } done;
    Sync(trigger);
}

void PrepareSyncState() {
    LoadSyncValues();
    if (g_sync.previous) return;
    g_sync.previous = vmsync::FirstState(g_sync.id, g_sync.label, g_groups, g_bookmarks);
    g_sync.stateToStore = vmsync::WriteMachineFile(*g_sync.previous);
    PendSyncValues();
}

void SyncBeforeExit(bool interactive) {
    if (SyncFolder().empty()) return;
    if (interactive) TakeInChangesElsewhere();
    RunSync(interactive ? SyncTrigger::automatic : SyncTrigger::sessionEnd);
}

void StartAutomaticSync(CDialog& main) {
    const std::string folder = SyncFolder();
    main.WatchFolder(folder.empty() ? std::string() : RealFolderPath(folder));
    if (!folder.empty()) main.SetTimer(ids::kSyncTimer, 0);
}

void OnSyncTimer(CDialog& main) {
    // Never in the middle of what the user is doing: a dialog, a box, a menu, another sync.
    if (IsModalUiOpen() || g_sync.running) {
        main.SetTimer(ids::kSyncTimer, kSyncRetryMs);
        return;
    }
    main.KillTimer(ids::kSyncTimer);
    TakeInChangesElsewhere();
    RunSync(SyncTrigger::automatic);
    StoreCommandChanges();
}

void OnSyncFolderChanged(CDialog& main) {
    // Each change starts the wait again, so a burst of them ends in one sync.
    if (!SyncFolder().empty()) main.SetTimer(ids::kSyncTimer, kSyncDelayMs);
}

void ResetSyncState() {
    g_sync = SyncMemory{};
    g_chosenFolder.reset();
    SetPendingChangeHook(&NoteChange);
}

void SetSyncReadHookForTests(std::function<void(const std::string& path)> hook) {
    g_readHook = std::move(hook);
}
