/*
 * Builds the steps with which a test answers a dialog, and records what dialogs showed. A
 * DialogRecorder hooks the host's onShowDialog, and on each call See copies the texts and the
 * first list into a DialogSeen, so a test can compare them later.
 */
#include "support/dialogs.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

DialogStep TypeStep(int control, std::string text) {
    return {.kind = DialogStep::Field, .id = control, .text = std::move(text)};
}
DialogStep SelectStep(int row) {
    return {.kind = DialogStep::Select, .row = row};
}
DialogStep CheckStep(int row, bool checked) {
    return {.kind = DialogStep::Check, .row = row, .checked = checked};
}
DialogStep DoubleClickStep(int row) {
    return {.kind = DialogStep::DoubleClick, .row = row};
}
DialogStep ShowStep() {
    return {.kind = DialogStep::Show};
}
DialogStep PressStep(int button) {
    return {.kind = DialogStep::Press, .id = button};
}

namespace {

DialogSeen See(const CDialog& dialog) {
    DialogSeen seen;
    seen.id = static_cast<int>(dialog.TemplateId());
    bool listSeen = false;
    for (const CWnd* child : dialog.Children()) {
        const auto* list = dynamic_cast<const CListCtrl*>(child);
        if (list != nullptr && !listSeen) {
            listSeen = true;
            for (const LVCOLUMN& column : list->Columns()) seen.columns.push_back(column.pszText);
            for (int row = 0; row < list->GetItemCount(); ++row) {
                std::vector<std::string> texts;
                // A list without columns still gives one text per row.
                for (int column = 0; column < std::max(1, list->GetColumnCount()); ++column) {
                    texts.push_back(list->GetItemText(row, column));
                }
                seen.rows.push_back(std::move(texts));
                seen.checked.push_back(list->GetCheck(row) != FALSE);
            }
            // The search starts before the first row; with no row selected it gives -1.
            seen.selected = list->GetNextItem(-1, LVNI_SELECTED);
        } else if (child->GetDlgCtrlID() != 0xFFFF &&
                   (dynamic_cast<const CEdit*>(child) || dynamic_cast<const CStatic*>(child))) {
            // Labels without an id of their own share 0xFFFF and would overwrite each other in the
            // map.
            seen.texts[child->GetDlgCtrlID()] = child->GetWindowText();
        }
    }
    return seen;
}

}  // namespace

DialogRecorder::DialogRecorder(HeadlessHost& host) : m_host(host) {
    // The hook holds this, so the destructor has to clear it. It clears rather than restores, so a
    // host serves one recorder at a time.
    m_host.onShowDialog = [this](const CDialog& dialog) { seen.push_back(See(dialog)); };
}

DialogRecorder::~DialogRecorder() {
    m_host.onShowDialog = nullptr;
}
