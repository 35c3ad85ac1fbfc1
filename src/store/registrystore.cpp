// The collection between runs. The load reads names and data of any length; the save matches
// bookmarks to a group ignoring case, like the list does, in one store transaction, bucketing
// the bookmarks once instead of scanning them once per group.

#include "store/registrystore.h"

#include <cstdint>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

#include "details/details.h"
#include "platform/ground/strings.h"
#include "platform/ground/utf8.h"
#include "store/detailsstore.h"
#include "store/registrykeys.h"

int g_noStoredGroups = 0;

// --- CRegistryKey -------------------------------------------------------------------------

CRegistryKey::~CRegistryKey() {
    Close();
}

LONG CRegistryKey::Open(HKEY root, const std::string& path) {
    m_path = path;
    return RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &m_hKey, nullptr);
}

void CRegistryKey::Close() {
    if (m_hKey) {
        RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
}

LONG CRegistryKey::SetStringValue(const std::string& name, const std::string& text) {
    // REG_SZ: the text's bytes and one zero byte; c_str() provides the terminator.
    return RegSetValueExA(m_hKey, name, 0, REG_SZ, text.c_str(),
                          static_cast<DWORD>(text.size() + 1));
}

LONG CRegistryKey::EnumValues(HKEY root, const std::string& path, CStringArray& names,
                              CStringArray& data) {
    if (LONG rc = Open(root, path); rc != ERROR_SUCCESS) return rc;
    names.clear();
    data.clear();
    // Every value, whatever the length of its name or data: fixed buffers would end the
    // listing at the first longer value and lose the rest of the group.
    std::vector<RegistryValue> values;
    RegListValues(m_hKey, values);
    names.reserve(values.size());
    data.reserve(values.size());
    for (RegistryValue& v : values) {
        names.push_back(std::move(v.name));
        // The data taken as a zero-terminated string.
        const std::size_t end = v.data.find('\0');
        if (end != std::string::npos) v.data.resize(end);
        data.push_back(std::move(v.data));
    }
    Close();
    return ERROR_SUCCESS;
}

// --- Paths --------------------------------------------------------------------------------

std::string GroupKeyPath(const std::string& group) {
    std::string path(kGroupsKeyPath);
    path += '\\';
    path += group;
    return path;
}

bool IsStorableGroupName(std::string_view group) {
    if (group.empty() || group.find('\\') != std::string_view::npos) return false;
    return kGroupsKeyPath.size() + 1 + group.size() <= kMaxKeyPath;
}

namespace {

// The length of the well-formed UTF-8 character at the start of text, or 1 for a byte that
// starts none (overlong forms, surrogates and code points past U+10FFFF are no characters).
std::size_t CharacterLength(std::string_view text) {
    return std::max<std::size_t>(1, Utf8SequenceLength(text, 0));
}

}  // namespace

std::string MakeStorableGroupName(std::string_view name) {
    if (name.empty()) return "(no name)";
    std::string storable(name);
    for (char& c : storable) {
        if (c == '\\') c = '/';
    }
    if (storable.size() <= kMaxGroupName) return storable;
    std::size_t cut = 0;
    while (cut < storable.size()) {
        const std::size_t next = cut + CharacterLength(std::string_view(storable).substr(cut));
        if (next > kMaxGroupName) break;
        cut = next;
    }
    storable.resize(cut);
    return storable;
}

// --- Whole-store operations ---------------------------------------------------------------

namespace {

// Every group with its bookmarks in one pass over the store, each bookmark read straight into
// its place in g_bookmarks: the groups in their listing order, a group's bookmarks in its key's
// order, the group's name one text shared by its bookmarks. False, with the collection as it
// was, when the store could not be read so.
bool ReadAllGroupsAtOnce(HKEY groupsKey) {
    const std::size_t groupsBefore = g_groups.size();
    const std::size_t bookmarksBefore = g_bookmarks.size();
    std::vector<std::string> names;
    std::vector<std::size_t> counts;
    std::vector<std::size_t> next;  // each group's next place in g_bookmarks
    std::vector<std::size_t> end;   // ... and the place after its last
    bool fits = true;
    CTextPool texts;
    const auto layOut = [&] {
        std::size_t total = bookmarksBefore;
        for (const std::size_t count : counts) total += count;
        g_bookmarks.resize(total);
        std::size_t place = bookmarksBefore;
        for (std::size_t g = 0; g < names.size(); ++g) {
            const CGroupText group(names[g]);
            next.push_back(place);
            for (std::size_t i = 0; i < counts[g]; ++i) g_bookmarks[place + i].m_group = group;
            place += counts[g];
            end.push_back(place);
        }
    };
    const LONG listed = RegVisitSubKeyValues(groupsKey, names, counts, [&](const SubKeyValue& v) {
        if (end.empty()) layOut();
        // The data taken as a zero-terminated string.
        std::string_view url = v.data;
        if (const std::size_t zero = url.find('\0'); zero != std::string_view::npos)
            url = url.substr(0, zero);
        std::size_t& place = next[v.subKey];
        // More values than counted: the store changed under the read.
        if (place == end[v.subKey]) {
            fits = false;
            return;
        }
        CBookmark& bookmark = g_bookmarks[place++];
        bookmark.m_url = texts.Make(url);
        bookmark.m_name = texts.Make(v.name);
    });
    if (listed == ERROR_SUCCESS && end.size() != names.size()) layOut();
    for (std::size_t g = 0; fits && g < next.size(); ++g) fits = next[g] == end[g];
    if (listed != ERROR_SUCCESS || !fits) {
        g_bookmarks.resize(bookmarksBefore);
        g_groups.resize(groupsBefore);
        return false;
    }
    for (std::string& name : names) g_groups.push_back(std::move(name));
    return true;
}

}  // namespace

void LoadAllGroups() {
    // One transaction, so that the load sees one state of the store even while another
    // running copy saves.
    RegistryTransaction txn;
    const std::size_t firstBookmark = g_bookmarks.size();
    ClosingKey groupsKey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKeyPath, 0, KEY_READ, groupsKey.receiver()) !=
        ERROR_SUCCESS) {
        g_noStoredGroups = 1;
        return;
    }
    DWORD count = 0;
    if (RegQueryInfoKeyA(groupsKey.get(), &count, nullptr) != ERROR_SUCCESS) {
        g_noStoredGroups = 1;
        return;
    }
    if (count == 0) {
        g_noStoredGroups = 1;
        return;
    }
    if (ReadAllGroupsAtOnce(groupsKey.get())) {
        if (!g_groups.empty()) g_currentGroup = g_groups[0];
        LoadStoredDetails(firstBookmark);
        txn.Commit();
        return;
    }
    // The key by key read, should the one pass fail.
    // Names of any length, not only those that fit 261 characters.
    std::vector<std::string> names;
    const LONG listed = RegListSubKeys(groupsKey.get(), names);
    for (std::string& name : names) g_groups.push_back(std::move(name));
    if (listed != ERROR_SUCCESS) {
        g_noStoredGroups = 1;
        return;
    }

    for (int i = 0; i <= GetUpperBound(g_groups); ++i) {
        const std::string group = g_groups[static_cast<std::size_t>(i)];
        // Fresh lists per group: EnumValues leaves them as they were when the key will not open.
        CStringArray valueNames;
        CStringArray valueData;
        const std::string path = GroupKeyPath(group);
        // EnumValues opens, lists and closes the key itself.
        CRegistryKey key;
        key.EnumValues(HKEY_CURRENT_USER, path, valueNames, valueData);
        for (std::size_t k = 0; k < valueNames.size(); ++k)
            g_bookmarks.push_back(
                CBookmark{std::move(valueData[k]), std::move(valueNames[k]), group});
        key.Close();
    }
    if (!g_groups.empty()) g_currentGroup = g_groups[0];
    LoadStoredDetails(firstBookmark);
    txn.Commit();
}

