/*
 * Builds the program's dialogs, menus, toolbar and command tips as data and hands them out by
 * resource id. Each Find function looks in a map that its table function builds on the first call
 * and keeps as a function-local static, so the pointers returned stay good until the program's
 * statics are destroyed. The dialogs come from one builder each, put together from the shared
 * style sets at the top; the menus from three small helpers. Object names sit in a constant list
 * searched by dialog and control id together, because control ids repeat from dialog to dialog. An
 * id that a table lacks gives null.
 */
#include "res/resources.h"

#include <map>

#include "platform/ui/styles.h"
#include "res/commandtexts.h"
#include "res/ids.h"
#include "res/objectnames.h"

namespace res {
namespace {

// Every control below starts from these two bits. Without WS_VISIBLE a control would exist but
// stay hidden until someone showed it.
constexpr unsigned kChild = WS_CHILD | WS_VISIBLE;
// ES_AUTOHSCROLL lets a text run on past the edge of the box; without it typing would stop at the
// box's width, which is far too short for most addresses.
constexpr unsigned kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// A push button needs no type bit of its own, since BS_PUSHBUTTON is zero.
constexpr unsigned kPush = kChild | WS_TABSTOP;
// The button that Enter presses, so at most one in a dialog may have it. Where OK can delete
// bookmarks, Cancel has it instead.
constexpr unsigned kDefault = kPush | BS_DEFPUSHBUTTON;
// SS_LEFT is zero and stands here for the reader; such a text wraps at words, which the longer
// notes count on. WS_TABSTOP is left out so that Tab passes over labels.
constexpr unsigned kText = kChild | SS_LEFT;

// Dialog styles, as the templates carry them.
constexpr unsigned DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_CENTER = 0x0800;
// WS_POPUP is the top bit of 32, hence unsigned. WS_CAPTION is two bits, 0x00800000 (WS_BORDER)
// and 0x00400000, so a test for a caption has to compare both: a window with only a border shares
// one of them.
constexpr unsigned WS_POPUP = 0x80000000, WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000;
// In Win32 these bits depend on the kind of window: 0x00010000 is WS_MAXIMIZEBOX on a top-level
// window but WS_TABSTOP on a control. Keep the dialog styles out of the control styles and the
// other way round.
constexpr unsigned WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000,
                   WS_MAXIMIZEBOX = 0x00010000, WS_CLIPSIBLINGS = 0x04000000,
                   WS_CLIPCHILDREN = 0x02000000;
// Extended styles go into a field of their own. Their values overlap the ordinary ones
// (WS_EX_APPWINDOW equals WS_THICKFRAME), so a bit put into the wrong field still compiles and
// means something else.
constexpr unsigned WS_EX_APPWINDOW = 0x00040000, WS_EX_CONTROLPARENT = 0x00010000;
// Shared by every dialog but the main one; it comes to 0x80C800C0. DS_SETFONT says that the
// template names its font. There is no WS_THICKFRAME, so these dialogs keep the size given in
// their template.
constexpr unsigned kModal = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The fields run: id, title, width, height, style, extended style, menu id, font, point size,
// controls. A control has id, kind, text, style, extended style, x, y, width, height and, for an
// icon, the icon's id. Positions and sizes are dialog units, which grow with the font. The id -1
// marks a control that no code needs to find. Both links are ordinary static texts here, so their
// behaviour as links has to come from the host.
DialogTemplate AboutDialogTemplate() {
    return {ids::kAboutDialog,
            "About Vellumark",
            217,
            78,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {-1, ControlKind::Icon, "", kChild | SS_ICON, 0, 11, 17, 20, 20, ids::kAppIcon},
                {ids::kVersionText, ControlKind::Static, "Vellumark Version 1.0.004", kText, 0, 40,
                 10, 108, 8},
                {ids::kBuildDateText, ControlKind::Static, "Build date: 31.07.98", kText, 0, 40, 20,
                 99, 8},
                {ids::kWrittenByText, ControlKind::Static, "Written by", kText, 0, 40, 30, 68, 8},
                {ids::kAuthorLink, ControlKind::Static, "Mira Tarvossen", kText, 0, 109, 30, 57, 8},
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 178, 7, 32, 14},
                {ids::kCreditsText, ControlKind::Static,
                 "There are a portions of freely distributed code used in this programme. "
                 "This code and many other things can be found at",
                 kText, 0, 7, 47, 203, 17},
                {ids::kWebLink, ControlKind::Static, "www.example.org/vellumark", kText, 0, 7, 63,
                 85, 8},
            }};
}

