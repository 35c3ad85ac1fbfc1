// The column sort: SortRows against a plain recursive rendering of its algorithm (same order,
// same ties, whole rows), the held redraw, and the header clicks in the running program.

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands_fixture.h"
#include "res/ids.h"

namespace commands_test {
namespace {

using Row = CListCtrl::Row;

// --- SortRows on a list of its own ------------------------------------------------------------

int ByteOrder(const std::string& a, const std::string& b) {
    // Bytes are compared as unsigned, so UTF-8 bytes from 0x80 up sort after all of ASCII; as
    // signed chars they would come before it. When one text is the start of the other the shorter
    // goes first: "Zeta" before "Zeta2", and the empty text before everything else.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The algorithm step by step, recursing on both sides, exchanging whole rows.
bool ReferenceSort(std::vector<Row>& rows, int column, bool ascending, int low, int high) {
    // A high of -1 stands for the last row. The recursion below cannot pass -1 by accident,
    // because it runs only when low < hi. With no rows at all, high stays -1 and the range check
    // returns false.
    if (high == -1) high = static_cast<int>(rows.size()) - 1;
    int lo = low;
    int hi = high;
    if (hi <= lo) return false;
    const auto text = [&](int r) { return rows[static_cast<std::size_t>(r)].texts[column]; };
    // The pivot is a copy, so it keeps its text when the row it came from is exchanged. For rows 0
    // to 4 it is taken from row 2.
    const std::string pivot = text((lo + hi) / 2);
    // The comparisons are strict, so both scans also stop at texts equal to the pivot. Each round
    // then moves lo and hi at least one step, which guarantees an end, and the bounds low and high
    // keep the scans inside the range.
    while (lo <= hi) {
        if (ascending) {
            while (lo < high && ByteOrder(text(lo), pivot) < 0) ++lo;
            while (hi > low && ByteOrder(text(hi), pivot) > 0) --hi;
        } else {
            while (lo < high && ByteOrder(text(lo), pivot) > 0) ++lo;
            while (hi > low && ByteOrder(text(hi), pivot) < 0) --hi;
        }
        if (lo <= hi) {
            // Rows with equal texts stay where they are. This decides the order of ties, which the
            // tests can see through the other column and the item data, so an unconditional swap
            // would give a different result.
            if (text(lo) != text(hi)) std::swap(rows[lo], rows[hi]);
            ++lo;
            --hi;
        }
    }
    // The loop leaves hi below lo, and the two remaining parts, low to hi and lo to high, are
    // sorted separately. Parts of one row are skipped. The result is true for any range of two or
    // more rows, even if they were in order already.
    if (low < hi) ReferenceSort(rows, column, ascending, low, hi);
    if (lo < high) ReferenceSort(rows, column, ascending, lo, high);
    return true;
}

class CountingView : public WindowView {
  public:
    // Keeps the aspect of each report in order of arrival, so a test can check both how often the
    // list was redrawn and why.
    void Changed(CWnd&, Aspect aspect, int) override { seen.push_back(aspect); }
    std::vector<Aspect> seen;
};

// SortRows works on the global g_listView, so the fixture points it at a list of its own and puts
// the former pointer back afterwards. No program has to run for these tests.
class SortRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_list.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL, CRect{}, nullptr, ids::kBookmarkList);
        m_list.InsertColumn(0, "Bookmark Name", LVCFMT_LEFT, 200, 0);
        m_list.InsertColumn(1, "Univeral Resource Locator", LVCFMT_LEFT, 200, 1);
        m_saved = g_listView;
        g_listView = &m_list;
    }
    void TearDown() override {
        // A view set by a test is a local of the test body and is destroyed by now, so the list
        // must let go of it before it reports anything more. The global is restored for the same
        // reason: m_list goes away with the fixture.
        m_list.m_view = nullptr;
        g_listView = m_saved;
    }

