#pragma once
// What Export for Browsers, Import From Browser, Extract Links From Internet Document and the
// links dropped on the window tell the user.

#include <cstddef>
#include <string>

namespace res::browsertext {

inline constexpr const char* kExportTitle = "Export for Browsers";
inline constexpr const char* kExportFilter =
    "HTML Documents|*.html|XBEL Bookmarks|*.xbel|Vellumark JSON|*.json||";
inline constexpr const char* kExtractTitle = "Extract Links From Internet Document";
inline constexpr const char* kDocumentFilter =
    "HTML Documents|*.htm;*.html|Bookmark Files|*.xbel;*.xml;*.json;*.jsonlz4;*.csv|All Files|*||";

// The group that takes links meant for the group on show when no group is on show.
inline constexpr const char* kExtractedLinksGroup = "Extracted Links";

inline std::string NotAFile(const std::string& path) {
    return path + " is not a file: no links were read.";
}
// While a document or a profile is read on a worker.
inline constexpr const char* kReadingLinks = "Reading the links...";
inline constexpr const char* kStoringLinks = "Storing the links...";
inline std::string TooLarge(const std::string& path) {
    return path + " is larger than 1 GB: no links were read.";
}
inline std::string NoProfile(const std::string& home) {
    return "No profile of Firefox, Chromium, Chrome, Brave, Edge, Vivaldi or Falkon and no KDE "
           "bookmarks were found in " +
           home + ".";
}

// source: the file or the browser profile the links came from.
inline std::string NothingRead(const std::string& source, const std::string& error) {
    return "No links were read from " + source + ". " + error;
}
inline std::string HoldsNoLinks(const std::string& source) {
    return source + " holds no links.";
}
inline std::string AllKnown(const std::string& source) {
    return "Every link of " + source + " is in the collection already.";
}
// "Add 120 links in 3 groups?"
inline std::string AskAddLinks(std::size_t links, std::size_t groups) {
    return "Add " + std::to_string(links) + " " + (links == 1 ? "link" : "links") + " in " +
           std::to_string(groups) + " " + (groups == 1 ? "group" : "groups") + "?";
}

}  // namespace res::browsertext
