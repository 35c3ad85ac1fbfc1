#pragma once
// Where each browser looks for a native messaging host's manifest, and what the manifest says.
// The window's Connect Browsers writes them for the browsers the user ticks.

#include <string>
#include <string_view>
#include <vector>

namespace bridge {

// The host's name as browsers know it; its manifest is this name with ".json".
inline constexpr std::string_view kHostName = "org.tarvossen.vellumark";
// The extension's ids: Firefox's from browser_specific_settings, the Chromium family's from
// the public key in the extension's manifest.
inline constexpr std::string_view kFirefoxExtensionId = "vellumark@tarvossen.org";
inline constexpr std::string_view kChromiumExtensionId = "gckcnkkcjobjplllhnooedbjkfkipjhj";

struct BrowserPlace {
    std::string label;           // "Chromium", "Firefox (Flatpak)"...
    std::string key;             // "chromium", "firefox-flatpak"... (for settings and tests)
    bool firefox = false;        // Firefox's manifest form, else the Chromium family's
    std::string profileFolder;   // the browser is there when this folder exists
    std::string manifestFolder;  // where its manifest goes
};

// Every place the known browsers may live under home, the Chromium family's plain installs
// under configHome ($XDG_CONFIG_HOME, or ~/.config), each with its Flatpak and Snap places.
std::vector<BrowserPlace> BrowserPlaces(const std::string& home, const std::string& configHome);

// The manifest for the host program at hostPath, in the browser's form.
std::string ManifestText(bool firefox, std::string_view hostPath);

// The manifest's file name.
std::string ManifestFileName();

}  // namespace bridge
