// The command times the store keeps until a sync stamps them: they come back as they were
// written, names of any bytes included; a bound folds the rest into the whole collection's time;
// anything else reads as nothing.

#include <gtest/gtest.h>

#include <string>

#include "sync/merge.h"

namespace {

using namespace vmsync;

// Writes change times out, reads them back and merges two sets, checking what survives each step.
// Sample() gives the shared set, with an entry of each kind; its second bookmark has a line break,
// digits with a colon and a control byte in its names, which a reader splitting on such characters
// would get wrong. The number passed to WriteChangeTimes is the bound: 100 leaves the sample
// whole, 3 is too small for five bookmarks.
ChangeTimes Sample() {
    ChangeTimes times;
    times.NoteBookmark("News", "Docs", 1000);
    times.NoteBookmark("Odd\n4:x", "a 1:b\x01", 2000);
    times.NoteGroup("Work", 3000);
    times.NoteMove("News", "Wiki", "Work", "Wiki 2");
    times.NoteGroupMove("Old", "New");
    return times;
}

TEST(ChangeTimesKept, ComeBackAsWritten) {
    const ChangeTimes times = Sample();
    const std::optional<ChangeTimes> read = ReadChangeTimes(WriteChangeTimes(times, 100));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->bookmarks, times.bookmarks);
    EXPECT_EQ(read->groups, times.groups);
    EXPECT_EQ(read->whole, 0);
    ASSERT_EQ(read->moves.size(), 1u);
    // A move is filed under the new place and holds the old one.
    const ChangeTimes::Place& from = read->moves.at(ChangeTimes::Key("Work", "Wiki 2"));
    EXPECT_EQ(from.group, "News");
    EXPECT_EQ(from.name, "Wiki");
    EXPECT_EQ(read->groupMoves, times.groupMoves);
    // The lookup ignores case, and the noted 1000 wins over the 9 passed in.
    EXPECT_EQ(read->ForBookmark("news", "DOCS", 9), 1000);
}

TEST(ChangeTimesKept, NoneAreNoBytes) {
    EXPECT_EQ(WriteChangeTimes(ChangeTimes{}, 100), "");
    const std::optional<ChangeTimes> read = ReadChangeTimes("");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->empty());
}

TEST(ChangeTimesKept, BeyondTheBoundTheNewestCountsForAll) {
    ChangeTimes times;
    for (int i = 0; i < 5; ++i) times.NoteBookmark("News", "Site " + std::to_string(i), 100 + i);
    const std::string bytes = WriteChangeTimes(times, 3);
    const std::optional<ChangeTimes> read = ReadChangeTimes(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->bookmarks.empty());
    // The five times run from 100 to 104; the newest stands for all of them.
    EXPECT_EQ(read->whole, 104);
    EXPECT_LT(bytes.size(), 64u);
}

TEST(ChangeTimesKept, DamagedBytesReadAsNone) {
    const std::string good = WriteChangeTimes(Sample(), 100);
    // No header, a cut end, a length of 99 before five letters, an unknown kind and a negative
    // time: a good beginning does not save the rest.
    for (const std::string& bad : {std::string("garbage"), good.substr(0, good.size() - 3),
                                   good + "b 5 99:short\n", good + "x 1\n", good + "b -5 1:a\n"})
        EXPECT_FALSE(ReadChangeTimes(bad).has_value()) << bad;
}

TEST(ChangeTimesKept, MergeKeepsTheNewerTimeAndOwnMoves) {
    ChangeTimes mine;
    mine.NoteBookmark("News", "Docs", 5000);
    mine.NoteMove("News", "Wiki", "Work", "Wiki 2");
    ChangeTimes stored = Sample();
    // Both sets now have a move to the same place, with different origins; the one in mine has to
    // stay.
    stored.moves[ChangeTimes::Key("Work", "Wiki 2")] = {"Elsewhere", "X"};
    MergeChangeTimes(mine, stored);
    EXPECT_EQ(mine.ForBookmark("News", "Docs", 0), 5000);
    EXPECT_EQ(mine.ForGroup("Work", 0), 3000);
    EXPECT_EQ(mine.moves.at(ChangeTimes::Key("Work", "Wiki 2")).group, "News");
    EXPECT_EQ(mine.groupMoves.size(), 1u);
}

}  // namespace
