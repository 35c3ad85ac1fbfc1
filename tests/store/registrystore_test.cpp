// The registry store: load and save round trips and their edge cases, DeleteStoredTree, the
// direct helpers, and a crash in the middle of a save.

#include "store/registrystore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "platform/registry/registry.h"
#include "support/children.h"
#include "support/folders.h"
#include "support/keys.h"

namespace {

// tests/support/datahome.cpp keeps this program away from the user's real store.

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Opens the key under HKEY_CURRENT_USER, creating it when it is missing. The caller owns the
// returned handle and must close it. A failure is recorded but does not end the test, and the
// result may then be null.
HKEY CreateKey(const std::string& path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    return key;
}

// Writes a group key with its values straight into the registry.
void PutGroup(const std::string& group, const Pairs& values = {}) {
    // Opening an existing group adds to it, so a second PutGroup for the same name keeps the
    // earlier values and can replace one of them.
    HKEY key = CreateKey(GroupKeyPath(group));
    for (const auto& [name, url] : values)
        RegSetValueExA(key, name, 0, REG_SZ, url.c_str(), static_cast<DWORD>(url.size() + 1));
    RegCloseKey(key);
}

// The stored groups, in listing order.
std::vector<std::string> StoredGroups() {
    // A missing groups key and one without sub-keys both give an empty list. Tests that need to
    // tell them apart ask KeyExists as well.
    HKEY key = nullptr;
    std::vector<std::string> names;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    RegListSubKeys(key, names);
    RegCloseKey(key);
    return names;
}

// The values of a group key as name -> text (without the terminator), in listing order.
Pairs StoredValues(const std::string& group) {
    // A missing group and an empty group both give an empty result, so the tests for empty groups
    // also check KeyExists.
    HKEY key = nullptr;
    Pairs out;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, GroupKeyPath(group), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return out;
    std::vector<RegistryValue> values;
    RegListValues(key, values);
    RegCloseKey(key);
    for (const RegistryValue& v : values) {
        // Besides reading, this checks the stored form: a string type with its terminator
        // included. It therefore suits only groups with ordinary text values; ReadKeyByKey handles
        // the others.
        EXPECT_EQ(v.type, REG_SZ);
        EXPECT_FALSE(v.data.empty());
        EXPECT_EQ(v.data.back(), '\0');
        out.emplace_back(v.name, v.data.substr(0, v.data.size() - 1));
    }
    return out;
}

// Takes the name first, while CBookmark is initialised with the URL first. Going through this
// helper keeps the two strings from being swapped in the expected lists.
CBookmark B(std::string name, std::string url, std::string group) {
    return CBookmark{std::move(url), std::move(name), std::move(group)};
}

// The collection and g_noStoredGroups are globals shared by the whole program, so both they and
// the store are reset around each test. Without that, a test would see the groups of the one
// before it.
class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works on a store that
        // did not open.
        ASSERT_TRUE(RegistryOpenStore("", true));
        ResetCollection();
        g_noStoredGroups = 0;
    }
    void TearDown() override {
        ResetCollection();
        g_noStoredGroups = 0;
        RegistryOpenStore("", true);
    }
    // A fresh start of the program: empty arrays, then the load.
    void Reload() {
        // Emptying the arrays first means that whatever a test finds afterwards came from the
        // store and not from the arrays it had just saved.
        ResetCollection();
        g_noStoredGroups = 0;
        LoadAllGroups();
    }
};

// --- load ---------------------------------------------------------------------------------

TEST_F(Store, FirstRunFindsNoGroups) {
    LoadAllGroups();
    EXPECT_EQ(g_noStoredGroups, 1);
    EXPECT_TRUE(g_groups.empty());
    EXPECT_TRUE(g_bookmarks.empty());
    EXPECT_EQ(g_currentGroup, "");
    EXPECT_FALSE(
        KeyExists(HKEY_CURRENT_USER, std::string(kGroupsKeyPath)));  // the load creates nothing
}

// The key exists but has no sub-keys. The load must judge by the groups it finds, not by whether
// the groups key can be opened.
TEST_F(Store, AnEmptyGroupsKeyIsLikeTheFirstRun) {
    RegCloseKey(CreateKey(std::string(kGroupsKeyPath)));
    LoadAllGroups();
    EXPECT_EQ(g_noStoredGroups, 1);
    EXPECT_TRUE(g_groups.empty());
    EXPECT_EQ(g_currentGroup, "");
}