    void Fill(const std::vector<Row>& rows) {
        // Emptying the list first lets one test fill it several times.
        m_list.DeleteAllItems();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            // Image, item data and state go in with the first text. The state mask 0xFFFF lets
            // every bit of row.state within it through, so selection and focus are set as given.
            // The second column needs a call of its own.
            const int at = m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE,
                                             static_cast<int>(i), row.texts[0], row.state, 0xFFFF,
                                             row.image, row.param);
            m_list.SetItemText(at, 1, row.texts[1]);
        }
    }
    void ExpectRows(const std::vector<Row>& expected) {
        const std::vector<Row>& rows = m_list.Rows();
        // A failed ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            // All four parts are compared, so a sort that exchanged the texts but left image, item
            // data or state behind would fail here.
            EXPECT_EQ(rows[i].texts, expected[i].texts);
            EXPECT_EQ(rows[i].image, expected[i].image);
            EXPECT_EQ(rows[i].param, expected[i].param);
            EXPECT_EQ(rows[i].state, expected[i].state);
        }
    }

    // Rows with names and URLs from small alphabets (many equal texts), each row's image and
    // item data telling it apart, and one row selected and focused.
    static std::vector<Row> RandomRows(std::mt19937& random, int count) {
        // The names mix upper and lower case, an empty text, bytes above 0x7F and a name that
        // begins with another. With eleven names and seven addresses, any list of twelve or more
        // rows is certain to hold ties in both columns.
        static const std::vector<std::string> names = {
            "alpha", "Zeta", "a", "B", "b", "", "News", "news", "\xC3\xA9t\xC3\xA9", "~", "Zeta2"};
        std::vector<Row> rows;
        for (int i = 0; i < count; ++i) {
            Row row;
            row.texts = {names[random() % names.size()],
                         "http://" + std::to_string(random() % 7) + ".example/"};
            row.image = i % 3;
            // The item data is different for each row and so identifies it even when both texts
            // are equal; the image repeats every three rows.
            row.param = 1000 + i;
            rows.push_back(row);
        }
        // The check on count keeps the modulus from being zero for an empty list.
        if (count > 0) rows[random() % rows.size()].state = LVIS_SELECTED | LVIS_FOCUSED;
        return rows;
    }

    CListCtrl m_list;
    CListCtrl* m_saved = nullptr;
};

TEST_F(SortRowsTest, GivesTheResultsOfThePlainAlgorithm) {
    // The seed is fixed and the numbers are used through % rather than a distribution, so every
    // run and every standard library gets the same rows.
    std::mt19937 random(20240607);
    for (int count : {0, 1, 2, 3, 5, 8, 17, 64, 257, 1000}) {
        for (int column : {0, 1}) {
            for (bool ascending : {true, false}) {
                SCOPED_TRACE(std::to_string(count) + " rows, column " + std::to_string(column) +
                             (ascending ? " ascending" : " descending"));
                std::vector<Row> rows = RandomRows(random, count);
                Fill(rows);
                const bool sorted = SortRows(column, ascending, 0, -1);
                // The reference sorts the vector that Fill copied into the list, so both start
                // from the same order. The return values must agree too: false for 0 and 1 rows,
                // true from 2 on.
                EXPECT_EQ(sorted, ReferenceSort(rows, column, ascending, 0, -1));
                EXPECT_EQ(sorted, count >= 2);
                ExpectRows(rows);
                if (count > 0) {
                    // Searching from -1 starts at the top. The selected row must still have the
                    // focus, and the second search, from that row on, must find no other: the
                    // state moved with its row and was not duplicated.
                    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
                    ASSERT_NE(selected, -1);
                    EXPECT_EQ(m_list.GetItemState(selected, LVIS_FOCUSED), LVIS_FOCUSED);
                    EXPECT_EQ(m_list.GetNextItem(selected, LVNI_SELECTED), -1);
                }
            }
        }
    }
}

TEST_F(SortRowsTest, SortsAPartOfTheListAndLeavesTheRest) {
    std::mt19937 random(7);
    std::vector<Row> rows = RandomRows(random, 40);
    Fill(rows);
    // Both bounds are inclusive: rows 10 to 29 are sorted, while 0 to 9 and 30 to 39 must stay in
    // place. A range of a single row, 5 to 5, counts as nothing to sort.
    EXPECT_TRUE(SortRows(0, TRUE, 10, 29));
    ReferenceSort(rows, 0, true, 10, 29);
    ExpectRows(rows);
    EXPECT_FALSE(SortRows(0, TRUE, 5, 5));
}

