// PLACEHOLDER: replaced by the group commands.
#include "app/bookmarkdlg.h"
#include "commands/commands.h"
std::string g_oldGroupName;
std::string g_moveTarget;
std::string g_editName;
std::string g_editUrl;
std::string g_editOldName;
int g_editNameChanged = 0;
int g_editUrlChanged = 0;
int g_sortAscendingName = 1;
int g_sortAscendingOther = 1;
void ResetCommandState() {}
void CBookmarkDlg::OnAddGroup() {}
void CBookmarkDlg::OnDeleteGroup() {}
void CBookmarkDlg::OnRenameGroup() {}