TEST_F(Store, GroupsLoadInCaseInsensitiveOrderAndTheFirstIsCurrent) {
    PutGroup("beta", {{"b1", "http://b/1"}});
    PutGroup("Alpha", {{"z", "http://a/z"}, {"a", "http://a/a"}});
    PutGroup("_under");
    PutGroup("gamma", {{"g", "http://g"}});
    LoadAllGroups();
    EXPECT_EQ(g_noStoredGroups, 0);
    // Case is ignored as if the names were in capitals: '_' comes after 'Z' but before 'a', so
    // "_under" is last here, whereas a comparison in small letters would put it first.
    EXPECT_EQ(g_groups, (CStringArray{"Alpha", "beta", "gamma", "_under"}));
    EXPECT_EQ(g_currentGroup, "Alpha");
    // Each group's bookmarks in the order the key lists its values (creation order).
    EXPECT_EQ(g_bookmarks,
              (CBookmarkArray{B("z", "http://a/z", "Alpha"), B("a", "http://a/a", "Alpha"),
                              B("b1", "http://b/1", "beta"), B("g", "http://g", "gamma")}));
}

// An empty group has no value to carry its name, so a load that collected groups only from their
// values would lose it.
TEST_F(Store, AGroupKeyWithoutValuesLoadsAsAnEmptyGroup) {
    PutGroup("Empty");
    PutGroup("Full", {{"x", "y"}});
    LoadAllGroups();
    EXPECT_EQ(g_groups, (CStringArray{"Empty", "Full"}));
    EXPECT_EQ(g_bookmarks, (CBookmarkArray{B("x", "y", "Full")}));
    EXPECT_EQ(g_currentGroup, "Empty");
}

TEST_F(Store, ValuesAndNamesLongerThan1024AllLoad) {
    // A listing must not stop a group at the first value whose name
    // or data did not fit 1,024 characters, losing the later values.
    const std::string longUrl = "http://example.com/" + std::string(3000, 'u');
    // This covers a long name, as the value before it covers long data. The short values around
    // them show whether the listing goes on after each one.
    const std::string longName(2000, 'N');
    const std::string longGroup(225, 'G');
    PutGroup("Group", {{"before", "http://1"},
                       {"long url", longUrl},
                       {longName, "http://2"},
                       {std::string(1023, 'n'), "http://3"},
                       {"after", "http://4"}});
    PutGroup(longGroup, {{"in the long group", "http://5"}});
    LoadAllGroups();
    // The long name sorts first because its second letter 'G' comes before the 'r' of "Group". Its
    // one bookmark is therefore index 0, and the five of "Group" follow at 1 to 5.
    EXPECT_EQ(g_groups, (CStringArray{longGroup, "Group"}));
    ASSERT_EQ(g_bookmarks.size(), 6u);
    EXPECT_EQ(g_bookmarks[0], B("in the long group", "http://5", longGroup));
    EXPECT_EQ(g_bookmarks[2], B("long url", longUrl, "Group"));
    EXPECT_EQ(g_bookmarks[3], B(longName, "http://2", "Group"));
    // A name of 1,023 characters fills a buffer of 1,024 exactly once the terminator is added, so
    // it checks the boundary itself.
    EXPECT_EQ(g_bookmarks[4].m_name.size(), 1023u);
    EXPECT_EQ(g_bookmarks[5], B("after", "http://4", "Group"));
}

TEST_F(Store, DataIsTakenAsAZeroTerminatedString) {
    HKEY key = CreateKey(GroupKeyPath("G"));
    // The 13 bytes are "first", a zero, "second" and the final terminator: 5 + 1 + 6 + 1. The load
    // must stop at the inner zero and give "first".
    RegSetValueExA(key, "two", 0, REG_SZ, "first\0second", 13);
    // Three bytes without a terminator: the load must take the stored length as the end and not
    // read on in search of a zero.
    RegSetValueExA(key, "unterminated", 0, REG_SZ, "abc", 3);
    RegSetValueExA(key, "nothing", 0, REG_SZ, nullptr, 0);
    RegCloseKey(key);
    LoadAllGroups();
    EXPECT_EQ(g_bookmarks, (CBookmarkArray{B("two", "first", "G"), B("unterminated", "abc", "G"),
                                           B("nothing", "", "G")}));
}

