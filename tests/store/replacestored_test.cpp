// The collection stored by writing only what differs (ReplaceStoredCollection) leaves the store
// exactly as the tree delete and the whole rewrite did: every key and value, their spellings,
// their order, their bytes. And what a failed write leaves: the old store, the change pending.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "store/pending.h"
#include "store/registrystore.h"

namespace {

// Every key below HKEY_CURRENT_USER as one line, each value as one line under it, in listing
// order, with the key's and value's spelling, the type and the bytes.
void Dump(HKEY key, const std::string& path, std::vector<std::string>& out) {
    // The key's own line goes out before its values, so a key without any, such as an empty group,
    // still shows in the dump. The root prints as "[]" and its children as "[\Software]", because
    // each level joins its name with a backslash.
    out.push_back("[" + path + "]");
    std::vector<RegistryValue> values;
    EXPECT_EQ(RegListValues(key, values), ERROR_SUCCESS);
    for (const RegistryValue& v : values)
        out.push_back(v.name + "=" + std::to_string(v.type) + ":" + v.data);
    std::vector<std::string> names;
    EXPECT_EQ(RegListSubKeys(key, names), ERROR_SUCCESS);
    for (const std::string& name : names) {
        HKEY sub = nullptr;
        // A failed ASSERT returns only from this level of the recursion; the callers go on and the
        // test is marked failed.
        ASSERT_EQ(RegOpenKeyExA(key, name, 0, KEY_READ, &sub), ERROR_SUCCESS);
        Dump(sub, path + "\\" + name, out);
        RegCloseKey(sub);
    }
}

// Starts at the root and not at the program's key, so a change to a neighbouring program's keys
// shows up as a difference too.
std::vector<std::string> StoreDump() {
    std::vector<std::string> out;
    Dump(HKEY_CURRENT_USER, "", out);
    return out;
}

void Put(const std::string& path, const std::string& name, const std::string& text) {
    HKEY key = nullptr;
    // Opens the key if it is there already, so several calls with one path add values to the same
    // key in call order.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating NUL, as REG_SZ data does: "value" is stored as 6 bytes.
    EXPECT_EQ(
        RegSetValueExA(key, name, 0, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1)),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

void PutDword(const std::string& path, const std::string& name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, &value, sizeof value), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Ends in a backslash so that a group's name can be appended directly.
const std::string kUrls = std::string(kGroupsKeyPath) + "\\";

// Takes the fields in reading order: group, name, address. CBookmark itself is initialised as
// address, name, group, and since all three are strings the compiler would not notice a mix-up.
CBookmark B(std::string group, std::string name, std::string url) {
    return CBookmark{std::move(url), std::move(name), std::move(group)};
}

// The collection a store holds before the case's command: News (Daily, Weekly, Archive),
// Work (Wiki) and an empty group, plus the settings.
void SeedStore() {
    Put(kUrls + "News", "Daily", "http://daily.example/");
    Put(kUrls + "News", "Weekly", "http://weekly.example/");
    Put(kUrls + "News", "Archive", "http://archive.example/");
    Put(kUrls + "Work", "Wiki", "http://wiki.example/");
    HKEY key = nullptr;
    // Put cannot make this key, since it also writes a value. An empty group is a key with no
    // values.
    RegCreateKeyExA(HKEY_CURRENT_USER, kUrls + "Empty", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    RegCloseKey(key);
    // Differs from the 3 that WriteSettings stores, so the settings step has one value to update
    // and, with "Icon Style", one to add.
    PutDword("Software\\Tarvossen\\Vellumark\\Settings", "View Mode", 1);
}

// These lists and SeedBookmarks repeat what SeedStore writes, in the same order. They must change
// together, or "the same set again" no longer stores an unchanged collection.
CStringArray SeedGroups() {
    return {"News", "Work", "Empty"};
}

CBookmarkArray SeedBookmarks() {
    return {
        B("News", "Daily", "http://daily.example/"), B("News", "Weekly", "http://weekly.example/"),
        B("News", "Archive", "http://archive.example/"), B("Work", "Wiki", "http://wiki.example/")};
}

// Stops at the first failure and reports it, which keeps the callers' && chains from reaching
// their commit.
bool WriteSettings() {
    return WriteProfileInt("Settings", "View Mode", 3) &&
           WriteProfileInt("Settings", "Icon Style", 1);
}

// One comparison: what the store holds first and the collection then written over it. There is no
// expected result here, because the test gets it by running the whole rewrite on the same case.
struct ReplaceCase {
    const char* name;
    std::function<void()> seed;  // the store before
    CStringArray groups;         // the collection stored
    CBookmarkArray bookmarks;
};

std::vector<ReplaceCase> Cases() {
    const CStringArray groups = SeedGroups();
    const CBookmarkArray bookmarks = SeedBookmarks();
    // Hands the change fresh copies of the seed lists, so no case sees what another did, and the
    // indexes used below always refer to the seed order.
    const auto with = [&](std::function<void(CStringArray&, CBookmarkArray&)> change) {
        CStringArray g = groups;
        CBookmarkArray b = bookmarks;
        change(g, b);
        return std::make_pair(g, b);
    };
    std::vector<ReplaceCase> cases;
    const auto add = [&](const char* name, std::function<void()> seed,
                         std::pair<CStringArray, CBookmarkArray> collection) {
        cases.push_back({name, std::move(seed), collection.first, collection.second});
    };
    const auto same = [](CStringArray&, CBookmarkArray&) {};
    add("the same set again", SeedStore, with(same));
    add(
        "into an empty store", [] {}, with(same));
    // The group goes in at index 1, giving News, Travel, Work, Empty, so a new key has to appear
    // between existing ones, while its bookmarks stand at the end of their list.
    add("a group added", SeedStore, with([](CStringArray& g, CBookmarkArray& b) {
            g.insert(g.begin() + 1, "Travel");
            b.push_back(B("Travel", "Trains", "http://trains.example/"));
            b.push_back(B("Travel", "Hotels", "http://hotels.example/"));
        }));
    // Index 1 is Work, and the last bookmark, Wiki, is the only one in it, so the group and its
    // content go together.
    add("a group removed", SeedStore, with([](CStringArray& g, CBookmarkArray& b) {
            g.erase(g.begin() + 1);
            b.pop_back();
        }));
    // The bookmarks are respelled along with the group, so the case differs from the seed in
    // spelling alone.
    add("a group renamed in case only", SeedStore, with([](CStringArray& g, CBookmarkArray& b) {
            g[0] = "NEWS";
            for (CBookmark& bookmark : b)
                if (bookmark.m_group == "News") bookmark.m_group = "NEWS";
        }));
    add("an address changed", SeedStore,
        with([](CStringArray&, CBookmarkArray& b) { b[1].m_url = "http://weekly.example/new"; }));
    add("a name changed in case only", SeedStore,
        with([](CStringArray&, CBookmarkArray& b) { b[1].m_name = "WEEKLY"; }));
    // Daily and Archive change places. Names and addresses stay the same and only the listing
    // order tells the two stores apart.
    add("bookmarks reordered", SeedStore,
        with([](CStringArray&, CBookmarkArray& b) { std::swap(b[0], b[2]); }));
    add("groups reordered", SeedStore,
        with([](CStringArray& g, CBookmarkArray&) { std::swap(g[0], g[2]); }));
    add("a bookmark inserted in the middle", SeedStore, with([](CStringArray&, CBookmarkArray& b) {
            b.insert(b.begin() + 1, B("News", "Hourly", "http://hourly.example/"));
        }));
    add("bookmarks removed and appended", SeedStore, with([](CStringArray&, CBookmarkArray& b) {
            b.erase(b.begin() + 1);
            b.push_back(B("News", "Monthly", "http://monthly.example/"));
            b.push_back(B("Work", "Mail", "http://mail.example/"));
        }));
    // "news" repeats News, and "DAILY" repeats Daily with another address. Which spelling, address
    // and position win is whatever the whole rewrite leaves.
    add("names and groups repeated ignoring case", SeedStore,
        with([](CStringArray& g, CBookmarkArray& b) {
            g.push_back("news");
            b.push_back(B("news", "DAILY", "http://daily.example/again"));
            b.push_back(B("NEWS", "Extra", "http://extra.example/"));
        }));
    // An empty name and one with a backslash both fail IsStorableGroupName. Each also has a
    // bookmark, so the case covers the content of such groups as well.
    add("groups the store cannot hold", SeedStore, with([](CStringArray& g, CBookmarkArray& b) {
            g.push_back("");
            g.push_back("A\\B");
            b.push_back(B("", "Nameless", "http://nameless.example/"));
            b.push_back(B("A\\B", "Slashed", "http://slashed.example/"));
        }));
    add("no group the store can hold", SeedStore,
        std::make_pair(CStringArray{"a\\b"}, CBookmarkArray{B("a\\b", "X", "http://x/")}));
    // The names run from Item 0 to Item 59 and then start over, so Items 0 to 14 come twice with
    // different addresses: Item 0 has /0 and later /60.
    add("many appended, some names repeated", SeedStore, with([](CStringArray&, CBookmarkArray& b) {
            for (int i = 0; i < 75; ++i)
                b.push_back(B("News", "Item " + std::to_string(i % 60),
                              "http://item.example/" + std::to_string(i)));
        }));
    // Enough groups that the store's rows are read in one pass over all of them.
    const auto hundred = [] {
        // The three seed groups come first, so G0 is at index 3 of the groups and its first
        // bookmark at index 4 of the bookmarks. The lists below are built in the same order.
        SeedStore();
        for (int g = 0; g < 100; ++g)
            for (int v = 0; v < 3; ++v)
                Put(kUrls + "G" + std::to_string(g), "V" + std::to_string(v),
                    "http://g" + std::to_string(g) + "/" + std::to_string(v));
    };
    CStringArray hundredGroups = groups;
    CBookmarkArray hundredBookmarks = bookmarks;
    for (int g = 0; g < 100; ++g) {
        hundredGroups.push_back("G" + std::to_string(g));
        for (int v = 0; v < 3; ++v)
            hundredBookmarks.push_back(B("G" + std::to_string(g), "V" + std::to_string(v),
                                         "http://g" + std::to_string(g) + "/" + std::to_string(v)));
    }
    add("a hundred groups again", hundred, std::make_pair(hundredGroups, hundredBookmarks));
    // Called on the spot to give the pair. The indexes depend on the order of the steps: group Gn
    // is at n + 3 before the erase and, after G7, at n + 2. Bookmark Vv of Gn is at 4 + 3n + v, so
    // b[28] is V0 of G8 and b[40] is V0 of G12.
    add("a hundred groups, some changed", hundred, [&] {
        CStringArray g = hundredGroups;
        CBookmarkArray b = hundredBookmarks;
        // Only the group leaves the list. Its three bookmarks stay in b and now name a group that
        // is not listed, which both ways of storing must treat alike.
        g.erase(g.begin() + 10);          // G7 goes
        g[20] = "g18";                    // G18 renamed in case
        std::swap(b[28], b[29]);          // two of G8 change places
        b[40].m_url = "http://changed/";  // one address of G12
        b.erase(b.begin() + 50);          // one bookmark of G15 goes
        b.push_back(B("G99", "V9", "http://appended/"));
        for (CBookmark& bookmark : b)
            if (bookmark.m_group == "G18") bookmark.m_group = "g18";
        return std::make_pair(g, b);
    }());
    // An empty value name is a registry key's default value, so this bookmark lands there.
    add("a bookmark without a name", SeedStore, with([](CStringArray&, CBookmarkArray& b) {
            b.push_back(B("Work", "", "http://default.example/"));
        }));
    // A lone E9 or E8 byte is Windows-1252 and not valid UTF-8, while C3 A8 and C3 BC are UTF-8.
    // One bookmark mixes both, and the dump compares the raw bytes.
    add("texts in Windows-1252 and UTF-8", SeedStore, with([](CStringArray& g, CBookmarkArray& b) {
            g.push_back("Caf\xE9");
            b.push_back(B("Caf\xE9", "Cr\xC3\xA8me", "http://cr\xE8me.example/"));
            b[0].m_url = "http://daily.example/\xC3\xBC";
        }));
    // Adds loose values, foreign subkeys, a key below a group and a neighbouring program's key.
    // Wiki also becomes a DWORD where the collection has text, so the type differs and not just
    // the data.
    add(
        "what the store holds besides the groups",
        [] {
            SeedStore();
            Put("Software\\Tarvossen\\Vellumark", "Stray", "value");
            Put(std::string(kGroupsKeyPath), "Loose", "value");
            Put("Software\\Tarvossen\\Vellumark\\Settings", "Old", "value");
            Put("Software\\Tarvossen\\Vellumark\\Other\\Deep", "Kept?", "no");
            Put(kUrls + "News\\Sub", "Under", "a group");
            PutDword(kUrls + "Work", "Wiki", 7);
            Put("Software\\Tarvossen\\Other program", "Kept", "yes");
        },
        with(same));
    // Registry key names match regardless of case, so these are the program's own keys. The dump
    // shows whether they keep this spelling or take the program's.
    add(
        "the program's keys spelled otherwise",
        [] { Put("Software\\Tarvossen\\VELLUMARK\\urls\\News", "Daily", "http://daily.example/"); },
        with(same));
    add(
        "the groups key spelled otherwise",
        [] { Put("Software\\Tarvossen\\Vellumark\\urls\\News", "Daily", "http://daily.example/"); },
        with(same));
    return cases;
}

class ReplaceStored : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    // The write failure is lifted first so that it cannot hit the cleanup calls, and the pending
    // change is dropped so that it does not reach the next test.
    void TearDown() override {
        RegistryFailWritesAfter(-1, 0);
        DiscardPendingChanges();
        ResetCollection();
        ResetProfile();
        RegistryOpenStore("", true);
    }
    // Every run starts here: a newly opened store, the Tarvossen key that the seeded paths also
    // use, and an empty collection.
    void Fresh() {
        ASSERT_TRUE(RegistryOpenStore("", true));
        SetRegistryKey("Tarvossen");
        ResetCollection();
    }
    // The store after seed and the collection stored by store.
    std::vector<std::string> After(const ReplaceCase& c, const std::function<bool()>& store) {
        // The order matters: Fresh reopens the store and resets the collection, so seeding and
        // filling the globals must come after it.
        Fresh();
        c.seed();
        g_groups = c.groups;
        g_bookmarks = c.bookmarks;
        EXPECT_TRUE(store());
        return StoreDump();
    }
};

// Runs each case twice from the same start, once by deleting and rewriting everything and once by
// writing the differences, and compares the full dumps. A new case in Cases therefore needs no
// expected result.
TEST_F(ReplaceStored, LeavesTheStoreExactlyAsTheWholeRewrite) {
    for (const ReplaceCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> rewritten = After(c, [] {
            RegistryTransaction txn;
            return DeleteStoredTree() && SaveAllGroups() && WriteSettings() && txn.Commit();
        });
        const std::vector<std::string> replaced = After(c, [] {
            RegistryTransaction txn;
            return ReplaceStoredCollection() && WriteSettings() && txn.Commit();
        });
        EXPECT_EQ(replaced, rewritten);
    }
}

TEST_F(ReplaceStored, TheSameCollectionAgainWritesNothing) {
    // Two groups compare key by key, two hundred in one pass over the store's rows.
    for (const auto& [groups, size] : {std::pair{2, 0}, {2, 1}, {2, 3}, {2, 1000}, {200, 1000}}) {
        // The sizes cover no bookmarks at all, a single one that leaves the second group empty,
        // and many per group; 1000 over 200 groups makes five each.
        SCOPED_TRACE(std::to_string(groups) + " groups, " + std::to_string(size) + " bookmarks");
        Fresh();
        for (int g = 0; g < groups; ++g) g_groups.push_back("Group " + std::to_string(g));
        // Bookmarks name their groups in another case, as the list matches them.
        for (int i = 0; i < size; ++i)
            g_bookmarks.push_back(B("GROUP " + std::to_string(i % groups),
                                    "Name " + std::to_string(i),
                                    "http://example.com/" + std::to_string(i)));
        ASSERT_TRUE(ReplaceStoredCollection());
        const std::vector<std::string> before = StoreDump();
        // Any write now fails, so success means none was tried (the transaction's begin
        // counts as one).
        RegistryTransaction txn;
        RegistryFailWritesAfter(0, SQLITE_FULL);
        EXPECT_TRUE(ReplaceStoredCollection());
        // Lifted before the commit, so that only the second replace runs under the limit.
        RegistryFailWritesAfter(-1, 0);
        EXPECT_TRUE(txn.Commit());
        EXPECT_EQ(StoreDump(), before);
    }
}

// Allows 0 writes, then 1, then 2 and so on, starting over from the seeded store each time, until
// the change goes through. That puts the failure at each write in turn.
TEST_F(ReplaceStored, AWriteThatFailsAnywhereLeavesTheOldStoreAndTheChangePending) {
    // A change with every kind of write: a key deleted, a key renamed in case, a value
    // updated, deleted and appended, a key added.
    const ReplaceCase c{"mixed",
                        SeedStore,
                        {"NEWS", "Empty", "Fresh"},
                        {B("NEWS", "Daily", "http://daily.example/changed"),
                         B("NEWS", "Archive", "http://archive.example/"),
                         B("Fresh", "New", "http://new.example/")}};
    // The reference comes from the same pending path with no failure set. The settings function
    // travels with the change, so the settings are part of what must be stored or left as a whole.
    const std::vector<std::string> expected = After(c, [] {
        PendWholeCollection(&WriteSettings);
        return StorePendingChanges();
    });
    int refusals = 0;
    for (int writes = 0;; ++writes) {
        SCOPED_TRACE("failing after " + std::to_string(writes) + " writes");
        // Ends the otherwise endless loop if the change never succeeds.
        ASSERT_LT(writes, 100);
        Fresh();
        c.seed();
        const std::vector<std::string> before = StoreDump();
        g_groups = c.groups;
        g_bookmarks = c.bookmarks;
        PendWholeCollection(&WriteSettings);
        RegistryFailWritesAfter(writes, SQLITE_FULL);
        const bool stored = StorePendingChanges();
        // Lifted before the checks, because the retry below has to be able to write.
        RegistryFailWritesAfter(-1, 0);
        // The first success means the limit was no longer reached, so there is no later point of
        // failure left to try.
        if (stored) {
            EXPECT_EQ(StoreDump(), expected);
            break;
        }
        ++refusals;
        EXPECT_EQ(StoreDump(), before);
        EXPECT_TRUE(HasPendingChanges());
        EXPECT_EQ(StoreFailureText(), "The disk is full.");
        // Tried again, it is all stored.
        EXPECT_TRUE(StorePendingChanges());
        EXPECT_EQ(StoreDump(), expected);
        EXPECT_FALSE(HasPendingChanges());
    }
    // Had the failure setting no effect, the first round would succeed and the loop would end with
    // nothing tested.
    EXPECT_GT(refusals, 3);
}

// Here the store runs out of room instead of reaching a count of writes. The 3000 bookmarks
// alternate between Fresh and News, 1500 each, and replace the whole seeded collection.
TEST_F(ReplaceStored, AStoreThatFillsUpHalfwayKeepsTheOldCollectionAndSaysTheDiskIsFull) {
    // Enough values that the many-row statements fill the store in the middle of one.
    CStringArray groups{"News", "Fresh"};
    CBookmarkArray bookmarks;
    for (int i = 0; i < 3000; ++i)
        bookmarks.push_back(B(i % 2 ? "News" : "Fresh", "Name " + std::to_string(i),
                              "http://example.com/a-long-enough-address/" + std::to_string(i)));
    const std::vector<std::string> expected = After({"full", SeedStore, groups, bookmarks}, [] {
        PendWholeCollection(&WriteSettings);
        return StorePendingChanges();
    });
    Fresh();
    SeedStore();
    const std::vector<std::string> before = StoreDump();
    g_groups = groups;
    g_bookmarks = bookmarks;
    PendWholeCollection(&WriteSettings);
    RegistryLimitGrowth(true);
    EXPECT_FALSE(StorePendingChanges());
    // With room again, the change still pending must go through without being pended anew.
    RegistryLimitGrowth(false);
    EXPECT_EQ(StoreFailureText(), "The disk is full.");
    EXPECT_EQ(StoreDump(), before);
    EXPECT_TRUE(HasPendingChanges());
    EXPECT_TRUE(StorePendingChanges());
    EXPECT_EQ(StoreDump(), expected);
}

}  // namespace
