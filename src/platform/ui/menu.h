#pragma once
// Menus from menu resources, with their check, radio and grey marks.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/wnd.h"

namespace res {
struct MenuTemplate;
}

// Items of menus: popups hold sub-menus; commands have ids and marks.
class CMenu {
  public:
    struct Item {
        UINT id = 0;
        std::string text;
        bool separator = false;
        bool checked = false;
        bool grayed = false;
        bool radio = false;
        std::unique_ptr<CMenu> popup;
    };
    class View {
      public:
        virtual ~View() = default;
        virtual void MarksChanged(CMenu& menu, UINT id) = 0;
    };

    BOOL LoadMenu(UINT resourceId);
    CMenu* GetSubMenu(int position) const;
    UINT CheckMenuItem(UINT id, UINT flags);
    UINT EnableMenuItem(UINT id, UINT flags);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
    // MF_CHECKED, MF_GRAYED, MFT_RADIOCHECK bits of the item, or 0xFFFFFFFF when missing.
    UINT GetMenuState(UINT id, UINT flags) const;
    // Shows the menu at a screen point; the chosen command reaches owner as a menu command.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);
    BOOL DestroyMenu();
    // Builds a popup's items; root is the menu it belongs to.
    void LoadMenuItems(CMenu& root, const std::vector<res::MenuTemplate>& templates);

    UINT ResourceId() const { return m_resourceId; }
    const std::vector<Item>& Items() const { return m_items; }
    // Every command id in menu order, with nested popups.
    std::vector<UINT> CommandIds() const;

    View* m_view = nullptr;

  private:
    Item* FindItem(UINT id);
    const Item* FindItem(UINT id) const;
    void Notify(UINT id);

    UINT m_resourceId = 0;
    std::vector<Item> m_items;
    CMenu* m_root = nullptr;  // the menu a sub-menu belongs to, for the view
};
