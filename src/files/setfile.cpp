#include "files/setfile.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <new>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/ground/types.h"
#include "platform/system/textfile.h"
#include "platform/ui/app.h"
#include "res/filetexts.h"
#include "store/registrystore.h"

int g_setReadFailed = 0;
int g_setReadChanged = 0;

namespace {

// Reads the whole file: its group lines into groups, each bookmark line handed to take with
// the index in groups of the group it follows. The collection is not looked at.
template <typename Take>
SetReadResult ParseSetFile(const std::string& path, CStringArray& groups, Take&& take) {
    try {
        CStdioFile file(path, CStdioFile::modeRead | CStdioFile::typeText);
        std::string line;
        while (file.ReadString(line)) {
            if (!line.empty() && line[0] == '[') {
                // The last character is taken for the closing bracket, whatever it is.
                groups.push_back(line.size() < 2 ? std::string() : line.substr(1, line.size() - 2));
                continue;
            }
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos || equals == 0) continue;
            if (groups.empty()) return SetReadResult::wrongFormat;
            const std::string_view text(line);
            take(text.substr(0, equals), text.substr(equals + 1), groups.size() - 1);
        }
        file.Close();
    } catch (const CFileException&) {
        return SetReadResult::wrongFormat;
    } catch (const std::bad_alloc&) {
        return SetReadResult::wrongFormat;
    }
    return groups.empty() ? SetReadResult::noGroup : SetReadResult::read;
}

// Every bookmark of the file, each carrying its group's name.
SetReadResult ParseSetFile(const std::string& path, CStringArray& groups,
                           CBookmarkArray& bookmarks) {
    // The texts are packed into the pool's chunks and the group's name is one text its
    // bookmarks share: a million bookmarks allocate (and free at exit) a few hundred blocks.
    CTextPool texts;
    CGroupText groupText;
    std::size_t textGroup = static_cast<std::size_t>(-1);
    return ParseSetFile(
        path, groups, [&](std::string_view name, std::string_view url, std::size_t group) {
            if (group != textGroup) {
                groupText = texts.Make(groups[group]);
                textGroup = group;
            }
            bookmarks.push_back(CBookmark{texts.Make(url), texts.Make(name), groupText});
        });
}

void ReportBadFile() {
    AfxMessageBox(res::filetext::kWrongFormat, MB_ICONSTOP);
    g_setReadFailed = 1;
}

using NameSet = std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual>;

// Addresses compared ignoring case, in one flat table with the hash beside each: a merge looks
// up a million of them, which a node apiece would scatter over the heap. It holds views only.
class AddressSet {
  public:
    explicit AddressSet(std::size_t expected) {
        std::size_t size = 16;
        while (size < expected * 2) size *= 2;
        m_slots.resize(size);
    }
    bool Contains(std::string_view address) const {
        return m_slots[Find(address, HashOf(address))].hash != 0;
    }
    void Insert(std::string_view address) {
        const std::size_t hash = HashOf(address);
        Slot& slot = m_slots[Find(address, hash)];
        if (slot.hash != 0) return;
        slot = Slot{hash, address};
        if (++m_count * 2 > m_slots.size()) Grow();
    }

  private:
    struct Slot {
        std::size_t hash = 0;  // 0: free
        std::string_view address;
    };
    static std::size_t HashOf(std::string_view address) {
        const std::size_t hash = NoCaseHash()(address);
        return hash != 0 ? hash : 1;
    }
    // The slot that holds the address, or the free one where it would go.
    std::size_t Find(std::string_view address, std::size_t hash) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.hash == 0 || (slot.hash == hash && EqualNoCase(slot.address, address)))
                return i;
        }
    }
    void Grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.hash != 0) m_slots[Find(slot.address, slot.hash)] = slot;
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