// The collection a key by key read gives: each group's values through RegListValues.
CBookmarkArray ReadKeyByKey() {
    // Serves as the reference for LoadAllGroups, made only from single key listings. Unlike
    // StoredValues it accepts data of any type: it cuts at the first zero, and takes everything
    // when there is none, since find then gives npos.
    CBookmarkArray out;
    for (const std::string& group : StoredGroups()) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, GroupKeyPath(group), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            continue;
        std::vector<RegistryValue> values;
        RegListValues(key, values);
        RegCloseKey(key);
        for (const RegistryValue& v : values)
            out.push_back(B(v.name, v.data.substr(0, v.data.find('\0')), group));
    }
    return out;
}

// Builds a store with awkward contents, then compares the load with ReadKeyByKey. If the load
// changes, both must still agree on the groups, on the order of the bookmarks and on where the
// text is cut.
TEST_F(Store, TheOnePassLoadGivesWhatAKeyByKeyReadGives) {
    // Groups made out of their listing order, values of several groups interleaved, a value
    // replaced (it keeps its place), one deleted, a group emptied, a key below a group key,
    // values beside the groups, and data of other types.
    PutGroup("zeta", {{"z1", "http://z1/"}});
    PutGroup("Alpha and all after", {{"a1", "http://a1/"}});
    PutGroup("zeta", {{"z2", "http://z2/"}});
    PutGroup("beta", {{"b1", "http://b1/"}, {"b2", "http://b2/"}});
    // This is the same key as the one above, as case is ignored. "a2" is added and "A1" replaces
    // the data of "a1" in its old place, so the group lists a1 and then a2.
    PutGroup("ALPHA and all after", {{"a2", "http://a2/"}, {"A1", "http://a1-replaced/"}});
    PutGroup("Empty", {{"gone", "http://gone/"}});
    PutGroup("_under", {});
    // "below" is a key under a group, not a group, so neither its name nor its value "hidden" may
    // turn up in the collection.
    PutGroup("_under\\below", {{"hidden", "http://hidden/"}});
    ASSERT_TRUE(DeleteStoredValue("Empty", "gone"));
    ASSERT_TRUE(DeleteStoredValue("beta", "b1"));
    // Written again after a delete, "b1" is a new value and goes to the end, so "beta" lists b2
    // before b1. A replaced value would have kept its place.
    PutGroup("beta", {{"b1", "http://b1-again/"}});
    HKEY groups = CreateKey(std::string(kGroupsKeyPath));
    RegSetValueExA(groups, "beside", 0, REG_SZ, "x", 2);
    RegCloseKey(groups);
    HKEY zeta = CreateKey(GroupKeyPath("zeta"));
    // The zero inside the data cuts this to "ht", although the type is not a string.
    const char binary[] = {'h', 't', '\0', 'p'};
    RegSetValueExA(zeta, "binary", 0, REG_BINARY, binary, sizeof binary);
    RegSetValueExA(zeta, "empty data", 0, REG_SZ, nullptr, 0);
    RegCloseKey(zeta);
    HKEY settings = CreateKey(std::string(kProductKeyPath) + "\\Settings");
    const DWORD one = 1;
    RegSetValueExA(settings, "View Mode", 0, REG_DWORD, &one, sizeof one);
    RegCloseKey(settings);

    const CBookmarkArray expected = ReadKeyByKey();
    // The eight are a1 and a2, then b2 and b1, then z1, z2, "binary" and "empty data". The count
    // guards against both reads agreeing because they missed the same values.
    ASSERT_EQ(expected.size(), 8u);
    Reload();
    EXPECT_EQ(g_groups, StoredGroups());
    EXPECT_EQ(g_bookmarks, expected);
    EXPECT_EQ(g_currentGroup, "Alpha and all after");
    EXPECT_EQ(g_noStoredGroups, 0);
    // A group's bookmarks share its name's text.
    EXPECT_EQ(g_bookmarks[0].m_group.data(), g_bookmarks[1].m_group.data());
}

