// The details of the bookmarks in the store: kept beside the groups' keys by every store function
// that takes a bookmark, read back by the loads, following renames, moves and removals, and the
// groups' own keys and values byte for byte as without them.

#include "details/details.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "platform/registry/registry.h"
#include "store/detailsstore.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "support/keys.h"

namespace {

// Builds the shared details a test bookmark carries. Trailing arguments default to empty or zero,
// so D({"work"}, {}, {}, 0, 3000) is one tag with an unknown added date and a changed date of
// 3000.
CDetailsRef D(std::vector<std::string> tags, std::string note = {}, std::string keyword = {},
              std::int64_t added = 0, std::int64_t changed = 0) {
    return CDetailsRef(
        CDetails{std::move(tags), std::move(note), std::move(keyword), added, changed});
}

// Takes the group first, then name and address, while CBookmark is initialised in the order
// address, name, group, details. Swapping two of these strings still compiles, so keep the two
// orders in mind when editing.
CBookmark B(std::string group, std::string name, std::string url, CDetailsRef details = {}) {
    return CBookmark{std::move(url), std::move(name), std::move(group), std::move(details)};
}

// Every key and value below the program's key, one line each, in listing order.
void Dump(HKEY key, const std::string& path, std::vector<std::string>& out) {
    // The start key is passed with an empty path and prints as "[]", a group below it as
    // "[\URLs\News]". Each key's values follow its header before its subkeys are entered, which
    // GroupsDump relies on to tell whose values it is reading.
    out.push_back("[" + path + "]");
    std::vector<RegistryValue> values;
    RegListValues(key, values);
    for (const RegistryValue& v : values) out.push_back(v.name + "=" + v.data);
    std::vector<std::string> names;
    RegListSubKeys(key, names);
    for (const std::string& name : names) {
        HKEY sub = nullptr;
        RegOpenKeyExA(key, name, 0, KEY_READ, &sub);
        Dump(sub, path + "\\" + name, out);
        RegCloseKey(sub);
    }
}

std::vector<std::string> StoreDump() {
    std::vector<std::string> out;
    HKEY key = nullptr;
    // A missing program key gives an empty list instead of a failure.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return out;
    Dump(key, "", out);
    RegCloseKey(key);
    return out;
}

// Only the groups' keys and values.
std::vector<std::string> GroupsDump() {
    std::vector<std::string> kept;
    bool inGroups = false;
    for (const std::string& line : StoreDump()) {
        // A header line switches copying on or off for the value lines after it, up to the next
        // header. Every dumped line holds at least a bracket or an equals sign, so line[0] exists.
        if (line[0] == '[') inGroups = line.rfind("[\\URLs", 0) == 0;
        if (inGroups) kept.push_back(line);
    }
    return kept;
}

// Gives each test a newly opened store, an empty collection and no pending changes. Tests fill the
// globals with Collection, call a store function, then compare what Reload reads back.
class Details : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegistryOpenStore("", true));
        ResetCollection();
        g_noStoredGroups = 0;
        DiscardPendingChanges();
    }
    // The globals outlive the fixture, so the collection and the pending changes are dropped here
    // as well, and the store opened anew, to keep one test's data out of the next.
    void TearDown() override {
        ResetCollection();
        DiscardPendingChanges();
        RegistryOpenStore("", true);
    }
    // What the next start reads.
    CBookmarkArray Reload() {
        // Memory is emptied before loading, so whatever comes back can only have come from the
        // store. g_bookmarks stays filled afterwards, and several tests go on to edit its entries;
        // the caller gets a copy.
        ResetCollection();
        LoadAllGroups();
        return g_bookmarks;
    }
    // The result points into the array passed in. With Find(Reload(), ...) that array is a
    // temporary, so the pointer may be used only within the same expression; tests that look up
    // several bookmarks keep the array in a variable first.
    static const CBookmark* Find(const CBookmarkArray& all, std::string_view group,
                                 std::string_view name) {
        for (const CBookmark& b : all)
            if (b.m_group == group && b.m_name == name) return &b;
        return nullptr;
    }
    // Changes memory only; the store is untouched until a test calls one of its functions. groups
    // must not be empty, because its first entry becomes the current group.
    void Collection(CBookmarkArray bookmarks, CStringArray groups) {
        g_bookmarks = std::move(bookmarks);
        g_groups = std::move(groups);
        g_currentGroup = g_groups.front();
    }
};

