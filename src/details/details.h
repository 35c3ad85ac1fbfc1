#pragma once
// The rules about a bookmark's details: how tags are typed and compared, that a keyword is one
// word unique in the collection, the dates the program keeps, and the text the store keeps them
// in. What the details are is model/details.h.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/bookmark.h"

namespace vmdetails {

// --- Tags ----------------------------------------------------------------------------------

// The form two tags are compared in: case and accents folded as Find folds ("Café" is "cafe").
std::string TagKey(std::string_view tag);
bool SameTag(std::string_view a, std::string_view b);
// The tags typed as "a, b, c": split at commas, blanks around each trimmed, empty ones dropped,
// and of tags alike (SameTag) the first kept as typed.
std::vector<std::string> ParseTags(std::string_view typed);
// The same tags cleaned as ParseTags cleans them (commas cannot be part of a tag: they split it).
std::vector<std::string> CleanTags(const std::vector<std::string>& tags);
// "a, b, c".
std::string FormatTags(const std::vector<std::string>& tags);
// Whether the tags hold one alike tag.
bool HasTag(const std::vector<std::string>& tags, std::string_view tag);
// Every tag the collection uses, one of each alike, first spelling, sorted ignoring case.
std::vector<std::string> TagsInUse(const CBookmarkArray& bookmarks);

// --- Keyword --------------------------------------------------------------------------------

// The keyword as typed with the blanks around it trimmed.
std::string CleanKeyword(std::string_view typed);
// Whether it is one word (no blank, tab or line end inside); an empty keyword is none and fits.
bool IsOneWord(std::string_view keyword);
// Two keywords are one ignoring the case of ASCII letters (as the store compares names).
bool SameKeyword(std::string_view a, std::string_view b);
// The bookmark other than `except` (compared by address in memory) that carries the keyword,
// or null.
const CBookmark* KeywordOwner(const CBookmarkArray& bookmarks, std::string_view keyword,
                              const CBookmark* except);

// The keywords a collection uses, for the bookmarks added to it from a source: a newcomer
// whose keyword another bookmark (or an earlier newcomer) carries comes without it.
class KeywordsInUse {
  public:
    explicit KeywordsInUse(const CBookmarkArray& bookmarks);
    void Claim(CBookmark& newcomer);

  private:
    std::unordered_set<std::string> m_used;  // ASCII letters folded
};

// --- Dates ----------------------------------------------------------------------------------

// Seconds since 1970 now; 0 when the clock is off (the scenario tool keeps it off unless a
// script sets it, so that its output stays the same from run to run).
std::int64_t Now();
// Tests and the scenario tool set the clock (an empty function: the program's clock,
// CurrentTime, which SetCurrentTimeForTests sets).
void SetClock(std::function<std::int64_t()> clock);
// A date as the window shows it, in local time ("2027-01-03 12:04"); empty for 0 (unknown).
// Such texts sort as the dates do.
std::string ShownDate(std::int64_t when);
// A bookmark made now: added and changed are now (kept as they are when it brings them).
void StampMade(CBookmark& bookmark);
// A bookmark changed now: changed is now; added stays as it was (unknown stays unknown).
void StampChanged(CBookmark& bookmark);
// Details with the given fields replaced (tags cleaned, keyword trimmed); null when none left.
CDetailsRef WithFields(const CDetailsRef& details, const std::vector<std::string>& tags,
                       std::string_view keyword, std::string_view note);

// --- Bookmarks that stay -------------------------------------------------------------------

// Each bookmark of `to` without details takes those of the bookmark of `from` that is the same
// bookmark (its group equal ignoring case, the same name and address): for a collection made
// anew from a source that holds no details (a set file, a sync's merge).
void CarryDetails(const CBookmarkArray& from, CBookmarkArray& to);

// --- The store's text -----------------------------------------------------------------------

// The details of the bookmark with this address as one text for the store: one field a line,
// "u:" the address, "t:" a tag (one line each), "k:" the keyword, "n:" the note, "a:" and
// "c:" the dates; a backslash and a line end inside a field are written "\\" and "\n".
std::string EncodeDetails(const CDetails& details, std::string_view url);
// The details in such a text, when it names this address (false otherwise). Fields it does not
// know are skipped; zero bytes never reach the store (a REG_SZ ends there) and are dropped.
bool DecodeDetails(std::string_view text, std::string_view url, CDetails& out);

}  // namespace vmdetails