TEST_F(Store, EnumValuesListsEveryValueAndClosesTheKey) {
    PutGroup("G", {{"a", "1"}, {std::string(1500, 'b'), std::string(1500, '2')}, {"", "3"}});
    CRegistryKey key;
    // The arrays start with an entry each to show that EnumValues replaces their contents and does
    // not append to them.
    CStringArray names{"stale"}, data{"stale"};
    EXPECT_EQ(key.EnumValues(HKEY_CURRENT_USER, GroupKeyPath("G"), names, data), ERROR_SUCCESS);
    EXPECT_EQ(names, (CStringArray{"a", std::string(1500, 'b'), ""}));
    EXPECT_EQ(data, (CStringArray{"1", std::string(1500, '2'), "3"}));
    // The handle is gone after the listing, while m_path still holds the path that was opened.
    EXPECT_EQ(key.m_hKey, nullptr);
    EXPECT_EQ(key.m_path, GroupKeyPath("G"));
}

// --- save ---------------------------------------------------------------------------------

TEST_F(Store, SaveThenLoadRoundTrips) {
    g_groups = {"Work", "home", "Empty"};
    g_bookmarks = {B("Mail", "http://mail", "Work"), B("News", "http://news", "home"),
                   B("Wiki", "http://wiki", "Work"), B("Bank", "https://bank", "home")};
    SaveAllGroups();
    EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"Empty", "home", "Work"}));
    EXPECT_EQ(StoredValues("Work"), (Pairs{{"Mail", "http://mail"}, {"Wiki", "http://wiki"}}));
    EXPECT_TRUE(StoredValues("Empty").empty());
    EXPECT_TRUE(
        KeyExists(HKEY_CURRENT_USER, GroupKeyPath("Empty")));  // an empty group is an empty key

    // The order of g_groups is not stored: Work, home, Empty comes back sorted as Empty, home,
    // Work. The bookmarks were mixed in memory and come back group by group, with their order
    // inside a group kept, so Mail is still before Wiki.
    Reload();
    EXPECT_EQ(g_groups, (CStringArray{"Empty", "home", "Work"}));
    EXPECT_EQ(g_currentGroup, "Empty");
    EXPECT_EQ(g_bookmarks,
              (CBookmarkArray{B("News", "http://news", "home"), B("Bank", "https://bank", "home"),
                              B("Mail", "http://mail", "Work"), B("Wiki", "http://wiki", "Work")}));
}

// The value name is the bookmark's only key within its group. The second "Same" overwrites the
// data of the first but keeps its place, so three bookmarks in memory become two in the store,
// with "Same" still ahead of "Other".
TEST_F(Store, TwoBookmarksOfOneNameInAGroupLeaveTheLaterOne) {
    g_groups = {"G"};
    g_bookmarks = {B("Same", "http://A", "G"), B("Other", "http://o", "G"),
                   B("Same", "http://B", "G")};
    SaveAllGroups();
    EXPECT_EQ(StoredValues("G"), (Pairs{{"Same", "http://B"}, {"Other", "http://o"}}));
    Reload();
    EXPECT_EQ(g_bookmarks,
              (CBookmarkArray{B("Same", "http://B", "G"), B("Other", "http://o", "G")}));
}

// The first write fixes the spelling of the value name and the last one its data, hence "Name"
// with the second URL.
TEST_F(Store, NamesDifferingOnlyInCaseAreOneValue) {
    g_groups = {"G"};
    g_bookmarks = {B("Name", "http://1", "G"), B("NAME", "http://2", "G")};
    SaveAllGroups();
    EXPECT_EQ(StoredValues("G"), (Pairs{{"Name", "http://2"}}));
}