// The note holds both a real line feed and a backslash, and a tag has an accented letter, so each
// test that stores kNews also exercises the escaping of the text. kWork leaves most fields empty.
const CDetailsRef kNews = D({"news", "Café"}, "first line\nsecond \\ line", "dn", 1000, 2000);
const CDetailsRef kWork = D({"work"}, {}, {}, 0, 3000);

TEST_F(Details, TheStoreTextRoundTripsAndNamesItsAddress) {
    // The note mixes a backslash followed by the letter n with true line feeds. An encoding that
    // left the backslash alone would read both back as line feeds, and the comparison below would
    // fail.
    const CDetails d{{"a b", "Ünï"}, "x\\ny\n\\n", "kw", -5, 1700000000};
    const std::string text = vmdetails::EncodeDetails(d, "http://a.example/\\\n");
    CDetails back;
    ASSERT_TRUE(vmdetails::DecodeDetails(text, "http://a.example/\\\n", back));
    EXPECT_EQ(back, d);
    // The text carries the address it was written for, and decoding for a different one fails. The
    // loads depend on this to reject details that belong to an earlier address.
    EXPECT_FALSE(vmdetails::DecodeDetails(text, "http://b.example/", back));
    // Fields a later version writes are skipped.
    ASSERT_TRUE(vmdetails::DecodeDetails("u:http://a/\nz:new\nt:x\n", "http://a/", back));
    // back was already filled by the first decode; exactly one tag is expected now, so decoding
    // replaces what the object held instead of adding to it.
    EXPECT_EQ(back.tags, std::vector<std::string>{"x"});
}

TEST_F(Details, SaveAndReplaceKeepThemAndTheGroupsKeysStayAsWithout) {
    Collection({B("News", "Daily", "http://daily.example/", kNews),
                B("News", "Weekly", "http://weekly.example/"),
                B("Work", "Wiki", "http://wiki.example/", kWork)},
               {"News", "Work"});
    // Copied before anything is stored and stripped of details only, so the second save differs
    // from the first in nothing but the details.
    const CBookmarkArray plain = [] {
        CBookmarkArray p = g_bookmarks;
        for (CBookmark& b : p) b.m_details.Reset();
        return p;
    }();
    ASSERT_TRUE(ReplaceStoredCollection());
    const std::vector<std::string> groups = GroupsDump();
    CBookmarkArray back = Reload();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(Find(back, "News", "Daily")->m_details, kNews);
    EXPECT_FALSE(Find(back, "News", "Weekly")->m_details);
    EXPECT_EQ(Find(back, "Work", "Wiki")->m_details, kWork);
    // The same collection without details: the groups' keys are the same bytes, and no
    // Details key is left.
    Collection(plain, {"News", "Work"});
    ASSERT_TRUE(ReplaceStoredCollection());
    // Compares headers, values and their order with the dump taken while details were stored. The
    // second replace must also clear the old details: the addresses are unchanged, so leftovers
    // would be accepted at the next load.
    EXPECT_EQ(GroupsDump(), groups);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kDetailsKeyPath));
    // The tree delete then the whole save does the same as the replace.
    Collection({B("News", "Daily", "http://daily.example/", kNews)}, {"News"});
    // The save runs only if the delete succeeded, and it takes its data from the collection in
    // memory, which the delete of the stored tree must leave alone.
    ASSERT_TRUE(DeleteStoredTree() && SaveAllGroups());
    EXPECT_EQ(Find(Reload(), "News", "Daily")->m_details, kNews);
}

TEST_F(Details, DetailsOfAnotherAddressUnderTheNameAreNotTaken) {
    Collection({B("News", "Daily", "http://daily.example/", kNews)}, {"News"});
    ASSERT_TRUE(ReplaceStoredCollection());
    // Another copy that knows no details changes the address.
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, GroupKeyPath("News"), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    // Writes the address straight into the group's key, past the functions that know of details,
    // so the stored details still name daily.example. The size is the 21 characters of the address
    // plus the closing zero.
    RegSetValueExA(key, "Daily", 0, REG_SZ, "http://other.example/", 22);
    RegCloseKey(key);
    // The name still matches but the address does not, so the bookmark loads without details
    // instead of showing those of the page it used to point to.
    EXPECT_FALSE(Find(Reload(), "News", "Daily")->m_details);
}

