#pragma once
// What every reader of this library hands back: groups of (name, address) links read from a
// browser's bookmarks or an HTML document, ready for the caller to ask "N links in M groups"
// and then store. Nothing here touches the program's collection.

#include <cstddef>
#include <string>
#include <vector>

#include "model/bookmark.h"

namespace interchange {

struct Link {
    std::string name;
    std::string address;
    // Tags, note, keyword and dates where the source has them.
    CDetailsRef details{};
    // The same link: name and address; what the source said of it is compared on its own.
    friend bool operator==(const Link& a, const Link& b) {
        return a.name == b.name && a.address == b.address;
    }
};

struct LinkGroup {
    // The group's name: a folder path joined by " / " ("Bookmarks Toolbar / News"), a heading
    // of our own document, or empty when onShow is set.
    std::string name;
    // The links belong in the group on show, whatever it is called (web pages, our one-group
    // document); name is empty then.
    bool onShow = false;
    std::vector<Link> links;
    friend bool operator==(const LinkGroup&, const LinkGroup&) = default;
};

enum class ReadStatus {
    Ok,          // groups hold what was read; they may be empty (no links found)
    NotText,     // the bytes are not text (binary zeros, control bytes): nothing was read
    Malformed,   // a browser store or JSON file that is not what it claims to be
    CannotRead,  // a file could not be opened, copied or read
};

enum class Origin {
    None,                // nothing was read (an error)
    BookmarkFile,        // a browser's Netscape bookmark file
    CollectionDocument,  // our own "Save As Internet Document" of the whole collection
    GroupDocument,       // our own document of one group (links go to the group on show)
    WebPage,             // any other HTML page (links go to the group on show)
    Firefox,             // a Firefox profile's places.sqlite
    Chromium,            // a Chromium-family profile's Bookmarks file
};

struct LinkSet {
    ReadStatus status = ReadStatus::Ok;
    Origin origin = Origin::None;
    // For an error: one plain sentence on why, for the caller's message box.
    std::string error;
    // In reading order; no two groups share a name, and a group on show comes at most once.
    std::vector<LinkGroup> groups;

    bool ok() const { return status == ReadStatus::Ok; }
    // The numbers for "N links in M groups"; zero links means an empty result to report.
    std::size_t LinkCount() const;
    std::size_t GroupCount() const { return groups.size(); }
};

// An error result with the given status and reason.
LinkSet FailedRead(ReadStatus status, std::string error);

// Addresses no reader hands back: browser-internal "place:" queries and "javascript:"
// bookmarklets (leading blanks and letter case ignored), and empty ones.
bool IsSkippedAddress(const std::string& address);

}  // namespace interchange