// The only template with a menu, a resizable frame and WS_VISIBLE. The toolbar and the group
// selector are not among its controls, though both have object names below; the toolbar template
// keeps a slot for the selector. WS_EX_ACCEPTFILES lets files be dropped on the window, and
// LVS_SHOWSELALWAYS keeps the selected bookmark marked while the focus is elsewhere. The address
// box is read-only: its text can be selected and copied but not typed over.
DialogTemplate MainDialogTemplate() {
    return {
        ids::kMainDialog,
        "Vellumark",
        370,
        233,
        WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
            WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_CENTER | DS_SETFONT,
        WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES,
        ids::kMainMenu,
        "MS Sans Serif",
        8,
        {
            {ids::kBookmarkList, ControlKind::ListView, "",
             kChild | WS_TABSTOP | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE,
             WS_EX_CLIENTEDGE, 7, 30, 258, 138},
            {ids::kAddressBox, ControlKind::Edit, "", kEdit | ES_READONLY, 0, 7, 212, 239, 14},
            {ids::kConnectButton, ControlKind::Button, "Co&nnect", kPush, 0, 313, 212, 50, 14},
        }};
}

// IDOK and IDCANCEL are the standard ids that a Win32 dialog also reports for Enter and Escape, so
// the dialogs use them even where the button's text says something else, such as Delete or Merge.
DialogTemplate AddGroupDialogTemplate() {
    return {ids::kAddGroupDialog,
            "Add Group",
            186,
            46,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 129, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 129, 24, 50, 14},
                {ids::kNameEdit, ControlKind::Edit, "", kEdit, 0, 7, 7, 115, 14},
            }};
}

// The details' fields of Add URL and Edit: a label at the left of the row at y.
ControlTemplate DetailsLabel(const char* text, int y) {
    // Callers pass a y that is 3 more than that of the edit box beside it. A box at 47 is 14 high
    // and its label at 50 is 8 high, which leaves 3 units above and below, so the two texts line
    // up. The label ends at x 37, short of the boxes at 41.
    return {-1, ControlKind::Static, text, kText, 0, 7, y, 30, 8};
}
// Not built on kEdit, because ES_AUTOHSCROLL would stop the note from wrapping at the box's width.
// ES_WANTRETURN makes Enter start a new line; without it Enter would press OK in the middle of a
// note.
constexpr unsigned kNoteStyle =
    kChild | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

// The rows are 20 units apart, with boxes at 7, 27, 47, 67 and 87; the note ends at 129 and the
// dates line follows at 134. A new row means moving everything under it and raising the height of
// 148. The dates line is empty here and gets its text from the host.
DialogTemplate AddUrlDialogTemplate() {
    return {ids::kAddUrlDialog,
            "Add URL",
            277,
            148,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 220, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 220, 24, 50, 14},
                {ids::kFirstLabel, ControlKind::Static, "Name:", kText, 0, 7, 10, 22, 8},
                {ids::kSecondLabel, ControlKind::Static, "URL:", kText, 0, 7, 30, 26, 8},
                {ids::kNameEdit, ControlKind::Edit, "", kEdit, 0, 37, 7, 172, 14},
                {ids::kUrlEdit, ControlKind::Edit, "", kEdit, 0, 38, 27, 172, 14},
                DetailsLabel(res::commandtext::kTagsLabel, 50),
                {ids::kTagsEdit, ControlKind::Edit, "", kEdit, 0, 41, 47, 169, 14},
                DetailsLabel(res::commandtext::kKeywordLabel, 70),
                {ids::kKeywordEdit, ControlKind::Edit, "", kEdit, 0, 41, 67, 90, 14},
                DetailsLabel(res::commandtext::kNoteLabel, 90),
                {ids::kNoteEdit, ControlKind::Edit, "", kNoteStyle, 0, 41, 87, 169, 42},
                {ids::kDatesLine, ControlKind::Static, "", kText, 0, 7, 134, 263, 8},
            }};
}

// CBS_SORT puts the groups in alphabetical order whatever the order they are added in, so a
// position in the box says nothing about a position in the caller's own list. CBS_DROPDOWNLIST
// allows only a choice from the list, no typed name.
DialogTemplate MoveToDialogTemplate() {
    return {ids::kMoveToDialog,
            "Move To...",
            202,
            47,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 145, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 145, 24, 50, 14},
                {ids::kGroupChoice, ControlKind::ComboBox, "",
                 kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 7, 7, 134, 30},
            }};
}

