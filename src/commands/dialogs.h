#pragma once
// The dialogs of the group and bookmark commands. Each sets its own focus, reads its fields in
// OnOK and either refuses there (the dialog stays open) or makes its change before it ends.

#include <string>

#include "platform/ui/dialog.h"

// The dialogs' common base: once a dialog is done the keyboard focus goes back to the main
// window, never to a control that is about to be destroyed with the dialog.
class CCommandDlg : public CDialog {
  public:
    explicit CCommandDlg(UINT templateId) : CDialog(templateId) {}
    ~CCommandDlg() override;
};

// Template 131: a new group's name, refused when it is a group already (ignoring case).
class CAddGroupDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = 131;
    CAddGroupDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Template 142: the current group's new name, refused when it is a group already (exactly).
class CRenameGroupDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = 142;
    CRenameGroupDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Template 138: name and URL of a bookmark appended to the current group.
class CAddUrlDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = 138;
    CAddUrlDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Template 139: the group the selected bookmark moves to, into g_moveTarget.
class CMoveToDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = 139;
    CMoveToDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Template 143: the selected bookmark's name and URL, through g_editName and g_editUrl.
class CEditUrlDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = 143;
    CEditUrlDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Control ids of the dialogs above.
inline constexpr int kNameEditId = 1007;
inline constexpr int kUrlEditId = 1012;
inline constexpr int kGroupChoiceId = 1009;
// The main menu's Restore Deleted Items, enabled by every deletion and greyed by the restore.
inline constexpr UINT kRestoreDeletedCommand = 32799;

// Message texts the commands show.
inline constexpr const char* kUniqueGroupText =
    "Each group must have the unique name. Please type in another.";
inline constexpr const char* kUnstorableGroupText =
    "A group name must not be empty, contain a backslash or be longer than 225 characters.";
