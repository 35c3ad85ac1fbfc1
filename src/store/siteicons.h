#pragma once
// Each site's own icon, kept once per site (scheme, host and port) in the store file beside the
// bookmarks, under Software\Tarvossen\Vellumark\Icons (one binary value a site), never in set
// files nor in the sync's file. An icon is stored in the transaction of the command that brought
// it, so backups and Restore From Backup keep icons with the bookmarks.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kIconsKey = "Software\\Tarvossen\\Vellumark\\Icons";

// The icon kept for an address's site; null when none.
std::shared_ptr<const std::string> SiteIconOf(std::string_view url);
bool HasSiteIcon(std::string_view url);
// The site's icon as a data URI ("data:image/png;base64,..."), empty when none.
std::string SiteIconDataUri(std::string_view url);
std::size_t SiteIconCount();

// Keeps bytes as the icon of the address's site when they pass the icons' checks (format, 100 KB,
// 256 x 256, a safe SVG); stored when the command ends, with its other changes. False when they
// do not check or the address has no site.
bool KeepSiteIcon(std::string_view url, std::string bytes);
struct AddressIcon {
    std::string address;  // a page of the site
    std::string bytes;    // the icon's bytes, or a data URI of them when dataUri is set
    bool dataUri = false;
};
// Each in turn; how many were kept.
std::size_t KeepSiteIcons(std::vector<AddressIcon> icons);

// The image of a row: its site's icon in the list's image lists (added on first use), else 0.
int SiteRowImage(const std::string& url);

// Import Set replaces everything of the program's key but the groups: the icons are read before
// (RememberSiteIcons) and written back in the replacing transaction (WriteRememberedSiteIcons).
void RememberSiteIcons();
bool WriteRememberedSiteIcons();

// Read again from the store at the next look (another copy changed it, or a backup came back).
void ForgetLoadedSiteIcons();
// The process-start state.
void ResetSiteIcons();