// kNameEdit and kFirstLabel appear in other dialogs too. That is no clash, since a control id has
// to be unique only within its own dialog.
DialogTemplate RenameGroupDialogTemplate() {
    return {ids::kRenameGroupDialog,
            "Rename Group",
            186,
            46,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 129, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 129, 24, 50, 14},
                {ids::kNameEdit, ControlKind::Edit, "", kEdit, 0, 7, 18, 116, 14},
                {ids::kFirstLabel, ControlKind::Static, "New name:", kText, 0, 7, 7, 77, 8},
            }};
}

// The box has no CBS_SORT, unlike the one of Move To: the backups are to stand newest first, and
// sorting by text would undo that order. As usual for a Win32 combo box, the height of 60 covers
// the dropped list as well as the closed box.
DialogTemplate RestoreBackupDialogTemplate() {
    return {ids::kRestoreBackupDialog,
            "Restore From Backup",
            232,
            62,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 175, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 175, 24, 50, 14},
                {ids::kFirstLabel, ControlKind::Static, "Bring back the bookmarks of:", kText, 0, 7,
                 7, 160, 8},
                {ids::kBackupChoice, ControlKind::ComboBox, "",
                 kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 7, 18, 160, 60},
            }};
}

// Has the same control ids as Add URL, so code that fills or reads the fields by id can serve
// both; a field added to one belongs in the other as well. The layout differs slightly: this
// dialog is 6 units wider (283 against 277), its buttons stand 6 further right, and the boxes
// below the name start one unit higher.
DialogTemplate EditUrlDialogTemplate() {
    return {ids::kEditUrlDialog,
            "Edit",
            283,
            148,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 226, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 226, 24, 50, 14},
                {ids::kFirstLabel, ControlKind::Static, "Name:", kText, 0, 7, 10, 22, 8},
                {ids::kSecondLabel, ControlKind::Static, "Address:", kText, 0, 7, 29, 28, 8},
                {ids::kNameEdit, ControlKind::Edit, "", kEdit, 0, 40, 7, 168, 14},
                {ids::kUrlEdit, ControlKind::Edit, "", kEdit, 0, 41, 26, 168, 14},
                DetailsLabel(res::commandtext::kTagsLabel, 49),
                {ids::kTagsEdit, ControlKind::Edit, "", kEdit, 0, 41, 46, 168, 14},
                DetailsLabel(res::commandtext::kKeywordLabel, 69),
                {ids::kKeywordEdit, ControlKind::Edit, "", kEdit, 0, 41, 66, 90, 14},
                DetailsLabel(res::commandtext::kNoteLabel, 89),
                {ids::kNoteEdit, ControlKind::Edit, "", kNoteStyle, 0, 41, 86, 168, 42},
                {ids::kDatesLine, ControlKind::Static, "", kText, 0, 7, 134, 269, 8},
            }};
}

// A label's Alt key, here Alt+W, moves the focus to the next control that can take it, so
// "&Words:" has to stay right before the query box. The match list is in report view, which shows
// its rows under columns; the template has none, so the host adds them before it fills the list.
DialogTemplate FindDialogTemplate() {
    return {ids::kFindDialog,
            "Find",
            320,
            196,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {-1, ControlKind::Static, "&Words:", kText, 0, 7, 10, 30, 8},
                {ids::kFindQuery, ControlKind::Edit, "", kEdit, 0, 40, 7, 216, 14},
                {ids::kMatchList, ControlKind::ListView, "",
                 kChild | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                 WS_EX_CLIENTEDGE, 7, 26, 249, 152},
                {ids::kMatchCount, ControlKind::Static, "", kText, 0, 7, 183, 249, 8},
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 263, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 263, 24, 50, 14},
            }};
}

// "&Delete" deletes the ticked copies, so Enter is Cancel.
DialogTemplate DuplicatesDialogTemplate() {
    // The deleting button keeps the id IDOK, so the host sees an ordinary confirmed dialog; only
    // the default style has moved to Cancel. The list's check boxes are not in its style: in Win32
    // they are an extended list-view style, set once the list exists.
    return {ids::kDuplicatesDialog,
            "Find Duplicates",
            340,
            200,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {ids::kDuplicateNote, ControlKind::Static,
                 "These bookmarks lead to the same address. The checked ones are deleted; "
                 "Restore Deleted Items brings them back.",
                 kText, 0, 7, 7, 269, 17},
                {ids::kDuplicateList, ControlKind::ListView, "",
                 kChild | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                 WS_EX_CLIENTEDGE, 7, 28, 269, 165},
                {IDOK, ControlKind::Button, "&Delete", kPush, 0, 283, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kDefault, 0, 283, 24, 50, 14},
            }};
}

