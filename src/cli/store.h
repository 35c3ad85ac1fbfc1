#pragma once
// The user's store without a window: what the command line (`vellumark COMMAND`) and the
// browser bridge do to it. Every operation goes through the store code and transactions the
// window uses (store/registrystore.h, store/pending.h) and the window's rules: "NAME (2)" from
// NameSlots, group names made storable by MakeStorableGroupName, Find's matching from src/find.
// A window running at the same time sees the change at its next command, and within a second
// while it only stands open.
//
// One store a process, opened by OpenStore; the collection's globals (model/collection.h) hold
// what the last operation read. Nothing here shows a window or needs a display. A process
// without a window calls SetBoxSink first (RunCommand does): it installs the host that turns
// the boxes the shared code would show (a file that cannot be read) into lines.

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/bookmark.h"

namespace cli {

// An operation done, or refused with the reason the window would give ("The disk is full.",
// "The store is open for reading only: ...").
struct Outcome {
    bool ok = true;
    std::string reason;
};

// Opens the user's store ($XDG_DATA_HOME/vellumark/registry.sqlite3) as the window opens it:
// a damaged one is set aside and recovered, a read-only or locked one opened for reading.
// path names another store file (tests). Refused when it cannot be opened at all. What the
// window would tell in a box at the start (a recovery) is in notice.
struct Opened {
    Outcome outcome;
    std::string notice;
    bool readOnly = false;
};
Opened OpenStore(const std::string& path = {});
void CloseStore();

// Installs the host of a process without a window (once; later calls only change the sink):
// the boxes of the shared code (a file that cannot be read, a wrong format) go to sink, by
// default (null) to standard error, one line each.
void SetBoxSink(std::function<void(const std::string& text)> sink);

// Every group name in the selector's order.
std::vector<std::string> Groups();
// The group new bookmarks go to when none is named: the one the window showed last while it
// still exists, else the first group, else "" (a store without groups).
std::string DefaultGroup();

// The whole collection read from the store (g_groups, g_bookmarks), again only when another
// copy changed the store since the last read.
Outcome ReadCollection();

// The bookmarks of a group (ignoring case, as the window lists it), or of every group in the
// selector's order when group is empty.
std::vector<CBookmark> ListBookmarks(std::string_view group = {});

// The bookmarks whose address is the same page as url (Find Duplicates' comparable address:
// scheme and host ignoring case, a default port, a lone "/" path and the fragment left out).
std::vector<CBookmark> LookUpAddress(std::string_view url);

// Find's rules: every word of the query in the name, address or group (ignoring case and
// accents; `#tag` a tag), in the order Find lists them, at most limit of them.
std::vector<CBookmark> Search(std::string_view query,
                              std::size_t limit = std::numeric_limits<std::size_t>::max());

// A bookmark to add. An empty name takes the address; an empty group the DefaultGroup (in a
// store without groups, "Extracted Links", where the window puts links meant for the group on
// show when none is on show). tags as typed ("a, b" or "a,b"); note any text.
struct NewBookmark {
    std::string url;
    std::string name;
    std::string group;
    std::string tags;
    std::string note;
};
struct Added {
    Outcome outcome;
    // As it was stored: its group as the store spells it, its name with its "NAME (2)".
    CBookmark bookmark;
    bool groupMade = false;  // the group did not exist and was made
    // The group held this name with this address already: it stays one bookmark; given tags
    // join its tags, a given note replaces its note, its keyword and dates added stay.
    bool exactCopy = false;
};
// Adds one bookmark in one store transaction, reading only its group's key: never the whole
// collection. A group name the store cannot hold is made storable; a group that exists
// ignoring case is that group.
Added AddBookmark(const NewBookmark& request);

// The bookmark of group and name (both ignoring case) removed, or moved into the group `to`
// (which must exist; it takes a free "NAME (2)" name there). Refused when there is none.
struct Changed {
    Outcome outcome;
    CBookmark before;
    CBookmark after;  // move only
};
Changed DeleteBookmark(std::string_view group, std::string_view name);
Changed MoveBookmark(std::string_view group, std::string_view name, std::string_view to);

// One bookmark as one JSON object, the fields of the scenario tool's dump: "group", "name",
// "url" and, where it has any, "details" ({"tags":[...],"note":...,"keyword":...,"added":N,
// "changed":N}, each only when set). A text that is not valid UTF-8 goes as base64 under its
// field's name with "64" appended ("name64"), as the sync file keeps it, so every byte comes
// back as it was.
std::string BookmarkJson(const CBookmark& bookmark);
// A group as one JSON object, {"group": NAME}, its name kept as a bookmark's object keeps it.
std::string GroupJson(std::string_view group);

}  // namespace cli
