#pragma once
// Runs the program headless for a test: a fresh store (in memory unless a file is given), the
// headless host, every global at its start value, then InitInstance with the test's steps as
// the main window's run. The window closes (and saves) when the steps return, unless a step
// closed it already.

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/headless/headlesshost.h"
#include "platform/headless/input.h"
#include "platform/registry/registry.h"
#include "support/files.h"
#include "support/folders.h"
#include "window/mainwindow.h"

class Harness {
  public:
    // storePath empty: a store in memory, kept for the harness's lifetime across runs.
    explicit Harness(std::string storePath = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // One process run: start values, InitInstance, the steps inside the window's run.
    void Run(const std::function<void()>& steps = {});
    // Run, with the keyboard focus parked at the end on a window that outlives every test: the
    // framework keeps a plain pointer to the window with the focus, and the next focus change
    // reaches that window, which must not be one of this run's.
    void RunThenParkFocus(const std::function<void()>& steps);

    // Inside a run: the main window and the user's input, each delivered like the host does
    // (through the scenario tool's own driver, so tests and scripts give the same input).
    CBookmarkDlg& Main();
    MainWindowInput Input();
    void Command(UINT id);
    void SelectGroupInSelector(const std::string& text);  // the entry, CBN_SELENDOK; throws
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
    void Close();
    void EndSession();

    // Store helpers (outside or inside a run).
    void SetString(HKEY root, const std::string& path, const std::string& name,
                   const std::string& data);
    void SetDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
    // Values of a key as name -> data (REG_SZ without its terminator); empty when missing.
    std::vector<std::pair<std::string, std::string>> Values(HKEY root, const std::string& path);
    std::vector<std::string> SubKeys(HKEY root, const std::string& path);
    bool KeyExists(HKEY root, const std::string& path);

    // The texts of the recorded message boxes, in order (and clears nothing).
    std::vector<std::string> MessageTexts() const;
    // Row texts of the list: name, url.
    std::vector<std::pair<std::string, std::string>> Rows() const;
    // Inside a run: the group selector's chosen text, and whether a menu bar item is greyed.
    static std::string SelectorText();
    bool MenuItemGrayed(UINT id);

    HeadlessHost host;

  private:
    std::string m_storePath;
};
