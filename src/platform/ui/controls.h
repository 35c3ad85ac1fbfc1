#pragma once
// Edit boxes, buttons, statics, combo boxes and progress bars.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/clipboard.h"
#include "platform/ui/wnd.h"

class CEdit : public CWnd {
  public:
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    // The user changed the text: it becomes the box's text and the owner gets EN_CHANGE.
    void Type(std::string_view text);
    // Words the box offers to complete what is typed: with a separator, the part after the
    // last separator is completed (tags typed as "a, b"); the host shows them as it can.
    void SetCompletions(std::vector<std::string> words, char separator);
    const std::vector<std::string>& Completions() const { return m_completions; }
    char CompletionSeparator() const { return m_separator; }

  private:
    int m_selStart = 0;
    int m_selEnd = 0;
    std::vector<std::string> m_completions;
    char m_separator = 0;
};

class CButton : public CWnd {
  public:
    // A press by the user: the owner gets the button's command.
    void Click();
};

class CStatic : public CWnd {
  public:
    HICON m_icon = 0;  // SS_ICON statics
    // A label (SS_NOTIFY) the user may drag out of the window, as a link to a browser's
    // bookmarks toolbar: what the drop gets, each (MIME type, bytes); empty for none.
    ClipboardFormats m_dragFormats;
};

class CComboBox : public CWnd {
  public:
    void ResetContent();
    int AddString(std::string_view text);  // sorted when the box has CBS_SORT
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetCurSel() const { return m_curSel; }
    int SetCurSel(int index);  // −1 clears; CB_ERR for an index out of range
    int SelectString(int startAfter, std::string_view prefix);
    int FindStringExact(int startAfter, std::string_view text) const;
    int GetLBText(int index, std::string& text) const;
    int GetLBTextLen(int index) const;
    int SetExtendedUI(BOOL extended = TRUE);
    BOOL GetExtendedUI() const { return m_extendedUI; }
    const std::vector<std::string>& Entries() const { return m_entries; }
    // The user chose entry index: it becomes selected and the owner gets CBN_SELENDOK.
    void Choose(int index);
    // A box whose entries are paths ("A / B") opens its list as a tree of them (TreeRows);
    // empty (the default) draws the list flat.
    void SetTreeSeparator(std::string_view separator) { m_treeSeparator = separator; }
    const std::string& TreeSeparator() const { return m_treeSeparator; }

  private:
    std::vector<std::string> m_entries;
    std::string m_treeSeparator;
    int m_curSel = -1;
    BOOL m_extendedUI = FALSE;
};

// A bar that fills from its range's lower end to its upper end as work goes on.
class CProgressCtrl : public CWnd {
  public:
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);  // clamped to the range; returns the previous position
    int GetPos() const { return m_pos; }

  private:
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
};
