/*
 * Finds the fixed English name of a dialog's control by scanning a constant table in order.
 */
#include "res/ids.h"
#include "res/objectnames.h"

namespace res {
namespace {

struct Named {
    int dialogId;
    int controlId;
    const char* name;
};

constexpr Named kAccessibleNames[] = {
    {ids::kMainDialog, ids::kBookmarkList, "Bookmarks"},
    {ids::kMainDialog, ids::kAddressBox, "Address"},
    {ids::kMainDialog, ids::kGroupSelector, "Group"},
    {ids::kAddGroupDialog, ids::kNameEdit, "Group name"},
    {ids::kMoveToDialog, ids::kGroupChoice, "Target group"},
    {ids::kFindDialog, ids::kMatchList, "Found bookmarks"},
    {ids::kDuplicatesDialog, ids::kDuplicateList, "Duplicate bookmarks"},
    {ids::kCheckResultsDialog, ids::kCheckResultsList, "Checked links"},
};

}  // namespace

const char* AccessibleName(int dialogId, int controlId) {
    // Both ids must match. A pair with no row gives nullptr, so callers have to test the result; a
    // name found is a string literal that lives for the whole run.
    for (const Named& named : kAccessibleNames) {
        if (named.dialogId == dialogId && named.controlId == controlId) return named.name;
    }
    return nullptr;
}

}  // namespace res