TEST_F(SortRowsTest, LargeListsOfEveryShape) {
    std::mt19937 random(99);
    std::vector<Row> shuffled;
    std::vector<Row> ascending;
    std::vector<Row> equal;
    // Three shapes of 20000 rows are built side by side: random names, names already in order, and
    // one name throughout. The item data i is the same in all three and tells where each row went.
    for (int i = 0; i < 20000; ++i) {
        Row row;
        row.texts = {"site " + std::to_string(random() % 100000), "http://x/"};
        row.param = i;
        shuffled.push_back(row);
        char name[16];
        // Padding to eight digits makes byte order the same as number order; without it "10" would
        // sort before "9".
        std::snprintf(name, sizeof name, "%08d", i);
        row.texts = {name, "http://x/"};
        ascending.push_back(row);
        row.texts = {"same", "http://x/" + std::to_string(i)};
        equal.push_back(row);
    }
    for (std::vector<Row>* rows : {&shuffled, &ascending, &equal}) {
        for (bool up : {true, false}) {
            // The list is filled again for each direction, since the sort before left it in order.
            // The reference works on a copy for the same reason. Sorting the ascending rows
            // downwards also covers input in reverse order.
            Fill(*rows);
            SortRows(0, up, 0, -1);
            std::vector<Row> expected = *rows;
            ReferenceSort(expected, 0, up, 0, -1);
            ExpectRows(expected);
        }
    }
}

TEST_F(SortRowsTest, TheListShowsTheSortedRowsOnceAtTheEnd) {
    std::mt19937 random(3);
    Fill(RandomRows(random, 200));
    CountingView view;
    // The view is attached after the filling, whose own reports would otherwise be counted.
    // However many rows are exchanged, a single Items report may follow.
    m_list.m_view = &view;
    SortRows(0, TRUE, 0, -1);
    EXPECT_EQ(view.seen, std::vector<WindowView::Aspect>{WindowView::Items});

    // Nothing to sort, nothing shown.
    view.seen.clear();
    Fill(RandomRows(random, 1));
    // This time the view was already attached while the list was filled, so those reports are
    // thrown away before the sort of one row is checked.
    view.seen.clear();
    EXPECT_FALSE(SortRows(0, TRUE, 0, -1));
    EXPECT_TRUE(view.seen.empty());
}

// --- Header clicks in the running program -----------------------------------------------------

class ColumnClickTest : public CommandsTest {
  protected:
    void SetUp() override {
        Store("News", "alpha", "http://3.example/");
        Store("News", "Zeta", "http://1.example/");
        Store("News", "a", "http://4.example/");
        Store("News", "B", "http://2.example/");
        Store("Solo", "Only", "http://only.example/");
        HKEY key = nullptr;
        // Store writes a value and so cannot make a group without bookmarks. Creating the bare key
        // gives the group "Void", which has an empty list.
        RegCreateKeyExA(HKEY_CURRENT_USER, KeyOf("Void"), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr);
        RegCloseKey(key);
    }
    Groups Names() const {
        Groups names;
        for (const auto& row : Rows()) names.push_back(row.first);
        return names;
    }
    const Groups kCollectionOrder{"alpha", "Zeta", "a", "B"};
    // Upper-case letters before all lower-case ones.
    const Groups kAscending{"B", "Zeta", "a", "alpha"};
    // No two names are equal, so descending is exactly the ascending order reversed.
    const Groups kDescending{"alpha", "a", "Zeta", "B"};
};

TEST_F(ColumnClickTest, EachHeaderAlternatesWithItsOwnDirection) {
    RunProgram([&] {
        ASSERT_EQ(Names(), kCollectionOrder);
        h.ColumnClick(0);
        EXPECT_EQ(Names(), kAscending);
        // The flag holds the direction of the next click, not of the last one: after an ascending
        // sort it is 0, and the next click on this header sorts descending.
        EXPECT_EQ(g_sortAscendingName, 0);
        h.ColumnClick(0);
        EXPECT_EQ(Names(), kDescending);
        h.ColumnClick(0);
        EXPECT_EQ(Names(), kAscending);
        EXPECT_EQ(g_sortAscendingName, 0);

        // The URL header has a flag of its own, so its first click sorts ascending.
        h.ColumnClick(1);
        EXPECT_EQ(Rows(), (Pairs{{"Zeta", "http://1.example/"},
                                 {"B", "http://2.example/"},
                                 {"alpha", "http://3.example/"},
                                 {"a", "http://4.example/"}}));
        EXPECT_EQ(g_sortAscendingOther, 0);
        h.ColumnClick(1);
        EXPECT_EQ(Names(), (Groups{"a", "alpha", "B", "Zeta"}));
        // The two clicks on the URL header leave the flag of the name header as it was, while
        // their own flag has gone to 0 and back to 1.
        EXPECT_EQ(g_sortAscendingName, 0);
        EXPECT_EQ(g_sortAscendingOther, 1);
        // The collection keeps its order.
        EXPECT_EQ(g_bookmarks[0].m_name, "alpha");
        EXPECT_EQ(g_bookmarks[3].m_name, "B");
    });
}