// Like the backups, the profiles are not sorted by the box, so they stay in the order in which the
// host adds them. kProfileChoice and kBackupChoice are the same number, 1000, and only the dialog
// tells them apart.
DialogTemplate ImportBrowserDialogTemplate() {
    return {ids::kImportBrowserDialog,
            "Import From Browser",
            243,
            47,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 186, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 186, 24, 50, 14},
                {ids::kFirstLabel, ControlKind::Static, "Browser profile:", kText, 0, 7, 7, 170, 8},
                {ids::kProfileChoice, ControlKind::ComboBox, "",
                 kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 7, 18, 170, 60},
            }};
}

// Cancel is the only button and the default one, so Enter and Escape both stop the check. With no
// OK, the host has to close the dialog itself when the work is done. The text given here stands
// until the first progress line replaces it. The button is centred: (240 - 50) / 2 is 95.
DialogTemplate CheckProgressDialogTemplate() {
    return {ids::kCheckProgressDialog,
            "Checking Links",
            240,
            62,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {ids::kCheckProgressText, ControlKind::Static, "Checking links...", kText, 0, 7, 7,
                 226, 8},
                {ids::kCheckProgressBar, ControlKind::Progress, "", kChild | WS_BORDER, 0, 7, 20,
                 226, 12},
                {IDCANCEL, ControlKind::Button, "Cancel", kDefault, 0, 95, 41, 50, 14},
            }};
}

// Laid out like the link check's progress dialog but with text and bar ids of its own, 1050 and
// 1051 instead of 1040 and 1041, so code that updates one dialog does not find the controls of the
// other.
DialogTemplate FetchProgressDialogTemplate() {
    return {ids::kFetchProgressDialog,
            "Fetching Icons",
            240,
            62,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {ids::kFetchProgressText, ControlKind::Static, "Fetching icons...", kText, 0, 7, 7,
                 226, 8},
                {ids::kFetchProgressBar, ControlKind::Progress, "", kChild | WS_BORDER, 0, 7, 20,
                 226, 12},
                {IDCANCEL, ControlKind::Button, "Cancel", kDefault, 0, 95, 41, 50, 14},
            }};
}

// The note has 72 units, room for nine lines of 8, and the folder's label follows at 84. A longer
// text, translated or not, would be cut off unless the box grows and the controls under it move
// down. The note promises that an empty folder stops syncing, so an empty edit box is a valid
// answer and not a mistake to complain about. The label stays right before the edit box for its
// Alt+F.
DialogTemplate SyncSettingsDialogTemplate() {
    return {ids::kSyncSettingsDialog,
            "Sync Settings",
            300,
            118,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {ids::kSyncNote, ControlKind::Static,
                 "Vellumark keeps your bookmarks the same on every computer through a folder that "
                 "your own sync program (Syncthing, Nextcloud, Dropbox, a network share) already "
                 "carries between them. Each computer writes one file of its own there. Leave the "
                 "folder empty to stop syncing. Deletions are remembered for good: a computer "
                 "that was away for months (or a file that comes back from an old copy) takes "
                 "every deletion made meanwhile when it syncs again and brings nothing deleted "
                 "back, while its own changes from that time are merged in.",
                 kText, 0, 7, 7, 229, 72},
                {ids::kFirstLabel, ControlKind::Static, "Sync &folder:", kText, 0, 7, 84, 229, 8},
                {ids::kSyncFolderEdit, ControlKind::Edit, "", kEdit, 0, 7, 95, 175, 14},
                {ids::kSyncBrowse, ControlKind::Button, "&Browse...", kPush, 0, 186, 95, 50, 14},
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 243, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 243, 24, 50, 14},
            }};
}

// OK may delete bookmarks, so Enter is Cancel.
DialogTemplate CheckResultsDialogTemplate() {
    // The text is empty because it depends on the outcome: the counts, what OK does and, when no
    // host name could be looked up, a further warning. Its height of 32 holds four lines. The list
    // is in report view and needs its columns from the host, as in Find.
    return {ids::kCheckResultsDialog,
            "Check Links",
            460,
            214,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {ids::kCheckResultsText, ControlKind::Static, "", kText, 0, 7, 7, 446, 32},
                {ids::kCheckResultsList, ControlKind::ListView, "",
                 kChild | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                 WS_EX_CLIENTEDGE, 7, 42, 446, 146},
                {IDOK, ControlKind::Button, "OK", kPush, 0, 349, 193, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kDefault, 0, 403, 193, 50, 14},
            }};
}

