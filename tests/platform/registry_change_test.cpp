// The registry's changes on a fresh store: deleting keys, transactions, replacing what keys hold.

#include "platform/registry/registry.h"
#include "platform/registry_helpers.h"

namespace registry_test {
namespace {

// Deleting keys and trees, and the handles of keys that are gone.
std::vector<Behaviour> DeleteBehaviours() {
    // An entry pairs a name with a function that runs the behaviour. The functions capture nothing
    // and create the keys they need themselves, so they do not rely on one another.
    return {
        {"DeleteKeyRefusedWhileItHasSubKeys",
         [] {
             // Creating a path creates the missing keys along it, so P exists afterwards too.
             HKEY k = Create(HKEY_CURRENT_USER, "P\\Child");
             SetSz(k, "v", "1");
             RegCloseKey(k);
             EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "P"), ERROR_ACCESS_DENIED);
             EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "P\\Child"));
             // Key names match without regard to case. With the child gone, P itself can be
             // deleted on the next line.
             EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "p\\CHILD"), ERROR_SUCCESS);
             EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "P"), ERROR_SUCCESS);
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "P"));
             EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "P"), ERROR_FILE_NOT_FOUND);
             // The values went with the key.
             k = Create(HKEY_CURRENT_USER, "P\\Child");
             EXPECT_TRUE(EnumValues(k).empty());
             RegCloseKey(k);
         }},
        {"RootKeysCannotBeDeleted",
         [] {
             EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
             EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, ""), ERROR_SUCCESS);  // empties it
             EXPECT_TRUE(EnumKeys(HKEY_CURRENT_USER).empty());
         }},
        {"DeleteTreeDeletesAWholeTree",
         [] {
             // Builds T with a branch that has several levels, a sibling T\e and an unrelated key
             // Keep, so that a deletion reaching too far would be noticed.
             for (const char* p : {"T\\a\\b\\c", "T\\a\\d", "T\\e", "Keep"}) {
                 HKEY k = Create(HKEY_CURRENT_USER, p);
                 SetSz(k, "v", p);
                 RegCloseKey(k);
             }
             // Removes T\a with b, c and d below it, which RegDeleteKeyA would refuse because the
             // key has subkeys.
             EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "t\\A"), ERROR_SUCCESS);
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "T\\a"));
             EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "T\\e"));
             EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "T"), ERROR_SUCCESS);
             EXPECT_EQ(EnumKeys(HKEY_CURRENT_USER), std::vector<std::string>{"Keep"});
             EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "T"), ERROR_FILE_NOT_FOUND);
             // Recreated keys are new and empty.
             HKEY k = Create(HKEY_CURRENT_USER, "T\\a\\b\\c");
             EXPECT_TRUE(EnumValues(k).empty());
             RegCloseKey(k);
         }},
        {"DeleteTreeWithEmptyPathEmptiesTheKey",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Box");
             // The handle is closed at once. Closing it does not remove the key, which stays in
             // the store under Box.
             RegCloseKey(Create(k, "in\\side"));
             SetSz(k, "v", "1");
             EXPECT_EQ(RegDeleteTreeA(k, ""), ERROR_SUCCESS);
             EXPECT_TRUE(EnumKeys(k).empty());
             EXPECT_TRUE(EnumValues(k).empty());
             EXPECT_EQ(SetSz(k, "w", "2"), ERROR_SUCCESS);  // the key itself stays
             RegCloseKey(k);
         }},
        {"HandleOfADeletedKeyGivesKeyDeleted",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Gone\\Inner");
             HKEY parent = Create(HKEY_CURRENT_USER, "Gone");
             SetSz(k, "v", "1");
             // Proves that the handle worked before the deletion, so the errors below come from
             // the deleted key.
             EXPECT_EQ(EnumValues(k).size(), 1u);
             EXPECT_EQ(RegDeleteKeyA(parent, "inner"), ERROR_SUCCESS);
             char name[16];
             DWORD len = sizeof name, size = 0, n = 0;
             // Writing, listing, querying and creating a subkey through the old handle fail alike,
             // with an error that tells a deleted key from an invalid handle.
             EXPECT_EQ(SetSz(k, "v", "2"), ERROR_KEY_DELETED);
             EXPECT_EQ(RegEnumValueA(k, 0, name, &len, nullptr, nullptr, nullptr, &size),
                       ERROR_KEY_DELETED);
             EXPECT_EQ(RegQueryInfoKeyA(k, &n, nullptr), ERROR_KEY_DELETED);
             HKEY sub = nullptr;
             EXPECT_EQ(
                 RegCreateKeyExA(k, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                 ERROR_KEY_DELETED);
             // A new key of the same name is another key.
             HKEY again = Create(HKEY_CURRENT_USER, "Gone\\Inner");
             // The handle stays bound to the key it was opened on, not to the path. The write
             // fails and does not land in the new key of the same name.
             EXPECT_EQ(SetSz(k, "v", "3"), ERROR_KEY_DELETED);
             EXPECT_TRUE(EnumValues(again).empty());
             // A handle to a deleted key can still be closed normally, so callers release it like
             // any other.
             EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
             // A tree delete of an ancestor too.
             EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Gone"), ERROR_SUCCESS);
             EXPECT_EQ(SetSz(again, "v", "4"), ERROR_KEY_DELETED);
             EXPECT_EQ(SetSz(parent, "v", "4"), ERROR_KEY_DELETED);
             RegCloseKey(again);
             RegCloseKey(parent);
         }},
    };
}