TEST_F(Store, AnEmptyNameIsTheDefaultValue) {
    g_groups = {"G"};
    g_bookmarks = {B("", "http://unnamed", "G"), B("named", "http://n", "G")};
    SaveAllGroups();
    char buffer[64];
    // The call takes the buffer size in and gives the data size back through this variable, so it
    // has to be set beforehand.
    LONG size = sizeof buffer;
    ASSERT_EQ(RegQueryValueA(HKEY_CURRENT_USER, GroupKeyPath("G").c_str(), buffer, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "http://unnamed");
    Reload();
    EXPECT_EQ(g_bookmarks,
              (CBookmarkArray{B("", "http://unnamed", "G"), B("named", "http://n", "G")}));
}

TEST_F(Store, ABookmarkWhoseGroupDiffersInCaseIsSaved) {
    // The list shows it under the group, so the save keeps it there too.
    g_groups = {"News"};
    g_bookmarks = {B("a", "http://a", "news"), B("b", "http://b", "News"),
                   B("c", "http://c", "NEWS")};
    SaveAllGroups();
    EXPECT_EQ(StoredGroups(), std::vector<std::string>{"News"});
    EXPECT_EQ(StoredValues("News"),
              (Pairs{{"a", "http://a"}, {"b", "http://b"}, {"c", "http://c"}}));
    // The spelling of the group now comes from the key, so the bookmarks saved under "news" and
    // "NEWS" return as "News".
    Reload();
    EXPECT_EQ(g_bookmarks, (CBookmarkArray{B("a", "http://a", "News"), B("b", "http://b", "News"),
                                           B("c", "http://c", "News")}));
}

TEST_F(Store, GroupsEqualIgnoringCaseEachGetTheBookmarks) {
    // "tech" matches both spellings, so the bookmark is written twice into what is one key. The
    // second write repeats the first and leaves a single value.
    g_groups = {"Tech", "TECH", "Other"};
    g_bookmarks = {B("x", "http://x", "tech"), B("y", "http://y", "Other")};
    SaveAllGroups();
    // One key (names ignore case), named as first created, holding the bookmark.
    EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"Other", "Tech"}));
    EXPECT_EQ(StoredValues("TECH"), (Pairs{{"x", "http://x"}}));
}

TEST_F(Store, ABookmarkOfNoGroupIsNotSaved) {
    g_groups = {"G"};
    // No entry in g_groups matches "Gone", so the save drops this bookmark and makes no key for
    // it.
    g_bookmarks = {B("orphan", "http://o", "Gone"), B("kept", "http://k", "G")};
    SaveAllGroups();
    EXPECT_EQ(StoredGroups(), std::vector<std::string>{"G"});
    EXPECT_EQ(StoredValues("G"), (Pairs{{"kept", "http://k"}}));
}

TEST_F(Store, SavingTwiceChangesNothing) {
    g_groups = {"A", "B"};
    g_bookmarks = {B("1", "u1", "A"), B("2", "u2", "B"), B("3", "u3", "A")};
    SaveAllGroups();
    // The second save writes over values that are already there. It must neither add copies nor
    // move "3" ahead of "1".
    SaveAllGroups();
    EXPECT_EQ(StoredValues("A"), (Pairs{{"1", "u1"}, {"3", "u3"}}));
    EXPECT_EQ(StoredValues("B"), (Pairs{{"2", "u2"}}));
}

// A save only adds and overwrites. Groups or bookmarks removed from the collection stay in the
// store unless the direct helpers or DeleteStoredTree take them out.
TEST_F(Store, SaveDeletesNothing) {
    PutGroup("Old", {{"stale", "http://s"}});
    PutGroup("G", {{"stale", "http://s"}});
    g_groups = {"G"};
    g_bookmarks = {B("new", "http://n", "G")};
    SaveAllGroups();
    EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"G", "Old"}));
    EXPECT_EQ(StoredValues("G"), (Pairs{{"stale", "http://s"}, {"new", "http://n"}}));
}

TEST_F(Store, TheSaveIsOneTransaction) {
    g_groups = {"A", "B"};
    g_bookmarks = {B("1", "u1", "A"), B("2", "u2", "B")};
    {
        // Reads inside the block already see the saved groups, although nothing is final yet. If
        // SaveAllGroups committed by itself, the rollback could not take the groups away again.
        RegistryTransaction outer;
        SaveAllGroups();  // joins the outer transaction
        EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"A", "B"}));
        outer.Rollback();
    }
    EXPECT_TRUE(StoredGroups().empty());
    // Even the parent keys that the save had to create on its way to the groups are undone.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kCompanyKeyPath)));
}

