/*
 * Keeps the details of bookmarks as text values in a registry tree of their own, one key per
 * group. A DetailsWriter takes the bookmarks of one group through Put and Remove and needs Finish
 * after the last of them; the free functions look up one bookmark's details or delete or rename a
 * group's key. The load walks the whole tree once and matches its values to g_bookmarks. Nothing
 * here begins a transaction, so a caller that needs several calls to hold together must have one
 * open.
 */
#include "store/detailsstore.h"

#include <unordered_map>
#include <utility>

#include "details/details.h"
#include "platform/ground/strings.h"
#include "store/registrykeys.h"
#include "store/registrystore.h"

std::string DetailsKeyPath(std::string_view group) {
    std::string path(kDetailsKeyPath);
    path += '\\';
    path += group;
    return path;
}

namespace {

// The size counts the closing zero, as REG_SZ data should: "abc" is stored as 4 bytes. The readers
// below cut the text at that zero again.
LONG SetText(HKEY key, std::string_view name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

// The Details key goes once it holds no group.
bool RemoveEmptyRoot() {
    ClosingKey root;
    const LONG opened =
        RegOpenKeyExA(HKEY_CURRENT_USER, kDetailsKeyPath, 0, KEY_ALL_ACCESS, root.receiver());
    if (opened != ERROR_SUCCESS) return Gone(opened);
    DWORD keys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyA(root.get(), &keys, &values) != ERROR_SUCCESS) return false;
    // A key that still holds anything has to stay, because RegDeleteTreeA would take its contents
    // along.
    if (keys != 0 || values != 0) return true;
    return Gone(RegDeleteTreeA(HKEY_CURRENT_USER, kDetailsKeyPath));
}

}  // namespace

// --- DetailsWriter -------------------------------------------------------------------------

DetailsWriter::DetailsWriter(std::string group) : m_group(std::move(group)) {}

DetailsWriter::~DetailsWriter() {
    if (m_key) RegCloseKey(m_key);
}

// Looks for the key once and never creates it, so a group without details costs one failed open
// and not one per bookmark. m_key stays null when nothing was opened, which Remove tests
// afterwards.
bool DetailsWriter::OpenExisting() {
    if (m_looked) return true;
    m_looked = true;
    const LONG opened =
        RegOpenKeyExA(HKEY_CURRENT_USER, DetailsKeyPath(m_group), 0, KEY_ALL_ACCESS, &m_key);
    if (opened != ERROR_SUCCESS) m_key = nullptr;
    return Gone(opened);
}

// A bookmark without details goes to Remove, so that a value left from an earlier state does not
// come back at the next load. A group without a key of its own counts as done with nothing
// written.
bool DetailsWriter::Put(std::string_view storedName, const CBookmark& bookmark) {
    if (!bookmark.m_details) return Remove(storedName);
    if (!HasOwnKey(m_group)) return true;
    if (!m_key) {
        // Marks the look as done, or a later Remove would open the key again over this handle and
        // lose it.
        m_looked = true;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, DetailsKeyPath(m_group), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_key,
                            nullptr) != ERROR_SUCCESS) {
            m_key = nullptr;
            return false;
        }
    }
    return SetText(m_key, storedName,
                   vmdetails::EncodeDetails(*bookmark.m_details, bookmark.m_url)) == ERROR_SUCCESS;
}

bool DetailsWriter::Remove(std::string_view storedName) {
    if (!HasOwnKey(m_group)) return true;
    if (!OpenExisting()) return false;
    if (!m_key) return true;
    const LONG rc = RegDeleteValueA(m_key, storedName);
    // Set only when a value really went; without that Finish has no reason to ask whether the key
    // became empty.
    if (rc == ERROR_SUCCESS) m_removed = true;
    return Gone(rc);
}

bool DetailsWriter::Finish() {
    if (!m_key || !m_removed) return true;
    DWORD keys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyA(m_key, &keys, &values) != ERROR_SUCCESS) return false;
    if (keys != 0 || values != 0) return true;
    // The handle is given up before the key is deleted, and set to null so that the destructor
    // does not close it a second time.
    RegCloseKey(m_key);
    m_key = nullptr;
    return DeleteStoredDetailsGroup(m_group);
}

// --- Single looks and changes --------------------------------------------------------------

