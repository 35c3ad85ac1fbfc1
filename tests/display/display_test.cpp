// The group selector and the bookmark list, filled inside a headless run of the main window.

#include "display/display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/registry/registry.h"
#include "res/ids.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Counts what a host would be asked to redraw.
class RecordingView : public WindowView {
  public:
    // Only the kind of change is kept, in order of arrival, so a test can count one kind or
    // compare the whole sequence. The window and the number are dropped.
    void Changed(CWnd&, Aspect aspect, int) override { aspects.push_back(aspect); }
    int Count(Aspect aspect) const {
        int n = 0;
        for (Aspect a : aspects) n += a == aspect ? 1 : 0;
        return n;
    }
    std::vector<Aspect> aspects;
};

// Each test runs in its own temporary folder with its own harness. The destructor's body runs
// before the members are destroyed, so the process has already left m_dir when that folder goes.
class Display : public ::testing::Test {
  protected:
    // m_previous is filled in the initialiser list, before the body changes the directory, so it
    // still holds the folder to return to.
    Display() : m_previous(fs::current_path()) {
        fs::current_path(m_dir.path());
        // The store gets one group, Start, with one bookmark, before a test starts the window, so
        // start-up finds a collection. It has to be written here, because the steps run only after
        // start-up.
        h.SetString(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\Start", "Home",
                    "http://home.example/");
    }
    ~Display() override { fs::current_path(m_previous); }

    // Runs the steps in a started main window, with no box of start-up left over.
    void InWindow(const std::function<void()>& steps) {
        h.Run([&] {
            h.host.TakeEvents();
            steps();
        });
    }

    Harness h;

  private:
    TempDir m_dir;
    fs::path m_previous;
};

TEST_F(Display, FillGroupSelectorListsTheGroupsInOrderAndSelectsTheFirst) {
    InWindow([&] {
        // A name that is no group shows that filling the selector leaves g_currentGroup alone,
        // even though entry 0 becomes selected. Only SelectGroup is expected to set it.
        g_currentGroup = "Unchanged";
        // Apples stands last and News appears in two spellings, so sorting the entries or merging
        // equal names would fail the comparison.
        g_groups = {"Newsletters", "News", "news", "Apples"};
        FillGroupSelector();
        EXPECT_EQ(g_groupCombo->Entries(),
                  (std::vector<std::string>{"Newsletters", "News", "news", "Apples"}));
        EXPECT_EQ(g_groupCombo->GetCurSel(), 0);
        EXPECT_EQ(g_currentGroup, "Unchanged");

        // Without groups the selector ends empty with CB_ERR as its selection and no message box.
        // FillBookmarkList differs here: it reports the missing groups.
        g_groups.clear();
        FillGroupSelector();
        EXPECT_TRUE(g_groupCombo->Entries().empty());
        EXPECT_EQ(g_groupCombo->GetCurSel(), CB_ERR);
        EXPECT_EQ(g_currentGroup, "Unchanged");
        EXPECT_TRUE(h.MessageTexts().empty());
    });
}

TEST_F(Display, SelectGroupSelectsTheFirstEntryEqualIgnoringCase) {
    struct Case {
        const char* name;
        int selected;
    };
    // The selection before each case is entry 2; an unknown name keeps it.
    const Case cases[] = {{"News", 1}, {"NEWS", 1}, {"newsletters", 0}, {"work", 2},
                          {"New", 2},  {"", 2},     {"News ", 2}};
    InWindow([&] {
        // Newsletters stands before News, so matching by prefix would give entry 0 for "News".
        // Comparing whole names gives 1, and leaves "New" and "News " without a match.
        g_groups = {"Newsletters", "News", "Work"};
        FillGroupSelector();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case starts from entry 2 again, so that an unknown name is checked against a
            // known selection and not against what the case before it left.
            g_groupCombo->SetCurSel(2);
            SelectGroup(c.name);
            // The current group takes the name exactly as passed, matched or not: after "NEWS" it
            // is "NEWS", although the selected entry reads "News".
            EXPECT_EQ(g_currentGroup, c.name);
            EXPECT_EQ(g_groupCombo->GetCurSel(), c.selected);
        }
    });
}

