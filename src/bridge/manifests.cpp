// The browsers' places, as each documents them for native messaging hosts.

#include "bridge/manifests.h"

#include <nlohmann/json.hpp>

namespace bridge {

// Lists the folders where browsers may live and builds the manifest put there, doing string work
// only: nothing here looks at the disk, so a returned place may not exist. BrowserPlaces gives
// three Firefox places first, then those of the Chromium family. Each place's firefox flag is what
// a caller passes to ManifestText to get the matching form, and ManifestFileName names the file
// inside manifestFolder.
std::vector<BrowserPlace> BrowserPlaces(const std::string& home, const std::string& configHome) {
    struct Chromium {
        const char* label;
        const char* key;
        const char* folder;   // below the configuration folder
        const char* flatpak;  // the Flatpak's application id
        const char* snap;     // the Snap's folder below ~/snap, or nullptr
    };
    static const Chromium chromiums[] = {
        {"Chromium", "chromium", "chromium", "org.chromium.Chromium", "chromium/common/chromium"},
        {"Google Chrome", "chrome", "google-chrome", "com.google.Chrome", nullptr},
        {"Brave", "brave", "BraveSoftware/Brave-Browser", "com.brave.Browser",
         "brave/current/.config/BraveSoftware/Brave-Browser"},
        {"Vivaldi", "vivaldi", "vivaldi", "com.vivaldi.Vivaldi", nullptr},
        {"Microsoft Edge", "edge", "microsoft-edge", "com.microsoft.Edge", nullptr},
    };
    std::vector<BrowserPlace> places;
    const std::string mozilla = "/.mozilla/native-messaging-hosts";
    places.push_back({"Firefox", "firefox", true, home + "/.mozilla", home + mozilla});
    places.push_back({"Firefox (Flatpak)", "firefox-flatpak", true,
                      home + "/.var/app/org.mozilla.firefox/.mozilla",
                      home + "/.var/app/org.mozilla.firefox" + mozilla});
    places.push_back({"Firefox (Snap)", "firefox-snap", true,
                      home + "/snap/firefox/common/.mozilla",
                      home + "/snap/firefox/common" + mozilla});
    for (const Chromium& browser : chromiums) {
        const std::string folder = browser.folder;
        places.push_back({browser.label, browser.key, false, configHome + "/" + folder,
                          configHome + "/" + folder + "/NativeMessagingHosts"});
        // A Flatpak's configuration lies in its own folder below home, so configHome plays no part
        // here. With home "/home/u", Chromium gives
        // "/home/u/.var/app/org.chromium.Chromium/config/chromium".
        const std::string flatpak = home + "/.var/app/" + browser.flatpak + "/config/" + folder;
        places.push_back({std::string(browser.label) + " (Flatpak)",
                          std::string(browser.key) + "-flatpak", false, flatpak,
                          flatpak + "/NativeMessagingHosts"});
        // A null snap means no Snap place is listed; testing it first matters, as a null pointer
        // must not be joined to a string.
        if (browser.snap != nullptr) {
            const std::string snap = home + "/snap/" + browser.snap;
            places.push_back({std::string(browser.label) + " (Snap)",
                              std::string(browser.key) + "-snap", false, snap,
                              snap + "/NativeMessagingHosts"});
        }
    }
    return places;
}

std::string ManifestText(bool firefox, std::string_view hostPath) {
    nlohmann::ordered_json manifest = {
        {"name", kHostName},
        {"description", "Vellumark: add and find bookmarks from the browser"},
        {"path", hostPath},
        {"type", "stdio"},
    };
    if (firefox) {
        // The braces make a list of one string, not a bare string. Only one of the two allowed_
        // keys is written.
        manifest["allowed_extensions"] = {kFirefoxExtensionId};
    } else {
        manifest["allowed_origins"] = {"chrome-extension://" + std::string(kChromiumExtensionId) +
                                       "/"};
    }
    // With replace, a host path that is not UTF-8 yields U+FFFD in the text; the library's default
    // handler would throw instead.
    return manifest.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string ManifestFileName() {
    return std::string(kHostName) + ".json";
}

}  // namespace bridge