// The browsers found, each ticked while it is connected; OK writes and removes the manifests.
DialogTemplate ConnectBrowsersDialogTemplate() {
    // Since OK also removes manifests, the ticks have to show the present state before the dialog
    // appears; a connected browser left unticked would be disconnected by an OK that was meant to
    // change nothing. No bookmark is deleted here, so Enter may be OK.
    return {ids::kConnectBrowsersDialog,
            "Connect Browsers",
            300,
            170,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {ids::kBrowserNote, ControlKind::Static,
                 "Tick the browsers whose Vellumark extension may add and find bookmarks. The "
                 "extension talks to Vellumark through a small program, vellumark-bridge, which "
                 "the browser is told about here.",
                 kText, 0, 7, 7, 229, 32},
                {ids::kBrowserList, ControlKind::ListView, "",
                 kChild | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                 WS_EX_CLIENTEDGE, 7, 42, 229, 121},
                {IDOK, ControlKind::Button, "OK", kDefault, 0, 243, 7, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 243, 24, 50, 14},
            }};
}

// The bookmarklet: a browser bookmark whose address hands the page to Vellumark.
DialogTemplate AddFromAnyBrowserDialogTemplate() {
    // SS_NOTIFY makes the link's text report the mouse to the dialog; a static control without it
    // is passed over by clicks, and the link could not be dragged. The address box is read-only
    // but still scrolls, as the bookmarklet can be longer than the box. Close has the id IDOK, and
    // there is no Cancel because the dialog has nothing to take back.
    return {
        ids::kAddFromAnyBrowserDialog,
        "Add From Any Browser",
        300,
        132,
        kModal,
        0,
        0,
        "MS Sans Serif",
        8,
        {
            {ids::kBookmarkletNote, ControlKind::Static,
             "A bookmark with this address adds the page you are reading in any browser to "
             "Vellumark, which shows Add URL filled in and adds nothing until you press OK. "
             "Drag the link below to the browser's bookmarks toolbar, or copy the address "
             "into a new bookmark there.",
             kText, 0, 7, 7, 286, 48},
            {ids::kBookmarkletLink, ControlKind::Static, "Add to Vellumark", kText | SS_NOTIFY, 0,
             7, 60, 286, 10},
            {ids::kFirstLabel, ControlKind::Static, "&Bookmarklet:", kText, 0, 7, 80, 286, 8},
            {ids::kBookmarkletText, ControlKind::Edit, "", kEdit | ES_READONLY, 0, 7, 91, 232, 14},
            {ids::kBookmarkletCopy, ControlKind::Button, "&Copy", kPush, 0, 243, 91, 50, 14},
            {IDOK, ControlKind::Button, "Close", kDefault, 0, 243, 111, 50, 14},
        }};
}

// A set file opened from the desktop: replace the collection with it, or add what is new.
DialogTemplate OpenSetDialogTemplate() {
    // Three answers need three ids. Merge and Cancel use the standard ones; Import has an id of
    // its own, so the host must handle that click and end the dialog itself. Merge is the default
    // because it adds to the collection, while Import replaces it and should take a deliberate
    // click. The question is filled in by the host.
    return {ids::kOpenSetDialog,
            "Open Set File",
            280,
            78,
            kModal,
            0,
            0,
            "MS Sans Serif",
            8,
            {
                {ids::kOpenSetQuestion, ControlKind::Static, "", kText, 0, 7, 7, 266, 46},
                {ids::kOpenSetImport, ControlKind::Button, "&Import", kPush, 0, 115, 58, 50, 14},
                {IDOK, ControlKind::Button, "&Merge", kDefault, 0, 169, 58, 50, 14},
                {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 223, 58, 50, 14},
            }};
}

// A new builder has to be entered here, or FindDialog gives null for its id. The key repeats the
// id inside the template and the two must agree, as only the key is searched. A second entry with
// the same key would be dropped without any error.
const std::map<int, DialogTemplate>& Dialogs() {
    static const std::map<int, DialogTemplate> dialogs = {
        {ids::kAboutDialog, AboutDialogTemplate()},
        {ids::kMainDialog, MainDialogTemplate()},
        {ids::kAddGroupDialog, AddGroupDialogTemplate()},
        {ids::kAddUrlDialog, AddUrlDialogTemplate()},
        {ids::kMoveToDialog, MoveToDialogTemplate()},
        {ids::kRenameGroupDialog, RenameGroupDialogTemplate()},
        {ids::kRestoreBackupDialog, RestoreBackupDialogTemplate()},
        {ids::kEditUrlDialog, EditUrlDialogTemplate()},
        {ids::kFindDialog, FindDialogTemplate()},
        {ids::kDuplicatesDialog, DuplicatesDialogTemplate()},
        {ids::kImportBrowserDialog, ImportBrowserDialogTemplate()},
        {ids::kCheckProgressDialog, CheckProgressDialogTemplate()},
        {ids::kSyncSettingsDialog, SyncSettingsDialogTemplate()},
        {ids::kCheckResultsDialog, CheckResultsDialogTemplate()},
        {ids::kFetchProgressDialog, FetchProgressDialogTemplate()},
        {ids::kConnectBrowsersDialog, ConnectBrowsersDialogTemplate()},
        {ids::kAddFromAnyBrowserDialog, AddFromAnyBrowserDialogTemplate()},
        {ids::kOpenSetDialog, OpenSetDialogTemplate()},
    };
    // The map is built once, on the first call, even if several threads arrive together, as C++
    // guarantees for local statics.
    return dialogs;
}

