#pragma once
// The collection between runs: below HKEY_CURRENT_USER one key per group under
// "Software\Tarvossen\Vellumark\URLs", one REG_SZ value per bookmark (name = m_name, data =
// m_url), and the whole-store operations that load, save and delete it.

#include <string>
#include <string_view>
#include <vector>

#include "model/collection.h"
#include "platform/registry/registry.h"

inline constexpr std::string_view kCompanyKeyPath = "Software\\Tarvossen";
inline constexpr std::string_view kProductKeyPath = "Software\\Tarvossen\\Vellumark";
inline constexpr std::string_view kGroupsKeyPath = "Software\\Tarvossen\\Vellumark\\URLs";
// The longest key path the store holds, and so the longest group name a key can carry.
inline constexpr std::size_t kMaxKeyPath = 259;
inline constexpr std::size_t kMaxGroupName = kMaxKeyPath - kGroupsKeyPath.size() - 1;  // 225

class CRegistryKey {
  public:
    CRegistryKey() = default;
    virtual ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Creates the key when missing, opens it otherwise. Does not close a key already open.
    LONG Open(HKEY root, const std::string& path);
    void Close();
    LONG SetStringValue(const std::string& name, const std::string& text);
    // Every value of root\path, names and data as parallel lists, whatever their length.
    LONG EnumValues(HKEY root, const std::string& path, CStringArray& names, CStringArray& data);

    HKEY m_hKey = nullptr;
    std::string m_path;
};

// A key handle closed when the guard goes: RegOpenKeyExA(..., key.receiver()), then key.get().
class ClosingKey {
  public:
    ClosingKey() = default;
    ~ClosingKey() {
        if (m_key) RegCloseKey(m_key);
    }
    ClosingKey(const ClosingKey&) = delete;
    ClosingKey& operator=(const ClosingKey&) = delete;
    HKEY* receiver() { return &m_key; }
    HKEY get() const { return m_key; }

  private:
    HKEY m_key = nullptr;
};

// 1 when the store held no group at start-up (or could not be read).
extern int g_noStoredGroups;

void LoadAllGroups();
// Every group name and only the first group's bookmarks, as LoadAllGroups reads them; with more
// than one group g_collectionPartial is then set, and LoadAllGroups reads the whole collection.
void LoadFirstGroup();
// One store transaction: all of it or none; false when it could not be stored. A group with
// an empty name or a backslash in it has no key of its own and is not written, nor by the
// direct changes below.
bool SaveAllGroups();
bool DeleteStoredTree();
// Leaves the store as DeleteStoredTree then SaveAllGroups would, the same keys, values, names
// and order, but writes only what differs from what it holds. One store transaction.
bool ReplaceStoredCollection();

// "Software\Tarvossen\Vellumark\URLs\" + group.
std::string GroupKeyPath(const std::string& group);
// Whether a group of this name can be kept as one key: not empty, no backslash, and the
// key path no longer than kMaxKeyPath.
bool IsStorableGroupName(std::string_view group);
// The name a group arriving from outside takes so that the store can hold it: each backslash
// becomes "/", an empty name "(no name)", and a name too long for the key path is cut to
// kMaxGroupName bytes at the end of a UTF-8 character (bytes that are no UTF-8 count one by
// one). A storable name comes back as it is.
std::string MakeStorableGroupName(std::string_view name);

// Direct changes of the store, each false when the store could not be written (a value or key
// that is already gone counts as deleted). The commands reach them through store/pending.h.
bool DeleteStoredValue(const std::string& group, const std::string& name);
bool DeleteStoredGroup(const std::string& group);
// Writes the key of group with every bookmark whose m_group equals it ignoring case.
bool WriteStoredGroup(const std::string& group);
// The same for several groups, with one pass over the bookmarks for all of them.
bool WriteStoredGroups(const std::vector<std::string>& groups);
// Writes one bookmark into the key of its own group.
bool WriteStoredBookmark(const CBookmark& bookmark);

// Changes made as differences against the store as it is now, so that what another running
// copy stored meanwhile stays. Each is false only when the store could not be read or written.
//
// Adds each bookmark to its group's key: a name the key does not hold is written, the same name
// with the same address is there already, and a name the key holds with another address (taken
// meanwhile) gives the newcomer the first free "NAME (2)", "NAME (3)"...
bool AddStoredBookmarks(const std::vector<const CBookmark*>& bookmarks);
// One bookmark added so, looking only at the names it may take (never reading the whole key):
// the name its group's key holds it under afterwards, and whether the key held that name with
// that address already (nothing was written then).
bool AddStoredBookmark(const CBookmark& bookmark, std::string& storedName, bool& exactCopy);
// The keys of the groups, each with the bookmarks the collection holds under it, added so.
bool AddStoredGroups(const std::vector<std::string>& groups);
// A bookmark that changed from before to after (either may be null: added, removed). Nothing
// happens when the store no longer holds before's name with before's address (changed or
// deleted meanwhile); otherwise before's value goes (unless beforeStays: another bookmark of
// the collection keeps that name) and after is added.
bool ChangeStoredBookmark(const CBookmark* before, const CBookmark* after, bool beforeStays);
// The group's key takes the new name with everything it holds; into a key of that name that
// exists already its values are added, and the old key goes. A key that is gone stays gone.
bool RenameStoredGroup(const std::string& from, const std::string& to);
// The values of the removed bookmarks that the group's key still holds go, and the key with
// them once it holds nothing else.
bool RemoveStoredGroup(const std::string& group, const CBookmarkArray& removed);