TEST_F(Details, DirectChangesCarryThem) {
    Collection({B("News", "Daily", "http://daily.example/", kNews),
                B("Work", "Wiki", "http://wiki.example/")},
               {"News", "Work"});
    ASSERT_TRUE(ReplaceStoredCollection());

    // A rename (the pending change of Edit): the details go with the new name.
    const CBookmark before = g_bookmarks[0];
    CBookmark after = before;
    after.m_name = "Daily News";
    g_bookmarks[0] = after;
    // The pending change needs both states: the old one names the value to replace, the new one
    // what to write. before was copied ahead of the assignment so that it still holds the old
    // name.
    PendChangedBookmark(before, after);
    ASSERT_TRUE(StorePendingChanges());
    CBookmarkArray back = Reload();
    EXPECT_EQ(Find(back, "News", "Daily News")->m_details, kNews);
    // The old name must be gone as well; finding the details under the new name alone would also
    // be true of a copy.
    EXPECT_EQ(Find(back, "News", "Daily"), nullptr);

    // Details changed alone.
    CBookmark edited = g_bookmarks[0];
    edited.m_details = kWork;
    // The first argument refers to the live entry, so this call has to come before the entry is
    // overwritten on the next line; afterwards old and new would be equal.
    PendChangedBookmark(g_bookmarks[0], edited);
    g_bookmarks[0] = edited;
    ASSERT_TRUE(StorePendingChanges());
    EXPECT_EQ(Find(Reload(), "News", "Daily News")->m_details, kWork);

    // Cleared: no value left, and no Details key.
    CBookmark cleared = g_bookmarks[0];
    cleared.m_details.Reset();
    PendChangedBookmark(g_bookmarks[0], cleared);
    g_bookmarks[0] = cleared;
    ASSERT_TRUE(StorePendingChanges());
    EXPECT_FALSE(Find(Reload(), "News", "Daily News")->m_details);
    // Wiki never had details, so these were the last ones in the store, and clearing them must
    // remove the parent key too.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kDetailsKeyPath));
}

TEST_F(Details, AChangeOfTheDetailsAloneLeavesTheValueWhereItIs) {
    Collection({B("News", "A", "http://a.example/"), B("News", "B", "http://b.example/")},
               {"News"});
    ASSERT_TRUE(ReplaceStoredCollection());
    const std::vector<std::string> groups = GroupsDump();
    CBookmark edited = g_bookmarks[0];
    edited.m_details = kNews;
    PendChangedBookmark(g_bookmarks[0], edited);
    g_bookmarks[0] = edited;
    ASSERT_TRUE(StorePendingChanges());
    // The dump keeps the listing order as well as the bytes, so A moving behind B would show here
    // even if both values were unchanged.
    EXPECT_EQ(GroupsDump(), groups);
    EXPECT_EQ(Reload()[0].m_details, kNews);
}

TEST_F(Details, AddedBookmarksTakeThemUnderTheNameTheyClaim) {
    Collection({B("News", "Daily", "http://daily.example/")}, {"News"});
    ASSERT_TRUE(ReplaceStoredCollection());
    const CBookmark newcomer = B("News", "Daily", "http://new.example/", kNews);
    ASSERT_TRUE(AddStoredBookmarks({&newcomer}));
    CBookmarkArray back = Reload();
    // The bookmark that already had the name must not pick up the newcomer's details, although
    // both asked for "Daily".
    EXPECT_FALSE(Find(back, "News", "Daily")->m_details);
    EXPECT_EQ(Find(back, "News", "Daily (2)")->m_details, kNews);
    // Many at once (the key read once) the same.
    CBookmarkArray many;
    for (int i = 0; i < 12; ++i)
        many.push_back(B("News", "Daily", "http://many" + std::to_string(i) + ".example/", kWork));
    // Pointers are collected only after the array is complete, since growing it could move its
    // elements and leave earlier pointers dangling.
    std::vector<const CBookmark*> pointers;
    for (const CBookmark& b : many) pointers.push_back(&b);
    ASSERT_TRUE(AddStoredBookmarks(pointers));
    back = Reload();
    // "Daily" and "Daily (2)" are taken, so the twelve newcomers get the numbers 3 to 14, and the
    // last of them is "Daily (14)".
    EXPECT_EQ(Find(back, "News", "Daily (14)")->m_details, kWork);
    EXPECT_EQ(Find(back, "News", "Daily (2)")->m_details, kNews);
}