TEST_F(Store, DeleteStoredTreeThenSaveLeavesExactlyTheCollection) {
    PutGroup("Stale", {{"x", "http://x"}});
    PutGroup("Keep", {{"old", "http://old"}, {"dup", "http://1"}});
    HKEY settings = CreateKey(std::string(kProductKeyPath) + "\\Settings");
    const DWORD one = 1;
    RegSetValueExA(settings, "View Mode", 0, REG_DWORD, &one, sizeof one);
    RegCloseKey(settings);
    HKEY company = CreateKey(std::string(kCompanyKeyPath) + "\\Other");
    RegCloseKey(company);

    g_groups = {"Keep", "New"};
    g_bookmarks = {B("dup", "http://2", "Keep"), B("dup", "http://3", "Keep"),
                   B("n", "http://n", "New")};
    // The order matters: the delete removes "Stale" and the old value of "Keep", which a save
    // alone would leave. It takes the settings below the product key too, and the save does not
    // bring those back.
    DeleteStoredTree();
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kProductKeyPath)));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER,
                          std::string(kCompanyKeyPath) + "\\Other"));  // only the product key
    DeleteStoredTree();                                                // a missing key is no error
    SaveAllGroups();
    EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"Keep", "New"}));
    EXPECT_EQ(StoredValues("Keep"), (Pairs{{"dup", "http://3"}}));
    EXPECT_EQ(StoredValues("New"), (Pairs{{"n", "http://n"}}));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kProductKeyPath) + "\\Settings"));
}

TEST_F(Store, ALargeCollectionRoundTrips) {
    // Starting at 1000 gives each name four digits, so the text order equals the order of
    // creation. With plain numbers "Group 10" would sort before "Group 2" and the comparison of
    // the groups would fail.
    for (int g = 0; g < 100; ++g) g_groups.push_back("Group " + std::to_string(1000 + g));
    for (int b = 0; b < 20000; ++b)
        g_bookmarks.push_back(B("Bookmark " + std::to_string(b),
                                "http://example.com/" + std::to_string(b),
                                "Group " + std::to_string(1000 + b % 100)));
    SaveAllGroups();
    // A copy is needed because Reload empties g_groups. The expected list is built before the
    // reload for the same reason, and puts the bookmarks group by group as the load does.
    const CStringArray groups = g_groups;
    CBookmarkArray expected;
    for (const std::string& g : groups)
        for (const CBookmark& b : g_bookmarks)
            if (b.m_group == g) expected.push_back(b);
    Reload();
    EXPECT_EQ(g_groups, groups);
    EXPECT_TRUE(g_bookmarks == expected);
}

TEST_F(Store, PersistsInAFile) {
    const TempDir folder("vm-store");
    const std::string file = folder.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, false));
    g_groups = {"G"};
    g_bookmarks = {B("n", "http://u", "G")};
    SaveAllGroups();
    // Closing and opening again makes the load depend on what reached the file, not on anything
    // kept by the open store.
    RegistryCloseStore();
    ASSERT_TRUE(RegistryOpenStore(file, false));
    Reload();
    EXPECT_EQ(g_bookmarks, (CBookmarkArray{B("n", "http://u", "G")}));
    // Moves the program off the file while the folder object is still in scope.
    RegistryOpenStore("", true);
}

// --- direct changes -------------------------------------------------------------------------

TEST_F(Store, DeleteStoredValueDeletesOneValueAndCreatesNothing) {
    PutGroup("G", {{"a", "1"}, {"B", "2"}});
    PutGroup("H", {{"a", "3"}});
    // Both the group and the value are found ignoring case, and "a" in group "H" must stay.
    DeleteStoredValue("g", "A");
    EXPECT_EQ(StoredValues("G"), (Pairs{{"B", "2"}}));
    EXPECT_EQ(StoredValues("H"), (Pairs{{"a", "3"}}));
    // CRegistryKey::Open creates what it does not find. A delete that opened the group that way
    // would leave an empty key, which the next load would list as a group.
    DeleteStoredValue("Missing", "a");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, GroupKeyPath("Missing")));
    DeleteStoredValue("G", "not there");
    EXPECT_EQ(StoredValues("G"), (Pairs{{"B", "2"}}));
}

TEST_F(Store, DeleteStoredGroupDeletesTheKeyWithItsValues) {
    PutGroup("G", {{"a", "1"}});
    PutGroup("H", {{"b", "2"}});
    DeleteStoredGroup("g");
    EXPECT_EQ(StoredGroups(), std::vector<std::string>{"H"});
    DeleteStoredGroup("Missing");  // nothing happens
    DeleteStoredGroup("");         // never the groups key itself
    EXPECT_EQ(StoredGroups(), std::vector<std::string>{"H"});
    // A group key that holds a sub-key after all goes as a whole.
    PutGroup("Nested\\Deeper", {{"c", "3"}});
    // The sub-key and its value go along; a delete that refused keys with sub-keys would leave
    // "Nested" in the list.
    DeleteStoredGroup("Nested");
    EXPECT_EQ(StoredGroups(), std::vector<std::string>{"H"});
    // Without a groups key nothing is created.
    DeleteStoredTree();
    DeleteStoredGroup("H");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kGroupsKeyPath)));
}

