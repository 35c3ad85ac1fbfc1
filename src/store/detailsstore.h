#pragma once
// Where the store keeps the details of the bookmarks: below "Software\Tarvossen\Vellumark\Details"
// one key per group that has any, one REG_SZ value per bookmark with details (name = the
// bookmark's name, data = vmdetails::EncodeDetails with its address). A bookmark without details
// has no value, a group without any no key, and a collection without any no Details key: the
// groups' own keys and values never change shape. The store's functions keep them in step with
// the bookmarks, in the same transaction; nothing else needs to know.

#include <string>
#include <string_view>
#include <vector>

#include "model/collection.h"
#include "platform/registry/registry.h"

inline constexpr std::string_view kDetailsKeyPath = "Software\\Tarvossen\\Vellumark\\Details";

// "Software\Tarvossen\Vellumark\Details\" + group.
std::string DetailsKeyPath(std::string_view group);

// Writes the details of the bookmarks of one group as they go by: a bookmark with details sets
// its value, one without removes a value of its name that the key may hold. The group's key is
// opened once, created only for a bookmark that has details, and removed when it ends up empty.
class DetailsWriter {
  public:
    explicit DetailsWriter(std::string group);
    ~DetailsWriter();
    DetailsWriter(const DetailsWriter&) = delete;
    DetailsWriter& operator=(const DetailsWriter&) = delete;
    // The bookmark's details under storedName (its name in the group's key).
    bool Put(std::string_view storedName, const CBookmark& bookmark);
    // No details under storedName.
    bool Remove(std::string_view storedName);
    // Removes the group's key when it holds nothing; false when the store failed.
    bool Finish();

  private:
    bool OpenExisting();
    std::string m_group;
    HKEY m_key = nullptr;
    bool m_looked = false;  // whether the key was looked for
    bool m_removed = false;
};

// The details kept for the bookmark of this name and address in the group, or none.
CDetailsRef StoredDetails(const std::string& group, std::string_view name, std::string_view url);
// The group's details key gone with all it holds.
bool DeleteStoredDetailsGroup(const std::string& group);
// The group's details key takes the new name; ERROR_ALREADY_EXISTS when one of that name exists.
LONG RenameStoredDetailsGroup(const std::string& from, const std::string& to);
// Fills m_details of g_bookmarks[first...] from the store (each group's bookmarks lie together),
// inside the caller's transaction. Details for a bookmark the store no longer holds are skipped.
void LoadStoredDetails(std::size_t first);
// Whether any bookmark of the collection has details.
bool CollectionHasDetails();