TEST_F(Details, GroupsRenamedMergedAndRemovedTakeTheirDetails) {
    Collection({B("News", "Daily", "http://daily.example/", kNews),
                B("Work", "Wiki", "http://wiki.example/", kWork),
                B("Old", "Daily", "http://old.example/", kWork)},
               {"News", "Old", "Work"});
    ASSERT_TRUE(ReplaceStoredCollection());
    ASSERT_TRUE(RenameStoredGroup("Work", "Jobs"));
    CBookmarkArray back = Reload();
    EXPECT_EQ(Find(back, "Jobs", "Wiki")->m_details, kWork);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, DetailsKeyPath("Work")));
    // Into a group that exists: the newcomer takes a free name and its details with it.
    ASSERT_TRUE(RenameStoredGroup("Old", "News"));
    back = Reload();
    EXPECT_EQ(Find(back, "News", "Daily")->m_details, kNews);
    // News already has a "Daily", so the one arriving from Old becomes "Daily (2)". Its details
    // must be filed under that new name, or the load would not find them.
    EXPECT_EQ(Find(back, "News", "Daily (2)")->m_details, kWork);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, DetailsKeyPath("Old")));
    // Delete Group: its details go with it.
    ASSERT_TRUE(RemoveStoredGroup("Jobs", {B("Jobs", "Wiki", "http://wiki.example/")}));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, DetailsKeyPath("Jobs")));
    // Removes one bookmark of the group; the check after it makes sure the details of its
    // neighbour "Daily (2)" survive.
    ASSERT_TRUE(DeleteStoredValue("News", "Daily"));
    back = Reload();
    EXPECT_EQ(Find(back, "News", "Daily (2)")->m_details, kWork);
    ASSERT_TRUE(DeleteStoredGroup("News"));
    // Old, Work and Jobs are gone by now, so News was the last group with details and the parent
    // key must go with it.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kDetailsKeyPath));
}

TEST_F(Details, WritesOfWholeGroupsAndOneBookmarkKeepThem) {
    Collection({B("News", "Daily", "http://daily.example/", kNews),
                B("Work", "Wiki", "http://wiki.example/", kWork)},
               {"News", "Work"});
    ASSERT_TRUE(WriteStoredGroups({"News", "Work"}));
    CBookmarkArray back = Reload();
    EXPECT_EQ(Find(back, "News", "Daily")->m_details, kNews);
    EXPECT_EQ(Find(back, "Work", "Wiki")->m_details, kWork);
    Collection({B("News", "Daily", "http://daily.example/", kWork)}, {"News"});
    // Only the group's name is passed; the bookmarks come from the collection in memory, which now
    // pairs the same name and address with kWork. The stored kNews must be replaced, not kept.
    ASSERT_TRUE(WriteStoredGroup("News"));
    EXPECT_EQ(Find(Reload(), "News", "Daily")->m_details, kWork);
    // A bookmark without details is a complete statement of its state: writing it removes the
    // details stored earlier under that name.
    ASSERT_TRUE(WriteStoredBookmark(B("News", "Daily", "http://daily.example/")));
    EXPECT_FALSE(Find(Reload(), "News", "Daily")->m_details);
    // Added whole groups (an import's) the same.
    Collection({B("New", "A", "http://a.example/", kNews)}, {"New"});
    ASSERT_TRUE(AddStoredGroups({"New"}));
    EXPECT_EQ(Find(Reload(), "New", "A")->m_details, kNews);
}

TEST_F(Details, TheFirstGroupsLoadAndValuesOutOfOrderFindTheirBookmarks) {
    Collection({B("A", "One", "http://1.example/"), B("A", "Two", "http://2.example/"),
                B("B", "Three", "http://3.example/", kWork)},
               {"A", "B"});
    ASSERT_TRUE(ReplaceStoredCollection());
    // Details written in another order than the bookmarks.
    for (const char* name : {"Two", "One"}) {
        // The address must equal the stored one or the details would not be accepted. The second
        // letter picks it: 'w' in "Two" gives 2.example, 'n' in "One" gives 1.example.
        CBookmark b =
            B("A", name, std::string("http://") + (name[1] == 'w' ? "2" : "1") + ".example/",
              D({name}));
        ASSERT_TRUE(WriteStoredBookmark(b));
    }
    ResetCollection();
    LoadFirstGroup();
    // Only group A is loaded, two of the three bookmarks. Their details were written as Two, One,
    // so matching them by position instead of by name would swap them.
    ASSERT_EQ(g_bookmarks.size(), 2u);
    EXPECT_EQ(Find(g_bookmarks, "A", "One")->m_details, D({"One"}));
    EXPECT_EQ(Find(g_bookmarks, "A", "Two")->m_details, D({"Two"}));
    EXPECT_EQ(Find(Reload(), "B", "Three")->m_details, kWork);
}

