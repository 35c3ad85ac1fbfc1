#pragma once
// What Export for Browsers, Import From Browser, Extract Links From Internet Document and the
// links dropped on the window tell the user.

#include <cstddef>
#include <string>

#include "res/translation.h"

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
    return Fill(Tr("%1 is not a file: no links were read."), {path});
}
// While a document or a profile is read on a worker.
inline constexpr const char* kReadingLinks = "Reading the links...";
inline constexpr const char* kStoringLinks = "Storing the links...";
inline std::string TooLarge(const std::string& path) {
    return Fill(Tr("%1 is larger than 1 GB: no links were read."), {path});
}
inline std::string NoProfile(const std::string& home) {
    return Fill(Tr("No profile of Firefox, Chromium, Chrome, Brave, Edge, Vivaldi or Falkon and no "
                   "KDE bookmarks were found in %1."),
                {home});
}

// source: the file or the browser profile the links came from.
inline std::string NothingRead(const std::string& source, const std::string& error) {
    return Fill(Tr("No links were read from %1. %2"), {source, Tr(error)});
}
inline std::string HoldsNoLinks(const std::string& source) {
    return Fill(Tr("%1 holds no links."), {source});
}
inline std::string AllKnown(const std::string& source) {
    return Fill(Tr("Every link of %1 is in the collection already."), {source});
}
// "Add 120 links in 3 groups?"
inline std::string AskAddLinks(std::size_t links, std::size_t groups) {
    return Fill(Tr("Add %1 in %2?"), {TrN("%n link", "%n links", static_cast<long>(links)),
                                      TrN("%n group", "%n groups", static_cast<long>(groups))});
}

}  // namespace res::browsertext
