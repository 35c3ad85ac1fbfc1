// The Chromium family's Bookmarks file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chromium_bookmarks.h"
#include "interchange/browsers.h"
#include "interchange/text.h"
#include "interchange_test.h"

namespace interchange {
namespace {

TEST(ChromiumBookmarks, RootsAreTopFoldersAndFoldersArePaths) {
    const LinkSet read = ParseChromiumBookmarks(interchange_test::kChromiumBookmarks);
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
    // A hundred thousand open brackets check that extreme nesting ends in an error and not in an
    // exhausted stack.
    for (int i = 0; i < 100000; ++i) deep += "[";
    // The rows cover an empty file, one cut off in the middle, valid JSON of the wrong shape (an
    // array, no roots, roots that is a number), bytes that are not UTF-8, and the deep nesting.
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
        // Only the first 60 bytes are printed, since the nested case would otherwise fill the log.
        EXPECT_EQ(read.status, ReadStatus::Malformed) << bytes.substr(0, 60);
        EXPECT_FALSE(read.error.empty());
    }
    // Odd types where names and children belong are passed over, not thrown at.
    const LinkSet odd = ParseChromiumBookmarks(
        R"({"roots": {"bookmark_bar": {"name": 7, "children": [1, "x", {"type": "url",
            "url": 5}, {"type": "url", "url": "https://ok.example/", "name": null},
            {"type": "folder", "children": {"a": 1}}]}, "other": []}})");
    // One odd value must not cost the rest of the file. The numeric root name falls back to
    // "Bookmarks bar", the link with a null name to its address, and the entry whose url is a
    // number is skipped, which leaves one link.
    ASSERT_TRUE(odd.ok());
    const std::vector<LinkGroup> expected = {
        {"Bookmarks bar", false, {{"https://ok.example/", "https://ok.example/"}}}};
    EXPECT_EQ(odd.groups, expected);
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

}  // namespace
}  // namespace interchange
