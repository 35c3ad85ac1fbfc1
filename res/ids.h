#pragma once
// Every id of the program by name: commands, controls, dialogs, menus, the toolbar, icons.

#include "platform/ground/types.h"

// One scheme: a plain English name with a k in front. Commands are UINT as the framework takes
// them; resources (dialogs, menus, the toolbar), controls and icons are int as templates hold them.
namespace ids {

// Commands of the menu bar, the toolbar, the context menu and the Connect button. Each
// command with a tip has a string-table entry of the same id.
inline constexpr UINT kExit = 32771;
inline constexpr UINT kAbout = 32772;
inline constexpr UINT kDeleteGroup = 32773;
inline constexpr UINT kAddGroup = 32774;
inline constexpr UINT kDeleteUrl = 32775;
inline constexpr UINT kViewLargeIcons = 32776;
inline constexpr UINT kViewSmallIcons = 32777;
inline constexpr UINT kViewList = 32778;
inline constexpr UINT kViewDetails = 32779;
inline constexpr UINT kExportSet = 32780;
inline constexpr UINT kImportSet = 32781;
inline constexpr UINT kIconStyle = 32786;
inline constexpr UINT kAddUrl = 32787;
inline constexpr UINT kMoveTo = 32790;
inline constexpr UINT kRenameGroup = 32791;
inline constexpr UINT kEditUrl = 32792;
inline constexpr UINT kAutoExport = 32793;
inline constexpr UINT kSaveAsHtml = 32798;
inline constexpr UINT kRestoreDeleted = 32799;
inline constexpr UINT kDeleteSource = 32800;
inline constexpr UINT kMergeSet = 32801;
inline constexpr UINT kSaveAsFile = 32802;
inline constexpr UINT kSaveGroupAsHtml = 32806;
inline constexpr UINT kExtractLinks = 32807;
inline constexpr UINT kImportFromBrowser = 32808;
inline constexpr UINT kExportForBrowsers = 32809;
inline constexpr UINT kFind = 32810;
inline constexpr UINT kFindDuplicates = 32811;
inline constexpr UINT kRestoreFromBackup = 32814;
inline constexpr UINT kCheckLinks = 32812;
inline constexpr UINT kCheckGroupLinks = 32813;
// Sync through a folder the user's own sync program carries.
inline constexpr UINT kSyncNow = 32815;
inline constexpr UINT kSyncSettings = 32816;
// Keyboard-only commands: the clipboard's address as a new bookmark, the selected one's out.
inline constexpr UINT kPasteAddress = 32817;
inline constexpr UINT kCopyAddress = 32818;
// View: the columns of the details (tags, dates) in the Details mode.
inline constexpr UINT kShowDetails = 32819;
// Each site's own icon: Fetch Icons of the whole collection (Edit menu) and of the group on show
// (Group menu), and the setting that fetches the icon of each newly added bookmark.
inline constexpr UINT kFetchIcons = 32820;
inline constexpr UINT kFetchGroupIcons = 32821;
inline constexpr UINT kFetchNewIcons = 32829;
// Keyboard-only: the next and the previous group of the selector's tree.
inline constexpr UINT kNextGroup = 32824;
inline constexpr UINT kPreviousGroup = 32825;
// The browsers: the native messaging host's manifests, and the bookmarklet.
inline constexpr UINT kConnectBrowsers = 32822;
inline constexpr UINT kAddFromAnyBrowser = 32823;
// The toolbar's first button, whose place the group selector takes.
inline constexpr UINT kGroupSelectorSlot = 32828;
// The Connect button sends its control id as its command.
inline constexpr UINT kConnect = 1010;
// The system menu's About item; its low four bits are the system's own.
inline constexpr UINT kAboutSystemCommand = 0x0010;

// Dialog templates.
inline constexpr int kAboutDialog = 100;
inline constexpr int kMainDialog = 102;
inline constexpr int kAddGroupDialog = 131;
inline constexpr int kAddUrlDialog = 138;
inline constexpr int kMoveToDialog = 139;
inline constexpr int kRenameGroupDialog = 142;
inline constexpr int kEditUrlDialog = 143;
inline constexpr int kImportBrowserDialog = 145;
inline constexpr int kFindDialog = 146;
inline constexpr int kDuplicatesDialog = 147;
inline constexpr int kRestoreBackupDialog = 150;
inline constexpr int kCheckProgressDialog = 148;
inline constexpr int kCheckResultsDialog = 149;
inline constexpr int kSyncSettingsDialog = 151;
inline constexpr int kFetchProgressDialog = 153;
inline constexpr int kConnectBrowsersDialog = 152;
inline constexpr int kAddFromAnyBrowserDialog = 154;
// A set file opened from the desktop: Import, Merge or Cancel.
inline constexpr int kOpenSetDialog = 155;

// Controls of the main window.
inline constexpr int kBookmarkList = 1000;
inline constexpr int kAddressBox = 1007;
inline constexpr int kGroupSelector = 1009;
inline constexpr int kConnectButton = 1010;

// Controls of the command dialogs: the first edit box is a name, the second an address.
inline constexpr int kNameEdit = 1007;
inline constexpr int kGroupChoice = 1009;
inline constexpr int kUrlEdit = 1012;
inline constexpr int kFirstLabel = 1031;
// Restore From Backup: the backups, newest first.
inline constexpr int kBackupChoice = 1000;
inline constexpr int kSecondLabel = 1032;
// Add URL (138) and Edit (143): the details of the bookmark below the specified controls.
inline constexpr int kTagsEdit = 1020;
inline constexpr int kKeywordEdit = 1021;
inline constexpr int kNoteEdit = 1022;
inline constexpr int kDatesLine = 1023;

// Controls of the Import From Browser dialog.
inline constexpr int kProfileChoice = 1000;
// Controls of Find (dialog 146) and Find Duplicates (dialog 147, the list and the label only).
inline constexpr int kFindQuery = 1000;
inline constexpr int kMatchList = 1001;
inline constexpr int kMatchCount = 1002;
inline constexpr int kDuplicateList = 1001;
inline constexpr int kDuplicateNote = 1002;
// Controls of the link check's progress and results dialogs.
inline constexpr int kCheckProgressText = 1040;
inline constexpr int kCheckProgressBar = 1041;
inline constexpr int kCheckResultsText = 1042;
inline constexpr int kCheckResultsList = 1043;
// Controls of Fetch Icons' progress dialog (153).
inline constexpr int kFetchProgressText = 1050;
inline constexpr int kFetchProgressBar = 1051;
// Controls of Sync Settings (dialog 151): the folder, its Browse button, the explanation.
inline constexpr int kSyncFolderEdit = 1000;
inline constexpr int kSyncBrowse = 1001;
inline constexpr int kSyncNote = 1002;
// Connect Browsers (dialog 152): the browsers found, each with a check box, and the note;
// Add From Any Browser (dialog 154): the note, the bookmarklet, its Copy button.
inline constexpr int kBrowserList = 1000;
inline constexpr int kBrowserNote = 1001;
inline constexpr int kBookmarkletNote = 1000;
inline constexpr int kBookmarkletText = 1001;
inline constexpr int kBookmarkletCopy = 1002;
inline constexpr int kBookmarkletLink = 1003;
// A set file opened from the desktop (dialog 155): the question and its Import button; Merge
// is OK, the default.
inline constexpr int kOpenSetQuestion = 1060;
inline constexpr int kOpenSetImport = 1061;

// The main window's timers.
inline constexpr UINT kSyncTimer = 1;
// The main window's look at the store for other running copies' changes.
inline constexpr UINT kStoreWatchTimer = 2;

// Controls of the About box.
inline constexpr int kWebLink = 1029;
inline constexpr int kAuthorLink = 1030;
inline constexpr int kVersionText = 1031;
inline constexpr int kBuildDateText = 1032;
inline constexpr int kWrittenByText = 1033;
inline constexpr int kCreditsText = 1034;

// Menus and the toolbar.
inline constexpr int kMainMenu = 129;
inline constexpr int kItemMenu = 144;
inline constexpr int kMainToolbar = 156;

// Icons.
inline constexpr int kAppIcon = 128;
inline constexpr int kOldBookmarkIcon = 133;
inline constexpr int kBookmarkIcon = 135;

}  // namespace ids