void LoadFirstGroup() {
    RegistryTransaction txn;
    ClosingKey groupsKey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKeyPath, 0, KEY_READ, groupsKey.receiver()) !=
        ERROR_SUCCESS) {
        g_noStoredGroups = 1;
        return;
    }
    DWORD count = 0;
    std::vector<std::string> names;
    const bool listed = RegQueryInfoKeyA(groupsKey.get(), &count, nullptr) == ERROR_SUCCESS &&
                        count != 0 && RegListSubKeys(groupsKey.get(), names) == ERROR_SUCCESS;
    for (std::string& name : names) g_groups.push_back(std::move(name));
    if (!listed) {
        g_noStoredGroups = 1;
        return;
    }
    CStringArray valueNames;
    CStringArray valueData;
    CRegistryKey key;
    const std::size_t firstBookmark = g_bookmarks.size();
    key.EnumValues(HKEY_CURRENT_USER, GroupKeyPath(g_groups[0]), valueNames, valueData);
    const CGroupText group(g_groups[0]);
    for (std::size_t k = 0; k < valueNames.size(); ++k)
        g_bookmarks.push_back(CBookmark{valueData[k], valueNames[k], group});
    g_currentGroup = g_groups[0];
    g_collectionPartial = g_groups.size() > 1;
    LoadStoredDetails(firstBookmark);
    txn.Commit();
}

