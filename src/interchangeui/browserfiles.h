#pragma once
// Import from a browser: the profiles of Firefox and the Chromium family found under a home
// folder, and their bookmarks read without writing to or locking anything of the browser's.
// The files are found, copied and read here; what they hold is read by the interchange
// library (interchange/browsers.h).

#include <chrono>
#include <string>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/links.h"

namespace interchange {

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
// a database Firefox keeps changing is reported busy, never broken. The copy is read by
// ReadPlacesCopy, for at most the budget.
LinkSet ReadFirefoxBookmarks(const std::string& placesFile,
                             std::chrono::milliseconds budget = kFirefoxReadBudget);

// A Chromium-family Bookmarks file (a regular file of at most 128 MB, opened without
// blocking), read by ParseChromiumBookmarks.
// How long after its last write a file counts as being written (20 ms; tests whose writer
// may be held up by a busy machine make it longer).
void SetCopySettleForTests(std::chrono::milliseconds settle);

LinkSet ReadChromiumBookmarks(const std::string& bookmarksFile);

// The reader that fits the profile's browser.
LinkSet ReadBrowserBookmarks(const BrowserProfile& profile);

}  // namespace interchange
