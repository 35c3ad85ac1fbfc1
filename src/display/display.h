#pragma once
// The group selector and the bookmark list: plain views of the collection, rebuilt wholesale.

#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/listctrl.h"

extern CListCtrl* g_listView;
extern CComboBox* g_groupCombo;
extern CEdit* g_addressEdit;
extern CButton* g_connectButton;
// Rows added since the list was last emptied; the next row goes at this index.
extern int g_rowCount;

// Between the folders of a group's path ("Work / Docs"): the selector draws its groups as a tree.
inline constexpr const char* kGroupPathSeparator = " / ";

// The image of a bookmark's row: its site's own icon where one is kept (the icons' window side
// sets this), else 0, the bookmark icon.
extern int (*g_rowImageOf)(const std::string& url);

void FillGroupSelector();
void SelectGroup(std::string name);
void FillBookmarkList(std::string group);
void AddBookmarkRow(std::string name, std::string url);
// 1 while View's "Show Tags and Dates" is checked: the list has the columns Tags, Added and
// Changed after the specified two.
extern int g_showDetails;
// Adds or removes those columns as g_showDetails says, and refills the list on show.
void ShowDetailsColumns();
// The list's columns of the details: 2 Tags, 3 Added, 4 Changed.
inline constexpr int kTagsColumn = 2;
inline constexpr int kAddedColumn = 3;
inline constexpr int kChangedColumn = 4;
// The main window's status line: the bookmarks of the group on show and of the collection.
void ShowCounts();
// What the window shows, taken before the collection is replaced under it (read again from
// the store, or changed by a sync).
struct ShownPlace {
    std::string group;
    bool selected = false;  // a row was selected: its name and address follow
    std::string name;
    std::string url;
};
ShownPlace PlaceOnShow();
// The collection shown again: the group of before and its selected row where they still
// exist, else the first group.
void ShowCollectionAgain(const ShownPlace& before);
// mode: the list view's mode bits (0 large icons, 1 details, 2 small icons, 3 list).
void SetViewMode(int mode, UINT command);
// Back to the process-start state (no controls, no rows counted).
void ResetDisplay();
