// The store's direct changes: a bookmark or group added, changed, renamed or removed in place.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "details/details.h"
#include "platform/ground/strings.h"
#include "store/detailsstore.h"
#include "store/registrykeys.h"
#include "store/registrystore.h"

// --- Direct changes -----------------------------------------------------------------------

bool DeleteStoredValue(const std::string& group, const std::string& name) {
    if (!HasOwnKey(group)) return true;
    ClosingKey key;
    const LONG opened =
        RegOpenKeyExA(HKEY_CURRENT_USER, GroupKeyPath(group), 0, KEY_ALL_ACCESS, key.receiver());
    if (opened != ERROR_SUCCESS) return Gone(opened);
    const bool deleted = Gone(RegDeleteValueA(key.get(), name));
    DetailsWriter details(group);
    return deleted && details.Remove(name) && details.Finish();
}

bool DeleteStoredGroup(const std::string& group) {
    // Such a name was never stored under a key of its own; "a\" would name the key of "a".
    if (!HasOwnKey(group)) return true;
    ClosingKey key;
    // The groups key with its trailing backslash, as the commands name it.
    const std::string groupsPath = std::string(kGroupsKeyPath) + "\\";
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, groupsPath, 0, KEY_WRITE | KEY_QUERY_VALUE,
                                      key.receiver());
    if (opened != ERROR_SUCCESS) return Gone(opened);
    // A group key holds only values; should it hold a sub-key after all (a name with a
    // backslash stored by an older copy), RegDeleteKeyA refuses and the tree delete takes it.
    LONG rc = RegDeleteKeyA(key.get(), group);
    if (rc == ERROR_ACCESS_DENIED) rc = RegDeleteTreeA(key.get(), group);
    return Gone(rc) && DeleteStoredDetailsGroup(group);
}

bool WriteStoredGroup(const std::string& group) {
    if (!HasOwnKey(group)) return true;
    RegistryTransaction txn;
    CRegistryKey key;
    DetailsWriter details(group);
    bool stored = key.Open(HKEY_CURRENT_USER, GroupKeyPath(group)) == ERROR_SUCCESS;
    for (std::size_t i = 0; stored && i < g_bookmarks.size(); ++i) {
        const CBookmark& bookmark = g_bookmarks[i];
        if (EqualNoCase(bookmark.m_group, group))
            stored = key.SetStringValue(bookmark.m_name, bookmark.m_url) == ERROR_SUCCESS &&
                     details.Put(bookmark.m_name, bookmark);
    }
    key.Close();
    return stored && details.Finish() && txn.Commit();
}

bool WriteStoredGroups(const std::vector<std::string>& groups) {
    if (groups.size() == 1) return WriteStoredGroup(groups[0]);
    std::unordered_map<std::string_view, std::vector<std::size_t>, NoCaseHash, NoCaseEqual> byGroup;
    byGroup.reserve(groups.size());
    for (const std::string& group : groups) byGroup.try_emplace(std::string_view(group));
    for (std::size_t b = 0; b < g_bookmarks.size(); ++b) {
        const auto it = byGroup.find(std::string_view(g_bookmarks[b].m_group));
        if (it != byGroup.end()) it->second.push_back(b);
    }
    RegistryTransaction txn;
    bool stored = true;
    for (std::size_t i = 0; i < groups.size() && stored; ++i) {
        if (!HasOwnKey(groups[i])) continue;
        CRegistryKey key;
        DetailsWriter details(groups[i]);
        stored = key.Open(HKEY_CURRENT_USER, GroupKeyPath(groups[i])) == ERROR_SUCCESS;
        for (const std::size_t b : byGroup.find(std::string_view(groups[i]))->second) {
            if (!stored) break;
            stored =
                key.SetStringValue(g_bookmarks[b].m_name, g_bookmarks[b].m_url) == ERROR_SUCCESS &&
                details.Put(g_bookmarks[b].m_name, g_bookmarks[b]);
        }
        stored = stored && details.Finish();
        key.Close();
    }
    return stored && txn.Commit();
}

