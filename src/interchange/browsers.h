#pragma once
// Import from a browser: the profiles of Firefox and the Chromium family, and the bookmarks
// their files hold, read from what the window side hands over (a private copy of Firefox's
// database, the bytes of a Chromium-family Bookmarks file). Finding the profiles and reading or
// copying their files is the window side's (interchangeui/browserfiles.h).

#include <chrono>
#include <string>
#include <string_view>

#include "interchange/links.h"

namespace interchange {

// FirefoxBackup: a bookmarkbackups/*.jsonlz4 of a Firefox profile; Falkon: a Falkon profile's
// bookmarks.json; Xbel: KDE's bookmarks (Konqueror's bookmarks.xml).
enum class Browser { Firefox, Chromium, FirefoxBackup, Falkon, Xbel };

struct BrowserProfile {
    // For a menu: "Firefox (default-release)", "Chrome (Profile 1)"; a snap or flatpak
    // install adds its kind: "Firefox (default, snap)".
    std::string label;
    Browser browser;
    // The profile's places.sqlite (Firefox), Bookmarks file (Chromium family), backup file,
    // bookmarks.json (Falkon) or XBEL file (KDE).
    std::string bookmarks;
};

// Why a read of a copy of places.sqlite gave no bookmarks; the caller says it in words.
enum class PlacesFailure {
    None,
    NotFirefox,    // not a database, or not one of Firefox's bookmarks (a broken copy too)
    EntryTooLong,  // a value over 16 MB
    TooSlow,       // the read took longer than its budget and was stopped
};

struct PlacesRead {
    PlacesFailure failure = PlacesFailure::None;
    // The bookmarks when failure is None: the menu's own links go to "Bookmarks Menu" and its
    // folders are top-level paths; the toolbar, unfiled and mobile roots are top folders
    // "Bookmarks Toolbar", "Other Bookmarks" and "Mobile Bookmarks", in that order. Tags,
    // separators, place: and javascript: entries and folders without links are left out.
    // Origin::Firefox.
    LinkSet links;
};

// Firefox's bookmarks from a private copy of places.sqlite (its -wal file beside it, as
// copy + "-wal"), opened only for reading. Only plain tables are read, no value over 16 MB, for
// at most the budget.
PlacesRead ReadPlacesCopy(const std::string& copy, std::chrono::milliseconds budget);

// A Chromium-family Bookmarks file's bytes: the roots bookmark_bar, other and synced are top
// folders under their own names ("Bookmarks bar / Work"). Malformed JSON gives
// ReadStatus::Malformed. Origin::Chromium.
LinkSet ParseChromiumBookmarks(std::string_view json);

// Both readers cut folder paths at 256 bytes (a group name is stored cut at 225), and deeper
// folders share the cut path, so a tree of any depth costs memory by its size.

}  // namespace interchange
