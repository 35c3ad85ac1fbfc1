#pragma once
// Find: the bookmarks whose name, address, group name, tags or note holds every word of a
// query ("#tag": carries that tag, whole), ignoring
// case, accents and compatibility forms (see FoldForSearch). The index keeps the folded form of
// every text, so a query is a plain byte search over them.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/bookmark.h"

namespace vmfind {

// One bookmark found: its index in the collection and the index of the group it is listed
// under (the first entry of the groups that equals its group name ignoring ASCII case, the
// rule of the window's list), or kNoListedGroup when no group lists it.
struct FindMatch {
    static constexpr int kNoListedGroup = -1;
    std::size_t bookmark = 0;
    int group = kNoListedGroup;
    friend bool operator==(const FindMatch&, const FindMatch&) = default;
};

class FindIndex {
  public:
    FindIndex() = default;
    FindIndex(const CBookmarkArray& bookmarks, const CStringArray& groups) {
        Update(bookmarks, groups);
    }

    // Brings the index in line with the collection after any change to it. A bookmark whose
    // name and address the index already holds keeps its folded texts, so after an edit, a
    // delete, an insert or a move between groups only the changed bookmarks are folded again.
    void Update(const CBookmarkArray& bookmarks, const CStringArray& groups);

    // The bookmarks matching every word of the query (split at white space after folding),
    // ordered by the group they are listed under in the order of the groups, then by their
    // place in the collection; bookmarks that no group lists come last, in collection order.
    // A query without words matches nothing. Changes nothing, so it may run on any thread
    // while no Update runs.
    std::vector<FindMatch> Find(std::string_view query) const;

    std::size_t Size() const { return m_entries.size(); }

  private:
    struct Entry {
        std::string name;  // the bookmark's texts as last seen, to tell which ones changed
        std::string url;
        std::size_t groupText = 0;  // index into m_groupTexts
        CDetailsRef details{};      // its tags and note are searched too
    };
    struct GroupText {
        std::string text;
        std::string folded;
        int listed = FindMatch::kNoListedGroup;
    };

    // The new entries, folded texts and their starts, before the groups are placed.
    struct Texts {
        std::vector<Entry> entries;
        std::string folded;
        std::vector<std::size_t> starts;
    };

    // The steps of Update.
    std::pair<std::size_t, std::size_t> UnchangedEnds(const CBookmarkArray& bookmarks) const;
    Texts FoldTexts(const CBookmarkArray& bookmarks);
    std::vector<GroupText> PlaceGroups(const CBookmarkArray& bookmarks, const CStringArray& groups,
                                       std::vector<Entry>& entries) const;
    static std::vector<std::size_t> ListingOrder(const std::vector<Entry>& entries,
                                                 const std::vector<GroupText>& groupTexts,
                                                 std::size_t groupCount);

    void MarkHits(std::string_view word, const std::vector<char>& groupHits,
                  std::vector<char>& alive, std::size_t& aliveCount) const;

    std::vector<Entry> m_entries;
    // Each bookmark's folded name and address, each followed by "\n", bookmark after
    // bookmark: a query word holds no white space, so a match never runs over a "\n".
    std::string m_folded;
    std::vector<std::size_t> m_starts;  // where each bookmark's texts begin; one more at the end
    std::vector<GroupText> m_groupTexts;
    std::vector<std::size_t> m_order;  // the bookmarks in the order results are listed
};

// The count line under the results: "No match", "1 match", "12 matches".
std::string MatchCountText(std::size_t count);

}  // namespace vmfind
