#pragma once
// The whole in-memory state of the bookmark manager: the group names in selector order, every
// bookmark of every group in one array, the group on show and what was deleted since start-up.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/bookmark.h"
#include "model/text.h"
#include "platform/ground/strings.h"

extern CStringArray g_groups;
extern CBookmarkArray g_bookmarks;
extern std::string g_currentGroup;
extern CBookmarkArray g_deletedBookmarks;

// True while g_bookmarks holds only the first group's bookmarks: a window that is shown before
// the rest of the store is read (LoadFirstGroup); every other group name is in g_groups.
extern bool g_collectionPartial;

// Upper bound in the framework's sense: size − 1, −1 when empty.
template <typename Array>
int GetUpperBound(const Array& a) {
    return static_cast<int>(a.size()) - 1;
}

// The places in g_bookmarks of the bookmarks whose group equals group ignoring case, in
// g_bookmarks order, as runs of neighbours (first place, count). Kept with the collection and
// made again after any change of a bookmark's group or of the array (CGroupText counts them),
// so a list of one group costs only its own rows.
struct BookmarkRun {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};
const std::vector<BookmarkRun>& BookmarksOfGroup(std::string_view group);

// Empties the collection's four objects (their process-start value).
void ResetCollection();

// The store keeps one value per name in a group (both ignoring ASCII case), so a newcomer whose
// name a bookmark of its group already has with another address would overwrite it at the
// next start. Such a newcomer takes the first free name of "NAME (2)", "NAME (3)"...; an exact
// copy (the same name and address) keeps its name and stays one bookmark in the store.
class NameSlots {
  public:
    NameSlots() = default;
    // Every bookmark of the array but skip holds its slot.
    explicit NameSlots(const CBookmarkArray& bookmarks, const CBookmark* skip = nullptr);
    // Room for this many slots, for a caller about to claim many.
    void Reserve(std::size_t count) { m_urls.reserve(count); }
    // The bookmark holds its slot (the first to hold one keeps it).
    void Hold(const CBookmark& bookmark);
    // The name the newcomer takes; its slot is held from then on.
    std::string Claim(std::string_view group, std::string_view name, std::string_view url);
    // The same; exactCopy tells whether a bookmark of that name and address held it already.
    std::string Claim(std::string_view group, std::string_view name, std::string_view url,
                      bool& exactCopy);

  private:
    std::string& SlotOf(std::string_view group, std::string_view name);

    // "group\0name" -> address, compared ignoring case.
    std::unordered_map<std::string, std::string, NoCaseHash, NoCaseEqual> m_urls;
    std::string m_slot;  // the slot looked up last
};

// The same for one newcomer against the whole collection (self, when it is in g_bookmarks,
// does not count against itself).
std::string FreeBookmarkName(std::string_view group, std::string_view name, std::string_view url,
                             const CBookmark* self = nullptr);

// Names newcomers that are already in g_bookmarks (moved, edited, restored): each takes the
// first free name against the bookmarks of its group that are not newcomers, then against the
// newcomers named before it, so a bookmark that was there keeps its name however the array
// orders them.
void ClaimFreeNames(const std::vector<CBookmark*>& newcomers);