// The fields are id, text, separator flag and children. In the texts "&" stands before the letter
// that Alt picks, and "..." tells the user that the command asks something before it acts.
MenuTemplate Cmd(unsigned id, std::string text) {
    return {id, std::move(text), false, {}};
}
// A separator is known by its flag, not by the id 0, which popups have as well.
MenuTemplate Sep() {
    return {0, "", true, {}};
}
// A popup sends no command, hence the id 0; what marks it is its list of items. With an empty list
// it could not be told from a command with the id 0.
MenuTemplate Popup(std::string text, std::vector<MenuTemplate> items) {
    return {0, std::move(text), false, std::move(items)};
}

// The number is the value of kItemMenu. The entries are those of the menu bar's Item menu without
// Add New, and they send the same command ids, so one handler serves both; a change to one menu
// usually belongs in the other. kConnect equals the id of the Connect button, which therefore
// arrives as the same command.
std::vector<MenuTemplate> ItemPopupOf144() {
    return {Cmd(ids::kEditUrl, "&Edit..."),
            Sep(),
            Cmd(ids::kMoveTo, "&Move To..."),
            Cmd(ids::kDeleteUrl, "D&elete"),
            Cmd(ids::kSaveAsFile, "Save As &File..."),
            Sep(),
            Cmd(ids::kConnect, "&Connect")};
}

// Each id leads to the entries of the menu's top level: seven popups for the menu bar, but a
// single one for the context menu. Win32 menu resources have the same shape, where a context menu
// is a popup inside a bar, so the host shows the popup's items and not the outer list. Settings
// such as Auto Export carry no tick here; the host sets it from the current state.
const std::map<int, std::vector<MenuTemplate>>& Menus() {
    static const std::map<int, std::vector<MenuTemplate>> menus = {
        {ids::kMainMenu,
         {
             Popup("&File",
                   {Cmd(ids::kExportSet, "E&xport Set..."), Cmd(ids::kImportSet, "I&mport Set..."),
                    Cmd(ids::kMergeSet, "Me&rge Set..."),
                    Cmd(ids::kRestoreFromBackup, "Res&tore From Backup..."), Sep(),
                    Cmd(ids::kSaveAsHtml, "Save As Internet Document..."),
                    Cmd(ids::kExtractLinks, "&Extract Links From Internet Document..."),
                    Cmd(ids::kImportFromBrowser, "Import from &Browser..."),
                    Cmd(ids::kExportForBrowsers, "Export &for Browsers..."), Sep(),
                    Cmd(ids::kSyncNow, "&Sync Now"), Cmd(ids::kSyncSettings, "Sync Setti&ngs..."),
                    Sep(), Cmd(ids::kExit, "E&xit")}),
             Popup("&Edit",
                   {Cmd(ids::kRestoreDeleted, "Restore &Deleted Items"), Sep(),
                    Cmd(ids::kFind, "&Find..."), Cmd(ids::kFindDuplicates, "Find D&uplicates..."),
                    Cmd(ids::kCheckLinks, "Check &Links..."),
                    Cmd(ids::kFetchIcons, "Fetch &Icons...")}),
             Popup("&View", {Cmd(ids::kViewLargeIcons, "Lar&ge Icons"),
                             Cmd(ids::kViewSmallIcons, "S&mall Icons"),
                             Cmd(ids::kViewList, "&List"), Cmd(ids::kViewDetails, "&Details"),
                             Sep(), Cmd(ids::kIconStyle, "Use &Old-fashioned Icons"),
                             Cmd(ids::kShowDetails, "Show &Tags and Dates")}),
             Popup("&Group", {Cmd(ids::kAddGroup, "&Add..."), Cmd(ids::kDeleteGroup, "&Delete"),
                              Cmd(ids::kRenameGroup, "&Rename..."), Sep(),
                              Cmd(ids::kSaveGroupAsHtml, "Save As Internet Document..."), Sep(),
                              Cmd(ids::kCheckGroupLinks, "Check Links in &Group..."),
                              Cmd(ids::kFetchGroupIcons, "Fetch &Icons")}),
             Popup(
                 "&Item",
                 {Cmd(ids::kEditUrl, "&Edit..."), Sep(), Cmd(ids::kMoveTo, "&Move To..."),
                  Cmd(ids::kDeleteUrl, "D&elete"), Cmd(ids::kSaveAsFile, "Save As &File..."), Sep(),
                  Cmd(ids::kAddUrl, "&Add New..."), Sep(), Cmd(ids::kConnect, "&Connect")}),
             Popup("&Settings", {Cmd(ids::kAutoExport, "Auto E&xport"), Sep(),
                                 Cmd(ids::kDeleteSource, "&Delete Source Files"), Sep(),
                                 Cmd(ids::kFetchNewIcons, "Fetch Icons of &New Bookmarks"), Sep(),
                                 Cmd(ids::kConnectBrowsers, "Connect &Browsers...")}),
             Popup("&Help", {Cmd(ids::kAddFromAnyBrowser, "Add From Any &Browser..."), Sep(),
                             Cmd(ids::kAbout, "&About Vellumark...")}),
         }},
        {ids::kItemMenu, {Popup("&Item", ItemPopupOf144())}},
    };
    return menus;
}

