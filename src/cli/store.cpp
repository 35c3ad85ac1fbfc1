#include "cli/store.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "cli/host.h"
#include "details/details.h"
#include "find/duplicates.h"
#include "find/findindex.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/registry/registry.h"
#include "res/browsertexts.h"
#include "res/clitexts.h"
#include "res/storetexts.h"
#include "store/detailsstore.h"
#include "store/pending.h"
#include "store/recovery.h"
#include "store/registrystore.h"
#include "window/session.h"

namespace cli {

namespace {

// Whether g_groups and g_bookmarks hold the whole collection as last read.
bool g_wholeRead = false;

Outcome Refusal(std::string reason) {
    return Outcome{false, std::move(reason)};
}

bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControl);
}

// The text with a blank for each control character.
std::string OneLine(std::string_view text) {
    std::string line(text);
    std::replace_if(line.begin(), line.end(), IsControl, ' ');
    return line;
}

// The refusal of a change to a store that can only be read, in the window's words.
bool RefusedReadOnly(Outcome& outcome) {
    if (!RegistryStoreReadOnly()) return false;
    outcome = Refusal(res::storetext::ChangeRefused(RegistryProblemText(RegistryReadOnlyCause())));
    return true;
}

// The group names as the store lists them (the selector's order); empty without any.
CStringArray StoredGroupNames() {
    CStringArray names;
    ClosingKey groupsKey;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKeyPath, 0, KEY_READ, groupsKey.receiver()) !=
        ERROR_SUCCESS)
        return names;
    RegListSubKeys(groupsKey.get(), names);
    return names;
}

// The collection's globals as the store holds the group names and only these groups'
// bookmarks: what one change needs, never the whole collection.
void ReadGroupsOnly(const std::vector<std::string>& groups) {
    ResetCollection();
    DiscardPendingChanges();
    g_wholeRead = false;
    g_groups = StoredGroupNames();
    for (const std::string& group : groups) {
        CStringArray names;
        CStringArray urls;
        CRegistryKey key;
        if (key.EnumValues(HKEY_CURRENT_USER, GroupKeyPath(group), names, urls) != ERROR_SUCCESS)
            continue;
        const CGroupText text(group);
        for (std::size_t i = 0; i < names.size(); ++i)
            g_bookmarks.push_back(CBookmark{std::move(urls[i]), std::move(names[i]), text});
    }
    // Their details with them, so a move or delete keeps the store's details in step.
    if (!g_bookmarks.empty()) LoadStoredDetails(0);
    if (!g_groups.empty()) g_currentGroup = g_groups.front();
}

// The collection's spelling of a group (ignoring case), or nothing.
const std::string* GroupSpelling(std::string_view group) {
    for (const std::string& g : g_groups)
        if (EqualNoCase(g, group)) return &g;
    return nullptr;
}

// The place in g_bookmarks of the group's bookmark of that name (both ignoring case).
std::optional<std::size_t> PlaceOf(std::string_view group, std::string_view name) {
    for (const BookmarkRun& run : BookmarksOfGroup(group))
        for (std::size_t i = run.first; i < std::size_t{run.first} + run.count; ++i)
            if (EqualNoCase(g_bookmarks[i].m_name, name)) return i;
    return std::nullopt;
}

// The details a new bookmark takes from the command line or the browser: its tags as the
// details' rules read typed tags, and its note.
CDetailsRef TypedDetails(const std::string& tags, const std::string& note) {
    CDetails details;
    details.tags = vmdetails::ParseTags(tags);
    details.note = note;
    return CDetailsRef(std::move(details));
}

// Stores what the command pended in the transaction it runs in; the reason when refused.
Outcome StorePended(RegistryTransaction& txn) {
    if (!StorePendingChanges()) {
        Outcome refused = Refusal(StoreFailureText());
        DiscardPendingChanges();
        return refused;
    }
    if (!txn.Commit()) return Refusal(RegistryFailureText(RegistryLastFailure()));
    return Outcome{};
}

}  // namespace

