// Restore Deleted Items: every bookmark deleted since start-up comes back, with the groups
// that no longer exist for them.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "commands/dialogs.h"
#include "display/display.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/ui/app.h"
#include "res/commandtexts.h"
#include "res/ids.h"
#include "store/pending.h"
#include "window/mainwindow.h"

void CBookmarkDlg::OnRestoreDeleted() {
    if (g_deletedBookmarks.empty()) return;
    AfxMessageBox(res::commandtext::kRestoringItems, MB_ICONINFORMATION);
    const std::size_t first = g_bookmarks.size();
    g_bookmarks.insert(g_bookmarks.end(), g_deletedBookmarks.begin(), g_deletedBookmarks.end());
    // A restored bookmark whose name its group has meanwhile given to another address comes
    // back numbered, as any newcomer does.
    std::vector<CBookmark*> restored;
    restored.reserve(g_bookmarks.size() - first);
    for (std::size_t i = first; i < g_bookmarks.size(); ++i) restored.push_back(&g_bookmarks[i]);
    ClaimFreeNames(restored);
    for (const CBookmark* bookmark : restored) PendAddedBookmark(*bookmark);

    // Every bookmark, not only the restored ones, gets its group back; each missing group is
    // announced and added once, in the order the scan first meets it.
    std::unordered_set<std::string, NoCaseHash, NoCaseEqual> known(g_groups.begin(),
                                                                   g_groups.end());
    for (const CBookmark& bookmark : g_bookmarks) {
        if (known.contains(bookmark.m_group)) continue;
        AfxMessageBox(res::commandtext::RestoringGroup(bookmark.m_group), MB_ICONINFORMATION);
        g_groups.push_back(bookmark.m_group);
        known.insert(bookmark.m_group);
    }

    FillGroupSelector();
    SelectGroup(g_groups[0]);
    FillBookmarkList(g_currentGroup);
    g_deletedBookmarks.clear();
    g_deletedBookmarks.shrink_to_fit();
    if (CMenu* menu = GetMenu()) menu->EnableMenuItem(ids::kRestoreDeleted, MF_GRAYED);
}
