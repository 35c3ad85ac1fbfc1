// CText reads like a std::string, keeps every byte, and shares the bytes of its copies; the
// pool's texts outlive the pool; CGroupText counts every change of a group.

#include "model/text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "model/collection.h"

namespace {

// The lengths 15 and 16 lie on both sides of the step where OnHeap() turns true; the empty text,
// the embedded zero and the bytes above 0x7f check that size() doesn't depend on the content.
TEST(Text, KeepsEveryByteOfAnyLengthAndEndsInAZero) {
    // The length 3 must be given: from the literal alone the string would stop at the zero and
    // hold just "a".
    const std::string embeddedZero("a\0b", 3);
    for (const std::string& text :
         {std::string(), std::string("x"), std::string(15, 'q'), std::string(16, 'r'),
          std::string(70, 'u'), std::string(300000, 'l'), embeddedZero,
          std::string("caf\xc3\xa9 \x80\xff")}) {
        const CText made(text);
        EXPECT_EQ(made.size(), text.size());
        EXPECT_EQ(std::string(made), text);
        EXPECT_EQ(made.c_str()[made.size()], '\0');
        EXPECT_EQ(made.OnHeap(), text.size() > 15) << text.size();
        EXPECT_EQ(made.empty(), text.empty());
    }
}

TEST(Text, CopiesShareTheirBytesAndAssignmentMakesANewText) {
    CText a(std::string(40, 'a'));
    CText b = a;
    // Equal pointers, not just equal bytes, show that the copy shares its storage; at 40 bytes the
    // text is past the 15 that stay off the heap.
    EXPECT_EQ(a.data(), b.data());
    b = "another text that is long enough";
    EXPECT_EQ(a, std::string(40, 'a'));
    EXPECT_EQ(b, "another text that is long enough");
    CText moved = std::move(b);
    EXPECT_TRUE(b.empty());  // NOLINT(bugprone-use-after-move): a moved text is empty
    EXPECT_EQ(moved, "another text that is long enough");
    // "another " is 8 bytes, so the new value starts at "text". The source is taken from the very
    // object being assigned to.
    moved = moved.substr(8);  // from a part of itself
    EXPECT_EQ(moved, "text that is long enough");
    a += "!";
    EXPECT_EQ(a.size(), 41u);
    a.clear();
    EXPECT_TRUE(a.empty());
}

TEST(Text, ComparesAndJoinsLikeAString) {
    const CText text("News");
    const std::string news = "News";
    EXPECT_TRUE(text == "News");
    EXPECT_TRUE(text == news);
    EXPECT_TRUE(news == text);
    EXPECT_TRUE(text != "news");
    EXPECT_TRUE(text < "Nz");
    EXPECT_TRUE("Alpha" < text);
    // As a signed char 0xff would be -1 and sort before 'a' (97); as an unsigned byte it is 255
    // and sorts after it.
    EXPECT_TRUE(CText("\xff") > CText("a")) << "bytes compare unsigned";
    EXPECT_EQ(text + "@" + text, "News@News");
    EXPECT_EQ("<" + text + '>', "<News>");
    EXPECT_EQ(news + text, "NewsNews");
    const std::string_view view = text;
    EXPECT_EQ(view, "News");
    EXPECT_EQ(text.find("ws"), 2u);
    std::map<std::string, int> byName{{text, 1}};
    EXPECT_EQ(byName.count(text), 1u);
    // The two equal texts are built separately, so they fold into one element only if equal texts
    // also hash equally.
    std::unordered_set<CText> set{text, CText(news)};
    EXPECT_EQ(set.size(), 1u);
    EXPECT_TRUE(std::tie(text, news) < std::tie(text, "Zulu"));
}

TEST(TextPool, ItsTextsOutliveThePoolAndItsChunks) {
    std::vector<CText> kept;
    {
        CTextPool pool;
        for (int i = 0; i < 20000; ++i)
            kept.push_back(pool.Make("https://example.org/" + std::to_string(i) + "/page"));
        kept.push_back(pool.Make("short"));
        kept.push_back(pool.Make(std::string(100000, 'w')));  // too long to pool
    }
    // Text i was pushed at index i, so the index alone gives the expected address. The step of 997
    // samples 21 of the 20000.
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(kept[i], "https://example.org/" + std::to_string(i) + "/page");
    EXPECT_EQ(kept[20000], "short");
    EXPECT_EQ(kept[20001].size(), 100000u);
    // Copies keep a chunk when its other texts are gone.
    const CText survivor = kept[5];
    kept.clear();
    EXPECT_EQ(survivor, "https://example.org/5/page");
}

TEST(GroupText, EveryChangeOfABookmarksGroupIsCounted) {
    CBookmarkArray bookmarks{{"http://a/", "A", "News"}, {"http://b/", "B", "Work"}};
    // Only a difference in the counter is checked, not its size, so a swap or an erase may count
    // more than once.
    const auto changed = [](auto&& change) {
        const std::uint64_t before = CGroupText::Changes();
        change();
        return CGroupText::Changes() != before;
    };
    EXPECT_TRUE(changed([&] { bookmarks[0].m_group = "Work"; }));
    EXPECT_TRUE(changed([&] { bookmarks[0].m_group = std::string("Mail"); }));
    EXPECT_TRUE(changed([&] { std::swap(bookmarks[0], bookmarks[1]); }));
    // The steps build on each other: this leaves one bookmark, and the push_back below makes it
    // two again, so that bookmarks[1] exists for the clear().
    EXPECT_TRUE(changed([&] { bookmarks.erase(bookmarks.begin()); }));
    EXPECT_TRUE(changed([&] { bookmarks.push_back({"http://c/", "C", "News"}); }));
    EXPECT_TRUE(changed([&] { bookmarks[1].m_group.clear(); }));
    EXPECT_FALSE(changed([&] { bookmarks[0].m_url = "http://d/"; }));
    EXPECT_FALSE(changed([&] { (void)(bookmarks[0].m_group == "News"); }));
}

}  // namespace