Opened OpenStore(const std::string& path) {
    Opened opened;
    const StoreOpening opening =
        OpenStoreRecovering(path.empty() ? RegistryDefaultPath() : path, false);
    opened.notice = opening.notice;
    opened.readOnly = opening.readOnly;
    if (!opening.opened) opened.outcome = Refusal(opening.notice);
    ResetCollection();
    g_wholeRead = false;
    return opened;
}

void CloseStore() {
    DiscardPendingChanges();
    ResetCollection();
    g_wholeRead = false;
    RegistryCloseStore();
}

void SetBoxSink(std::function<void(const std::string& text)> sink) {
    UseWindowlessHost(std::move(sink));
}

std::vector<std::string> Groups() {
    return StoredGroupNames();
}

std::string DefaultGroup() {
    const CStringArray groups = StoredGroupNames();
    const std::string last = LastShownGroup();
    for (const std::string& g : groups)
        if (!last.empty() && EqualNoCase(g, last)) return g;
    return groups.empty() ? std::string() : groups.front();
}

Outcome ReadCollection() {
    if (g_wholeRead && !RegistryChangedElsewhere()) return Outcome{};
    ResetCollection();
    DiscardPendingChanges();
    RegistryClearFailure();
    LoadAllGroups();
    if (const int failure = RegistryLastFailure(); failure != 0) {
        ResetCollection();
        return Refusal(RegistryFailureText(failure));
    }
    g_wholeRead = true;
    return Outcome{};
}

std::vector<CBookmark> ListBookmarks(std::string_view group) {
    std::vector<CBookmark> out;
    if (!ReadCollection().ok) return out;
    if (!group.empty()) {
        for (const BookmarkRun& run : BookmarksOfGroup(group))
            out.insert(out.end(), g_bookmarks.begin() + run.first,
                       g_bookmarks.begin() + run.first + run.count);
        return out;
    }
    // Each group once, as the selector lists it; a bookmark no group lists is not shown.
    std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> listed;
    for (const std::string& g : g_groups) {
        if (!listed.insert(g).second) continue;
        for (const BookmarkRun& run : BookmarksOfGroup(g))
            out.insert(out.end(), g_bookmarks.begin() + run.first,
                       g_bookmarks.begin() + run.first + run.count);
    }
    return out;
}

std::vector<CBookmark> LookUpAddress(std::string_view url) {
    std::vector<CBookmark> out;
    if (!ReadCollection().ok) return out;
    const std::string wanted = vmfind::ComparableAddress(url);
    for (const CBookmark& b : ListBookmarks())
        if (vmfind::ComparableAddress(b.m_url) == wanted) out.push_back(b);
    return out;
}

std::vector<CBookmark> Search(std::string_view query, std::size_t limit) {
    std::vector<CBookmark> out;
    if (!ReadCollection().ok) return out;
    const vmfind::FindIndex index(g_bookmarks, g_groups);
    for (const vmfind::FindMatch& match : index.Find(query)) {
        if (out.size() == limit) break;
        out.push_back(g_bookmarks[match.bookmark]);
    }
    return out;
}