bool SaveAllGroups() {
    RegistryTransaction txn;
    // A group's bookmarks are those whose m_group equals its name ignoring
    // case, as the list shows them. The bookmarks are bucketed once by folded group name;
    // each bucket keeps g_bookmarks order, and groups equal ignoring case share a bucket.
    std::unordered_map<std::string_view, std::vector<std::size_t>, NoCaseHash, NoCaseEqual> byGroup;
    byGroup.reserve(g_groups.size());
    for (std::size_t b = 0; b < g_bookmarks.size(); ++b)
        byGroup[std::string_view(g_bookmarks[b].m_group)].push_back(b);

    bool stored = true;
    for (int i = 0; i <= GetUpperBound(g_groups) && stored; ++i) {
        const std::string& group = g_groups[static_cast<std::size_t>(i)];
        if (!HasOwnKey(group)) continue;
        CRegistryKey key;
        DetailsWriter details(group);
        stored = key.Open(HKEY_CURRENT_USER, GroupKeyPath(group)) == ERROR_SUCCESS;
        if (auto it = byGroup.find(std::string_view(group)); stored && it != byGroup.end()) {
            for (std::size_t b : it->second) {
                const CBookmark& bookmark = g_bookmarks[b];
                if (key.SetStringValue(bookmark.m_name, bookmark.m_url) != ERROR_SUCCESS ||
                    !details.Put(bookmark.m_name, bookmark)) {
                    stored = false;
                    break;
                }
            }
        }
        stored = stored && details.Finish();
        key.Close();
    }
    return stored && txn.Commit();
}

bool DeleteStoredTree() {
    const LONG rc = RegDeleteTreeA(HKEY_CURRENT_USER, kProductKeyPath);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

namespace {

// The stored spelling of root's sub-key that equals name ignoring case, or nothing.
std::optional<std::string> StoredSpelling(HKEY root, std::string_view name) {
    std::vector<std::string> names;
    if (RegListSubKeys(root, names) != ERROR_SUCCESS) return std::nullopt;
    for (std::string& stored : names)
        if (EqualNoCase(stored, name)) return std::move(stored);
    return std::nullopt;
}

// Every sub-key of key but keep and alsoKeep (ignoring case; empty: none) deleted with all it
// holds, and its own values.
bool ClearKeyBut(HKEY key, std::string_view keep, std::string_view alsoKeep) {
    std::vector<std::string> names;
    if (RegListSubKeys(key, names) != ERROR_SUCCESS) return false;
    for (const std::string& name : names) {
        if (EqualNoCase(name, keep) || (!alsoKeep.empty() && EqualNoCase(name, alsoKeep))) continue;
        if (!Gone(RegDeleteTreeA(key, name))) return false;
    }
    return RegReplaceStringValues(key, {}) == ERROR_SUCCESS;
}

// The storable groups in selector order, one for each name ignoring case (its first
// spelling), each with the indexes of its bookmarks in g_bookmarks order.
struct GroupBookmarks {
    std::vector<const std::string*> groups;
    std::vector<std::uint32_t> start;  // groups.size() + 1 offsets into members
    std::vector<std::uint32_t> members;
};

GroupBookmarks BookmarksByStoredGroup() {
    GroupBookmarks out;
    std::unordered_map<std::string_view, std::uint32_t, NoCaseHash, NoCaseEqual> index;
    index.reserve(g_groups.size());
    for (const std::string& group : g_groups) {
        if (!HasOwnKey(group)) continue;
        if (index.try_emplace(group, static_cast<std::uint32_t>(out.groups.size())).second)
            out.groups.push_back(&group);
    }
    constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> groupOf(g_bookmarks.size(), kNone);
    out.start.assign(out.groups.size() + 1, 0);
    for (std::size_t b = 0; b < g_bookmarks.size(); ++b) {
        const auto it = index.find(std::string_view(g_bookmarks[b].m_group));
        if (it == index.end()) continue;
        groupOf[b] = it->second;
        ++out.start[it->second + 1];
    }
    std::partial_sum(out.start.begin(), out.start.end(), out.start.begin());
    out.members.resize(out.start.back());
    std::vector<std::uint32_t> next(out.start.begin(), out.start.end() - 1);
    for (std::size_t b = 0; b < g_bookmarks.size(); ++b)
        if (groupOf[b] != kNone) out.members[next[groupOf[b]]++] = static_cast<std::uint32_t>(b);
    return out;
}

// The Details key holding exactly the details of the collection's bookmarks, group by group; a
// name repeated in a group (ignoring case) keeps the last one's, as its value in the group does.
bool ReplaceStoredDetails(HKEY productKey, std::string_view details,
                          const GroupBookmarks& byGroup) {
    OpenedKey detailsKey(productKey, details);
    if (!detailsKey.get() || RegReplaceStringValues(detailsKey.get(), {}) != ERROR_SUCCESS)
        return false;
    std::vector<std::string> texts;
    std::vector<RegistrySubKey> keys;
    std::vector<RegistryText> values;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> members;  // group, bookmark
    for (std::size_t g = 0; g < byGroup.groups.size(); ++g)
        for (std::uint32_t k = byGroup.start[g]; k < byGroup.start[g + 1]; ++k)
            if (g_bookmarks[byGroup.members[k]].m_details)
                members.emplace_back(static_cast<std::uint32_t>(g), byGroup.members[k]);
    texts.reserve(members.size());
    values.reserve(members.size());
    for (const auto& [g, b] : members)
        texts.push_back(vmdetails::EncodeDetails(*g_bookmarks[b].m_details, g_bookmarks[b].m_url));
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::uint32_t g = members[i].first;
        if (keys.empty() || keys.back().name.data() != byGroup.groups[g]->data())
            keys.push_back(RegistrySubKey{*byGroup.groups[g], values.size(), 0});
        values.push_back(RegistryText{g_bookmarks[members[i].second].m_name, texts[i]});
        ++keys.back().count;
    }
    return RegReplaceSubKeys(detailsKey.get(), keys, values) == ERROR_SUCCESS;
}

}  // namespace