// After the id come the width and height of one button image, then the commands from left to
// right, where 0 is a gap: 14 buttons and 3 gaps. The pictures are found by their index and not by
// command, so a button added or moved here needs the same change in the strip and the vector list.
// The first command only holds the place of the group selector.
const std::map<int, ToolbarTemplate>& Toolbars() {
    static const std::map<int, ToolbarTemplate> toolbars = {
        {ids::kMainToolbar,
         {ids::kMainToolbar,
          16,
          16,
          {ids::kGroupSelectorSlot, 0, ids::kAddGroup, ids::kDeleteGroup, ids::kRenameGroup,
           ids::kSaveGroupAsHtml, 0, ids::kEditUrl, ids::kMoveTo, ids::kAddUrl, ids::kDeleteUrl,
           ids::kRestoreDeleted, ids::kSaveAsFile, 0, ids::kExportSet, ids::kImportSet,
           ids::kMergeSet}}},
    };
    return toolbars;
}

// Each text has two parts, each closed by a line break, after the MFC custom: a sentence for the
// status bar, then a short tip for the button. The entry of kDeleteGroup holds "Deletes the
// current group of bookmarks" and "Delete group". Keep both breaks when changing a text, since
// they are what separates the parts. A command may be missing, as kExit is, and then has no tip.
const std::map<unsigned, const char*>& Strings() {
    static const std::map<unsigned, const char*> strings = {
        {ids::kDeleteGroup, "Deletes the current group of bookmarks\nDelete group\n"},
        {ids::kAddGroup, "Adds new group of bookmarks\nAdd group\n"},
        {ids::kDeleteUrl, "Deletes the currently selected URL\nDelete URL\n"},
        {ids::kExportSet, "Exports URL set in an external file\nExport set\n"},
        {ids::kImportSet, "Imports set of URLs from file\nImport set\n"},
        {ids::kAddUrl, "Adds new URL\nAdd URL\n"},
        {ids::kMoveTo, "Moves URL into another group\nMove URL\n"},
        {ids::kRenameGroup, "Renames the current group\nRename group\n"},
        {ids::kEditUrl, "Opens URL editor\nEdit URL\n"},
        {ids::kRestoreDeleted,
         "Restores all the items deleted after the programme's start\nRestore deleted\n"},
        {ids::kMergeSet, "Merges the current URL set with a set from file\nMerge set\n"},
        {ids::kSaveAsFile, "Exports the selected bookmarks as an URL file\nSave as URL\n"},
        {ids::kSaveGroupAsHtml, "Save current group as an HTML file\nSave group as HTML\n"},
        {ids::kCheckLinks, "Checks every web address of the collection\nCheck links\n"},
        {ids::kCheckGroupLinks, "Checks the web addresses of the current group\nCheck group\n"},
        {ids::kFetchIcons, "Fetches the icon of every site of the collection\nFetch icons\n"},
        {ids::kFetchGroupIcons, "Fetches the icons of the current group's sites\nFetch icons\n"},
        {ids::kFetchNewIcons,
         "Fetches the icon of the site of each bookmark you add\nFetch icons of new bookmarks\n"},
        {ids::kFind, "Finds bookmarks by words of their name, address or group\nFind\n"},
        {ids::kFindDuplicates, "Finds bookmarks that lead to the same address\nFind duplicates\n"},
        {ids::kSyncNow, "Syncs the bookmarks with your other computers now\nSync now\n"},
        {ids::kSyncSettings,
         "Chooses the folder the bookmarks are synced through\nSync settings\n"},
        {ids::kConnectBrowsers,
         "Lets the browsers' Vellumark extension add and find bookmarks\nConnect browsers\n"},
        {ids::kAddFromAnyBrowser,
         "Shows a bookmarklet that adds the browser's page to Vellumark\nAdd from browser\n"},
    };
    return strings;
}