Added AddBookmark(const NewBookmark& given) {
    Added added;
    if (RefusedReadOnly(added.outcome)) return added;
    if (given.url.empty()) {
        added.outcome = Refusal(res::clitext::kEmptyAddress);
        return added;
    }
    // The store's files (a set file, the lines of `list`) hold a bookmark a line, and no other
    // way in can give an address, name or group a line break: an address with one is refused,
    // a name or group takes a blank for each.
    if (HasControlCharacter(given.url)) {
        added.outcome = Refusal(res::clitext::kControlInAddress);
        return added;
    }
    NewBookmark request = given;
    request.name = OneLine(request.name);
    request.group = OneLine(request.group);
    // The write lock from the first read on: no other copy stores between the look at the
    // groups and the write.
    RegistryClearFailure();
    RegistryTransaction txn;
    std::string group = request.group.empty() ? DefaultGroup() : request.group;
    if (group.empty()) group = res::browsertext::kExtractedLinksGroup;
    group = MakeStorableGroupName(group);
    ReadGroupsOnly({});
    if (const std::string* spelling = GroupSpelling(group))
        group = *spelling;
    else
        added.groupMade = true;
    CBookmark bookmark{request.url, request.name.empty() ? request.url : request.name,
                       CGroupText(group)};
    // Only the names it may take are looked at, never the whole group; an exact copy keeps
    // what is stored of it.
    std::string stored;
    bool written = AddStoredBookmark(bookmark, stored, added.exactCopy);
    bookmark.m_name = stored;
    const CDetailsRef typed = TypedDetails(request.tags, request.note);
    if (written && !added.exactCopy) {
        // Stamped made, as Add URL stamps a new bookmark.
        bookmark.m_details = typed;
        vmdetails::StampMade(bookmark);
        written = !bookmark.m_details || WriteStoredBookmark(bookmark);
    } else if (written) {
        // Added again with tags or a note: the tags join those it has, a note replaces its
        // note, and it is stamped changed; its keyword and the day it was added stay.
        bookmark.m_details = StoredDetails(group, stored, request.url);
        if (typed) {
            std::vector<std::string> tags = bookmark.m_details->tags;
            tags.insert(tags.end(), typed->tags.begin(), typed->tags.end());
            bookmark.m_details = vmdetails::WithFields(
                bookmark.m_details, tags, bookmark.m_details->keyword,
                request.note.empty() ? bookmark.m_details->note : request.note);
            vmdetails::StampChanged(bookmark);
            written = WriteStoredBookmark(bookmark);
        }
    }
    if (!written || !txn.Commit()) {
        added.outcome = Refusal(RegistryFailureText(RegistryLastFailure()));
        return added;
    }
    added.bookmark = bookmark;
    return added;
}

Changed DeleteBookmark(std::string_view group, std::string_view name) {
    Changed changed;
    if (RefusedReadOnly(changed.outcome)) return changed;
    RegistryTransaction txn;
    ReadGroupsOnly({});
    const std::string* spelling = GroupSpelling(group);
    if (spelling != nullptr) ReadGroupsOnly({*spelling});
    const auto place = spelling ? PlaceOf(group, name) : std::nullopt;
    if (!place) {
        changed.outcome = Refusal(res::clitext::NoSuchBookmark(group, name));
        return changed;
    }
    changed.before = g_bookmarks[*place];
    g_bookmarks.erase(g_bookmarks.begin() + static_cast<std::ptrdiff_t>(*place));
    PendRemovedBookmark(changed.before);
    changed.outcome = StorePended(txn);
    return changed;
}

Changed MoveBookmark(std::string_view group, std::string_view name, std::string_view to) {
    Changed changed;
    if (RefusedReadOnly(changed.outcome)) return changed;
    RegistryTransaction txn;
    ReadGroupsOnly({});
    const std::string* from = GroupSpelling(group);
    const std::string* target = GroupSpelling(to);
    if (from == nullptr) {
        changed.outcome = Refusal(res::clitext::NoSuchBookmark(group, name));
        return changed;
    }
    if (target == nullptr) {
        changed.outcome = Refusal(res::clitext::NoSuchGroup(to));
        return changed;
    }
    const std::string fromGroup = *from;
    const std::string toGroup = *target;
    ReadGroupsOnly(EqualNoCase(fromGroup, toGroup) ? std::vector<std::string>{fromGroup}
                                                   : std::vector<std::string>{fromGroup, toGroup});
    const auto place = PlaceOf(fromGroup, name);
    if (!place) {
        changed.outcome = Refusal(res::clitext::NoSuchBookmark(group, name));
        return changed;
    }
    CBookmark& bookmark = g_bookmarks[*place];
    changed.before = bookmark;
    bookmark.m_group = toGroup;
    // Named against the target group's bookmarks, as Move To names what it moves.
    ClaimFreeNames({&bookmark});
    changed.after = bookmark;
    if (changed.after != changed.before) PendChangedBookmark(changed.before, changed.after);
    changed.outcome = StorePended(txn);
    return changed;
}

}  // namespace cli