TEST_F(Store, WriteStoredGroupWritesEveryBookmarkOfTheGroupIgnoringCase) {
    g_groups = {"Renamed"};
    g_bookmarks = {B("a", "http://a", "renamed"), B("x", "http://x", "Other"),
                   B("b", "http://b", "Renamed"), B("a", "http://a2", "RENAMED")};
    // The bookmarks are picked from the whole of g_bookmarks. The two named "a" share a value, so
    // the later URL wins in the first one's place, and "x" of another group is left out.
    WriteStoredGroup("Renamed");
    EXPECT_EQ(StoredGroups(), std::vector<std::string>{"Renamed"});
    EXPECT_EQ(StoredValues("Renamed"), (Pairs{{"a", "http://a2"}, {"b", "http://b"}}));
    // A group without bookmarks is written as an empty key.
    WriteStoredGroup("Empty");
    // "Empty" is not in g_groups either: the name passed in is enough to make the key.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, GroupKeyPath("Empty")));
    EXPECT_TRUE(StoredValues("Empty").empty());
}

TEST_F(Store, WriteStoredBookmarkWritesIntoItsOwnGroup) {
    PutGroup("Target", {{"old", "http://o"}});
    // The bookmark is passed in directly and g_bookmarks stays empty, so the write depends only on
    // the argument. A missing group such as "Brand New" is created on the way.
    WriteStoredBookmark(B("moved", "http://m", "target"));
    WriteStoredBookmark(B("old", "http://new", "Target"));
    WriteStoredBookmark(B("fresh", "http://f", "Brand New"));
    EXPECT_EQ(StoredValues("Target"), (Pairs{{"old", "http://new"}, {"moved", "http://m"}}));
    EXPECT_EQ(StoredValues("Brand New"), (Pairs{{"fresh", "http://f"}}));
    EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"Brand New", "Target"}));
}

TEST_F(Store, CRegistryKeyOpensCreatingAndCloses) {
    CRegistryKey key;
    EXPECT_EQ(key.m_hKey, nullptr);
    // The key did not exist before, so success here shows that Open creates it.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, GroupKeyPath("K")), ERROR_SUCCESS);
    EXPECT_NE(key.m_hKey, nullptr);
    EXPECT_EQ(key.m_path, GroupKeyPath("K"));
    EXPECT_EQ(key.SetStringValue("n", "http://v"), ERROR_SUCCESS);
    unsigned char data[32];
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key.m_hKey, "n", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 9u);  // length + 1
    key.Close();
    EXPECT_EQ(key.m_hKey, nullptr);
    key.Close();  // twice is harmless
}

// --- a crash in the middle of a save --------------------------------------------------------

void DieNow(int) {
    // _exit ends the process at once, without destructors or exit handlers, so the open
    // transaction gets no chance to commit or roll back in an orderly way. It may also be called
    // from a signal handler, which exit may not.
    _exit(42);
}

// Runs in the child process and returns its exit code. The codes 10, 0 and 99 mean no store, a
// save that finished and an unknown job; all differ from 42, so each of them fails the parent's
// check.
int ChildJob(const std::string& job, const std::string& file) {
    if (!RegistryOpenStore(file, true)) return 10;
    if (job == "save") {
        // A big new collection; the save is cut short by a timer.
        for (int g = 0; g < 1000; ++g) g_groups.push_back("Group " + std::to_string(g));
        g_groups.push_back("Old");
        for (int b = 0; b < 400000; ++b)
            g_bookmarks.push_back(B("New " + std::to_string(b), "http://new/" + std::to_string(b),
                                    "Group " + std::to_string(b % 1000)));
        // "Old" with bookmark "a" is also in the parent's store. If part of the save survived, the
        // changed URL could replace the old one there.
        g_bookmarks.push_back(B("a", "http://changed", "Old"));
        signal(SIGALRM, DieNow);
        itimerval timer{};
        // The timer fires once after 50 milliseconds, as the interval stays zero. It is started
        // after the arrays are built, so the time runs during the save and not during the
        // preparation.
        timer.it_value.tv_usec = 50 * 1000;
        setitimer(ITIMER_REAL, &timer, nullptr);
        SaveAllGroups();
        return 0;  // the save finished before the timer: the test cannot tell anything
    }
    return 99;
}