// One row of the object name list. The two ids form the key only together: 1000 is the bookmark
// list in the main window but the query box in Find.
struct NamedControl {
    int dialogId;
    int controlId;
    // Points to a literal, so it lasts as long as the program and is not to be freed.
    const char* name;
};

// These names are for programs, not for the user: they are not translated, and renaming one breaks
// a test or tool that looks for it. The toolbar and the group selector have rows here although the
// main dialog's template does not list them.
constexpr NamedControl kNamedControls[] = {
    {ids::kMainDialog, static_cast<int>(AFX_IDW_TOOLBAR), "toolbar"},
    {ids::kMainDialog, ids::kBookmarkList, "bookmarkList"},
    {ids::kMainDialog, ids::kAddressBox, "addressBox"},
    {ids::kMainDialog, ids::kGroupSelector, "groupSelector"},
    {ids::kMainDialog, ids::kConnectButton, "connectButton"},
    {ids::kCheckProgressDialog, ids::kCheckProgressBar, "checkProgressBar"},
    {ids::kCheckProgressDialog, ids::kCheckProgressText, "checkProgressText"},
    {ids::kCheckResultsDialog, ids::kCheckResultsList, "checkResultsList"},
    {ids::kCheckResultsDialog, ids::kCheckResultsText, "checkResultsText"},
    {ids::kFindDialog, ids::kFindQuery, "findQuery"},
    {ids::kFindDialog, ids::kMatchList, "matchList"},
    {ids::kFindDialog, ids::kMatchCount, "matchCount"},
    {ids::kDuplicatesDialog, ids::kDuplicateList, "duplicateList"},
    {ids::kDuplicatesDialog, ids::kDuplicateNote, "duplicateNote"},
    {ids::kSyncSettingsDialog, ids::kSyncFolderEdit, "syncFolder"},
    {ids::kSyncSettingsDialog, ids::kSyncBrowse, "syncBrowse"},
    {ids::kSyncSettingsDialog, ids::kSyncNote, "syncNote"},
    {ids::kConnectBrowsersDialog, ids::kBrowserList, "browserList"},
    {ids::kConnectBrowsersDialog, ids::kBrowserNote, "browserNote"},
    {ids::kAddFromAnyBrowserDialog, ids::kBookmarkletText, "bookmarklet"},
    {ids::kAddFromAnyBrowserDialog, ids::kBookmarkletCopy, "bookmarkletCopy"},
    {ids::kAddFromAnyBrowserDialog, ids::kBookmarkletLink, "bookmarkletLink"},
    {ids::kOpenSetDialog, ids::kOpenSetQuestion, "openSetQuestion"},
    {ids::kOpenSetDialog, ids::kOpenSetImport, "openSetImport"},
};

}  // namespace

// The map keeps the template; the caller gets a pointer to look through and must not delete it.
const DialogTemplate* FindDialog(int id) {
    auto it = Dialogs().find(id);
    // Comparing with the end of a second Dialogs() call works only because each call returns the
    // same map; a table function that returned a copy would break this.
    return it == Dialogs().end() ? nullptr : &it->second;
}

// Gives the list of top-level entries, so even the context menu comes back as a list, with one
// popup in it.
const std::vector<MenuTemplate>* FindMenu(int id) {
    auto it = Menus().find(id);
    return it == Menus().end() ? nullptr : &it->second;
}

const ToolbarTemplate* FindToolbar(int id) {
    auto it = Toolbars().find(id);
    return it == Toolbars().end() ? nullptr : &it->second;
}

// Returns both parts in one string, line breaks included; the caller splits them. The key is
// unsigned, as command ids are.
const char* FindString(unsigned id) {
    auto it = Strings().find(id);
    return it == Strings().end() ? nullptr : it->second;
}

// Goes through the rows in order and takes the first that matches both ids, so a second row for
// the same control would have no effect. Dialog 146 with control 1001 gives "matchList", dialog
// 147 with the same control "duplicateList".
const char* ObjectName(int dialogId, int controlId) {
    for (const NamedControl& named : kNamedControls) {
        if (named.dialogId == dialogId && named.controlId == controlId) return named.name;
    }
    // Quite usual, not an error: OK and Cancel buttons, for instance, have no row.
    return nullptr;
}

}  // namespace res
