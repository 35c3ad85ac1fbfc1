// The translation hook of res/: English without a translator, a template translated before its
// pieces go in, and the plural form the number picks.

#include "res/translation.h"

#include <gtest/gtest.h>

#include <string>

#include "res/browsertexts.h"
#include "res/displaytexts.h"

namespace {

// A translator that knows two templates, and records what it was asked.
std::string g_asked;
std::string Pirate(const char* english, long n) {
    g_asked += std::string(english) + "|";
    const std::string text = english;
    if (text == "%1 in %2") return "%2 be holdin' %1";
    if (text == "%n bookmarks") return n == 1 ? "one treasure (%n)" : "%n treasures";
    return "";
}

class TranslationHook : public ::testing::Test {
  protected:
    void TearDown() override { res::SetTranslator(nullptr); }
};

TEST_F(TranslationHook, WithoutATranslatorEveryTextIsTheEnglishOne) {
    EXPECT_EQ(res::Tr("&File"), "&File");
    EXPECT_EQ(res::displaytext::Counts(1, "News"), "1 bookmark in News");
    EXPECT_EQ(res::displaytext::CountsWithTotal(0, "News", 2),
              "0 bookmarks in News, 2 bookmarks in all");
    EXPECT_EQ(res::browsertext::AskAddLinks(1, 3), "Add 1 link in 3 groups?");
}

TEST_F(TranslationHook, TheTemplateIsTranslatedBeforeThePiecesGoIn) {
    res::SetTranslator(&Pirate);
    g_asked.clear();
    // A group named like a template, or holding %1, is never translated or filled again.
    EXPECT_EQ(res::displaytext::Counts(1, "%1 in %2"), "%1 in %2 be holdin' one treasure (1)");
    EXPECT_EQ(g_asked, "%n bookmarks|%1 in %2|");
    EXPECT_EQ(res::displaytext::Counts(7, "News"), "News be holdin' 7 treasures");
    // What the translator does not know stays English.
    EXPECT_EQ(res::Tr("&File"), "&File");
    EXPECT_EQ(res::browsertext::HoldsNoLinks("a.html"), "a.html holds no links.");
}

TEST(Fill, PutsEachPieceInOnceAndLeavesTheRest) {
    struct Case {
        const char* pattern;
        std::string want;
    };
    const Case cases[] = {
        {"%1 and %2", "a%2 and b"}, {"%2 before %1", "b before a%2"},
        {"%1%1", "a%2a%2"},         {"%3 has no piece, 100% stays", "%3 has no piece, 100% stays"},
        {"ends in %", "ends in %"},
    };
    for (const Case& c : cases) EXPECT_EQ(res::Fill(c.pattern, {"a%2", "b"}), c.want) << c.pattern;
}

}  // namespace
