#pragma once
// The user's input to a main window, delivered as the host delivers it: one driver for the
// tests and the scenario tool, so that both press, choose, click and drop alike.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

class MainWindowInput {
  public:
    // selector and list may be null (before the window made them): their input is then lost,
    // as a click on a window that is not there would be.
    MainWindowInput(CDialog& main, CComboBox* selector, CListCtrl* list)
        : m_main(main), m_selector(selector), m_list(list) {}

    void Command(UINT id);
    // Chooses the selector's entry with this text (an exact match first, else one equal
    // ignoring ASCII case) as the user would (CBN_SELENDOK); false when there is none.
    bool SelectGroup(const std::string& text);
    void SelectRow(int row);
    void ClickRow(int row);
    void DoubleClickRow(int row);
    void ColumnClick(int column);
    void Drop(const std::vector<std::string>& paths);
    // Data dropped on the window: (MIME type, bytes) in the order offered.
    void DropData(const std::vector<std::pair<std::string, std::string>>& formats);
    void ContextMenu(int x, int y);
    void Size(int width, int height);
    void SysCommand(UINT id);
    // The tip the window gives for the tool id (the selector is named by its window).
    std::string Tooltip(UINT id);
    // Enter (ok) or Escape on the window.
    void Key(bool ok);
    void Close();
    void EndSession();

  private:
    CDialog& m_main;
    CComboBox* m_selector;
    CListCtrl* m_list;
};
