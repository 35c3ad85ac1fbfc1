/*
 * Keeps one icon per site in memory, filled from the registry at the first look and shared by
 * lookups, row images and writers. New icons pass the checks in KeepSiteIcons, go into the map and
 * onto a waiting list, and a writer handed to PendSettings puts them in the store later. Rows get
 * their image index from SiteRowImage, which adds a picture to the list's image lists once per
 * site. Around a replacement of the stored key, RememberSiteIcons must run before the icons are
 * cleared and WriteRememberedSiteIcons after.
 */
#include "store/siteicons.h"

#include <optional>
#include <unordered_map>
#include <utility>

#include "display/display.h"
#include "icons/datauri.h"
#include "icons/format.h"
#include "icons/site.h"
#include "platform/registry/registry.h"
#include "platform/ui/bytespicture.h"
#include "platform/ui/listctrl.h"
#include "store/pending.h"
#include "store/registrykeys.h"

namespace {

struct SiteIcons {
    bool loaded = false;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> bySite;
    // Kept by a command and not yet known to be stored.
    std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> unstored;
    // The images given to the list's image lists, by site.
    const CImageList* images = nullptr;
    // An index here is valid only for the image list that images points to, and only while the
    // site's icon stays the same.
    std::unordered_map<std::string, int> imageOf;
};

SiteIcons& Icons() {
    static SiteIcons icons;
    return icons;
}

void Load() {
    SiteIcons& icons = Icons();
    if (icons.loaded) return;
    // Set before the key is opened, so a store without icons is not tried again at every look; the
    // map then stays empty until ForgetLoadedSiteIcons or ResetSiteIcons.
    icons.loaded = true;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kIconsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    std::vector<RegistryValue> values;
    RegListValues(key, values);
    RegCloseKey(key);
    icons.bySite.reserve(values.size());
    for (RegistryValue& value : values) {
        if (value.type != REG_BINARY || value.data.empty()) continue;
        icons.bySite.emplace(std::move(value.name),
                             std::make_shared<const std::string>(std::move(value.data)));
    }
}

// The store's writer of the icons kept since the last stored command, run inside its transaction.
bool WriteUnstoredIcons() {
    SiteIcons& icons = Icons();
    // Leaving here also avoids creating an empty key, since OpenedKey creates what is missing.
    if (icons.unstored.empty()) return true;
    OpenedKey key(HKEY_CURRENT_USER, kIconsKey);
    if (key.get() == nullptr) return false;
    for (const auto& [site, bytes] : icons.unstored) {
        if (RegSetValueExA(key.get(), site, 0, REG_BINARY, bytes->data(),
                           static_cast<DWORD>(bytes->size())) != ERROR_SUCCESS)
            return false;
    }
    // The list is not emptied here, because the surrounding transaction may still fail;
    // KeepSiteIcons empties it once nothing is pending. A site listed twice ends with its later
    // bytes.
    return true;
}

}  // namespace

std::shared_ptr<const std::string> SiteIconOf(std::string_view url) {
    Load();
    const std::string site = icons::SiteOf(url);
    if (site.empty()) return nullptr;
    const auto& bySite = Icons().bySite;
    const auto it = bySite.find(site);
    return it != bySite.end() ? it->second : nullptr;
}

bool HasSiteIcon(std::string_view url) {
    return SiteIconOf(url) != nullptr;
}

std::string SiteIconDataUri(std::string_view url) {
    const std::shared_ptr<const std::string> bytes = SiteIconOf(url);
    return bytes != nullptr ? icons::EncodeIconDataUri(*bytes) : std::string();
}

std::size_t SiteIconCount() {
    Load();
    return Icons().bySite.size();
}

// Also false when the site already has exactly these bytes, as only a new or changed icon is
// counted.
bool KeepSiteIcon(std::string_view url, std::string bytes) {
    return KeepSiteIcons({AddressIcon{std::string(url), std::move(bytes)}}) == 1;
}

std::size_t KeepSiteIcons(std::vector<AddressIcon> found) {
    Load();
    SiteIcons& icons = Icons();
    // What an earlier command kept is stored once nothing is pending any more.
    if (!HasPendingChanges()) icons.unstored.clear();
    std::size_t kept = 0;
    // Of one batch's icons of a site (a browser's icons of its many pages) the first is kept.
    std::unordered_map<std::string, bool> taken;
    for (AddressIcon& icon : found) {
        const std::string site = icons::SiteOf(icon.address);
        if (site.empty() || taken.contains(site)) continue;
        if (icon.dataUri) {
            std::optional<std::string> bytes = icons::DecodeIconDataUri(icon.bytes);
            if (!bytes) continue;
            icon.bytes = std::move(*bytes);
        }
        if (!icons::IsKeepableIcon(icon.bytes)) continue;
        // Marked only after the checks: if a site's first icon does not decode and its second is
        // good, the second is kept.
        taken.emplace(site, true);
        auto bytes = std::make_shared<const std::string>(std::move(icon.bytes));
        const auto it = icons.bySite.find(site);
        if (it != icons.bySite.end() && *it->second == *bytes) continue;
        icons.bySite[site] = bytes;
        // The row's old image shows the replaced icon, so the next SiteRowImage call must add a
        // new one.
        icons.imageOf.erase(site);
        icons.unstored.emplace_back(site, std::move(bytes));
        ++kept;
    }
    // Each writer writes every icon not yet known stored, so one more does no harm.
    if (kept > 0) PendSettings(&WriteUnstoredIcons, true);
    return kept;
}

int SiteRowImage(const std::string& url) {
    if (g_listView == nullptr) return 0;
    CImageList* large = g_listView->GetImageList(LVSIL_NORMAL);
    CImageList* small = g_listView->GetImageList(LVSIL_SMALL);
    if (large == nullptr || small == nullptr) return 0;
    const std::shared_ptr<const std::string> bytes = SiteIconOf(url);
    if (bytes == nullptr) return 0;
    SiteIcons& icons = Icons();
    // Other image lists mean the remembered indexes point at nothing known, so they are dropped.
    if (icons.images != large) {
        icons.images = large;
        icons.imageOf.clear();
    }
    const std::string site = icons::SiteOf(url);
    if (const auto it = icons.imageOf.find(site); it != icons.imageOf.end()) return it->second;
    const HICON picture = AddBytesPicture(bytes);
    // One index must name the same picture in both lists. If the large list puts it at 5 and the
    // small one holds 3 images, two copies of the small list's image 0 fill places 3 and 4 before
    // the picture goes in at 5.
    const int image = large->Add(picture);
    while (small->GetImageCount() < image) small->Add(small->Icon(0));
    small->Add(picture);
    icons.imageOf.emplace(site, image);
    return image;
}

void RememberSiteIcons() {
    Load();
}

bool WriteRememberedSiteIcons() {
    // Takes the map as it is, without loading: after the key has been cleared, a load would find
    // nothing to write back.
    const SiteIcons& icons = Icons();
    if (icons.bySite.empty()) return true;
    OpenedKey key(HKEY_CURRENT_USER, kIconsKey);
    if (key.get() == nullptr) return false;
    for (const auto& [site, bytes] : icons.bySite) {
        if (RegSetValueExA(key.get(), site, 0, REG_BINARY, bytes->data(),
                           static_cast<DWORD>(bytes->size())) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

// The waiting icons stay listed, so a writer still pending can store them.
void ForgetLoadedSiteIcons() {
    SiteIcons& icons = Icons();
    icons.loaded = false;
    icons.bySite.clear();
    icons.imageOf.clear();
}

void ResetSiteIcons() {
    Icons() = SiteIcons{};
    ResetBytesPictures();
}