TEST(DetailsRules, TagsAreParsedAndComparedAsFindFolds) {
    // Blanks around a tag go, empty entries are dropped, and of tags that fold alike the first
    // spelling stays: "NEWS" yields to "news", "Cafe" to "café".
    EXPECT_EQ(vmdetails::ParseTags(" news,  Daily , ,NEWS, café,Cafe "),
              (std::vector<std::string>{"news", "Daily", "café"}));
    EXPECT_TRUE(vmdetails::SameTag("Straße", "STRASSE"));
    EXPECT_FALSE(vmdetails::SameTag("news", "new"));
    EXPECT_EQ(vmdetails::FormatTags({"a", "b c"}), "a, b c");
    EXPECT_TRUE(vmdetails::HasTag({"Ünï", "x"}, "uni"));
    CBookmarkArray all = {B("G", "A", "u", D({"b", "A"})), B("G", "B", "v", D({"a", "C"}))};
    // "A" and "a" count as one tag, shown as first met, and the order ignores case; plain byte
    // order would put "C" before "b".
    EXPECT_EQ(vmdetails::TagsInUse(all), (std::vector<std::string>{"A", "b", "C"}));
}

TEST(DetailsRules, AKeywordIsOneWordUniqueIgnoringCase) {
    CBookmarkArray all = {B("G", "A", "u", D({}, {}, "News")), B("G", "B", "v")};
    // The last argument is the bookmark being edited, which is left out of the search. Asking for
    // all[1] finds the owner all[0]; asking for the owner itself, as next, finds nobody, so it can
    // keep its own keyword.
    EXPECT_EQ(vmdetails::KeywordOwner(all, "news", &all[1]), &all[0]);
    EXPECT_EQ(vmdetails::KeywordOwner(all, "NEWS", &all[0]), nullptr);
    // An empty keyword belongs to nobody, so bookmarks without one never clash with each other.
    EXPECT_EQ(vmdetails::KeywordOwner(all, "", nullptr), nullptr);
    EXPECT_TRUE(vmdetails::IsOneWord("dn"));
    EXPECT_FALSE(vmdetails::IsOneWord("d n"));
    EXPECT_EQ(vmdetails::CleanKeyword("  dn "), "dn");
}

TEST(DetailsRules, ANewcomerWithAKeywordInUseComesWithoutIt) {
    CBookmarkArray all = {B("G", "A", "u", D({}, {}, "News"))};
    vmdetails::KeywordsInUse keywords(all);
    CBookmark same = B("G", "B", "v", D({"t"}, {}, "NEWS"));
    CBookmark fresh = B("G", "C", "w", D({}, {}, "dn"));
    CBookmark again = B("G", "D", "x", D({}, {}, "DN"));
    // The order of claims matters: each keyword granted counts as in use for the next call. "NEWS"
    // clashes with the collection, "dn" is free, and "DN" then clashes with "dn".
    keywords.Claim(same);
    keywords.Claim(fresh);
    keywords.Claim(again);
    // Only the keyword is lost; the tag stays. The third newcomer had nothing but its keyword, so
    // its details end up absent altogether.
    EXPECT_EQ(same.m_details.Get(), D({"t"}).Get());
    EXPECT_EQ(fresh.m_details->keyword, "dn");
    EXPECT_FALSE(again.m_details);
}

TEST(DetailsRules, DatesAreStampedByTheClock) {
    vmdetails::SetClock([] { return std::int64_t{500}; });
    CBookmark b = B("G", "A", "u");
    vmdetails::StampChanged(b);
    EXPECT_EQ(b.m_details->added, 0);  // made before details were kept: unknown stays unknown
    EXPECT_EQ(b.m_details->changed, 500);
    CBookmark made = B("G", "A", "u", D({}, {}, {}, 100, 0));
    vmdetails::StampMade(made);
    // A date of making that is already known is kept; the clock's 500 does not replace the 100.
    EXPECT_EQ(made.m_details->added, 100);
    vmdetails::SetClock([] { return std::int64_t{0}; });
    CBookmark off = B("G", "A", "u");
    vmdetails::StampMade(off);
    // A clock reading of 0 counts as no date, so stamping must not create details that hold
    // nothing.
    EXPECT_FALSE(off.m_details);
    // The clock is shared by the whole program; without this reset the fixed zero would stay in
    // force for later tests.
    vmdetails::SetClock({});
}

}  // namespace
