#pragma once
// The dialogs of the group and bookmark commands. Each sets its own focus, reads its fields in
// OnOK and either refuses there (the dialog stays open) or makes its change before it ends.

#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "platform/ui/dialog.h"
#include "res/commandtexts.h"
#include "res/ids.h"

// The dialogs' common base: once a dialog is done the keyboard focus goes back to the main
// window, never to a control that is about to be destroyed with the dialog.
class CCommandDlg : public CDialog {
  public:
    explicit CCommandDlg(UINT templateId) : CDialog(templateId) {}
    ~CCommandDlg() override;
};

// A new group's name, refused when it is a group already (ignoring case).
class CAddGroupDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kAddGroupDialog;
    CAddGroupDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The current group's new name, refused when it is a group already (exactly).
class CRenameGroupDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kRenameGroupDialog;
    CRenameGroupDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Name and URL of a bookmark appended to the current group.
class CAddUrlDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kAddUrlDialog;
    CAddUrlDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Filled in from outside (a vellumark:// link): the name and address it starts with.
    bool m_filledIn = false;
    std::string m_startName;
    std::string m_startUrl;
};

// The details' fields of Add URL and Edit: filled from details, read back into them. Reading
// refuses a keyword that is no word or that another bookmark than self carries (a box says
// so); then the dialog stays open.
void FillDetailsFields(CDialog& dialog, const CDetailsRef& details, bool showDates);
bool ReadDetailsFields(CDialog& dialog, const CDetailsRef& before, const CBookmark* self,
                       CDetailsRef& out);

// The group the selected bookmark moves to, into g_moveTarget.
class CMoveToDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kMoveToDialog;
    CMoveToDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The selected bookmark's name and URL, through g_editName and g_editUrl.
class CEditUrlDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kEditUrlDialog;
    CEditUrlDlg() : CCommandDlg(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The edited row's bookmark (null: none found) and its details before and after.
    const CBookmark* m_bookmark = nullptr;
    CDetailsRef m_details;
    bool m_detailsChanged = false;
};

// Message texts the commands show.
inline constexpr const char* kUniqueGroupText = res::commandtext::kUniqueGroup;
inline constexpr const char* kUnstorableGroupText = res::commandtext::kUnstorableGroup;

// The backup to bring back, chosen among their descriptions (newest first) into m_chosen.
class CRestoreBackupDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kRestoreBackupDialog;
    explicit CRestoreBackupDlg(std::vector<std::string> descriptions)
        : CCommandDlg(IDD), m_descriptions(std::move(descriptions)) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_chosen = -1;

  private:
    std::vector<std::string> m_descriptions;
};
