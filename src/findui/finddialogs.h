#pragma once
// The dialogs of Find (146) and Find Duplicates (147). Find lists the matches of the words
// typed so far at every change of its box; Find Duplicates lists the sets of bookmarks that
// lead to the same address, with a check box a row, the ones to delete checked.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "commands/dialogs.h"
#include "find/findindex.h"
#include "model/collection.h"
#include "res/findtexts.h"
#include "res/ids.h"

// At most this many matches are listed; the count under the list tells them all.
inline constexpr std::size_t kListedMatches = 1000;

inline constexpr const char* kNoDuplicatesText = res::findtext::kNoDuplicates;

// The program's one search index: it lives as long as the process, so that each opening of
// Find refolds only what changed since the last.
vmfind::FindIndex& ProgramFindIndex();

// The line under the list: the count, and how many are listed when not all of them are.
std::string MatchLine(std::size_t count);

class CFindDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kFindDialog;
    // The index is brought up to date with the collection when the dialog opens.
    explicit CFindDlg(vmfind::FindIndex& index) : CCommandDlg(IDD), m_index(index) {}
    // The index was brought up to date with the collection as it is (on a worker, the window
    // waiting): the dialog does not compare the whole collection with it again.
    void IndexIsCurrent() { m_indexCurrent = true; }
    BOOL OnInitDialog() override;
    // Goes to the selected match, or the first when none is selected; with no match listed
    // the dialog stays open and beeps.
    void OnOK() override;

    // After IDOK: the match to show.
    const std::optional<vmfind::FindMatch>& Chosen() const { return m_chosen; }
    // Every match of the words in the box, the listed ones first.
    const std::vector<vmfind::FindMatch>& Matches() const { return m_matches; }

  protected:
    bool DispatchCommand(UINT id, int code) override;
    bool DispatchNotify(NMHDR* header, LRESULT* result) override;

  private:
    void ListMatches();
    void GoTo(int row);

    vmfind::FindIndex& m_index;
    bool m_indexCurrent = false;
    std::vector<vmfind::FindMatch> m_matches;
    std::optional<vmfind::FindMatch> m_chosen;
};

class CDuplicatesDlg : public CCommandDlg {
  public:
    static constexpr UINT IDD = ids::kDuplicatesDialog;
    // sets: indexes into g_bookmarks, as FindDuplicates gives them.
    explicit CDuplicatesDlg(std::vector<std::vector<std::size_t>> sets)
        : CCommandDlg(IDD), m_sets(std::move(sets)) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    // After IDOK: the checked bookmarks as they were listed, with their indexes, in
    // collection order.
    struct Doomed {
        std::size_t index;
        CBookmark bookmark;
    };
    const std::vector<Doomed>& Checked() const { return m_checked; }

  private:
    std::vector<std::vector<std::size_t>> m_sets;
    std::vector<Doomed> m_checked;
};
