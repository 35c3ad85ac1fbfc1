#pragma once
// The program's resources as data: dialog templates, menus, the toolbar, the string table.
// Positions and sizes of dialogs are in dialog units.

#include <string>
#include <vector>

namespace res {

enum class ControlKind { ListView, Edit, Button, Static, Icon, ComboBox, Progress };

struct ControlTemplate {
    int id;  // -1: no id
    ControlKind kind;
    std::string text;
    unsigned style;  // kind-specific style bits, WS_* included
    unsigned exStyle;
    int x, y, cx, cy;
    int icon = 0;  // Icon statics: the icon's resource id
};

struct DialogTemplate {
    int id;
    std::string caption;
    int cx, cy;
    unsigned style;
    unsigned exStyle;
    int menu;  // 0: none
    std::string fontName;
    int pointSize;
    std::vector<ControlTemplate> controls;  // in tab order
};

struct MenuTemplate {
    unsigned id = 0;  // 0 for popups and separators
    std::string text;
    bool separator = false;
    std::vector<MenuTemplate> items;  // a popup's items
};

struct ToolbarTemplate {
    int id;
    int buttonWidth, buttonHeight;  // of the images
    std::vector<unsigned> slots;    // command ids; 0 is a separator
};

const DialogTemplate* FindDialog(int id);
// A menu is its list of top-level items (popups).
const std::vector<MenuTemplate>* FindMenu(int id);
const ToolbarTemplate* FindToolbar(int id);
// The string-table entry of id, or null.
const char* FindString(unsigned id);

}  // namespace res
