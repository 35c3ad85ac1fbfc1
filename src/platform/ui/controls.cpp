/*
 * Keeps the state of edit boxes, combo boxes and progress bars in memory and calls Notify to tell
 * what part of the view changed. User actions take a second step: Type, Click and Choose also send
 * a command to the owner dialog's OnCommand, which the plain setters here do not do themselves.
 * Where an action changes state, it does so before the command, so the handler reads the new text
 * or selection.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <utility>

#include "platform/ground/strings.h"
#include "platform/ui/dialog.h"

// --- CEdit, CButton --------------------------------------------------------------------

void CEdit::SetSel(int start, int end, BOOL) {
    // Positions are limited to the text length. With five characters, (2, -1) selects 2 to 5, and
    // (-1, -1) puts both ends at 5, which selects nothing.
    const int length = GetWindowTextLength();
    if (start < 0) {
        m_selStart = m_selEnd = end < 0 ? length : std::min(end, length);
    } else {
        m_selStart = std::min(start, length);
        m_selEnd = (end < 0 || end > length) ? length : end;
    }
    Notify(WindowView::Selection);
}

void CEdit::GetSel(int& start, int& end) const {
    start = m_selStart;
    end = m_selEnd;
}

void CEdit::Type(std::string_view text) {
    SetWindowText(text);
    if (CDialog* owner = GetOwnerDialog()) owner->OnCommand(m_id, EN_CHANGE);
}

void CEdit::SetCompletions(std::vector<std::string> words, char separator) {
    m_completions = std::move(words);
    m_separator = separator;
    Notify(WindowView::Items);
}

void CButton::Click() {
    if (CDialog* owner = GetOwnerDialog()) owner->OnCommand(m_id, BN_CLICKED);
}

// --- CComboBox -------------------------------------------------------------------------

void CComboBox::ResetContent() {
    m_entries.clear();
    m_curSel = -1;
    Notify(WindowView::Items);
}

int CComboBox::AddString(std::string_view text) {
    std::size_t index = m_entries.size();
    if (m_style & CBS_SORT) {
        // The search needs the entries already in order, ignoring case. An entry equal to existing
        // ones goes after them.
        auto it = std::upper_bound(
            m_entries.begin(), m_entries.end(), text,
            [](std::string_view a, const std::string& b) { return CompareNoCase(a, b) < 0; });
        index = static_cast<std::size_t>(it - m_entries.begin());
    }
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), std::string(text));
    // Keeps the same entry selected when one is inserted at or before it: with "a" and "c" and "c"
    // selected, adding "b" moves the selection from 1 to 2. No selection, -1, stays as it is.
    if (m_curSel >= static_cast<int>(index)) ++m_curSel;
    Notify(WindowView::Items);
    return static_cast<int>(index);
}

int CComboBox::SetCurSel(int index) {
    if (index < 0 || index >= GetCount()) {
        m_curSel = -1;
        Notify(WindowView::Selection);
        return CB_ERR;
    }
    m_curSel = index;
    Notify(WindowView::Selection);
    return index;
}

int CComboBox::SelectString(int startAfter, std::string_view prefix) {
    const int count = GetCount();
    for (int n = 0; n < count; ++n) {
        // The search wraps and tries the startAfter entry last: with three entries and startAfter
        // 1 the order is 2, 0, 1. Passing -1 starts at the top. Without a match the selection is
        // left alone.
        const int i = (startAfter + 1 + n) % count;
        const std::string& entry = m_entries[static_cast<std::size_t>(i)];
        if (entry.size() >= prefix.size() &&
            EqualNoCase(std::string_view(entry).substr(0, prefix.size()), prefix)) {
            return SetCurSel(i);
        }
    }
    return CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, std::string_view text) const {
    const int count = GetCount();
    if (count == 0) return CB_ERR;
    // For the last entry this gives count itself, which the modulo below turns into 0.
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        if (EqualNoCase(m_entries[static_cast<std::size_t>(i)], text)) return i;
    }
    return CB_ERR;
}

int CComboBox::GetLBText(int index, std::string& text) const {
    if (index < 0 || index >= GetCount()) return CB_ERR;
    text = m_entries[static_cast<std::size_t>(index)];
    return static_cast<int>(text.size());
}

int CComboBox::GetLBTextLen(int index) const {
    if (index < 0 || index >= GetCount()) return CB_ERR;
    return static_cast<int>(m_entries[static_cast<std::size_t>(index)].size());
}

int CComboBox::SetExtendedUI(BOOL extended) {
    m_extendedUI = extended;
    return 0;
}

void CComboBox::Choose(int index) {
    SetCurSel(index);
    if (CDialog* owner = GetOwnerDialog()) owner->OnCommand(m_id, CBN_SELENDOK);
}

// --- CProgressCtrl ---------------------------------------------------------------------

void CProgressCtrl::SetRange32(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    // The range may run backwards, such as 100 to 0, and std::clamp needs its lower bound first,
    // hence min and max.
    m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
    Notify(WindowView::Redraw);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    lower = m_lower;
    upper = m_upper;
}

int CProgressCtrl::SetPos(int pos) {
    const int previous = m_pos;
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (m_pos != previous) Notify(WindowView::Redraw);
    return previous;
}
