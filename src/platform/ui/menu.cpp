/*
 * Builds a tree of menu items from resource templates, finds commands in it by id to set or read
 * their marks, and passes a chosen popup command to its owner. Each menu owns its items and
 * through them its nested popups. Sub-menus also hold a plain pointer to the top menu, whose view
 * hears of mark changes at any depth, so the top menu must stay at its address while they are in
 * use.
 */
#include "platform/ui/menu.h"

#include "platform/ui/app.h"
#include "platform/ui/host.h"
#include "res/resources.h"

// --- CMenu -------------------------------------------------------------------------------

namespace {
void BuildMenu(CMenu& menu, std::vector<CMenu::Item>& items,
               const std::vector<res::MenuTemplate>& templates);
}

BOOL CMenu::LoadMenu(UINT resourceId) {
    const std::vector<res::MenuTemplate>* templates = res::FindMenu(static_cast<int>(resourceId));
    // Checked before anything is cleared, so an unknown resource leaves the present menu intact.
    if (templates == nullptr) return FALSE;
    // Set before building, because sub-menus copy it from their root.
    m_resourceId = resourceId;
    m_items.clear();
    BuildMenu(*this, m_items, *templates);
    return TRUE;
}

namespace {
void BuildMenu(CMenu& menu, std::vector<CMenu::Item>& items,
               const std::vector<res::MenuTemplate>& templates) {
    for (const res::MenuTemplate& t : templates) {
        CMenu::Item item;
        item.id = t.id;
        item.text = t.text;
        item.separator = t.separator;
        // Id 0 on an item that is no separator marks a popup. LoadMenuItems calls BuildMenu again
        // for its items, which handles deeper nesting.
        if (!t.separator && t.id == 0) {
            item.popup = std::make_unique<CMenu>();
            item.popup->LoadMenuItems(menu, t.items);
        }
        items.push_back(std::move(item));
    }
}
}  // namespace

void CMenu::LoadMenuItems(CMenu& root, const std::vector<res::MenuTemplate>& templates) {
    // A nested popup is given its direct parent as root; taking the parent's own m_root makes the
    // pointer lead straight to the top menu.
    m_root = root.m_root != nullptr ? root.m_root : &root;
    m_resourceId = root.m_resourceId;
    BuildMenu(*this, m_items, templates);
}

CMenu* CMenu::GetSubMenu(int position) const {
    if (position < 0 || position >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[static_cast<std::size_t>(position)].popup.get();
}

CMenu::Item* CMenu::FindItem(UINT id) {
    for (Item& item : m_items) {
        // A popup's own id is never compared, only the commands inside it.
        if (item.popup) {
            if (Item* found = item.popup->FindItem(id)) return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

const CMenu::Item* CMenu::FindItem(UINT id) const {
    return const_cast<CMenu*>(this)->FindItem(id);
}

UINT CMenu::CheckMenuItem(UINT id, UINT flags) {
    Item* item = FindItem(id);
    if (item == nullptr) return 0xFFFFFFFF;
    const UINT previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
    item->checked = (flags & MF_CHECKED) != 0;
    // A plain check mark replaces a radio mark left by CheckMenuRadioItem.
    item->radio = false;
    Notify(id);
    return previous;
}

UINT CMenu::EnableMenuItem(UINT id, UINT flags) {
    Item* item = FindItem(id);
    if (item == nullptr) return 0xFFFFFFFF;
    const UINT previous = item->grayed ? MF_GRAYED : MF_ENABLED;
    // Grayed and disabled are kept as one state, so GetMenuState reports MF_GRAYED for either.
    item->grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    Notify(id);
    return previous;
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT chosen, UINT) {
    // Tested first so that a missing choice leaves the group's marks unchanged.
    if (FindItem(chosen) == nullptr) return FALSE;
    for (UINT id = first; id <= last; ++id) {
        if (Item* item = FindItem(id)) {
            item->checked = id == chosen;
            item->radio = id == chosen;
            Notify(id);
        }
    }
    return TRUE;
}

UINT CMenu::GetMenuState(UINT id, UINT) const {
    const Item* item = FindItem(id);
    if (item == nullptr) return 0xFFFFFFFF;
    return (item->checked ? MF_CHECKED : 0) | (item->grayed ? MF_GRAYED : 0) |
           (item->radio ? MFT_RADIOCHECK : 0);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
    if (owner == nullptr) return FALSE;
    UINT command = 0;
    {
        // The inner block ends the modal scope before the command is delivered, so the owner's
        // handler runs outside it.
        ModalScope modal;
        command = TheHost().TrackPopupMenu(*this, flags, CPoint{x, y}, *owner);
    }
    if (command != 0) owner->OnCommand(command, 0);
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    m_items.clear();
    return TRUE;
}

std::vector<UINT> CMenu::CommandIds() const {
    std::vector<UINT> ids;
    for (const Item& item : m_items) {
        if (item.popup) {
            std::vector<UINT> nested = item.popup->CommandIds();
            ids.insert(ids.end(), nested.begin(), nested.end());
        } else if (!item.separator) {
            ids.push_back(item.id);
        }
    }
    return ids;
}

void CMenu::Notify(UINT id) {
    CMenu* root = m_root != nullptr ? m_root : this;
    if (root->m_view != nullptr) root->m_view->MarksChanged(*root, id);
}
