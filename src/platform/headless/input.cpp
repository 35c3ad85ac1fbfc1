/*
 * Plays a user's input into a main window: each method turns one action into a handler call on the
 * window, its selector or its list, made inside Deliver. The lambdas capture locals and arguments
 * by reference, so they rely on Deliver running them before it returns. Tooltip depends on this
 * most, since it reads what the handler wrote once Deliver is back.
 */
#include "platform/headless/input.h"

#include <cstring>

#include "platform/ground/strings.h"
#include "platform/ui/host.h"
#include "platform/ui/styles.h"

void MainWindowInput::Command(UINT id) {
    Deliver([&] { m_main.OnCommand(id, 0); });
}

bool MainWindowInput::SelectGroup(const std::string& text) {
    if (m_selector == nullptr) return false;
    const auto& entries = m_selector->Entries();
    // Testing index < 0 in both loop heads ends a pass at its first hit and skips the second pass
    // after an exact one. With entries "news" and "News", the text "News" gives 1, not 0.
    int index = -1;
    for (std::size_t i = 0; i < entries.size() && index < 0; ++i) {
        if (entries[i] == text) index = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < entries.size() && index < 0; ++i) {
        if (EqualNoCase(entries[i], text)) index = static_cast<int>(i);
    }
    if (index < 0) return false;
    Deliver([&] { m_selector->Choose(index); });
    return true;
}

void MainWindowInput::SelectRow(int row) {
    if (m_list != nullptr) Deliver([&] { m_list->Select(row); });
}

void MainWindowInput::ClickRow(int row) {
    if (m_list != nullptr) Deliver([&] { m_list->Click(row); });
}

void MainWindowInput::DoubleClickRow(int row) {
    if (m_list != nullptr) Deliver([&] { m_list->DoubleClick(row); });
}

void MainWindowInput::ColumnClick(int column) {
    if (m_list != nullptr) Deliver([&] { m_list->ColumnClick(column); });
}

void MainWindowInput::Drop(const std::vector<std::string>& paths) {
    // Lives on this stack frame, so the handler's pointer is good only during the call.
    DropFiles drop{paths};
    Deliver([&] { m_main.OnDropFiles(&drop); });
}

void MainWindowInput::DropData(const std::vector<std::pair<std::string, std::string>>& formats) {
    std::vector<DropFormat> offered;
    for (const auto& [type, bytes] : formats) offered.push_back({type, bytes});
    Deliver([&] { m_main.OnDropData(offered); });
}

void MainWindowInput::ContextMenu(int x, int y) {
    Deliver([&] { m_main.OnContextMenu(&m_main, CPoint{x, y}); });
}

void MainWindowInput::Size(int width, int height) {
    Deliver([&] { m_main.ClientResized(SIZE_RESTORED, width, height); });
}

void MainWindowInput::SysCommand(UINT id) {
    Deliver([&] { m_main.OnSysCommand(id, 0); });
}

std::string MainWindowInput::Tooltip(UINT id) {
    NMTTDISPINFO info;
    // The handler identifies the tool by these header fields and answers by filling the same
    // structure.
    info.hdr.idFrom = id;
    info.hdr.code = TTN_NEEDTEXTA;
    // The selector is a window of its own, so its tool is named by the window.
    if (m_selector != nullptr && static_cast<int>(id) == m_selector->GetDlgCtrlID()) {
        info.uFlags = TTF_IDISHWND;
        info.hwndTool = m_selector;
    }
    LRESULT result = 0;
    Deliver([&] { m_main.OnNotify(&info.hdr, &result); });
    // Bounding the length by the buffer keeps the read inside szText even when a tip fills it with
    // no closing zero.
    return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
}

void MainWindowInput::Key(bool ok) {
    const UINT button = ok ? IDOK : IDCANCEL;
    Deliver([&] { m_main.OnCommand(button, BN_CLICKED); });
}

void MainWindowInput::Close() {
    Deliver([&] { m_main.OnClose(); });
}

void MainWindowInput::EndSession() {
    Deliver([&] { m_main.OnEndSession(TRUE); });
}
