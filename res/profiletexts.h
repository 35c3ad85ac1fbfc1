/*
 * Keeps the sentences shown when a browser profile's bookmarks could not be read. The constants
 * are plain English literals that nothing here translates, so whoever shows one has to pass it
 * through Tr; FirefoxTooSlow returns text that has already been through TrN.
 */
#pragma once
// What Import From Browser tells the user about a profile's files that it could not read.

#include <string>

#include "res/translation.h"

namespace res::profiletext {

inline constexpr const char* kBookmarkFileNotRegular = "The bookmark file is not a regular file.";
// The limit is part of the sentence, so a changed limit needs a new sentence too.
inline constexpr const char* kBookmarkFileTooLarge = "The bookmark file is larger than 128 MB.";
inline constexpr const char* kBookmarkFileUnreadable = "The bookmark file cannot be read.";
inline constexpr const char* kNoPrivateFolder = "No private temporary folder could be made.";
inline constexpr const char* kFirefoxMissing = "The Firefox bookmark database is missing.";
inline constexpr const char* kFirefoxUnreadable = "The Firefox bookmark database cannot be read.";
inline constexpr const char* kNotFirefoxDatabase = "The file is not a Firefox bookmark database.";
inline constexpr const char* kFirefoxBusy =
    "Firefox is changing its bookmark database just now. Try again in a moment.";
inline constexpr const char* kFirefoxNotRegular =
    "The Firefox bookmark database is not a regular file.";
inline constexpr const char* kFirefoxEntryTooLong =
    "The Firefox bookmark database holds an entry too long for a bookmark.";
// TrN chooses the singular or plural by the number: 1 gives "longer than 1 second", 30 "longer
// than 30 seconds".
inline std::string FirefoxTooSlow(long long seconds) {
    return TrN(
        "Reading the Firefox bookmark database took longer than %n second, so it was "
        "stopped.",
        "Reading the Firefox bookmark database took longer than %n seconds, so it was "
        "stopped.",
        static_cast<long>(seconds));
}

}  // namespace res::profiletext