bool WriteStoredBookmark(const CBookmark& bookmark) {
    if (!HasOwnKey(bookmark.m_group)) return true;
    CRegistryKey key;
    DetailsWriter details(bookmark.m_group);
    const bool stored =
        key.Open(HKEY_CURRENT_USER, GroupKeyPath(bookmark.m_group)) == ERROR_SUCCESS &&
        key.SetStringValue(bookmark.m_name, bookmark.m_url) == ERROR_SUCCESS &&
        details.Put(bookmark.m_name, bookmark) && details.Finish();
    key.Close();
    return stored;
}

// --- Changes as differences ---------------------------------------------------------------

namespace {

// The text a key holds under name (REG_SZ taken up to its zero), or nothing.
LONG StoredText(HKEY key, std::string_view valueName, std::optional<std::string>& text) {
    text.reset();
    const std::string name(valueName);
    DWORD type = REG_NONE;
    DWORD size = 0;
    LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    std::string data(size, '\0');
    rc = RegQueryValueExA(key, name.c_str(), nullptr, &type,
                          reinterpret_cast<unsigned char*>(data.data()), &size);
    if (rc != ERROR_SUCCESS) return rc;
    data.resize(size);
    if (const std::size_t zero = data.find('\0'); zero != std::string::npos) data.resize(zero);
    text = std::move(data);
    return ERROR_SUCCESS;
}

LONG SetText(HKEY key, std::string_view name, std::string_view text) {
    const std::string data(text);
    return RegSetValueExA(key, name, 0, REG_SZ, data.c_str(), static_cast<DWORD>(data.size() + 1));
}

// Beyond this many newcomers for one key, its values are read once instead of one by one.
constexpr std::size_t kFewNewcomers = 8;

// Adds the newcomers, all of group, to its open key, with their details: a newcomer written
// takes its own (none removes any left under that name), an exact copy already there keeps
// what is stored unless the newcomer brings details of its own. Each newcomer's name as the key
// then holds it, and whether the key held it with its address already, go to claimed when it
// is given.
struct Claimed {
    std::string name;
    bool exactCopy = false;
};
bool AddToKey(HKEY key, const std::string& group, const std::vector<const CBookmark*>& newcomers,
              std::vector<Claimed>* claimed = nullptr) {
    DetailsWriter details(group);
    const auto keepDetails = [&](const std::string& name, const CBookmark& b, bool exactCopy) {
        return exactCopy && !b.m_details ? true : details.Put(name, b);
    };
    if (newcomers.size() > kFewNewcomers) {
        std::vector<RegistryValue> values;
        if (RegListValues(key, values) != ERROR_SUCCESS) return false;
        NameSlots slots;
        slots.Reserve(values.size() + newcomers.size());
        for (RegistryValue& v : values) {
            if (const std::size_t zero = v.data.find('\0'); zero != std::string::npos)
                v.data.resize(zero);
            slots.Hold(CBookmark{std::move(v.data), std::move(v.name), group});
        }
        for (const CBookmark* b : newcomers) {
            bool exactCopy = false;
            std::string name = slots.Claim(group, b->m_name, b->m_url, exactCopy);
            if (!exactCopy && SetText(key, name, b->m_url) != ERROR_SUCCESS) return false;
            if (!keepDetails(name, *b, exactCopy)) return false;
            if (claimed) claimed->push_back(Claimed{std::move(name), exactCopy});
        }
        return details.Finish();
    }
    for (const CBookmark* b : newcomers) {
        for (int n = 1;; ++n) {
            std::string candidate(b->m_name);
            if (n > 1) candidate += " (" + std::to_string(n) + ")";
            std::optional<std::string> held;
            if (StoredText(key, candidate, held) != ERROR_SUCCESS) return false;
            const bool exactCopy = held && *held == std::string_view(b->m_url);
            if (held && !exactCopy) continue;
            if (!exactCopy && SetText(key, candidate, b->m_url) != ERROR_SUCCESS) return false;
            if (!keepDetails(candidate, *b, exactCopy)) return false;
            if (claimed) claimed->push_back(Claimed{std::move(candidate), exactCopy});
            break;
        }
    }
    return details.Finish();
}

}  // namespace