CDetailsRef StoredDetails(const std::string& group, std::string_view name, std::string_view url) {
    if (!HasOwnKey(group)) return {};
    ClosingKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, DetailsKeyPath(group), 0, KEY_READ, key.receiver()) !=
        ERROR_SUCCESS)
        return {};
    // A string_view need not end in a zero, which the c_str() calls below rely on.
    const std::string valueName(name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query asks only for the size, the second fills a buffer of that size.
    if (RegQueryValueExA(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return {};
    std::string data(size, '\0');
    if (RegQueryValueExA(key.get(), valueName.c_str(), nullptr, &type,
                         reinterpret_cast<unsigned char*>(data.data()), &size) != ERROR_SUCCESS)
        return {};
    // size now tells the bytes really read. The text then ends at its first zero: the 4 bytes of
    // "abc" become 3 characters again.
    data.resize(size);
    if (const std::size_t zero = data.find('\0'); zero != std::string::npos) data.resize(zero);
    CDetails details;
    if (!vmdetails::DecodeDetails(data, url, details)) return {};
    return CDetailsRef(std::move(details));
}

bool DeleteStoredDetailsGroup(const std::string& group) {
    if (!HasOwnKey(group)) return true;
    ClosingKey root;
    const LONG opened =
        RegOpenKeyExA(HKEY_CURRENT_USER, kDetailsKeyPath, 0, KEY_ALL_ACCESS, root.receiver());
    if (opened != ERROR_SUCCESS) return Gone(opened);
    // The group's key goes first, since the Details key can only be found empty after that.
    if (!Gone(RegDeleteTreeA(root.get(), group))) return false;
    return RemoveEmptyRoot();
}

// A missing Details key or a missing key of the group is success, as a group without details has
// nothing to rename. Other codes go back to the caller unchanged.
LONG RenameStoredDetailsGroup(const std::string& from, const std::string& to) {
    ClosingKey root;
    const LONG opened =
        RegOpenKeyExA(HKEY_CURRENT_USER, kDetailsKeyPath, 0, KEY_ALL_ACCESS, root.receiver());
    if (opened != ERROR_SUCCESS) return opened == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : opened;
    const LONG rc = RegRenameKey(root.get(), from, to);
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

bool CollectionHasDetails() {
    for (const CBookmark& b : g_bookmarks)
        if (b.m_details) return true;
    return false;
}

// --- The load ------------------------------------------------------------------------------

void LoadStoredDetails(std::size_t first) {
    ClosingKey root;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDetailsKeyPath, 0, KEY_READ, root.receiver()) !=
        ERROR_SUCCESS)
        return;
    // Each group's run of bookmarks, by its name ignoring case.
    struct Run {
        std::size_t first = 0;
        std::size_t end = 0;
    };
    // The names are views into the strings of g_bookmarks, so the collection must not grow, shrink
    // or change its names until the load is over.
    std::unordered_map<std::string_view, Run, NoCaseHash, NoCaseEqual> runs;
    // With first 0 and the groups A, A, B this gives A the run 0 to 2 and B the run 2 to 3, the
    // end not included.
    for (std::size_t b = first; b < g_bookmarks.size();) {
        std::size_t e = b + 1;
        while (e < g_bookmarks.size() && g_bookmarks[e].m_group == g_bookmarks[b].m_group) ++e;
        runs.try_emplace(std::string_view(g_bookmarks[b].m_group), Run{b, e});
        b = e;
    }
    if (runs.empty()) return;
    // The state of one group's key during the visit: its run, or null when no loaded bookmark
    // belongs to it, and the position where the next value is expected.
    struct Place {
        const Run* run = nullptr;
        std::size_t cursor = 0;
        // Built only when the values do not come in the bookmarks' order.
        std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> byName;
        bool indexed = false;
    };
    std::vector<std::string> names;
    std::vector<std::size_t> counts;
    std::vector<Place> places;
    CDetails details;
    RegVisitSubKeyValues(root.get(), names, counts, [&](const SubKeyValue& v) {
        // The subkeys' names are used only from the first value on, so the places are matched to
        // the runs here and not before the visit.
        if (places.empty()) {
            places.resize(names.size());
            for (std::size_t k = 0; k < names.size(); ++k) {
                const auto it = runs.find(std::string_view(names[k]));
                if (it != runs.end()) {
                    places[k].run = &it->second;
                    places[k].cursor = it->second.first;
                }
            }
        }
        Place& place = places[v.subKey];
        if (!place.run) return;
        std::size_t at = place.cursor;
        // Values in the bookmarks' order are matched by the cursor alone. In a run 4 to 7 where
        // bookmark 5 has no details, the value of 6 misses at 5, is found through the index, and
        // the cursor goes on at 7.
        if (at >= place.run->end || !EqualNoCase(g_bookmarks[at].m_name, v.name)) {
            if (!place.indexed) {
                place.indexed = true;
                // try_emplace keeps the first of several bookmarks with the same name.
                for (std::size_t b = place.run->first; b < place.run->end; ++b)
                    place.byName.try_emplace(std::string_view(g_bookmarks[b].m_name), b);
            }
            const auto it = place.byName.find(v.name);
            if (it == place.byName.end()) return;
            at = it->second;
        }
        place.cursor = at + 1;
        std::string_view text = v.data;
        if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos)
            text = text.substr(0, zero);
        CBookmark& bookmark = g_bookmarks[at];
        // Text that cannot be decoded leaves the bookmark as it was, and the load goes on.
        if (vmdetails::DecodeDetails(text, bookmark.m_url, details))
            bookmark.m_details.Set(std::move(details));
    });
}