// Transactions: committed, rolled back, nested.
std::vector<Behaviour> TransactionBehaviours() {
    return {
        {"TransactionCommits",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Tx");
             {
                 // The guard lives in a block of its own, so its destructor has run before the
                 // checks below. They show that a committed guard undoes nothing when it is
                 // destroyed.
                 RegistryTransaction txn;
                 SetSz(k, "a", "1");
                 RegCloseKey(Create(HKEY_CURRENT_USER, "Tx\\New"));
                 EXPECT_TRUE(txn.Commit());
                 EXPECT_FALSE(txn.Commit());  // once
             }
             EXPECT_EQ(ValueNames(k), std::vector<std::string>{"a"});
             EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Tx\\New"));
             RegCloseKey(k);
         }},
        {"TransactionRollsBackAndSoDoesAnUncommittedGuard",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Tx");
             SetSz(k, "kept", "1");
             {
                 RegistryTransaction txn;
                 SetSz(k, "a", "1");
                 RegDeleteValueA(k, "kept");
                 RegCloseKey(Create(HKEY_CURRENT_USER, "Tx\\New"));
                 EXPECT_EQ(ValueNames(k), std::vector<std::string>{"a"});  // seen inside
                 // Undoes the value written, the value deleted and the key created, as the two
                 // checks after the block confirm.
                 txn.Rollback();
             }
             EXPECT_EQ(ValueNames(k), std::vector<std::string>{"kept"});
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Tx\\New"));
             {
                 RegistryTransaction txn;
                 SetSz(k, "b", "1");
                 // Deletes the very key that k refers to. When the guard is destroyed without a
                 // commit the key comes back, and k works again without being reopened.
                 RegDeleteTreeA(HKEY_CURRENT_USER, "Tx");
             }  // destroyed uncommitted
             EXPECT_EQ(ValueNames(k), std::vector<std::string>{"kept"});
             RegCloseKey(k);
         }},
        {"NestedTransactionsJoinTheOuterOne",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Nest");
             {
                 RegistryTransaction outer;
                 SetSz(k, "outer", "1");
                 {
                     RegistryTransaction inner;
                     SetSz(k, "inner", "1");
                     // Succeeds, but the result is final only when the outer transaction commits
                     // as well.
                     EXPECT_TRUE(inner.Commit());
                 }
                 {
                     RegistryTransaction discarded;
                     SetSz(k, "discarded", "1");
                     discarded.Rollback();  // only its own part
                 }
                 // Seen from inside the outer transaction: its own value and the committed inner
                 // one are there, and the one rolled back is not.
                 EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"outer", "inner"}));
                 outer.Rollback();  // takes the committed inner part with it
             }
             EXPECT_TRUE(ValueNames(k).empty());
             {
                 // The same nesting once more, now with both levels committed, which is the
                 // combination that keeps the inner value.
                 RegistryTransaction outer;
                 {
                     RegistryTransaction inner;
                     SetSz(k, "inner", "1");
                     EXPECT_TRUE(inner.Commit());
                 }
                 EXPECT_TRUE(outer.Commit());
             }
             EXPECT_EQ(ValueNames(k), std::vector<std::string>{"inner"});
             RegCloseKey(k);
         }},
    };
}

