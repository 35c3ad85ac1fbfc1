// PLACEHOLDER: replaced by the selector and list operations.
#include "display/display.h"
CListCtrl* g_listView = nullptr;
CComboBox* g_groupCombo = nullptr;
CEdit* g_addressEdit = nullptr;
CButton* g_connectButton = nullptr;
int g_rowCount = 0;
void FillGroupSelector() {}
void SelectGroup(std::string) {}
void FillBookmarkList(std::string) {}
void AddBookmarkRow(std::string, std::string) {}
void SetViewMode(int, UINT) {}
void ResetDisplay() {}
