// Links dragged from a browser and dropped on the window: bookmarks of the group on show,
// stored at once.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "interchangeui/browsers_test.h"
#include "interchangeui/linkimport.h"
#include "support/events.h"
#include "support/utf16.h"

namespace {

using Formats = std::vector<std::pair<std::string, std::string>>;

// One drop: the formats a drag offers and the rows it must add. PrintTo makes a failure show the
// case's name instead of raw bytes.
struct DropCase {
    const char* what;
    Formats offered;
    Formats added;  // rows (name, address) after the stored "Home" bookmark
    // Set for a drop that holds a link but adds no row, because the collection has it already; the
    // window must still accept the drag.
    bool holdsLink = false;
    friend void PrintTo(const DropCase& c, std::ostream* out) { *out << c.what; }
};

class DropFormats : public BrowsersTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropFormats, AddTheirLinksToTheGroupOnShowAndStoreThemAtOnce) {
    const DropCase& c = GetParam();
    Store("News", {});
    Store("Tools", {{"Home", "https://home.example/"}});
    Run([&] {
        // Tools is stored after News, so it is chosen here to be the group that takes the drop.
        h.SelectGroupInSelector("Tools");
        // Clears what start and selection recorded, so the check for no events at the end covers
        // the drop alone.
        h.host.TakeEvents();
        std::vector<DropFormat> offered;
        for (const auto& [type, bytes] : c.offered) offered.push_back({type, bytes});
        // The drag is taken when it holds a link, new or not.
        EXPECT_EQ(h.Main().AcceptsDropData(offered), !c.added.empty() || c.holdsLink);
        h.DropData(c.offered);
        Values expected = {{"Home", "https://home.example/"}};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(h.Rows(), expected);
        // Read while the window is still open, so the links were stored by the drop itself and not
        // on closing.
        EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\Tools"), expected);
        // A drop asks no question and shows no box, unlike Extract Links.
        EXPECT_TRUE(h.host.Events().empty());
    });
}

INSTANTIATE_TEST_SUITE_P(
    Browsers, DropFormats,
    ::testing::Values(
        DropCase{"AddressBarLink",
                 {{"text/x-moz-url", Utf16Le(u"https://a.example/\nPage \u00C4")},
                  {"text/plain", "https://a.example/"}},
                 {{"Page \xC3\x84", "https://a.example/"}}},
        DropCase{"MenuLinksWithTheFilesLeftOut",
                 {{"text/uri-list",
                   "# two links\r\nhttps://b.example/\r\nfile:///x.url\r\nftp://c.example/"}},
                 {{"https://b.example/", "https://b.example/"},
                  {"ftp://c.example/", "ftp://c.example/"}}},
        DropCase{"SelectedTextHoldingOneAddress",
                 {{"text/plain;charset=utf-8", "  www.d.example  "}},
                 {{"http://www.d.example", "http://www.d.example"}}},
        DropCase{"ATakenNameGetsTheNextFreeOne",
                 {{"text/x-moz-url", Utf16Le(u"https://e.example/\nhome")}},
                 {{"home (2)", "https://e.example/"}}},
        DropCase{"AnExactCopyAddsNothing",
                 {{"text/x-moz-url", Utf16Le(u"https://home.example/\nHOME")}},
                 {},
                 true},
        DropCase{"TextThatIsNoAddress", {{"text/plain", "see https://f.example/ later"}}, {}},
        DropCase{"OnlyLocalFiles", {{"text/uri-list", "file:///home/a.url"}}, {}}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.what); });

// Nothing is stored beforehand, so the program starts without a group; the drop ends in a stop
// box, and no group is made for it, unlike a page read by Extract Links.
TEST_F(BrowsersTest, ADropWithNoGroupOnShowIsRefused) {
    Run([&] {
        h.DropData({{"text/uri-list", "https://a.example/"}});
        EXPECT_TRUE(g_bookmarks.empty());
        EXPECT_TRUE(g_groups.empty());
    });
    EXPECT_EQ(BoxesIn(h.host.Events()), (std::vector<Box>{{"stop", kNoGroupText}}));
    EXPECT_TRUE(Stored().empty());
}

}  // namespace