// The file's groups with storable names. A group whose name had to change, and any group equal
// to such a name ignoring case, joins the first group of that name (known groups first): it is
// listed once, and its bookmarks carry that group's name. Other repeats stay as they are read.
// groupOf tells, for each group as read, the name its bookmarks carry; it is empty when no name
// changed (each keeps its own).
void MakeGroupsStorable(CStringArray& groups, CStringArray& groupOf, const CStringArray& known) {
    std::unordered_set<std::string, NoCaseHash, NoCaseEqual> changed;
    std::vector<bool> wasStorable(groups.size(), true);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (IsStorableGroupName(groups[i])) continue;
        wasStorable[i] = false;
        groups[i] = MakeStorableGroupName(groups[i]);
        changed.insert(groups[i]);
    }
    if (changed.empty()) return;

    std::unordered_map<std::string_view, std::string, NoCaseHash, NoCaseEqual> first;
    for (const std::string& group : known) {
        if (changed.contains(group)) first.try_emplace(group, group);
    }
    CStringArray listed;
    listed.reserve(groups.size());
    for (const std::string& group : groups) {
        if (!changed.contains(group)) {
            listed.push_back(group);
        } else if (first.find(group) == first.end()) {
            first.try_emplace(*changed.find(group), group);
            listed.push_back(group);
        }
    }
    groupOf.resize(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (wasStorable[i] && !changed.contains(groups[i])) {
            groupOf[i] = groups[i];
        } else {
            groupOf[i] = first.find(groups[i])->second;
        }
    }
    groups = std::move(listed);
}

void MakeGroupsStorable(CStringArray& groups, CBookmarkArray& bookmarks,
                        const CStringArray& known) {
    CStringArray groupOf;
    const CStringArray read = groups;
    MakeGroupsStorable(groups, groupOf, known);
    if (groupOf.empty()) return;
    std::unordered_map<std::string_view, const std::string*> carried;
    for (std::size_t i = 0; i < read.size(); ++i) carried.try_emplace(read[i], &groupOf[i]);
    for (CBookmark& bookmark : bookmarks)
        bookmark.m_group = *carried.find(bookmark.m_group)->second;
}

// The part the readers share: anything but read, with a wrong file reported already, when the
// file gives nothing to take. With storableAmong, group names are made storable next to those
// groups; without, they stay as the file has them.
SetReadResult LoadSetFile(const std::string& path, CStringArray& groups, CBookmarkArray& bookmarks,
                          const CStringArray* storableAmong) {
    g_setReadFailed = 0;
    switch (ParseSetFile(path, groups, bookmarks)) {
        case SetReadResult::read:
            break;
        case SetReadResult::wrongFormat:
            // Whatever was read goes before the box, which may wait a long time for the user.
            CStringArray().swap(groups);
            CBookmarkArray().swap(bookmarks);
            ReportBadFile();
            return SetReadResult::wrongFormat;
        case SetReadResult::noGroup:
            g_setReadFailed = 1;
            return SetReadResult::noGroup;
    }
    if (storableAmong == nullptr) return SetReadResult::read;
    try {
        MakeGroupsStorable(groups, bookmarks, *storableAmong);
    } catch (const std::bad_alloc&) {
        CStringArray().swap(groups);
        CBookmarkArray().swap(bookmarks);
        ReportBadFile();
        return SetReadResult::wrongFormat;
    }
    return SetReadResult::read;
}

}  // namespace

