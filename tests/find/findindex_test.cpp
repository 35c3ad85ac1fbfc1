// Find over a small collection: which bookmarks match a query, in which order, and that an
// index brought up to date after changes answers like one built afresh.

#include "find/findindex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using vmfind::FindIndex;
using vmfind::FindMatch;
using vmfind::MatchCountText;

constexpr int kUnlisted = FindMatch::kNoListedGroup;

std::vector<std::size_t> Indexes(const std::vector<FindMatch>& matches) {
    std::vector<std::size_t> indexes;
    for (const FindMatch& match : matches) indexes.push_back(match.bookmark);
    return indexes;
}

class FindTest : public testing::Test {
  protected:
    CStringArray groups{"Work", "Travel", "Reading"};
    CBookmarkArray bookmarks{
        {"https://www.bahn.de/fahrplan", "Deutsche Bahn Fahrplan", "Travel"},  // 0
        {"https://cafe.example.org/menu", "Café Straße", "Reading"},           // 1
        {"https://intranet.example.com/wiki", "Team wiki", "Work"},            // 2
        {"https://www.example.com/STRASSE", "Street names", "Work"},           // 3
        {"http://old.example.net/", "Forgotten", "Archive"},                   // 4
        {"https://fi.example.org/", "\xEF\xAC\x81nancial news", "reading"},    // 5
        {"http://win.example.com/",
         "Caf\xE9 Stra\xDF"
         "e (set file from Windows)",
         "Travel"},                                       // 6
        {"https://maps.example.com/", "Maps", "travel"},  // 7
    };
    FindIndex index{bookmarks, groups};
};

TEST_F(FindTest, EveryWordMustOccurInTheNameTheAddressOrTheGroup) {
    const struct {
        const char* query;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"cafe STRASSE", {6, 1}},  // 6 is Windows-1252; 3 has "strasse" only
        {"café straße", {6, 1}},
        {"strasse street", {3}},  // one word in the name, the other in the address
        {"fin", {5}},             // the ligature
        {"travel maps", {7}},     // group name and bookmark name
        {"travel", {0, 6, 7}},    // the group's name matches all its bookmarks
        {"ARCHIVE", {4}},
        {"example wiki", {2}},
        {"bahn nothing", {}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Indexes(index.Find(c.query)), c.expected) << c.query;
    }
}

TEST_F(FindTest, WordsAreSplitAtAnyWhiteSpace) {
    EXPECT_EQ(Indexes(index.Find("  travel\tmaps\n")), (std::vector<std::size_t>{7}));
    EXPECT_EQ(Indexes(index.Find("travel\xC2\xA0maps")), (std::vector<std::size_t>{7}));
    EXPECT_EQ(Indexes(index.Find("travel\xE3\x80\x80maps")), (std::vector<std::size_t>{7}));
    EXPECT_EQ(Indexes(index.Find("travel\xE2\x80\xA8maps")), (std::vector<std::size_t>{7}));
}

TEST_F(FindTest, AQueryWithoutWordsFindsNothing) {
    EXPECT_TRUE(index.Find("").empty());
    EXPECT_TRUE(index.Find(" \t ").empty());
    EXPECT_TRUE(index.Find("\xC2\xAD").empty());  // a soft hyphen alone folds to nothing
}

TEST_F(FindTest, AMatchNeverRunsFromTheNameIntoTheAddress) {
    const CBookmarkArray joined{{"bar", "foo", "Work"}};
    const FindIndex small(joined, groups);
    EXPECT_EQ(small.Find("foo").size(), 1u);
    EXPECT_EQ(small.Find("bar").size(), 1u);
    EXPECT_TRUE(small.Find("foobar").empty());
    EXPECT_TRUE(small.Find("barfoo").empty());
    EXPECT_TRUE(small.Find("barwork").empty());
}

TEST_F(FindTest, OrderedByListedGroupThenCollectionOrderUnlistedLast) {
    const std::vector<FindMatch> all = index.Find("example");
    const std::vector<FindMatch> expected{
        {2, 0},         {3, 0},  // Work
        {6, 1},         {7, 1},  // Travel, "travel" listed under it ignoring ASCII case
        {1, 2},         {5, 2},  // Reading
        {4, kUnlisted},          // Archive is no group
    };
    EXPECT_EQ(all, expected);
}

TEST_F(FindTest, AGroupNameListedTwiceTakesItsFirstEntry) {
    groups = {"B", "a", "A"};
    bookmarks = {{"u1", "x", "A"}, {"u2", "x", "b"}};
    index.Update(bookmarks, groups);
    EXPECT_EQ(index.Find("x"), (std::vector<FindMatch>{{1, 0}, {0, 1}}));
}

