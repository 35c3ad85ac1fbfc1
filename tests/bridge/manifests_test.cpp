// The manifests: each browser's place and the two forms of the manifest.

#include "bridge/manifests.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

namespace {

// Checks the table of browser folders and the manifest text against fixed expected strings,
// without touching the disk. The first test builds the places from a home folder and a
// configuration folder and looks them up by key; the second parses the manifest as JSON, so that
// the order of fields and the spacing do not matter.
TEST(BrowserManifests, PlacesOfEveryBrowserWithFlatpakAndSnap) {
    const auto places = bridge::BrowserPlaces("/home/u", "/home/u/.config");
    std::set<std::string> keys;
    for (const auto& place : places) {
        EXPECT_TRUE(keys.insert(place.key).second) << place.key;
        EXPECT_TRUE(place.manifestFolder.starts_with("/home/u/")) << place.key;
    }
    auto folder = [&](const std::string& key) {
        for (const auto& place : places) {
            if (place.key == key) return place.manifestFolder;
        }
        // An unknown key gives an empty string, so a browser missing from the table fails its
        // comparison instead of stopping the test.
        return std::string();
    };
    EXPECT_EQ(folder("firefox"), "/home/u/.mozilla/native-messaging-hosts");
    EXPECT_EQ(folder("firefox-flatpak"),
              "/home/u/.var/app/org.mozilla.firefox/.mozilla/native-messaging-hosts");
    EXPECT_EQ(folder("firefox-snap"),
              "/home/u/snap/firefox/common/.mozilla/native-messaging-hosts");
    EXPECT_EQ(folder("chromium"), "/home/u/.config/chromium/NativeMessagingHosts");
    EXPECT_EQ(folder("chromium-snap"),
              "/home/u/snap/chromium/common/chromium/NativeMessagingHosts");
    EXPECT_EQ(folder("chrome"), "/home/u/.config/google-chrome/NativeMessagingHosts");
    EXPECT_EQ(folder("brave"), "/home/u/.config/BraveSoftware/Brave-Browser/NativeMessagingHosts");
    EXPECT_EQ(folder("vivaldi-flatpak"),
              "/home/u/.var/app/com.vivaldi.Vivaldi/config/vivaldi/NativeMessagingHosts");
    EXPECT_EQ(folder("edge"), "/home/u/.config/microsoft-edge/NativeMessagingHosts");
    // A configuration folder outside the home shows that Chromium's place follows the second
    // argument. The index makes the order of the table count here: Chromium must stay the fourth
    // entry.
    EXPECT_EQ(bridge::BrowserPlaces("/h", "/x/conf")[3].manifestFolder,
              "/x/conf/chromium/NativeMessagingHosts");
}

TEST(BrowserManifests, FirefoxAndChromiumForms) {
    const auto firefox =
        nlohmann::json::parse(bridge::ManifestText(true, "/usr/bin/vellumark-bridge"));
    EXPECT_EQ(firefox["name"], "org.tarvossen.vellumark");
    EXPECT_EQ(firefox["type"], "stdio");
    EXPECT_EQ(firefox["path"], "/usr/bin/vellumark-bridge");
    // A braced list makes a JSON array, so the field has to be a list even with one extension in
    // it.
    EXPECT_EQ(firefox["allowed_extensions"], nlohmann::json({"vellumark@tarvossen.org"}));
    EXPECT_FALSE(firefox.contains("allowed_origins"));
    const auto chromium = nlohmann::json::parse(bridge::ManifestText(false, "/opt/v/bridge"));
    EXPECT_EQ(chromium["allowed_origins"],
              nlohmann::json({"chrome-extension://gckcnkkcjobjplllhnooedbjkfkipjhj/"}));
    EXPECT_EQ(bridge::ManifestFileName(), "org.tarvossen.vellumark.json");
}

}  // namespace
