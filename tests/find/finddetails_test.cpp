// Find over the details: a word matches tags and notes as well, "#tag" only bookmarks carrying
// that tag whole (case and accents folded), and a change of the details alone is seen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/findindex.h"

namespace {

std::vector<std::size_t> Found(const vmfind::FindIndex& index, std::string_view query) {
    std::vector<std::size_t> out;
    for (const vmfind::FindMatch& m : index.Find(query)) out.push_back(m.bookmark);
    return out;
}

TEST(FindDetails, WordsMatchTagsAndNotesAndHashMatchesWholeTags) {
    CBookmarkArray bookmarks = {
        CBookmark{"http://a/", "A", "G", CDetailsRef(CDetails{{"News", "Daily"}, "", "", 0, 0})},
        CBookmark{"http://b/", "B", "G",
                  CDetailsRef(CDetails{{"newsletter"}, "read café", "", 0, 0})},
        CBookmark{"http://c/", "news C", "G"},
    };
    vmfind::FindIndex index(bookmarks, {"G"});
    EXPECT_EQ(Found(index, "news"), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(Found(index, "#news"), (std::vector<std::size_t>{0}));
    EXPECT_EQ(Found(index, "#NEWS #daily"), (std::vector<std::size_t>{0}));
    EXPECT_EQ(Found(index, "#news #letter"), (std::vector<std::size_t>{}));
    EXPECT_EQ(Found(index, "cafe"), (std::vector<std::size_t>{1}));
    EXPECT_EQ(Found(index, "#g"), (std::vector<std::size_t>{}));  // a group is no tag
    // Only the details change: the index sees it.
    bookmarks[2].m_details = CDetailsRef(CDetails{{"news"}, "", "", 0, 0});
    index.Update(bookmarks, {"G"});
    EXPECT_EQ(Found(index, "#news"), (std::vector<std::size_t>{0, 2}));
}

// No text can pass for a tag, nor a typed word for the mark a tag is held in: a name of control
// bytes that once looked like one, and a typed control byte before a word of a group's name.
TEST(FindDetails, NoNameOrTypedWordLooksLikeATag) {
    const CBookmarkArray bookmarks = {
        CBookmark{"http://a/", "\x01news\x01", "G"},
        CBookmark{"http://b/", "B", "Work", CDetailsRef(CDetails{{"news"}, "", "", 0, 0})},
    };
    const vmfind::FindIndex index(bookmarks, {"G", "Work"});
    EXPECT_EQ(Found(index, "#news"), (std::vector<std::size_t>{1}));
    EXPECT_EQ(Found(index, "\x01work"), (std::vector<std::size_t>{}));
    EXPECT_EQ(Found(index, "work"), (std::vector<std::size_t>{1}));
}

// A name, address, group or query holding control bytes neither makes a tag nor finds one: a set
// file or the command line may give any bytes.
TEST(FindDetails, TextsHoldingControlBytesMakeNoTag) {
    const CBookmarkArray bookmarks = {
        CBookmark{"http://a/", "fake \x01news\x01 tag", "G"},
        CBookmark{"http://b/\x01x\x01", "B", "\x01y\x01"},
        CBookmark{"http://c/", "C", "G", CDetailsRef(CDetails{{"news"}, "", "", 0, 0})},
    };
    vmfind::FindIndex index(bookmarks, {"G", "\x01y\x01"});
    EXPECT_EQ(Found(index, "#news"), (std::vector<std::size_t>{2}));
    EXPECT_EQ(Found(index, "#x"), (std::vector<std::size_t>{}));
    EXPECT_EQ(Found(index, "#y"), (std::vector<std::size_t>{}));
    // Typed with the byte, a word is matched as it is typed.
    EXPECT_EQ(Found(index, "\x01news\x01"), (std::vector<std::size_t>{0}));
    EXPECT_EQ(Found(index, "\x01y"), (std::vector<std::size_t>{1}));
}

}  // namespace