// The window's list folds only A to Z, so "ÉTÉ" is not listed under "été"; Find still folds it.
TEST_F(FindTest, ListingFoldsOnlyAsciiWhileMatchingFoldsAll) {
    groups = {"\xC3\xA9t\xC3\xA9"};
    bookmarks = {{"u1", "one", "\xC3\x89T\xC3\x89"}, {"u2", "two", "\xC3\xA9T\xC3\xA9"}};
    index.Update(bookmarks, groups);
    EXPECT_EQ(index.Find("ete"), (std::vector<FindMatch>{{1, 0}, {0, kUnlisted}}));
}

TEST_F(FindTest, HangulSyllableFoundByItsStart) {
    bookmarks = {{"u", "\xEA\xB0\x81", "Work"}};  // gak
    index.Update(bookmarks, groups);
    EXPECT_EQ(index.Find("\xEA\xB0\x80").size(), 1u);  // ga
}

TEST_F(FindTest, EmptyCollection) {
    index.Update({}, groups);
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_TRUE(index.Find("work").empty());
}

// The search tries sixteen places at a time: a word must be found at every place of a long
// text, across those blocks and at the very end, and a near miss nowhere.
TEST(FindSearch, FindsAWordAtEveryPlaceOfALongText) {
    const CStringArray groups{"G"};
    for (const std::string word : {"q", "qz", "qxz", "qxyz", "qwertyuiopasdfghjz"}) {
        std::string nearMiss = word;
        nearMiss[nearMiss.size() / 2] = 'k';
        for (std::size_t place = 0; place + word.size() <= 70; ++place) {
            std::string name(70, 'a');
            name.replace(place, word.size(), word);
            const FindIndex index(CBookmarkArray{{"u", name, "G"}}, groups);
            EXPECT_EQ(index.Find(word).size(), 1u) << word << " at " << place;
            EXPECT_TRUE(index.Find(nearMiss).empty()) << nearMiss << " at " << place;
        }
    }
}

TEST(MatchCount, Text) {
    EXPECT_EQ(MatchCountText(0), "No match");
    EXPECT_EQ(MatchCountText(1), "1 match");
    EXPECT_EQ(MatchCountText(2), "2 matches");
    EXPECT_EQ(MatchCountText(100000), "100000 matches");
}

// Random commands on a collection: after each, the index brought up to date must answer every
// query exactly as one built afresh from the collection.
TEST(FindUpdate, AnswersLikeAFreshIndexAfterEveryKindOfChange) {
    std::mt19937 random(20240611);
    const std::vector<std::string> words{"alpha",  "Beta",  "GAMMA",        "café",
                                         "Straße", "delta", "\xEF\xAC\x81", "x"};
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    CStringArray groups{"Work", "Travel", "Reading", "Caf\xC3\xA9"};
    const auto newBookmark = [&] {
        return CBookmark{"https://" + pick(words) + ".example/" + pick(words),
                         pick(words) + " " + pick(words), pick(groups)};
    };
    CBookmarkArray bookmarks;
    for (int i = 0; i < 60; ++i) bookmarks.push_back(newBookmark());
    FindIndex index(bookmarks, groups);
    const std::vector<std::string> queries{"alpha",  "beta gamma", "cafe",          "strasse fi",
                                           "work x", "travel",     "reading delta", "example"};

    for (int step = 0; step < 300; ++step) {
        const auto at = [&](std::size_t size) {
            return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
        };
        switch (random() % 7) {
            case 0:  // add at the end
                bookmarks.push_back(newBookmark());
                break;
            case 1:  // delete one
                if (!bookmarks.empty()) bookmarks.erase(bookmarks.begin() + at(bookmarks.size()));
                break;
            case 2:  // edit a name or an address
                if (!bookmarks.empty()) {
                    CBookmark& b = bookmarks[at(bookmarks.size())];
                    (random() % 2 == 0 ? b.m_name : b.m_url) = pick(words) + pick(words);
                }
                break;
            case 3:  // move to another group
                if (!bookmarks.empty()) bookmarks[at(bookmarks.size())].m_group = pick(groups);
                break;
            case 4:  // insert a copy of one elsewhere, as a merge may
                if (!bookmarks.empty()) {
                    const CBookmark copy = bookmarks[at(bookmarks.size())];
                    bookmarks.insert(bookmarks.begin() + at(bookmarks.size()), copy);
                }
                break;
            case 5:  // rename or reorder the groups
                if (random() % 2 == 0) {
                    groups[at(groups.size())] = pick(words);
                } else {
                    std::swap(groups[at(groups.size())], groups[at(groups.size())]);
                }
                break;
            case 6:  // delete a whole stretch, as Delete Group does
                if (bookmarks.size() > 4) {
                    const std::size_t from = at(bookmarks.size() - 3);
                    bookmarks.erase(bookmarks.begin() + from, bookmarks.begin() + from + 3);
                }
                break;
        }
        index.Update(bookmarks, groups);
        const FindIndex fresh(bookmarks, groups);
        ASSERT_EQ(index.Size(), bookmarks.size());
        for (const std::string& query : queries) {
            ASSERT_EQ(index.Find(query), fresh.Find(query)) << "step " << step << ": " << query;
        }
    }
}

}  // namespace
