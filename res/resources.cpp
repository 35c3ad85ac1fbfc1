#include "res/resources.h"

#include <map>

#include "platform/ui/styles.h"

namespace res {
namespace {

constexpr unsigned kChild = WS_CHILD | WS_VISIBLE;
constexpr unsigned kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr unsigned kPush = kChild | WS_TABSTOP;
constexpr unsigned kDefault = kPush | BS_DEFPUSHBUTTON;
constexpr unsigned kText = kChild | SS_LEFT;

// Dialog styles, as the templates carry them.
constexpr unsigned DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_CENTER = 0x0800;
constexpr unsigned WS_POPUP = 0x80000000, WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000;
constexpr unsigned WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000,
                   WS_MAXIMIZEBOX = 0x00010000, WS_CLIPSIBLINGS = 0x04000000,
                   WS_CLIPCHILDREN = 0x02000000;
constexpr unsigned WS_EX_APPWINDOW = 0x00040000, WS_EX_CONTROLPARENT = 0x00010000;
constexpr unsigned kModal = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

const std::map<int, DialogTemplate>& Dialogs() {
    static const std::map<int, DialogTemplate> dialogs = {
        {100,
         {100, "About Vellumark", 217, 78, kModal, 0, 0, "MS Sans Serif", 8,
          {
              {-1, ControlKind::Icon, "", kChild | SS_ICON, 0, 11, 17, 20, 20, 128},
              {1031, ControlKind::Static, "Vellumark Version 1.0.004", kText, 0, 40, 10, 108, 8},
              {1032, ControlKind::Static, "Build date: 31.07.98", kText, 0, 40, 20, 99, 8},
              {1033, ControlKind::Static, "Written by", kText, 0, 40, 30, 68, 8},
              {1030, ControlKind::Static, "Mira Tarvossen", kText, 0, 109, 30, 57, 8},
              {IDOK, ControlKind::Button, "OK", kDefault, 0, 178, 7, 32, 14},
              {1034, ControlKind::Static,
               "There are a portions of freely distributed code used in this programme. "
               "This code and many other things can be found at",
               kText, 0, 7, 47, 203, 17},
              {1029, ControlKind::Static, "www.example.org/vellumark", kText, 0, 7, 63, 85, 8},
          }}},
        {102,
         {102, "Vellumark", 370, 233,
          WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU |
              WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_CENTER | DS_SETFONT,
          WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, 129, "MS Sans Serif", 8,
          {
              {1000, ControlKind::ListView, "",
               kChild | WS_TABSTOP | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                   LVS_AUTOARRANGE,
               WS_EX_CLIENTEDGE, 7, 30, 258, 138},
              {1007, ControlKind::Edit, "", kEdit | ES_READONLY, 0, 7, 212, 239, 14},
              {1010, ControlKind::Button, "Co&nnect", kPush, 0, 313, 212, 50, 14},
          }}},
        {131,
         {131, "Add Group", 186, 46, kModal, 0, 0, "MS Sans Serif", 8,
          {
              {IDOK, ControlKind::Button, "OK", kDefault, 0, 129, 7, 50, 14},
              {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 129, 24, 50, 14},
              {1007, ControlKind::Edit, "", kEdit, 0, 7, 7, 115, 14},
          }}},
        {138,
         {138, "Add URL", 277, 49, kModal, 0, 0, "MS Sans Serif", 8,
          {
              {IDOK, ControlKind::Button, "OK", kDefault, 0, 220, 7, 50, 14},
              {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 220, 24, 50, 14},
              {1031, ControlKind::Static, "Name:", kText, 0, 7, 10, 22, 8},
              {1032, ControlKind::Static, "URL:", kText, 0, 7, 30, 26, 8},
              {1007, ControlKind::Edit, "", kEdit, 0, 37, 7, 172, 14},
              {1012, ControlKind::Edit, "", kEdit, 0, 38, 27, 172, 14},
          }}},
        {139,
         {139, "Move To...", 202, 47, kModal, 0, 0, "MS Sans Serif", 8,
          {
              {IDOK, ControlKind::Button, "OK", kDefault, 0, 145, 7, 50, 14},
              {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 145, 24, 50, 14},
              {1009, ControlKind::ComboBox, "",
               kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 7, 7, 134, 30},
          }}},
        {142,
         {142, "Rename Group", 186, 46, kModal, 0, 0, "MS Sans Serif", 8,
          {
              {IDOK, ControlKind::Button, "OK", kDefault, 0, 129, 7, 50, 14},
              {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 129, 24, 50, 14},
              {1007, ControlKind::Edit, "", kEdit, 0, 7, 18, 116, 14},
              {1031, ControlKind::Static, "New name:", kText, 0, 7, 7, 77, 8},
          }}},
        {143,
         {143, "Edit", 283, 47, kModal, 0, 0, "MS Sans Serif", 8,
          {
              {IDOK, ControlKind::Button, "OK", kDefault, 0, 226, 7, 50, 14},
              {IDCANCEL, ControlKind::Button, "Cancel", kPush, 0, 226, 24, 50, 14},
              {1031, ControlKind::Static, "Name:", kText, 0, 7, 10, 22, 8},
              {1032, ControlKind::Static, "Address:", kText, 0, 7, 29, 28, 8},
              {1007, ControlKind::Edit, "", kEdit, 0, 40, 7, 168, 14},
              {1012, ControlKind::Edit, "", kEdit, 0, 41, 26, 168, 14},
          }}},
    };
    return dialogs;
}

MenuTemplate Cmd(unsigned id, std::string text) { return {id, std::move(text), false, {}}; }
MenuTemplate Sep() { return {0, "", true, {}}; }
MenuTemplate Popup(std::string text, std::vector<MenuTemplate> items) {
    return {0, std::move(text), false, std::move(items)};
}

std::vector<MenuTemplate> ItemPopupOf144() {
    return {Cmd(32792, "&Edit..."),          Sep(), Cmd(32790, "&Move To..."),
            Cmd(32775, "D&elete"),           Cmd(32802, "Save As &File..."), Sep(),
            Cmd(1010, "&Connect")};
}

const std::map<int, std::vector<MenuTemplate>>& Menus() {
    static const std::map<int, std::vector<MenuTemplate>> menus = {
        {129,
         {
             Popup("&File", {Cmd(32780, "E&xport Set..."), Cmd(32781, "I&mport Set..."),
                             Cmd(32801, "Me&rge Set..."), Sep(),
                             Cmd(32798, "Save As Internet Document..."),
                             Cmd(32807, "&Extract Links From Internet Document..."), Sep(),
                             Cmd(32771, "E&xit")}),
             Popup("&Edit", {Cmd(32799, "Restore &Deleted Items")}),
             Popup("&View", {Cmd(32776, "Lar&ge Icons"), Cmd(32777, "S&mall Icons"),
                             Cmd(32778, "&List"), Cmd(32779, "&Details"), Sep(),
                             Cmd(32786, "Use &Old-fashioned Icons")}),
             Popup("&Group", {Cmd(32774, "&Add..."), Cmd(32773, "&Delete"),
                              Cmd(32791, "&Rename..."), Sep(),
                              Cmd(32806, "Save As Internet Document...")}),
             Popup("&Item", {Cmd(32792, "&Edit..."), Sep(), Cmd(32790, "&Move To..."),
                             Cmd(32775, "D&elete"), Cmd(32802, "Save As &File..."), Sep(),
                             Cmd(32787, "&Add New..."), Sep(), Cmd(1010, "&Connect")}),
             Popup("&Settings",
                   {Cmd(32793, "Auto E&xport"), Sep(), Cmd(32800, "&Delete Source Files")}),
             Popup("&Help", {Cmd(32772, "&About Vellumark...")}),
         }},
        {144, {Popup("&Item", ItemPopupOf144())}},
    };
    return menus;
}

const std::map<int, ToolbarTemplate>& Toolbars() {
    static const std::map<int, ToolbarTemplate> toolbars = {
        {156,
         {156, 16, 16,
          {32828, 0, 32774, 32773, 32791, 32806, 0, 32792, 32790, 32787, 32775, 32799, 32802, 0,
           32780, 32781, 32801}}},
    };
    return toolbars;
}

const std::map<unsigned, const char*>& Strings() {
    static const std::map<unsigned, const char*> strings = {
        {32773, "Deletes the current group of bookmarks\nDelete group\n"},
        {32774, "Adds new group of bookmarks\nAdd group\n"},
        {32775, "Deletes the currently selected URL\nDelete URL\n"},
        {32780, "Exports URL set in an external file\nExport set\n"},
        {32781, "Imports set of URLs from file\nImport set\n"},
        {32787, "Adds new URL\nAdd URL\n"},
        {32790, "Moves URL into another group\nMove URL\n"},
        {32791, "Renames the current group\nRename group\n"},
        {32792, "Opens URL editor\nEdit URL\n"},
        {32799, "Restores all the items deleted after the programme's start\nRestore deleted\n"},
        {32801, "Merges the current URL set with a set from file\nMerge set\n"},
        {32802, "Exports the selected bookmarks as an URL file\nSave as URL\n"},
        {32806, "Save current group as an HTML file\nSave group as HTML\n"},
    };
    return strings;
}

}  // namespace

const DialogTemplate* FindDialog(int id) {
    auto it = Dialogs().find(id);
    return it == Dialogs().end() ? nullptr : &it->second;
}

const std::vector<MenuTemplate>* FindMenu(int id) {
    auto it = Menus().find(id);
    return it == Menus().end() ? nullptr : &it->second;
}

const ToolbarTemplate* FindToolbar(int id) {
    auto it = Toolbars().find(id);
    return it == Toolbars().end() ? nullptr : &it->second;
}

const char* FindString(unsigned id) {
    auto it = Strings().find(id);
    return it == Strings().end() ? nullptr : it->second;
}

}  // namespace res
