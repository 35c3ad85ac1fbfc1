// Links dragged from a browser (its address bar, a page, a bookmark menu) and dropped on the
// window become bookmarks of the group on show.

#include <string>
#include <vector>

#include "details/details.h"
#include "display/display.h"
#include "interchange/drops.h"
#include "interchangeui/linkimport.h"
#include "model/collection.h"
#include "platform/ui/app.h"
#include "store/pending.h"
#include "window/mainwindow.h"
#include "window/session.h"

namespace {

// Both window handlers rest on one conversion: the offered formats are copied into the interchange
// library's form and parsed there. The accept test asks only whether a link results; the drop
// parses again, then names and adds the links before storing the changes.
std::vector<interchange::Link> DroppedLinks(const std::vector<DropFormat>& formats) {
    std::vector<interchange::DragFormat> offered;
    offered.reserve(formats.size());
    for (const DropFormat& format : formats) offered.push_back({format.mimeType, format.bytes});
    return interchange::ParseDroppedLinks(offered);
}

void AddDroppedLinks(const std::vector<DropFormat>& formats) {
    const std::vector<interchange::Link> links = DroppedLinks(formats);
    if (links.empty()) return;
    if (!HasGroupOnShow()) {
        AfxMessageBox(kNoGroupText, MB_ICONSTOP);
        return;
    }
    NameSlots slots(g_bookmarks);
    bool added = false;
    for (const interchange::Link& link : links) {
        bool exactCopy = false;
        // A name held by another address gets a number, so a second "News" becomes "News (2)"; the
        // same name with the same address is an exact copy and is skipped.
        std::string name = slots.Claim(g_currentGroup, link.name, link.address, exactCopy);
        if (exactCopy) continue;
        g_bookmarks.push_back(CBookmark{link.address, std::move(name), g_currentGroup});
        // Stamped before it is pended, so the pending call sees the finished bookmark.
        vmdetails::StampMade(g_bookmarks.back());
        PendAddedBookmark(g_bookmarks.back());
        added = true;
    }
    if (added) FillBookmarkList(g_currentGroup);
}

}  // namespace

bool CBookmarkDlg::AcceptsDropData(const std::vector<DropFormat>& formats) {
    return !DroppedLinks(formats).empty();
}

void CBookmarkDlg::OnDropData(const std::vector<DropFormat>& formats) {
    if (RefuseChangeOfReadOnlyStore()) return;
    // Comes before the adding, so names are claimed against the collection as refreshed.
    TakeInChangesElsewhere();
    AddDroppedLinks(formats);
    StoreCommandChanges();
}