bool AddStoredBookmarks(const std::vector<const CBookmark*>& bookmarks) {
    // By group ignoring case, in the order the groups first come.
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> index;
    std::vector<std::pair<std::string, std::vector<const CBookmark*>>> byGroup;
    for (const CBookmark* b : bookmarks) {
        if (!HasOwnKey(b->m_group)) continue;
        const auto [it, fresh] = index.try_emplace(std::string_view(b->m_group), byGroup.size());
        if (fresh) byGroup.emplace_back(std::string(b->m_group), std::vector<const CBookmark*>{});
        byGroup[it->second].second.push_back(b);
    }
    if (byGroup.empty()) return true;
    RegistryTransaction txn;
    for (const auto& [group, newcomers] : byGroup) {
        OpenedKey key(HKEY_CURRENT_USER, GroupKeyPath(group));
        if (!key.get() || !AddToKey(key.get(), group, newcomers)) return false;
    }
    return txn.Commit();
}

bool AddStoredBookmark(const CBookmark& bookmark, std::string& storedName, bool& exactCopy) {
    storedName = bookmark.m_name;
    exactCopy = false;
    if (!HasOwnKey(bookmark.m_group)) return true;
    RegistryTransaction txn;
    OpenedKey key(HKEY_CURRENT_USER, GroupKeyPath(bookmark.m_group));
    std::vector<Claimed> claimed;
    if (!key.get() || !AddToKey(key.get(), bookmark.m_group, {&bookmark}, &claimed)) return false;
    storedName = std::move(claimed.front().name);
    exactCopy = claimed.front().exactCopy;
    return txn.Commit();
}

bool AddStoredGroups(const std::vector<std::string>& groups) {
    std::unordered_map<std::string_view, std::vector<const CBookmark*>, NoCaseHash, NoCaseEqual>
        byGroup;
    byGroup.reserve(groups.size());
    for (const std::string& group : groups) byGroup.try_emplace(std::string_view(group));
    for (const CBookmark& bookmark : g_bookmarks) {
        const auto it = byGroup.find(std::string_view(bookmark.m_group));
        if (it != byGroup.end()) it->second.push_back(&bookmark);
    }
    RegistryTransaction txn;
    for (const std::string& group : groups) {
        if (!HasOwnKey(group)) continue;
        OpenedKey key(HKEY_CURRENT_USER, GroupKeyPath(group));
        if (!key.get()) return false;
        auto it = byGroup.find(std::string_view(group));
        if (it == byGroup.end()) continue;
        if (!AddToKey(key.get(), group, it->second)) return false;
        // A group named twice adds its bookmarks once.
        byGroup.erase(it);
    }
    return txn.Commit();
}

bool ChangeStoredBookmark(const CBookmark* before, const CBookmark* after, bool beforeStays) {
    RegistryTransaction txn;
    if (before != nullptr && HasOwnKey(before->m_group)) {
        ClosingKey key;
        const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, GroupKeyPath(before->m_group), 0,
                                          KEY_ALL_ACCESS, key.receiver());
        if (opened == ERROR_FILE_NOT_FOUND) return txn.Commit();
        if (opened != ERROR_SUCCESS) return false;
        std::optional<std::string> held;
        LONG rc = StoredText(key.get(), before->m_name, held);
        const bool unchanged =
            rc == ERROR_SUCCESS && held && *held == std::string_view(before->m_url);
        if (rc == ERROR_SUCCESS && unchanged && !beforeStays) {
            rc = Gone(RegDeleteValueA(key.get(), before->m_name)) ? ERROR_SUCCESS : ERROR_CANTWRITE;
            DetailsWriter details(before->m_group);
            if (rc == ERROR_SUCCESS && !(details.Remove(before->m_name) && details.Finish()))
                rc = ERROR_CANTWRITE;
        }
        if (rc != ERROR_SUCCESS) return false;
        // Changed or deleted by another copy meanwhile: theirs stands.
        if (!unchanged) return txn.Commit();
    }
    if (after != nullptr && !AddStoredBookmarks({after})) return false;
    return txn.Commit();
}

