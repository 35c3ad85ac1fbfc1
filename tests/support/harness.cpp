/*
 * Runs the whole program against a headless host and a store of the test's own. The constructor
 * installs the host and opens the store; Run then starts the application and hands the test's
 * steps to the host as its driver. Within those steps, the input methods go through Input to the
 * main window, and others read what the program shows. The registry helpers work on the open store
 * directly and need no window.
 */
#include "support/harness.h"

#include <stdexcept>

#include "details/details.h"
#include "display/display.h"
#include "platform/registry/registry.h"

Harness::Harness(std::string storePath) : m_storePath(std::move(storePath)) {
    SetHost(&host);
    // The dates of the details stay off unless a test sets the clock, so that what a test
    // stores does not depend on the time it runs.
    vmdetails::SetClock([] { return std::int64_t{0}; });
    if (!RegistryOpenStore(m_storePath, true)) throw std::runtime_error("cannot open the store");
    ResetProgramState();
}

Harness::~Harness() {
    RegistryCloseStore();
    SetHost(nullptr);
}

// Program state is reset at each run but the store stays open, so a second Run sees what the first
// one stored.
void Harness::Run(const std::function<void()>& steps) {
    ResetProgramState();
    host.SetDriver([&steps](CDialog&) {
        if (steps) steps();
    });
    CBookmarkApp app;
    app.InitInstance();
    // The driver refers to the caller's steps, so it is dropped once the application has returned.
    host.SetDriver({});
}

void Harness::RunThenParkFocus(const std::function<void()>& steps) {
    Run([&] {
        if (steps) steps();
        // Static, so that the window with the focus still exists after the steps have returned.
        static CWnd parking;
        parking.SetFocus();
    });
}

CBookmarkDlg& Harness::Main() {
    auto* main = dynamic_cast<CBookmarkDlg*>(host.MainWindow());
    // The cast also gives null when the host has no main window.
    if (main == nullptr) throw std::logic_error("no main window: call this inside Run");
    return *main;
}

// Built anew for each call, because the main window and the global controls are looked up at that
// moment.
MainWindowInput Harness::Input() {
    return MainWindowInput(Main(), g_groupCombo, g_listView);
}

void Harness::Command(UINT id) {
    Input().Command(id);
}

void Harness::SelectGroupInSelector(const std::string& text) {
    // Throwing stops a test that names a missing group, instead of letting it go on with the old
    // selection.
    if (!Input().SelectGroup(text)) throw std::logic_error("no selector entry " + text);
}

void Harness::SelectRow(int row) {
    Input().SelectRow(row);
}
void Harness::ClickRow(int row) {
    Input().ClickRow(row);
}
void Harness::DoubleClickRow(int row) {
    Input().DoubleClickRow(row);
}
void Harness::ColumnClick(int column) {
    Input().ColumnClick(column);
}

void Harness::Drop(const std::vector<std::string>& paths) {
    Input().Drop(paths);
}

void Harness::DropData(const std::vector<std::pair<std::string, std::string>>& formats) {
    Input().DropData(formats);
}

void Harness::ContextMenu(int x, int y) {
    Input().ContextMenu(x, y);
}

void Harness::Size(int width, int height) {
    Input().Size(width, height);
}

void Harness::SysCommand(UINT id) {
    Input().SysCommand(id);
}

void Harness::Close() {
    Input().Close();
}

void Harness::EndSession() {
    Input().EndSession();
}

void Harness::SetString(HKEY root, const std::string& path, const std::string& name,
                        const std::string& data) {
    HKEY key = nullptr;
    RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // The size counts the closing null byte: "abc" is stored as 4 bytes.
    RegSetValueExA(key, name, 0, REG_SZ, data.c_str(), static_cast<DWORD>(data.size() + 1));
    RegCloseKey(key);
}

void Harness::SetDword(HKEY root, const std::string& path, const std::string& name, DWORD value) {
    HKEY key = nullptr;
    RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExA(key, name, 0, REG_DWORD, &value, sizeof value);
    RegCloseKey(key);
}

std::vector<std::pair<std::string, std::string>> Harness::Values(HKEY root,
                                                                 const std::string& path) {
    std::vector<std::pair<std::string, std::string>> out;
    HKEY key = nullptr;
    // A missing key gives an empty list, just like a key without values; KeyExists tells the two
    // apart.
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    std::vector<RegistryValue> values;
    RegListValues(key, values);
    RegCloseKey(key);
    for (RegistryValue& v : values) {
        std::string data = v.data;
        // Takes off the one null byte that SetString added, so a test gets back the text it
        // stored. Other types keep their data as listed.
        if (v.type == REG_SZ && !data.empty() && data.back() == '\0') data.pop_back();
        out.emplace_back(v.name, data);
    }
    return out;
}

std::vector<std::string> Harness::SubKeys(HKEY root, const std::string& path) {
    std::vector<std::string> out;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    RegListSubKeys(key, out);
    RegCloseKey(key);
    return out;
}

bool Harness::KeyExists(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::vector<std::string> Harness::MessageTexts() const {
    std::vector<std::string> texts;
    for (const HeadlessEvent& e : host.Events()) {
        if (e.kind == "message") texts.push_back(e.text);
    }
    return texts;
}

std::string Harness::SelectorText() {
    std::string text;
    g_groupCombo->GetLBText(g_groupCombo->GetCurSel(), text);
    return text;
}

bool Harness::MenuItemGrayed(UINT id) {
    const UINT state = Main().GetMenu()->GetMenuState(id, MF_BYCOMMAND);
    // GetMenuState gives 0xFFFFFFFF for an id the menu lacks. That value has the MF_GRAYED bit set
    // too, so without the first check a missing item would count as grayed.
    return state != 0xFFFFFFFF && (state & MF_GRAYED) != 0;
}

std::vector<std::pair<std::string, std::string>> Harness::Rows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    // Without a list there are no rows, so this does not throw outside Run as Main does.
    if (g_listView == nullptr) return rows;
    for (int i = 0; i < g_listView->GetItemCount(); ++i) {
        rows.emplace_back(g_listView->GetItemText(i, 0), g_listView->GetItemText(i, 1));
    }
    return rows;
}