TEST_F(Display, FillBookmarkListShowsTheGroupsBookmarksIgnoringCaseInArrayOrder) {
    InWindow([&] {
        g_groups = {"Newsletters", "News", "Empty"};
        // The two groups are interleaved and spelled in different ways, so the fill has to filter
        // without regard to case and still keep array order. "News stand" only begins with News
        // and must not show up.
        g_bookmarks = {
            {"http://l1/", "Letter one", "Newsletters"},
            {"http://n1/", "Daily", "News"},
            {"http://n2/", "Shouted", "NEWS"},
            {"http://l2/", "Letter two", "newsletters"},
            {"http://n3/", "Weekly", "News"},
            {"http://x/", "Elsewhere", "News stand"},
        };
        FillBookmarkList("News");
        EXPECT_EQ(
            h.Rows(),
            (Rows{{"Daily", "http://n1/"}, {"Shouted", "http://n2/"}, {"Weekly", "http://n3/"}}));
        EXPECT_EQ(g_rowCount, 3);
        for (const CListCtrl::Row& row : g_listView->Rows()) EXPECT_EQ(row.image, 0);

        // The second fill has fewer rows than the first, so a row left over from News would show
        // in the comparison, as would a counter that was not set back.
        FillBookmarkList("NEWSLETTERS");
        EXPECT_EQ(h.Rows(), (Rows{{"Letter one", "http://l1/"}, {"Letter two", "http://l2/"}}));
        EXPECT_EQ(g_rowCount, 2);

        // The next row goes where the counter points.
        AddBookmarkRow("Added", "http://added/");
        EXPECT_EQ(g_listView->GetItemText(2, 0), "Added");
        EXPECT_EQ(g_listView->GetItemText(2, 1), "http://added/");
        EXPECT_EQ(g_rowCount, 3);

        // A group without bookmarks, or with a name no bookmark carries: empty, no message.
        FillBookmarkList("Empty");
        EXPECT_TRUE(h.Rows().empty());
        // Nowhere is not in g_groups either. The message depends on g_groups being empty, not on
        // the name being known, so this fill stays silent.
        FillBookmarkList("Nowhere");
        EXPECT_TRUE(h.Rows().empty());
        EXPECT_EQ(g_rowCount, 0);
        EXPECT_TRUE(h.MessageTexts().empty());
    });
}

// The rows a fill shows, from a plain look at every bookmark.
Rows ScannedRows(const std::string& group) {
    // Each pair holds the name first and the address second, the column order of the list, so the
    // result can be compared directly with h.Rows().
    Rows rows;
    for (const CBookmark& bookmark : g_bookmarks)
        if (EqualNoCase(bookmark.m_group, group))
            rows.emplace_back(bookmark.m_name, bookmark.m_url);
    return rows;
}

