/*
 * Holds the process-wide pointers to the application and the host, and sends message boxes, beeps
 * and string lookups through them. Neither pointer owns its object: the application registers
 * itself when constructed, while SetHost must supply a host before anything here shows a box.
 * Deliver wraps a handler so that a file error or memory shortage ends in a message.
 */
#include "platform/ui/app.h"

#include <cstring>
#include <new>

#include "platform/registry/profile.h"
#include "platform/system/textfile.h"
#include "platform/ui/host.h"
#include "res/resources.h"
#include "res/storetexts.h"

namespace {
CWinApp* g_app = nullptr;
Host* g_host = nullptr;
int g_modalDepth = 0;
}  // namespace

bool IsModalUiOpen() {
    return g_modalDepth > 0;
}
ModalScope::ModalScope() {
    ++g_modalDepth;
}
ModalScope::~ModalScope() {
    --g_modalDepth;
}

Host& TheHost() {
    return *g_host;
}
void SetHost(Host* host) {
    g_host = host;
}

CWinApp::CWinApp() {
    g_app = this;
}
CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

// The leading :: picks the free function; without it this method, like the two profile methods
// below, would call itself.
void CWinApp::SetRegistryKey(const std::string& company) {
    ::SetRegistryKey(company);
}

UINT CWinApp::GetProfileInt(const std::string& section, const std::string& entry,
                            int defaultValue) {
    return ::GetProfileInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    return ::WriteProfileInt(section, entry, value);
}

CWinApp* AfxGetApp() {
    return g_app;
}
CWnd* AfxGetMainWnd() {
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}

int AfxMessageBox(const std::string& text, UINT style) {
    ModalScope modal;
    return TheHost().MessageBox(text, style);
}

bool AfxLoadString(UINT id, std::string& text) {
    const char* entry = res::FindString(id);
    if (entry == nullptr) {
        text.clear();
        return false;
    }
    text = entry;
    return true;
}

// Parts count from 0 and may be empty: "a,b," at index 2 gives an empty part and true, index 3
// gives false. Because part is cleared first, it must not be the same string as full.
bool AfxExtractSubString(std::string& part, const std::string& full, int index, char separator) {
    part.clear();
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t next = full.find(separator, start);
        if (next == std::string::npos) return false;
        start = next + 1;
    }
    const std::size_t end = full.find(separator, start);
    part = full.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

void MessageBeep(UINT type) {
    TheHost().MessageBeep(type);
}

void Deliver(const std::function<void()>& handling) {
    try {
        handling();
    } catch (const CFileException& error) {
        // FileErrorBox goes straight to the host, so the modal scope that AfxMessageBox would open
        // is opened here.
        ModalScope modal;
        TheHost().FileErrorBox(error.ErrorMessage());
    } catch (const std::bad_alloc&) {
        // What the command had recorded was stored on the way out; the window goes on.
        AfxMessageBox(res::storetext::kOutOfMemory, MB_ICONSTOP);
    }
}
