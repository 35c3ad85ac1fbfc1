// Export, Import and Merge Set: the whole collection to or from a file the user chooses.

#include <string>
#include <string_view>
#include <unordered_set>

#include "display/display.h"
#include "files/filechoice.h"
#include "files/setfile.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/ui/app.h"
#include "res/filetexts.h"
#include "store/backups.h"
#include "store/pending.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace {

constexpr const char* kSetExtension = ".VLM";

// What a merge appended after the first groupsBefore groups and bookmarksBefore bookmarks,
// recorded as additions only: a new group's key with its bookmarks, and each newcomer to a
// group the collection had. What another running copy stored meanwhile stays.
void PendMergedAdditions(std::size_t groupsBefore, std::size_t bookmarksBefore) {
    std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> fresh;
    for (std::size_t i = groupsBefore; i < g_groups.size(); ++i) {
        PendStoredGroup(g_groups[i]);
        fresh.insert(g_groups[i]);
    }
    for (std::size_t i = bookmarksBefore; i < g_bookmarks.size(); ++i)
        if (!fresh.contains(g_bookmarks[i].m_group)) PendAddedBookmark(g_bookmarks[i]);
}

void ShowReadCollection() {
    FillGroupSelector();
    SelectGroup(g_groups[0]);
    FillBookmarkList(g_currentGroup);
}

// After Import Set replaced the collection: the store holds exactly the new collection and the
// settings at once, so a crash before exit loses nothing. A read that left the collection as
// it was has nothing to store.
void StoreAndShowReadCollection() {
    if (g_setReadChanged != 0) {
        // The collection that is replaced can be brought back with Restore From Backup.
        if (!MakeSafetyBackup()) ReportFailedBackup();
        // The whole tree is replaced: the sync folder, machine id and state go back with it.
        RememberKeptStoreValues();
        PendWholeCollection(&SaveSettingsWithKeptValues);
    }
    ShowReadCollection();
}

void ImportChosenSet(const char* title) {
    const auto path = ChooseFile(TRUE, title, res::filetext::kSetFilter, {}, kSetExtension);
    if (!path) return;
    ImportSet(*path);
}

}  // namespace

bool ImportSet(const std::string& path) {
    const SetReadResult result = ImportSetFile(path);
    // The chosen file was read and gave nothing: said here, since start-up reads its own
    // default set file without this box.
    if (result == SetReadResult::noGroup)
        AfxMessageBox(res::filetext::HoldsNoGroups(path), MB_ICONINFORMATION);
    if (g_setReadFailed != 0) return false;
    StoreAndShowReadCollection();
    return true;
}

void CBookmarkDlg::OnExportSet() {
    const auto path = ChooseFile(FALSE, res::filetext::kExportSetTitle, res::filetext::kSetFilter,
                                 {}, kSetExtension);
    if (!path) return;
    WriteSetFile(*path);
}

void CBookmarkDlg::OnImportSet() {
    ImportChosenSet(res::filetext::kImportSetTitle);
}

void CBookmarkDlg::OnMergeSet() {
    const auto path = ChooseFile(TRUE, res::filetext::kMergeSetTitle, res::filetext::kSetFilter, {},
                                 kSetExtension);
    if (!path) return;
    MergeSet(*path);
}

bool MergeSet(const std::string& path) {
    const std::size_t groupsBefore = g_groups.size();
    const std::size_t bookmarksBefore = g_bookmarks.size();
    if (MergeSetFile(path) == SetReadResult::noGroup)
        AfxMessageBox(res::filetext::HoldsNoGroups(path), MB_ICONINFORMATION);
    if (g_setReadFailed != 0) return false;
    if (g_setReadChanged != 0) {
        // A merge only adds, but Restore From Backup can still take it back whole.
        if (!MakeSafetyBackup()) ReportFailedBackup();
        PendMergedAdditions(groupsBefore, bookmarksBefore);
        PendSettings(&SaveSettings);
    }
    ShowReadCollection();
    return true;
}