// Closing the store, and replacing what a key holds.
std::vector<Behaviour> ReplaceBehaviours() {
    return {
        {"ClosingTheStoreInvalidatesItsHandles",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Old");
             // Opening a store closes the one before it, and k belongs to that earlier store.
             ASSERT_TRUE(RegistryOpenStore("", true));
             // The error differs from the one for a deleted key: here the whole store behind the
             // handle is gone.
             EXPECT_EQ(SetSz(k, "v", "1"), ERROR_INVALID_HANDLE);
             EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Old"));  // a new store in memory
         }},
        {"ReplaceSubKeysRefusesNamesNoKeyCanHave",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Groups");
             RegCloseKey(Create(k, "Kept"));
             const std::vector<RegistryText> values{{"a", "1"}};
             // A RegistrySubKey gives a name, the index of its first value and the number of
             // values it takes from the shared list. With one value in the list, {1, 1} starts
             // past the end and {0, 2} asks for one too many. The other two have an empty name and
             // a name containing a backslash.
             for (const RegistrySubKey& bad :
                  {RegistrySubKey{"", 0, 1}, RegistrySubKey{"a\\b", 0, 1},
                   RegistrySubKey{"Fine", 1, 1}, RegistrySubKey{"Fine", 0, 2}}) {
                 // A valid entry comes first, so a replace that wrote entries as it checked them
                 // would leave "Other" behind or remove "Kept". The list read after the loop shows
                 // that neither happened.
                 EXPECT_EQ(RegReplaceSubKeys(k, {RegistrySubKey{"Other", 0, 1}, bad}, values),
                           ERROR_INVALID_PARAMETER);
             }
             std::vector<std::string> keys;
             EXPECT_EQ(RegListSubKeys(k, keys), ERROR_SUCCESS);
             EXPECT_EQ(keys, std::vector<std::string>{"Kept"});
             RegCloseKey(k);
         }},
        {"RenameKeyKeepsWhatTheKeyHoldsAndRefusesATakenName",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Groups");
             HKEY news = Create(k, "News");
             SetSz(news, "Daily", "d");
             RegCloseKey(Create(news, "Inner"));
             RegCloseKey(Create(k, "Work"));
             // The old name is found without regard to case.
             EXPECT_EQ(RegRenameKey(k, "news", "Press"), ERROR_SUCCESS);
             EXPECT_EQ(EnumKeys(k), (std::vector<std::string>{"Press", "Work"}));
             // A handle opened before names the key by what it is, not by its old name.
             EXPECT_EQ(EnumValues(news), (std::vector<Val>{{"Daily", REG_SZ, Sz("d")}}));
             EXPECT_EQ(EnumKeys(news), std::vector<std::string>{"Inner"});
             // Only the letters' case: the same key spelled anew.
             EXPECT_EQ(RegRenameKey(k, "Press", "PRESS"), ERROR_SUCCESS);
             EXPECT_EQ(EnumKeys(k), (std::vector<std::string>{"PRESS", "Work"}));
             // "work" differs from the existing Work only in case, so the name counts as taken.
             EXPECT_EQ(RegRenameKey(k, "PRESS", "work"), ERROR_ALREADY_EXISTS);
             EXPECT_EQ(RegRenameKey(k, "Gone", "Other"), ERROR_FILE_NOT_FOUND);
             for (const char* bad : {"", "a\\b"}) {
                 // A bad name is refused both as the new name and, on the next line, as the old
                 // one.
                 EXPECT_EQ(RegRenameKey(k, "PRESS", bad), ERROR_INVALID_PARAMETER) << bad;
                 EXPECT_EQ(RegRenameKey(k, bad, "x"), ERROR_INVALID_PARAMETER) << bad;
             }
             EXPECT_EQ(EnumKeys(k), (std::vector<std::string>{"PRESS", "Work"}));
             HKEY again = nullptr;
             // Opens the inner key by its new path in another case, which shows that the subkey
             // moved along with the renamed key.
             ASSERT_EQ(Open(HKEY_CURRENT_USER, "Groups\\press\\inner", again), ERROR_SUCCESS);
             RegCloseKey(again);
             RegCloseKey(news);
             RegCloseKey(k);
         }},
        {"AnOpenHandleListsWhatAReplaceWrote",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Groups");
             HKEY one = Create(k, "One");
             SetSz(one, "old", "o");
             SetSz(one, "same", "s");
             EXPECT_EQ(EnumValues(one),
                       (std::vector<Val>{{"old", REG_SZ, Sz("o")}, {"same", REG_SZ, Sz("s")}}));
             const std::vector<RegistryText> values{{"same", "changed"}, {"new", "n"}, {"x", "y"}};
             // One takes two values from index 0, "same" and "new"; Two takes one from index 2,
             // "x".
             EXPECT_EQ(RegReplaceSubKeys(k, {{"One", 0, 2}, {"Two", 2, 1}}, values), ERROR_SUCCESS);
             // The handle opened before the replace is still valid and shows the new contents:
             // "old" is gone, and "same" has its new text.
             EXPECT_EQ(EnumValues(one), (std::vector<Val>{{"same", REG_SZ, Sz("changed")},
                                                          {"new", REG_SZ, Sz("n")}}));
             std::vector<std::string> keys;
             EXPECT_EQ(RegListSubKeys(k, keys), ERROR_SUCCESS);
             EXPECT_EQ(keys, (std::vector<std::string>{"One", "Two"}));
             // An empty list removes the key's values, while the key and its handle remain usable.
             EXPECT_EQ(RegReplaceStringValues(one, {}), ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(one), std::vector<Val>{});
             RegCloseKey(one);
             RegCloseKey(k);
         }},
    };
}

}  // namespace

// Joins the three lists into one, in the order deletions, transactions, replacements. A new group
// of behaviours has to be added to the list below to be included.
std::vector<Behaviour> ChangeBehaviours() {
    std::vector<Behaviour> all;
    for (const std::vector<Behaviour>& part :
         {DeleteBehaviours(), TransactionBehaviours(), ReplaceBehaviours()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace registry_test
