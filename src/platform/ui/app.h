#pragma once
// The application object, message boxes and the string table.

#include <string>

#include "platform/ground/types.h"
#include "platform/ui/wnd.h"

class CWinApp {
  public:
    CWinApp();
    virtual ~CWinApp();
    virtual BOOL InitInstance() { return FALSE; }

    void Enable3dControlsStatic() {}
    void SetRegistryKey(const std::string& company);
    UINT GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
    BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value);
    HICON LoadIcon(UINT resourceId) const { return static_cast<HICON>(resourceId); }

    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

int AfxMessageBox(const std::string& text, UINT style = MB_OK);
// The string-table entry of id, or false when there is none.
bool AfxLoadString(UINT id, std::string& text);
// Part index of full, split at separator; false when there is no such part.
bool AfxExtractSubString(std::string& part, const std::string& full, int index, char separator);
void MessageBeep(UINT type);

// Whether the user is in a dialog other than the main window, a message box, a file dialog
// or a popup menu: work that must not interrupt them waits until this is false.
bool IsModalUiOpen();
// Marks the scope of one such modal thing.
class ModalScope {
  public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};