void WriteSetFile(const std::string& path) {
    if (g_groups.empty()) return;

    // Groups equal ignoring case share one bucket, and each bookmark goes into the bucket of
    // its m_group once, so the bookmarks are passed over once rather than once per group.
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> bucketOfName;
    bucketOfName.reserve(g_groups.size());
    std::vector<std::size_t> groupBucket(g_groups.size());
    for (std::size_t i = 0; i < g_groups.size(); ++i) {
        groupBucket[i] = bucketOfName.try_emplace(g_groups[i], bucketOfName.size()).first->second;
    }
    constexpr std::size_t kNoBucket = static_cast<std::size_t>(-1);
    std::vector<std::size_t> bookmarkBucket(g_bookmarks.size(), kNoBucket);
    std::vector<std::size_t> bucketStart(bucketOfName.size() + 1, 0);
    for (std::size_t j = 0; j < g_bookmarks.size(); ++j) {
        const auto found = bucketOfName.find(g_bookmarks[j].m_group);
        if (found == bucketOfName.end()) continue;
        bookmarkBucket[j] = found->second;
        ++bucketStart[found->second + 1];
    }
    std::partial_sum(bucketStart.begin(), bucketStart.end(), bucketStart.begin());
    std::vector<std::size_t> members(bucketStart.back());
    std::vector<std::size_t> next(bucketStart.begin(), bucketStart.end() - 1);
    for (std::size_t j = 0; j < g_bookmarks.size(); ++j) {
        if (bookmarkBucket[j] != kNoBucket) members[next[bookmarkBucket[j]]++] = j;
    }

    CStdioFile file(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
    // Lines go to the file some thousands at a time rather than one by one.
    constexpr std::size_t kChunk = 1 << 16;
    std::string chunk;
    chunk.reserve(kChunk + 1024);
    for (std::size_t i = 0; i < g_groups.size(); ++i) {
        chunk.append("[").append(g_groups[i]).append("]\n");
        const std::size_t bucket = groupBucket[i];
        for (std::size_t k = bucketStart[bucket]; k < bucketStart[bucket + 1]; ++k) {
            const CBookmark& bookmark = g_bookmarks[members[k]];
            chunk.append(bookmark.m_name).append("=").append(bookmark.m_url).append("\n");
            if (chunk.size() >= kChunk) {
                file.WriteString(chunk);
                chunk.clear();
            }
        }
    }
    file.WriteString(chunk);
    file.Close();
}

namespace {

// Each bookmark takes a free name of its group, in file order. Names of different groups never
// meet, so each group is done with slots of its own: a small map instead of one of the file,
// and none for a group whose names are all different already.
void ClaimNamesByGroup(CBookmarkArray& bookmarks) {
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> bucketOf;
    std::vector<std::size_t> bucket(bookmarks.size());
    std::vector<std::size_t> start(1, 0);
    for (std::size_t b = 0; b < bookmarks.size(); ++b) {
        const auto [it, fresh] = bucketOf.try_emplace(bookmarks[b].m_group, start.size() - 1);
        if (fresh) start.push_back(0);
        bucket[b] = it->second;
        ++start[it->second + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::size_t> members(bookmarks.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t b = 0; b < bookmarks.size(); ++b) members[next[bucket[b]]++] = b;
    std::vector<std::pair<std::size_t, std::size_t>> byHash;
    for (std::size_t g = 0; g + 1 < start.size(); ++g) {
        // A group whose names are all different ignoring case keeps them all: most groups.
        byHash.clear();
        for (std::size_t k = start[g]; k < start[g + 1]; ++k)
            byHash.emplace_back(NoCaseHash()(bookmarks[members[k]].m_name), members[k]);
        std::sort(byHash.begin(), byHash.end());
        bool repeated = false;
        for (std::size_t i = 1; i < byHash.size() && !repeated; ++i) {
            for (std::size_t j = i; j-- > 0 && byHash[j].first == byHash[i].first;) {
                if (EqualNoCase(bookmarks[byHash[j].second].m_name,
                                bookmarks[byHash[i].second].m_name))
                    repeated = true;
            }
        }
        if (!repeated) continue;
        NameSlots slots;
        slots.Reserve(start[g + 1] - start[g]);
        for (std::size_t k = start[g]; k < start[g + 1]; ++k) {
            CBookmark& bookmark = bookmarks[members[k]];
            bookmark.m_name = slots.Claim(bookmark.m_group, bookmark.m_name, bookmark.m_url);
        }
    }
}

// A set file holds no details: each bookmark of the file that the collection holds already
// (the same group ignoring case, the same name and address) keeps the details it has.
void KeepDetailsOfStaying(CBookmarkArray& bookmarks) {
    const auto key = [](const CBookmark& b) {
        std::string k = FoldCase(b.m_group);
        k += '\0';
        k += b.m_name;
        k += '\0';
        k += b.m_url;
        return k;
    };
    std::unordered_map<std::string, const CDetailsRef*> held;
    for (const CBookmark& b : g_bookmarks)
        if (b.m_details) held.try_emplace(key(b), &b.m_details);
    if (held.empty()) return;
    for (CBookmark& b : bookmarks)
        if (const auto it = held.find(key(b)); it != held.end()) b.m_details = *it->second;
}

SetReadResult ReadWholeSet(const std::string& path, bool storable) {
    g_setReadChanged = 0;
    CStringArray groups;
    CBookmarkArray bookmarks;
    const CStringArray none;
    if (const SetReadResult result =
            LoadSetFile(path, groups, bookmarks, storable ? &none : nullptr);
        result != SetReadResult::read)
        return result;
    ClaimNamesByGroup(bookmarks);
    KeepDetailsOfStaying(bookmarks);
    g_setReadChanged = groups != g_groups || bookmarks != g_bookmarks ? 1 : 0;
    g_groups = std::move(groups);
    g_bookmarks = std::move(bookmarks);
    g_noStoredGroups = 0;
    return SetReadResult::read;
}

}  // namespace

SetReadResult ReadSetFile(const std::string& path) {
    return ReadWholeSet(path, false);
}

void ReadDefaultSetFile(const std::string& path) {
    // A file that is not there holds no group; it is not a file of the wrong format.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        g_setReadFailed = 1;
        return;
    }
    ReadSetFile(path);
}

SetReadResult ImportSetFile(const std::string& path) {
    return ReadWholeSet(path, true);
}

SetReadResult MergeSetFile(const std::string& path) {
    g_setReadFailed = 0;
    g_setReadChanged = 0;
    // The file is taken line by line: only what is new is kept, the file's groups and the
    // bookmarks whose address the collection (or the file before them) does not hold yet,
    // each with the index of the group it follows.
    struct Newcomer {
        CBookmark bookmark;
        std::size_t group;
    };
    CStringArray groups;
    CStringArray groupOf;
    std::deque<Newcomer> newcomers;  // the address set looks into them: they must not move
    std::vector<std::size_t> newGroups;
    NameSlots slots;
    SetReadResult parsed = SetReadResult::read;
    {
        std::optional<AddressSet> knownUrls;
        try {
            knownUrls.emplace(g_bookmarks.size());
            for (const CBookmark& bookmark : g_bookmarks) knownUrls->Insert(bookmark.m_url);
        } catch (const std::bad_alloc&) {
            parsed = SetReadResult::wrongFormat;
        }
        if (parsed == SetReadResult::read) {
            parsed = ParseSetFile(
                path, groups, [&](std::string_view name, std::string_view url, std::size_t group) {
                    if (knownUrls->Contains(url)) return;
                    newcomers.push_back(
                        Newcomer{CBookmark{std::string(url), std::string(name), {}}, group});
                    knownUrls->Insert(newcomers.back().bookmark.m_url);
                });
        }
    }
    const auto giveUp = [&] {
        // Whatever was read goes before the box, which may wait a long time for the user.
        CStringArray().swap(groups);
        std::deque<Newcomer>().swap(newcomers);
        ReportBadFile();
        return SetReadResult::wrongFormat;
    };
    if (parsed == SetReadResult::noGroup) {
        g_setReadFailed = 1;
        return parsed;
    }
    if (parsed != SetReadResult::read) return giveUp();

    // Decide everything first and make room, so the appends below cannot fail halfway.
    try {
        MakeGroupsStorable(groups, groupOf, g_groups);
        for (Newcomer& newcomer : newcomers)
            newcomer.bookmark.m_group =
                groupOf.empty() ? groups[newcomer.group] : groupOf[newcomer.group];
        {
            NameSet knownGroups(g_groups.begin(), g_groups.end());
            for (std::size_t i = 0; i < groups.size(); ++i) {
                if (knownGroups.insert(groups[i]).second) newGroups.push_back(i);
            }
        }
        // Only the groups that take a newcomer need their names held.
        if (!newcomers.empty()) {
            NameSet taking;
            for (const Newcomer& newcomer : newcomers) taking.insert(newcomer.bookmark.m_group);
            for (const CBookmark& bookmark : g_bookmarks)
                if (taking.contains(bookmark.m_group)) slots.Hold(bookmark);
        }
        g_groups.reserve(g_groups.size() + newGroups.size());
        g_bookmarks.reserve(g_bookmarks.size() + newcomers.size());
    } catch (const std::bad_alloc&) {
        return giveUp();
    }
    for (std::size_t i : newGroups) g_groups.push_back(std::move(groups[i]));
    for (Newcomer& newcomer : newcomers) {
        CBookmark& bookmark = newcomer.bookmark;
        bookmark.m_name = slots.Claim(bookmark.m_group, bookmark.m_name, bookmark.m_url);
        g_bookmarks.push_back(std::move(bookmark));
    }
    g_setReadChanged = !newGroups.empty() || !newcomers.empty() ? 1 : 0;
    g_noStoredGroups = 0;
    return SetReadResult::read;
}
