// The Chromium family: profile folders of every browser and install, and the Bookmarks file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "interchange/browsers.h"
#include "interchange/text.h"
#include "interchange_test.h"

namespace interchange {
namespace {

namespace fs = std::filesystem;

// As Chromium writes it: checksum, roots with their own names, ids, dates and GUIDs.
constexpr const char* kBookmarks = R"json({
   "checksum": "0f3a6a4a1c9e1b8a1b3f3f5a3a2c1d4e",
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13350000000000000", "guid": "00000000-0000-4000-a000-000000000001",
            "id": "5", "meta_info": { "power_bookmark_meta": "" },
            "name": "Chromium", "type": "url", "url": "https://www.chromium.org/"
         }, {
            "children": [ {
               "children": [ {
                  "id": "9", "name": "Deepest", "type": "url", "url": "https://deep.example/"
               } ],
               "id": "8", "name": "Reviews", "type": "folder"
            }, {
               "id": "7", "name": "", "type": "url", "url": "https://tracker.example/?q=a&b=\u00e9"
            }, {
               "id": "10", "name": "Tool", "type": "url", "url": "javascript:alert(1)"
            } ],
            "date_added": "13350000000000000", "id": "6", "name": "Work", "type": "folder"
         } ],
         "date_added": "13350000000000000", "id": "1", "name": "Bookmarks bar", "type": "folder"
      },
      "other": {
         "children": [ {
            "children": [ ], "id": "12", "name": "Nothing here", "type": "folder"
         }, {
            "id": "11", "name": "Другое", "type": "url", "url": "https://ru.example/"
         } ],
         "id": "2", "name": "Other bookmarks", "type": "folder"
      },
      "synced": {
         "children": [ { "id": "13", "name": "Phone", "type": "url", "url": "https://m.example/" } ],
         "id": "3", "name": "", "type": "folder"
      }
   },
   "version": 1
})json";

TEST(ChromiumBookmarks, RootsAreTopFoldersAndFoldersArePaths) {
    const LinkSet read = ParseChromiumBookmarks(kBookmarks);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.origin, Origin::Chromium);
    const std::vector<LinkGroup> expected = {
        {"Bookmarks bar", false, {{"Chromium", "https://www.chromium.org/"}}},
        {"Bookmarks bar / Work",
         false,
         {{"https://tracker.example/?q=a&b=é", "https://tracker.example/?q=a&b=é"}}},
        {"Bookmarks bar / Work / Reviews", false, {{"Deepest", "https://deep.example/"}}},
        {"Other bookmarks", false, {{"Другое", "https://ru.example/"}}},
        // A root without a name of its own gets the one Chromium shows.
        {"Mobile bookmarks", false, {{"Phone", "https://m.example/"}}},
    };
    EXPECT_EQ(read.groups, expected);
}

TEST(ChromiumBookmarks, MalformedFilesAreErrors) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "[";
    const std::string cases[] = {
        "",
        "{\"roots\": {\"bookmark_bar\": {\"children\": [",
        "[1, 2, 3]",
        "{\"version\": 1}",
        "{\"roots\": 5}",
        "{\"roots\": {\"other\": {\"name\": \"\xFF\xFE\"}}}",
        deep,
    };
    for (const std::string& bytes : cases) {
        const LinkSet read = ParseChromiumBookmarks(bytes);
        EXPECT_EQ(read.status, ReadStatus::Malformed) << bytes.substr(0, 60);
        EXPECT_FALSE(read.error.empty());
    }
    // Odd types where names and children belong are passed over, not thrown at.
    const LinkSet odd = ParseChromiumBookmarks(
        R"({"roots": {"bookmark_bar": {"name": 7, "children": [1, "x", {"type": "url",
            "url": 5}, {"type": "url", "url": "https://ok.example/", "name": null},
            {"type": "folder", "children": {"a": 1}}]}, "other": []}})");
    ASSERT_TRUE(odd.ok());
    const std::vector<LinkGroup> expected = {
        {"Bookmarks bar", false, {{"https://ok.example/", "https://ok.example/"}}}};
    EXPECT_EQ(odd.groups, expected);
}