// The changes write straight to g_bookmarks and tell no one. Whatever the earlier fills have kept
// must not show in the later ones, so the expected rows are worked out from the array after each
// change.
TEST_F(Display, AFillShowsWhatAPlainScanShowsAfterEveryKindOfChange) {
    // Alpha owns A1, A2 and A3, Beta B1 and B2, and Gamma G1. The mixed spellings make the fills
    // ignore case here too.
    const CBookmarkArray start = {
        {"http://a1/", "A1", "Alpha"}, {"http://a2/", "A2", "Alpha"}, {"http://b1/", "B1", "Beta"},
        {"http://a3/", "A3", "ALPHA"}, {"http://g1/", "G1", "Gamma"}, {"http://b2/", "B2", "beta"},
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a group renamed in place", [] { g_bookmarks[2].m_group = "Alpha"; }},
        {"a bookmark through a held reference",
         [] {
             // The reference is taken before a fill and written through after it, so the fill
             // itself cannot see the change coming. G1 then belongs to Beta, which shows B1, G1,
             // B2 in array order.
             CBookmark& held = g_bookmarks[4];
             FillBookmarkList("Gamma");
             held.m_group = "Beta";
         }},
        {"one erased and one appended",
         [] {
             // The size stays at six while every remaining bookmark moves down one place, so
             // comparing sizes would not reveal the change. Alpha now shows A2, A3, N.
             g_bookmarks.erase(g_bookmarks.begin());
             g_bookmarks.push_back({"http://n/", "N", "Alpha"});
         }},
        {"two swapped", [] { std::swap(g_bookmarks[0], g_bookmarks[5]); }},
        {"the array replaced",
         [] {
             g_bookmarks = {{"http://z/", "Z", "gamma"}};
         }},
        {"emptied and refilled to the same size",
         [] {
             // The copy comes first because clear destroys the originals. Clearing a vector keeps
             // its capacity, so the refilled array can have the same size and storage as before
             // with only the order changed: Alpha shows A3, A2, A1.
             const CBookmarkArray reversed(g_bookmarks.rbegin(), g_bookmarks.rend());
             g_bookmarks.clear();
             g_bookmarks.insert(g_bookmarks.end(), reversed.begin(), reversed.end());
         }},
        {"an address edited", [] { g_bookmarks[1].m_url = "http://edited/"; }},
        {"the deleted brought back",
         [] {
             // A1 is copied before it is erased, and a fill runs while it is gone. Coming back at
             // the end of the array, it must show again, and last: A2, A3, A1.
             g_deletedBookmarks = {g_bookmarks[0]};
             std::erase_if(g_bookmarks, [](const CBookmark& b) { return b.m_name == "A1"; });
             FillBookmarkList("Alpha");
             g_bookmarks.insert(g_bookmarks.end(), g_deletedBookmarks.begin(),
                                g_deletedBookmarks.end());
         }},
    };
    InWindow([&] {
        g_groups = {"Alpha", "Beta", "Gamma", "Nowhere"};
        for (const Change& change : changes) {
            // Every change starts from the same array, so the changes do not build up and a
            // failure belongs to the one named in its message.
            g_bookmarks = start;
            for (const std::string& group : g_groups) FillBookmarkList(group);  // index made
            change.make();
            // Beta and Gamma are asked for in another spelling than in the fills before the
            // change.
            for (const char* group : {"Alpha", "beta", "GAMMA", "Nowhere"}) {
                FillBookmarkList(group);
                EXPECT_EQ(h.Rows(), ScannedRows(group)) << change.what << ", " << group;
            }
        }
    });
}

TEST_F(Display, FillBookmarkListWithoutGroupsEmptiesTheListAndSaysSo) {
    InWindow([&] {
        g_groups = {"News"};
        g_bookmarks = {{"http://n1/", "Daily", "News"}};
        FillBookmarkList("News");
        // The list must hold a row first, or finding it empty below would prove nothing.
        ASSERT_EQ(g_rowCount, 1);

        // The bookmark of News stays in g_bookmarks. An empty g_groups alone is enough to empty
        // the list and bring up the box.
        g_groups.clear();
        FillBookmarkList("News");
        EXPECT_TRUE(h.Rows().empty());
        EXPECT_EQ(g_rowCount, 0);
        const std::vector<HeadlessEvent> events = h.host.TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, "message");
        EXPECT_EQ(events[0].style, "stop");
        EXPECT_EQ(events[0].buttons, "ok");
        EXPECT_EQ(events[0].text, "There are no groups.");
    });
}

TEST_F(Display, TheAddressBoxFollowsTheSelectionThroughSelectingAndRefills) {
    InWindow([&] {
        g_groups = {"News"};
        g_bookmarks = {{"http://n1/", "Daily", "News"}, {"http://n2/", "Weekly", "News"}};
        FillBookmarkList("News");
        // A selection by keys or by the program shows its address, like a click.
        g_listView->Select(1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "http://n2/");
        // Setting the state directly, without Select, moves the selection to row 0, and the
        // address box has to follow that path as well.
        g_listView->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "http://n1/");
        // Row 0 is still selected, so editing its address column must reach the box without a new
        // selection.
        g_listView->SetItemText(0, 1, "http://changed/");
        EXPECT_EQ(g_addressEdit->GetWindowText(), "http://changed/");
        // A refill drops the selection, and the box shows nothing for Connect to open.
        FillBookmarkList("News");
        EXPECT_EQ(g_listView->GetNextItem(-1, LVNI_SELECTED), -1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "");
        // The box is filled again so that the last check means something: the fill that stops for
        // lack of groups must clear the address too.
        g_listView->Select(0);
        FillGroupSelector();
        SelectGroup("News");
        g_groups.clear();
        FillBookmarkList("News");
        EXPECT_EQ(g_listView->GetItemCount(), 0);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "");
    });
}

