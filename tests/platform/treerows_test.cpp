// The tree a list of " / " paths is drawn as: the group selector's drop-down and the dump's rows.

#include "platform/ui/treerows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A row as "  text*": two blanks a level, "*" for a row that chooses an entry.
std::vector<std::string> Drawn(const std::vector<std::string>& entries) {
    std::vector<std::string> drawn;
    for (const TreeRow& row : TreeRows(entries, " / ")) {
        // An entry of -1 marks a heading, a row that exists only because some path runs through
        // it.
        drawn.push_back(std::string(static_cast<std::size_t>(row.depth) * 2, ' ') + row.text +
                        (row.entry != -1 ? "*" : ""));
    }
    return drawn;
}

struct TreeCase {
    const char* why;
    std::vector<std::string> entries;
    std::vector<std::string> drawn;
};

TEST(TreeRows, DrawsPathsAsATree) {
    // A group keeps the place where its name first turns up, even as a mere parent: "Work / Docs"
    // comes first, so "Work" is drawn before "Home". Matching by exact spelling comes before
    // matching without case: "WORK / Docs" goes under "WORK", while "work / Misc" has no exact
    // parent and goes under "Work", the first that fits.
    const std::vector<TreeCase> cases = {
        {"flat names stay flat, in their order", {"News", "Alpha"}, {"News*", "Alpha*"}},
        {"children under their parent, parents first",
         {"Work / Docs", "Home", "Work", "Work / Docs / Old"},
         {"Work*", "  Docs*", "    Old*", "Home*"}},
        {"a missing parent is a heading",
         {"Toolbar / News / Daily"},
         {"Toolbar", "  News", "    Daily*"}},
        {"deep and wide",
         {"A / B / C / D / E", "A / X"},
         {"A", "  B", "    C", "      D", "        E*", "  X*"}},
        {"a part matches its parent ignoring case, and the heading takes the group's spelling",
         {"work / Docs", "Work"},
         {"Work*", "  Docs*"}},
        {"two groups differing in case are two rows; a child prefers its exact spelling",
         {"Work", "WORK", "WORK / Docs", "work / Misc"},
         {"Work*", "  Misc*", "WORK*", "  Docs*"}},
        {"a separator at either end or twice is no split",
         {" / Lead", "Trail / ", "A /  / B", "A"},
         {" / Lead*", "Trail / *", "A /  / B*", "A*"}},
        {"a slash without blanks is part of the name", {"a/b", "a"}, {"a/b*", "a*"}},
        {"nothing", {}, {}},
    };
    for (const TreeCase& c : cases) EXPECT_EQ(Drawn(c.entries), c.drawn) << c.why;
}

TEST(TreeRows, EveryEntryHasOneRowAndParentsComeFirst) {
    // "B / C" makes a heading "B", which "b" then takes over as its own row. The later "B"
    // therefore gets a separate row at the end, and the order below starts with 1 and ends with 5.
    // The "B" under "A" stays a heading and is left out of that order.
    const std::vector<std::string> entries = {"B / C", "b", "A / B / C", "A", "B / C / D", "B"};
    const std::vector<TreeRow> rows = TreeRows(entries, " / ");
    std::vector<int> seen(entries.size(), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Counting, rather than just marking, catches an entry drawn twice as well as one that is
        // lost.
        if (rows[i].entry != -1) ++seen[static_cast<std::size_t>(rows[i].entry)];
        if (rows[i].parent != -1) {
            // A parent's index is always the smaller one, so a single pass from the front can rely
            // on the parent having been handled.
            EXPECT_LT(rows[i].parent, static_cast<int>(i));
            EXPECT_EQ(rows[static_cast<std::size_t>(rows[i].parent)].depth + 1, rows[i].depth);
        }
    }
    EXPECT_EQ(seen, std::vector<int>(entries.size(), 1));
    // Stepping walks the groups in the order they are drawn.
    EXPECT_EQ(TreeEntryOrder(rows), (std::vector<int>{1, 0, 4, 3, 2, 5}));
}

TEST(TreeRows, WithoutASeparatorEveryEntryIsAtTheTop) {
    // An empty separator splits nothing, so "A / B" keeps its full text and does not become a
    // child of "A".
    const std::vector<TreeRow> rows = TreeRows({"A / B", "A"}, "");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "A / B");
    EXPECT_EQ(rows[1].depth, 0);
}

}  // namespace