bool ReplaceStoredCollection() {
    RegistryTransaction txn;
    const GroupBookmarks byGroup = BookmarksByStoredGroup();
    const std::string_view product = kProductKeyPath.substr(kCompanyKeyPath.size() + 1);
    const std::string_view urls = kGroupsKeyPath.substr(kProductKeyPath.size() + 1);
    // The rewrite leaves no groups key without groups, and spells the two keys as the program
    // does: such rare stores are simply written whole.
    OpenedKey company(HKEY_CURRENT_USER, kCompanyKeyPath);
    if (!company.get()) return false;
    const std::optional<std::string> productSpelling = StoredSpelling(company.get(), product);
    if (byGroup.groups.empty() || (productSpelling && *productSpelling != product))
        return DeleteStoredTree() && SaveAllGroups() && txn.Commit();
    OpenedKey productKey(company.get(), product);
    if (!productKey.get()) return false;
    const std::optional<std::string> urlsSpelling = StoredSpelling(productKey.get(), urls);
    if (urlsSpelling && *urlsSpelling != urls)
        return DeleteStoredTree() && SaveAllGroups() && txn.Commit();
    // What the tree delete would take: everything of the program's key but the groups, and the
    // details when the collection has any (they are replaced below).
    const std::string_view details = kDetailsKeyPath.substr(kProductKeyPath.size() + 1);
    const bool hasDetails = CollectionHasDetails();
    if (!ClearKeyBut(productKey.get(), urls, hasDetails ? details : std::string_view{}))
        return false;
    OpenedKey groupsKey(productKey.get(), urls);
    if (!groupsKey.get() || RegReplaceStringValues(groupsKey.get(), {}) != ERROR_SUCCESS)
        return false;

    std::vector<RegistrySubKey> keys;
    keys.reserve(byGroup.groups.size());
    std::vector<RegistryText> values;
    values.reserve(byGroup.members.size());
    for (std::size_t g = 0; g < byGroup.groups.size(); ++g) {
        keys.push_back(RegistrySubKey{*byGroup.groups[g], values.size(),
                                      byGroup.start[g + 1] - byGroup.start[g]});
        for (std::uint32_t k = byGroup.start[g]; k < byGroup.start[g + 1]; ++k) {
            const CBookmark& bookmark = g_bookmarks[byGroup.members[k]];
            values.push_back(RegistryText{bookmark.m_name, bookmark.m_url});
        }
    }
    if (RegReplaceSubKeys(groupsKey.get(), keys, values) != ERROR_SUCCESS) return false;
    if (hasDetails && !ReplaceStoredDetails(productKey.get(), details, byGroup)) return false;
    return txn.Commit();
}
