/*
 * Holds the wording of the browser bridge: constants for the fixed texts and two functions for the
 * messages that carry values. The constants are plain English that has not been through Tr here,
 * whereas the functions return text already translated and filled.
 */
#pragma once
// The browser bridge's texts: vellumark:// links, Connect Browsers, Add From Any Browser.

#include <string>

#include "res/translation.h"

namespace res::bridgetext {

inline constexpr const char* kLinkNotUnderstood =
    "Vellumark was asked to open a link it does not understand. It only takes "
    "vellumark://add?url=ADDRESS&title=TITLE.";
inline constexpr const char* kLinkTooLong = "The vellumark:// link is too long to be added.";
inline constexpr const char* kLinkBadEncoding =
    "The vellumark:// link is damaged: its address or title is not percent-encoded UTF-8.";
inline constexpr const char* kLinkNoAddress = "The vellumark:// link names no address to add.";
// The schemes are only named here, so keep them in step with the check that refuses an address.
inline constexpr const char* kLinkRefusedAddress =
    "The vellumark:// link asks to add an address that is not a web address (http, https or "
    "ftp). Vellumark does not add it.";

inline constexpr const char* kBrowserColumn = "Browser";
inline constexpr const char* kFolderColumn = "Folder";
inline constexpr const char* kNoBrowsersFound =
    "No browser was found in your home folder: Firefox, Chromium, Google Chrome, Brave, "
    "Vivaldi and Microsoft Edge are looked for, with their Flatpak and Snap versions.";
// reason comes in as untranslated English, since Tr is applied to it here; browser goes in as it
// is.
inline std::string ManifestNotWritten(const std::string& browser, const std::string& reason) {
    return Fill(Tr("Vellumark could not connect %1: %2"), {browser, Tr(reason)});
}
inline std::string ManifestNotRemoved(const std::string& browser, const std::string& reason) {
    return Fill(Tr("Vellumark could not disconnect %1: %2"), {browser, Tr(reason)});
}
inline constexpr const char* kCopiedBookmarklet =
    "The bookmarklet is on the clipboard. Make a new bookmark in your browser and paste it as "
    "its address.";

}  // namespace res::bridgetext
