#pragma once
// Import from a browser: the profiles of Firefox and the Chromium family found under a home
// folder, and their bookmarks read without writing to or locking anything of the browser's.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/links.h"

namespace interchange {

enum class Browser { Firefox, Chromium };

struct BrowserProfile {
    // For a menu: "Firefox (default-release)", "Chrome (Profile 1)"; a snap or flatpak
    // install adds its kind: "Firefox (default, snap)".
    std::string label;
    Browser browser;
    // The profile's places.sqlite (Firefox) or Bookmarks file (Chromium family).
    std::string bookmarks;
};

// Every profile of every profiles.ini under ~/.mozilla/firefox, the XDG configuration
// folder's mozilla/firefox (~/.config/mozilla/firefox and $XDG_CONFIG_HOME's), the snap's and
// the flatpak's folders of both kinds, that holds a places.sqlite; Path= read relative to its
// profiles.ini when IsRelative=1. Labelled by the profile's Name= (its folder's name when it
// has none), with the profile's folder added when another profile has the label already. In
// the files' order, each profile once however many folders lead to it.
std::vector<BrowserProfile> FindFirefoxProfiles(const std::string& home);

// Every profile folder holding a Bookmarks file under the configuration folders of Chromium,
// Chrome, Brave, Edge and Vivaldi (native, flatpak and snap). Labelled by the profile
// folder's name, "Default" first, then "Profile 2" before "Profile 10".
std::vector<BrowserProfile> FindChromiumProfiles(const std::string& home);

// Both of the above, Firefox first.
std::vector<BrowserProfile> FindBrowserProfiles(const std::string& home);

// How long reading a copy of places.sqlite may take before the import is stopped.
inline constexpr std::chrono::milliseconds kFirefoxReadBudget{10'000};

// Firefox's bookmarks from a copy of places.sqlite and its -wal file (which holds the newest
// changes while Firefox runs and keeps the database locked) in a private temporary folder,
// removed afterwards. The two are copied again until neither changed while they were copied;
// a database Firefox keeps changing is reported busy, never broken. Only plain tables are
// read, no value over 16 MB, for at most the budget. The menu's own links go to "Bookmarks Menu"
// and its folders are top-level paths; the toolbar, unfiled and mobile roots are top folders
// "Bookmarks Toolbar", "Other Bookmarks" and "Mobile Bookmarks", in that order. Tags, separators,
// place: and javascript: entries and folders without links are left out. Origin::Firefox.
LinkSet ReadFirefoxBookmarks(const std::string& placesFile,
                             std::chrono::milliseconds budget = kFirefoxReadBudget);

// A Chromium-family Bookmarks file (a regular file of at most 128 MB, opened without
// blocking): the roots bookmark_bar, other and synced are top folders
// under their own names ("Bookmarks bar / Work"). Malformed JSON gives ReadStatus::Malformed.
// Origin::Chromium.
LinkSet ReadChromiumBookmarks(const std::string& bookmarksFile);
LinkSet ParseChromiumBookmarks(std::string_view json);

// The reader that fits the profile's browser. Both readers cut folder paths at 256 bytes
// (a group name is stored cut at 225), and deeper folders share the cut path, so a tree of
// any depth costs memory by its size.
LinkSet ReadBrowserBookmarks(const BrowserProfile& profile);

}  // namespace interchange
