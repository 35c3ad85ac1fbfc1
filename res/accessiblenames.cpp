/*
 * Gives screen readers names for a few controls, found by a linear scan of a constant table.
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

// Both ids are needed: kAddressBox and kNameEdit are both 1007, in different dialogs.
constexpr Named kAccessibleNames[] = {
    {ids::kMainDialog, ids::kBookmarkList, "Bookmarks"},
    {ids::kMainDialog, ids::kAddressBox, "Address"},
    {ids::kMainDialog, ids::kGroupSelector, "Group"},
    {ids::kAddGroupDialog, ids::kNameEdit, "Group name"},
    {ids::kMoveToDialog, ids::kGroupChoice, "Target group"},
};

}  // namespace

const char* AccessibleName(int dialogId, int controlId) {
    for (const Named& named : kAccessibleNames) {
        if (named.dialogId == dialogId && named.controlId == controlId) return named.name;
    }
    return nullptr;
}

}  // namespace res