// In an ordinary run the variables are not set and this test skips itself. It does its work only
// in the process that RunStoreChild starts.
TEST(StoreChild, Job) {
    const char* job = std::getenv("VM_STORE_CHILD");
    const char* file = std::getenv("VM_STORE_FILE");
    if (!job || !file) GTEST_SKIP() << "runs only as a child of the store tests";
    // _exit does not write out buffered output, so it is flushed here first.
    std::fflush(nullptr);
    _exit(ChildJob(job, file));
}

// The two variables must be the ones that the Job test reads; without both of them the child would
// skip and never reach the save.
int RunStoreChild(const std::string& job, const std::string& file) {
    return RunChild("StoreChild.Job", {{"VM_STORE_CHILD", job}, {"VM_STORE_FILE", file}});
}

TEST_F(Store, ACrashInTheMiddleOfASaveLeavesTheOldStore) {
    const TempDir folder("vm-store");
    const std::string file = folder.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    g_groups = {"Old", "Other"};
    g_bookmarks = {B("a", "http://a", "Old"), B("b", "http://b", "Other")};
    SaveAllGroups();
    // The parent lets go of the file before the child opens it, and opens it afresh afterwards to
    // see what the child left.
    RegistryCloseStore();

    EXPECT_EQ(RunStoreChild("save", file), 42);  // killed by its timer in the middle of the save

    ASSERT_TRUE(RegistryOpenStore(file, true));
    Reload();
    // None of the child's 1,000 new groups may appear: a save cut short counts as no save at all.
    EXPECT_EQ(g_groups, (CStringArray{"Old", "Other"}));
    EXPECT_EQ(g_bookmarks,
              (CBookmarkArray{B("a", "http://a", "Old"), B("b", "http://b", "Other")}));
    RegistryOpenStore("", true);
}

}  // namespace

// A set file can bring groups that no key can hold ("[]" gives an empty name, "[a\b]" a
// backslash). Their bookmarks must not land in the groups key or in a key that the next load
// takes for another group, and deleting such a group must not delete the key of "a".
TEST_F(Store, GroupsWithoutAKeyOfTheirOwnStayOutOfTheStore) {
    // An empty name would lead to the groups key itself, "a\b" to a key below "a", and "a\" could
    // be taken for "a".
    const std::string cases[] = {"", "a\\b", "\\", "a\\"};
    for (const std::string& group : cases) {
        SCOPED_TRACE("group \"" + group + "\"");
        // SetUp runs once for the whole test, so each case opens the store anew. Otherwise the "a"
        // written at the end of one case would show up in the next one's load.
        ASSERT_TRUE(RegistryOpenStore("", true));
        ResetCollection();
        g_groups = {group, "Kept"};
        g_bookmarks = {B("lost", "http://lost/", group), B("k", "http://k/", "Kept")};
        // All three ways of writing are tried, as each takes a group name. "Kept" is a valid group
        // beside the bad one and must still be saved.
        SaveAllGroups();
        WriteStoredGroup(group);
        WriteStoredBookmark(B("moved", "http://moved/", group));
        // Nothing in the groups key itself, and no group that was never made.
        HKEY groups = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kGroupsKeyPath, 0, KEY_READ, &groups),
                  ERROR_SUCCESS);
        std::vector<RegistryValue> values;
        RegListValues(groups, values);
        RegCloseKey(groups);
        EXPECT_TRUE(values.empty());
        Reload();
        EXPECT_EQ(g_groups, std::vector<std::string>{"Kept"});
        EXPECT_EQ(g_bookmarks, (CBookmarkArray{B("k", "http://k/", "Kept")}));

        // "a" is added only now, so that the load above could show that no write had created it.
        // It is the key that a careless delete of "a\b" or "a\" would hit.
        PutGroup("a", {{"keep", "http://a/"}});
        DeleteStoredValue(group, "keep");
        DeleteStoredGroup(group);
        EXPECT_EQ(StoredGroups(), (std::vector<std::string>{"a", "Kept"}));
        EXPECT_EQ(StoredValues("a"), (Pairs{{"keep", "http://a/"}}));
    }
}
