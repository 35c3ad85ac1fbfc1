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

// The newest bookmark backup of each Firefox profile of the folders FindFirefoxProfiles looks
// in (its places.sqlite present or not, so a user whose database is broken still gets their
// bookmarks): bookmarkbackups/bookmarks-DATE_*.jsonlz4 (or .json), the newest by the date in
// its name and then by its time stamp, labelled "Firefox (NAME), backup of 2026-12-30".
std::vector<BrowserProfile> FindFirefoxBackups(const std::string& home);

// Every Falkon profile holding a bookmarks.json under falkon/profiles of the XDG configuration
// folder (~/.config) and of the flatpak's, labelled "Falkon (default)".
std::vector<BrowserProfile> FindFalkonProfiles(const std::string& home);

// KDE's bookmarks: the XBEL file that Konqueror and KDE's bookmark editor keep,
// konqueror/bookmarks.xml under the XDG data folder (~/.local/share), labelled
// "KDE (Konqueror)". GNOME Web keeps its bookmarks in a GVariant database that only its own
// code reads, so it is not listed: its "Export Bookmarks" writes an HTML file that Extract
// Links reads.
std::vector<BrowserProfile> FindKdeBookmarks(const std::string& home);

// All of the above: Firefox's profiles, their backups, the Chromium family, Falkon, KDE.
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

// A file of at most 128 MB read whole by the reader of its format (backups, Falkon, KDE).
LinkSet ReadBookmarksFileWith(const std::string& file, LinkSet (*read)(std::string_view));

// The reader that fits the profile's browser.
LinkSet ReadBrowserBookmarks(const BrowserProfile& profile);

}  // namespace interchange