bool RenameStoredGroup(const std::string& from, const std::string& to) {
    if (!HasOwnKey(to)) return DeleteStoredGroup(from);
    if (!HasOwnKey(from)) return AddStoredGroups({to});
    RegistryTransaction txn;
    OpenedKey groupsKey(HKEY_CURRENT_USER, kGroupsKeyPath);
    if (!groupsKey.get()) return false;
    const LONG rc = RegRenameKey(groupsKey.get(), from, to);
    if (rc == ERROR_FILE_NOT_FOUND) return DeleteStoredDetailsGroup(from) && txn.Commit();
    if (rc == ERROR_SUCCESS) {
        // The details follow; a details key of the new name that no group had is stale.
        LONG moved = RenameStoredDetailsGroup(from, to);
        if (moved == ERROR_ALREADY_EXISTS && DeleteStoredDetailsGroup(to))
            moved = RenameStoredDetailsGroup(from, to);
        return moved == ERROR_SUCCESS && txn.Commit();
    }
    if (rc != ERROR_ALREADY_EXISTS) return false;
    // Into the group of that name: what the old key holds joins it, under free names.
    CRegistryKey old;
    CStringArray names;
    CStringArray texts;
    if (old.EnumValues(HKEY_CURRENT_USER, GroupKeyPath(from), names, texts) != ERROR_SUCCESS)
        return false;
    CBookmarkArray moving;
    moving.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        CDetailsRef details = StoredDetails(from, names[i], texts[i]);
        moving.push_back(
            CBookmark{std::move(texts[i]), std::move(names[i]), to, std::move(details)});
    }
    std::vector<const CBookmark*> newcomers;
    newcomers.reserve(moving.size());
    for (const CBookmark& b : moving) newcomers.push_back(&b);
    return AddStoredBookmarks(newcomers) && DeleteStoredGroup(from) && txn.Commit();
}

bool RemoveStoredGroup(const std::string& group, const CBookmarkArray& removed) {
    if (!HasOwnKey(group)) return true;
    RegistryTransaction txn;
    ClosingKey key;
    const LONG opened =
        RegOpenKeyExA(HKEY_CURRENT_USER, GroupKeyPath(group), 0, KEY_ALL_ACCESS, key.receiver());
    if (opened == ERROR_FILE_NOT_FOUND) return txn.Commit();
    if (opened != ERROR_SUCCESS) return false;
    // The key's values read once: a value goes when a removed bookmark of its name had its text.
    std::vector<RegistryValue> values;
    bool stored = RegListValues(key.get(), values) == ERROR_SUCCESS;
    std::unordered_map<std::string_view, std::string_view, NoCaseHash, NoCaseEqual> gone;
    gone.reserve(removed.size());
    for (const CBookmark& b : removed)
        if (EqualNoCase(b.m_group, group)) gone[b.m_name] = b.m_url;
    std::vector<std::string> doomed;
    std::size_t kept = 0;
    for (RegistryValue& v : values) {
        if (const std::size_t zero = v.data.find('\0'); zero != std::string::npos)
            v.data.resize(zero);
        const auto it = gone.find(std::string_view(v.name));
        if (v.type == REG_SZ && it != gone.end() && it->second == v.data) {
            doomed.push_back(std::move(v.name));
        } else {
            ++kept;
        }
    }
    // What another copy added or changed meanwhile keeps the key; otherwise it goes whole.
    if (stored && kept != 0) {
        DetailsWriter details(group);
        for (std::size_t i = 0; stored && i < doomed.size(); ++i)
            stored = Gone(RegDeleteValueA(key.get(), doomed[i])) && details.Remove(doomed[i]);
        stored = stored && details.Finish();
    }
    if (stored && kept == 0) stored = DeleteStoredGroup(group);
    return stored && txn.Commit();
}