TEST(ChromiumProfiles, EveryBrowserAndInstallInProfileOrder) {
    std::string pattern = (fs::temp_directory_path() / "vellumark-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path home(pattern);
    const auto profile = [&](const std::string& folder) {
        fs::create_directories(home / folder);
        std::ofstream(home / folder / "Bookmarks") << kBookmarks;
    };
    profile(".config/chromium/Profile 10");
    profile(".config/chromium/Profile 2");
    profile(".config/chromium/Default");
    fs::create_directories(home / ".config/chromium/System Profile");
    fs::create_directories(home / ".config/chromium/Crashpad");
    profile(".config/google-chrome/Profile 1");
    profile(".config/BraveSoftware/Brave-Browser/Default");
    profile(".config/microsoft-edge/Default");
    profile(".config/vivaldi/Default");
    profile(".var/app/org.chromium.Chromium/config/chromium/Default");
    profile("snap/chromium/common/chromium/Default");

    const std::vector<BrowserProfile> found = FindChromiumProfiles(home.string());
    std::vector<std::string> labels;
    for (const BrowserProfile& p : found) {
        labels.push_back(p.label);
        EXPECT_EQ(p.browser, Browser::Chromium);
        EXPECT_TRUE(ReadBrowserBookmarks(p).ok()) << p.bookmarks;
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{
                  "Chromium (Default)", "Chromium (Profile 2)", "Chromium (Profile 10)",
                  "Chrome (Profile 1)", "Brave (Default)", "Edge (Default)", "Vivaldi (Default)",
                  "Chromium (Default, flatpak)", "Chromium (Default, snap)"}));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].bookmarks, (home / ".config/chromium/Default/Bookmarks").string());
    EXPECT_EQ(FindBrowserProfiles(home.string()).size(), found.size());
    EXPECT_EQ(ReadChromiumBookmarks((home / "absent").string()).status, ReadStatus::CannotRead);
    fs::remove_all(home);
}

// 3,000 folders each inside the last, named by 20 two-byte letters, under a root of this
// name; a link near the top and one at the bottom.
std::string DeepTree(const std::string& rootName, const std::string& letters) {
    std::string json = R"({"roots": {"other": {"name": ")" + rootName + R"(", "children": [)";
    for (int i = 0; i < 3000; ++i) {
        json += R"({"type": "folder", "name": ")" + letters + R"(", "children": [)";
        if (i == 1) {
            json += R"({"type": "url", "name": "Near the top", "url": "https://top.example/"},)";
        }
    }
    json += R"({"type": "url", "name": "Bottom", "url": "https://bottom.example/"})";
    for (int i = 0; i < 3000; ++i) json += "]}";
    return json + "]}}}";
}

TEST(ChromiumBookmarks, DeepFoldersKeepShortPaths) {
    std::string letters;
    for (int i = 0; i < 20; ++i) letters += "é";
    // Under "Other" the 256th byte of a path falls inside a letter: the path is cut before it.
    std::string whole = "Other";
    for (int i = 0; i < 3000; ++i) whole += " / " + letters;
    const LinkSet read = ParseChromiumBookmarks(DeepTree("Other", letters));
    ASSERT_TRUE(read.ok()) << read.error;
    for (const LinkGroup& group : read.groups) EXPECT_TRUE(text::IsValidUtf8(group.name));
    const std::vector<LinkGroup> expected = {
        {"Other / " + letters + " / " + letters, false, {{"Near the top", "https://top.example/"}}},
        {whole.substr(0, 255), false, {{"Bottom", "https://bottom.example/"}}}};
    EXPECT_EQ(read.groups, expected);

    // A root's own name of a megabyte is cut too, and is every folder's path then.
    const std::string longName(1 << 20, 'b');
    const LinkSet longRoot = ParseChromiumBookmarks(DeepTree(longName, letters));
    ASSERT_TRUE(longRoot.ok()) << longRoot.error;
    const std::vector<LinkGroup> expectedLong = {
        {longName.substr(0, 256),
         false,
         {{"Near the top", "https://top.example/"}, {"Bottom", "https://bottom.example/"}}}};
    EXPECT_EQ(longRoot.groups, expectedLong);
}

TEST(ChromiumBookmarks, OnlyARegularFileOfBoundedSizeIsRead) {
    std::string pattern = (fs::temp_directory_path() / "vellumark-chromium-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder(pattern);
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: it takes no room on the disk, but a reader that reads it whole takes 200 MB.
    const fs::path huge = folder / "huge";
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 200 << 20), 0);
    ::close(fd);
    const fs::path small = folder / "Bookmarks";
    std::ofstream(small) << kBookmarks;

    const struct {
        fs::path file;
        ReadStatus status;
        std::string error;
    } cases[] = {
        {fifo, ReadStatus::CannotRead, "The bookmark file is not a regular file."},
        {folder, ReadStatus::CannotRead, "The bookmark file is not a regular file."},
        {huge, ReadStatus::CannotRead, "The bookmark file is larger than 128 MB."},
        {folder / "absent", ReadStatus::CannotRead, "The bookmark file cannot be read."},
        {small, ReadStatus::Ok, ""},
    };
    for (const auto& c : cases) {
        const long before = interchange_test::PeakMegabytes();
        const LinkSet read = interchange_test::WithinSeconds(
            10, [&] { return ReadChromiumBookmarks(c.file.string()); }, c.file.string());
        EXPECT_EQ(read.status, c.status) << c.file;
        EXPECT_EQ(read.error, c.error) << c.file;
        EXPECT_LT(interchange_test::PeakMegabytes() - before, 100) << c.file;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace interchange