TEST_F(ColumnClickTest, RefillsShowCollectionOrderAndTheDirectionCarriesOn) {
    RunProgram([&] {
        h.ColumnClick(0);
        ASSERT_EQ(Names(), kAscending);
        // Leaving the group and coming back fills the list from the collection, which undoes the
        // sort on screen. The flag is not reset by this, so the next click sorts descending
        // although the rows stand unsorted.
        h.SelectGroupInSelector("Solo");
        h.SelectGroupInSelector("News");
        EXPECT_EQ(Names(), kCollectionOrder);
        h.ColumnClick(0);
        EXPECT_EQ(Names(), kDescending);

        h.host.AnswerDialog({ids::kAddUrlDialog,
                             {{ids::kNameEdit, "Beta"}, {ids::kUrlEdit, "http://5.example/"}},
                             true});
        h.Command(ids::kAddUrl);
        // Adding a bookmark also brings back collection order, with the new one at the end. The
        // descending click had set the flag to 1 again, so the next click is ascending, and "B"
        // comes before "Beta" as its beginning.
        EXPECT_EQ(Names(), (Groups{"alpha", "Zeta", "a", "B", "Beta"}));
        h.ColumnClick(0);
        EXPECT_EQ(Names(), (Groups{"B", "Beta", "Zeta", "a", "alpha"}));
    });
}

TEST_F(ColumnClickTest, RowsWithEqualTextsKeepTheirOtherColumn) {
    RunProgram([&] {
        h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, "Ties"}}, true});
        h.Command(ids::kAddGroup);
        // Rows of one name with two addresses, as a store of an older version may hold them.
        for (const auto& [name, url] :
             Pairs{{"x", "http://1/"}, {"x", "http://2/"}, {"a", "http://3/"}}) {
            // The pairs are name first, but a CBookmark takes the address first. Pushing into the
            // collection directly does not touch the list, so FillBookmarkList has to follow.
            g_bookmarks.push_back({url, name, "Ties"});
        }
        FillBookmarkList("Ties");
        h.ColumnClick(0);
        EXPECT_EQ(Rows(), (Pairs{{"a", "http://3/"}, {"x", "http://2/"}, {"x", "http://1/"}}));
    });
}

TEST_F(ColumnClickTest, TheSelectedRowTravelsWithTheSort) {
    RunProgram([&] {
        h.SelectRow(0);  // alpha
        h.ColumnClick(0);
        ASSERT_EQ(Names(), kAscending);
        const int selected = g_listView->GetNextItem(-1, LVNI_SELECTED);
        // "alpha" is the last name in ascending order, so the selection goes from row 0 to row 3.
        EXPECT_EQ(selected, 3);
        EXPECT_EQ(g_listView->GetItemState(3, LVIS_SELECTED | LVIS_FOCUSED),
                  LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_EQ(g_listView->GetNextItem(selected, LVNI_SELECTED), -1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g_listView->GetItemState(i, 0xFF0F), 0u);

        // The commands act on the row the user sees selected.
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteUrl);
        // Row 3 on screen is "alpha", but the bookmark at index 3 of the collection is "B". A
        // command that took the row number for a collection index would delete the wrong bookmark.
        EXPECT_EQ(g_deletedBookmarks,
                  (CBookmarkArray{Bookmark("http://3.example/", "alpha", "News")}));
    });
}

TEST_F(ColumnClickTest, ListsOfNoneOrOneRowStayAsTheyAreButTheDirectionFlips) {
    RunProgram([&] {
        h.SelectGroupInSelector("Solo");
        h.ColumnClick(0);
        EXPECT_EQ(Rows(), (Pairs{{"Only", "http://only.example/"}}));
        // The direction flips even though one row leaves nothing to sort. The flags belong to the
        // headers and not to a group, so the later first click on "News" sorts descending.
        EXPECT_EQ(g_sortAscendingName, 0);
        h.SelectGroupInSelector("Void");
        h.ColumnClick(1);
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(g_sortAscendingOther, 0);
        h.SelectGroupInSelector("News");
        h.ColumnClick(0);
        EXPECT_EQ(Names(), kDescending);
    });
}

}  // namespace
}  // namespace commands_test