TEST_F(Display, SetViewModeReplacesOnlyTheModeBitsAndMovesTheRadioMark) {
    struct Case {
        int mode;
        UINT command;
    };
    // A mode is the value of the LVS_TYPEMASK bits themselves, from 0 for large icons to 3 for the
    // list. The last case repeats the one before it, so it covers a mode that is already in force.
    const Case cases[] = {{1, ids::kViewDetails},
                          {2, ids::kViewSmallIcons},
                          {3, ids::kViewList},
                          {0, ids::kViewLargeIcons},
                          {0, ids::kViewLargeIcons}};
    InWindow([&] {
        CMenu* menu = h.Main().GetMenu();
        // These are the style bits outside the mode. They are read once, before any switch, and
        // must come through all of them unchanged.
        const DWORD otherBits = g_listView->GetStyle() & ~LVS_TYPEMASK;
        RecordingView view;
        g_listView->m_view = &view;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            // The style is read before each call because the first case depends on the mode
            // start-up left. Whether a change is due is worked out from it, not assumed.
            const DWORD before = g_listView->GetStyle();
            view.aspects.clear();
            SetViewMode(c.mode, c.command);
            EXPECT_EQ(g_listView->GetStyle(), otherBits | static_cast<DWORD>(c.mode));
            // The mode already in force: the style is not written at all.
            const bool changed = (before & LVS_TYPEMASK) != static_cast<DWORD>(c.mode);
            EXPECT_EQ(view.Count(WindowView::Style), changed ? 1 : 0);
            // The loop walks the view commands as one run of ids and compares the whole state, so
            // the mark must be on the chosen command and gone from the others.
            for (UINT id = ids::kViewLargeIcons; id <= ids::kViewDetails; ++id) {
                EXPECT_EQ(menu->GetMenuState(id, MF_BYCOMMAND),
                          id == c.command ? MF_CHECKED | MFT_RADIOCHECK : 0u)
                    << id;
            }
        }
        // The view is a local of these steps, so the list must let go of it before it goes out of
        // scope.
        g_listView->m_view = nullptr;
    });
}

TEST_F(Display, ALargeGroupFillsInOneRedraw) {
    constexpr int kBookmarks = 100000;
    constexpr int kGroups = 10;
    InWindow([&] {
        // The groups are added after those start-up loaded. That does no harm, since only the rows
        // of one group are checked.
        for (int g = 0; g < kGroups; ++g) g_groups.push_back("Group " + std::to_string(g));
        g_bookmarks.reserve(kBookmarks);
        for (int i = 0; i < kBookmarks; ++i) {
            // Bookmark i goes to group i % 10, so group 3 gets 3, 13, 23 and so on. Row r holds
            // bookmark 10 * r + 3, which makes row 9999 number 99993.
            g_bookmarks.push_back({"http://example.com/" + std::to_string(i),
                                   "Bookmark " + std::to_string(i),
                                   "Group " + std::to_string(i % kGroups)});
        }
        RecordingView view;
        // The view is attached only around the fill, so its record holds nothing from building the
        // collection.
        g_listView->m_view = &view;
        FillBookmarkList("GROUP 3");
        // This comes before the checks because a failing ASSERT returns from the lambda at once
        // and would leave the list pointing at a destroyed view.
        g_listView->m_view = nullptr;

        ASSERT_EQ(g_rowCount, kBookmarks / kGroups);
        ASSERT_EQ(g_listView->GetItemCount(), kBookmarks / kGroups);
        EXPECT_EQ(g_listView->GetItemText(0, 0), "Bookmark 3");
        EXPECT_EQ(g_listView->GetItemText(9999, 1), "http://example.com/99993");
        // The host is asked to show the rebuilt list once, not once per row.
        EXPECT_EQ(view.aspects, std::vector<WindowView::Aspect>{WindowView::Items});

        // Back to a small collection before the window saves at exit.
        g_groups = {"Start"};
        g_bookmarks.clear();
    });
}

}  // namespace
