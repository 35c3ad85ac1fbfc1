// The registry on SQLite: a table of behaviours, each run on a fresh store in memory.

#include "platform/registry/registry.h"

#include "platform/registry_helpers.h"

namespace {

using namespace registry_test;

// --- the table ----------------------------------------------------------------------------

// Names: compared ignoring case, spelt as first given, listed in their order.
std::vector<Behaviour> NameBehaviours() {
    // Building the table only stores the lambdas. Each one runs later on a store of its own, so
    // entries may reuse key names and can't rely on what another entry wrote.
    return {
        {"CreateThenOpenIgnoringCase",
         [] {
             DWORD disposition = 0;
             HKEY a = Create(HKEY_CURRENT_USER, "Software\\Foo\\Bar", &disposition);
             EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
             // The same variable is passed again, so the second expectation also shows that the
             // call writes the disposition when the key already exists.
             HKEY b = Create(HKEY_CURRENT_USER, "SOFTWARE\\foo\\bAR", &disposition);
             EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
             HKEY c = nullptr;
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "software\\FOO\\bar", c), ERROR_SUCCESS);
             // Written through one handle and read through another that was opened with a
             // different spelling: both must reach the same key.
             EXPECT_EQ(SetSz(a, "x", "1"), ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(c), (std::vector<Val>{{"x", REG_SZ, Sz("1")}}));
             RegCloseKey(a);
             RegCloseKey(b);
             RegCloseKey(c);
         }},
        {"KeyKeepsTheCaseItWasCreatedWith",
         [] {
             RegCloseKey(Create(HKEY_CURRENT_USER, "Top\\MixedCase"));
             // Only Child is new here. The two keys above it are found by the folded name, and
             // walking through them in capitals must not respell them.
             RegCloseKey(Create(HKEY_CURRENT_USER, "TOP\\MIXEDCASE\\Child"));
             HKEY top = nullptr;
             ASSERT_EQ(Open(HKEY_CURRENT_USER, "top", top), ERROR_SUCCESS);
             EXPECT_EQ(EnumKeys(top), std::vector<std::string>{"MixedCase"});
             RegCloseKey(top);
             EXPECT_EQ(EnumKeys(HKEY_CURRENT_USER), std::vector<std::string>{"Top"});
         }},
        {"SubKeysListedInNameOrderFoldedToUpperCase",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "List");
             // Upper-case folding puts [ and _ after the letters (lower-case folding would
             // put them before); bytes above 0x7F come last and do not fold.
             for (const char* n : {"b", "_x", "\xC3\xA9", "A", "[", "z", "aZ", "ab"})
                 RegCloseKey(Create(k, n));
             // "ab" comes before "aZ" because they compare as AB and AZ. A plain byte comparison
             // would turn them round, as Z (0x5A) is below b (0x62).
             EXPECT_EQ(EnumKeys(k), (std::vector<std::string>{"A", "ab", "aZ", "b", "z", "[", "_x",
                                                              "\xC3\xA9"}));
             RegCloseKey(k);
         }},
        {"ValueNamesIgnoreCaseAndKeepTheFirstSpelling",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "V");
             EXPECT_EQ(SetSz(k, "Name", "one"), ERROR_SUCCESS);
             EXPECT_EQ(SetSz(k, "NAME", "two"), ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"Name", REG_SZ, Sz("two")}}));
             unsigned char data[16];
             DWORD size = sizeof data, type = 0;
             // A third spelling finds the value, and the data is the second text: the replacement
             // changed the data but not the name.
             EXPECT_EQ(RegQueryValueExA(k, "nAmE", nullptr, &type, data, &size), ERROR_SUCCESS);
             EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), Sz("two"));
             // Only ASCII letters fold.
             EXPECT_EQ(SetSz(k, "\xC3\xA9", "e"), ERROR_SUCCESS);
             // These are the UTF-8 forms of a small and a capital e with an acute accent. They
             // stay two values, which with "Name" makes three.
             EXPECT_EQ(SetSz(k, "\xC3\x89", "E"), ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(k).size(), 3u);
             RegCloseKey(k);
         }},
        {"ValuesListedInCreationOrderAReplacedValueKeepsItsPlace",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Order");
             for (const char* n : {"c", "a", "B"}) SetSz(k, n, n);
             EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"c", "a", "B"}));
             // "A" matches the middle value "a", so its data changes while its place and its small
             // letter stay.
             SetSz(k, "A", "again");
             EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"c", REG_SZ, Sz("c")},
                                                        {"a", REG_SZ, Sz("again")},
                                                        {"B", REG_SZ, Sz("B")}}));
             // Deleting gives up both the place and the spelling: "C" is then a new value, listed
             // last and with the capital it was given.
             EXPECT_EQ(RegDeleteValueA(k, "c"), ERROR_SUCCESS);
             SetSz(k, "C", "new");
             EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"a", "B", "C"}));
             RegCloseKey(k);
         }},
    };
}

// Reading values: what is missing, the default value, DWORDs.
std::vector<Behaviour> ValueBehaviours() {
    return {
        {"OpenOfAMissingKeyIsFileNotFound",
         [] {
             // Starts as a non-null value, so the check for null below proves that a failed open
             // clears the handle.
             HKEY k = reinterpret_cast<HKEY>(1);
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "No\\Such\\Key", k), ERROR_FILE_NOT_FOUND);
             EXPECT_EQ(k, nullptr);
             // Now the parent exists and only the last part of the path is missing, which must
             // give the same code as a path missing from its first part.
             RegCloseKey(Create(HKEY_CURRENT_USER, "No"));
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "No\\Such", k), ERROR_FILE_NOT_FOUND);
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "No\\Such"));  // open creates nothing
         }},
        {"MissingValueIsFileNotFound",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "M");
             DWORD size = 0;
             // A null data pointer asks only for the length, yet a missing value must still be
             // reported as missing.
             EXPECT_EQ(RegQueryValueExA(k, "none", nullptr, nullptr, nullptr, &size),
                       ERROR_FILE_NOT_FOUND);
             // A null name means the default value, which a newly created key doesn't have.
             EXPECT_EQ(RegQueryValueExA(k, nullptr, nullptr, nullptr, nullptr, &size),
                       ERROR_FILE_NOT_FOUND);
             EXPECT_EQ(RegDeleteValueA(k, "none"), ERROR_FILE_NOT_FOUND);
             RegCloseKey(k);
         }},
        {"EmptyNameIsTheDefaultValue",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Classes\\.htm");
             EXPECT_EQ(SetSz(k, "", "htmlfile"), ERROR_SUCCESS);
             char buffer[64];
             DWORD size = sizeof buffer, type = 0;
             EXPECT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type,
                                        reinterpret_cast<unsigned char*>(buffer), &size),
                       ERROR_SUCCESS);
             EXPECT_EQ(type, REG_SZ);
             // Eight letters and the terminator.
             EXPECT_EQ(size, 9u);
             EXPECT_STREQ(buffer, "htmlfile");
             // The last call left 9 in size; it is set back to the whole buffer before the next
             // query.
             size = sizeof buffer;
             EXPECT_EQ(RegQueryValueExA(k, "", nullptr, &type,
                                        reinterpret_cast<unsigned char*>(buffer), &size),
                       ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"", REG_SZ, Sz("htmlfile")}}));
             // RegQueryValueA reaches the default value in two ways: a null path reads it from the
             // handle's own key, and a path reads it from the key below.
             EXPECT_EQ(QueryDefault(k, nullptr), "htmlfile");
             EXPECT_EQ(QueryDefault(HKEY_CURRENT_USER, "classes\\.HTM"), "htmlfile");
             RegCloseKey(k);
         }},
        {"QueryValueAOfAKeyWithoutDefaultIsEmptyAndOfAMissingKeyFails",
         [] {
             RegCloseKey(Create(HKEY_CURRENT_USER, "Plain"));
             // Here a key without a default value succeeds with empty text, whereas
             // RegQueryValueExA reports file not found for the same state. Only a missing key is
             // an error.
             EXPECT_EQ(QueryDefault(HKEY_CURRENT_USER, "Plain"), "");
             EXPECT_EQ(QueryDefault(HKEY_CURRENT_USER, "Missing"),
                       "<" + std::to_string(ERROR_FILE_NOT_FOUND) + ">");
         }},
        {"QueryValueABufferTooSmall",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Q");
             SetSz(k, "", "0123456789");
             char buffer[8];
             LONG size = sizeof buffer;
             // Ten digits and the terminator need 11 bytes and the buffer has 8. The failed call
             // still stores the needed size, so a caller can allocate and try again.
             EXPECT_EQ(RegQueryValueA(k, nullptr, buffer, &size), ERROR_MORE_DATA);
             EXPECT_EQ(size, 11);
             // With no buffer the call is a question about the length, so it succeeds instead of
             // reporting more data.
             EXPECT_EQ(RegQueryValueA(k, nullptr, nullptr, &size), ERROR_SUCCESS);
             EXPECT_EQ(size, 11);
             RegCloseKey(k);
         }},
        {"DwordValues",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "D");
             // The largest DWORD has every bit set, so a loss of width or a change of sign on the
             // way through the store would show.
             EXPECT_EQ(SetDword(k, "n", 0xFFFFFFFFu), ERROR_SUCCESS);
             DWORD value = 0, size = sizeof value, type = 0;
             EXPECT_EQ(RegQueryValueExA(k, "N", nullptr, &type,
                                        reinterpret_cast<unsigned char*>(&value), &size),
                       ERROR_SUCCESS);
             EXPECT_EQ(type, REG_DWORD);
             EXPECT_EQ(size, 4u);
             EXPECT_EQ(value, 0xFFFFFFFFu);
             RegCloseKey(k);
         }},
    };
}

// Buffers too small for a name or data, and the counts a key reports.
std::vector<Behaviour> BufferBehaviours() {
    return {
        {"EnumKeyBufferTooSmallTellsTheLength",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "E");
             RegCloseKey(Create(k, "abcdef"));
             char name[16];
             DWORD len = 6;  // no room for the terminator
             EXPECT_EQ(RegEnumKeyExA(k, 0, name, &len, nullptr, nullptr, nullptr, nullptr),
                       ERROR_MORE_DATA);
             // The length reported never counts the terminator, though the buffer must hold it: a
             // caller has to add one to this 6 before trying again, as the next step does with 7.
             EXPECT_EQ(len, 6u);
             len = 7;
             EXPECT_EQ(RegEnumKeyExA(k, 0, name, &len, nullptr, nullptr, nullptr, nullptr),
                       ERROR_SUCCESS);
             EXPECT_EQ(len, 6u);
             EXPECT_STREQ(name, "abcdef");
             len = sizeof name;
             // The only sub-key has index 0, so index 1 is already past the end. Enumerating loops
             // rely on this code to stop.
             EXPECT_EQ(RegEnumKeyExA(k, 1, name, &len, nullptr, nullptr, nullptr, nullptr),
                       ERROR_NO_MORE_ITEMS);
             RegCloseKey(k);
         }},
        {"EnumValueBuffersTooSmallTellTheLengths",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "EV");
             SetSz(k, "longname", "0123456789");
             char name[32];
             unsigned char data[32];
             // First case: the name doesn't fit but the data would. Both lengths must come back
             // even though just one buffer is short.
             DWORD len = 4, size = sizeof data, type = 0;
             EXPECT_EQ(RegEnumValueA(k, 0, name, &len, nullptr, &type, data, &size),
                       ERROR_MORE_DATA);
             // The two lengths are counted differently: 8 is the name without its terminator, 11
             // is the data with the terminator that was stored as part of it.
             EXPECT_EQ(len, 8u);
             EXPECT_EQ(size, 11u);
             len = sizeof name;
             // Second case, the other way round: the name fits, and 5 bytes are too few for the 11
             // of data.
             size = 5;
             EXPECT_EQ(RegEnumValueA(k, 0, name, &len, nullptr, &type, data, &size),
                       ERROR_MORE_DATA);
             EXPECT_EQ(len, 8u);
             EXPECT_EQ(size, 11u);
             // Null buffers ask only for the lengths.
             len = 0;
             size = 0;
             EXPECT_EQ(RegEnumValueA(k, 0, nullptr, &len, nullptr, &type, nullptr, &size),
                       ERROR_SUCCESS);
             EXPECT_EQ(len, 8u);
             EXPECT_EQ(size, 11u);
             EXPECT_EQ(type, REG_SZ);
             // The smallest sizes that work: 8 letters plus a terminator for the name, and exactly
             // the stored 11 bytes for the data.
             len = 9;
             size = 11;
             EXPECT_EQ(RegEnumValueA(k, 0, name, &len, nullptr, &type, data, &size), ERROR_SUCCESS);
             EXPECT_STREQ(name, "longname");
             EXPECT_STREQ(reinterpret_cast<char*>(data), "0123456789");
             EXPECT_EQ(RegEnumValueA(k, 1, name, &len, nullptr, &type, data, &size),
                       ERROR_NO_MORE_ITEMS);
             RegCloseKey(k);
         }},
        {"QueryValueExBufferTooSmall",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "QX");
             SetSz(k, "v", "0123456789");
             unsigned char data[4];
             DWORD size = sizeof data;
             // RegQueryValueExA follows the same rule as the enumeration: 4 bytes are too few, and
             // size is raised to the 11 needed.
             EXPECT_EQ(RegQueryValueExA(k, "v", nullptr, nullptr, data, &size), ERROR_MORE_DATA);
             EXPECT_EQ(size, 11u);
             size = 0;
             EXPECT_EQ(RegQueryValueExA(k, "v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
             EXPECT_EQ(size, 11u);
             RegCloseKey(k);
         }},
        {"EmptyKeyEnumeratesNothing",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Empty");
             char name[8];
             DWORD len = sizeof name, size = 0;
             EXPECT_EQ(RegEnumKeyExA(k, 0, name, &len, nullptr, nullptr, nullptr, nullptr),
                       ERROR_NO_MORE_ITEMS);
             EXPECT_EQ(RegEnumValueA(k, 0, name, &len, nullptr, nullptr, nullptr, &size),
                       ERROR_NO_MORE_ITEMS);
             // Both start at 9, so the zeros below must have been written by the call.
             DWORD subKeys = 9, values = 9;
             EXPECT_EQ(RegQueryInfoKeyA(k, &subKeys, &values), ERROR_SUCCESS);
             EXPECT_EQ(subKeys, 0u);
             EXPECT_EQ(values, 0u);
             RegCloseKey(k);
         }},
        {"QueryInfoCountsSubKeysAndValues",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Count");
             RegCloseKey(Create(k, "a"));
             // Creates b and deeper in one call. Only direct sub-keys count, so k has two, a and
             // b.
             RegCloseKey(Create(k, "b\\deeper"));
             SetSz(k, "x", "");
             // The default value counts like a named one: with x and y it makes three.
             SetSz(k, "", "default");
             SetDword(k, "y", 1);
             DWORD subKeys = 0, values = 0;
             EXPECT_EQ(RegQueryInfoKeyA(k, &subKeys, &values), ERROR_SUCCESS);
             EXPECT_EQ(subKeys, 2u);
             EXPECT_EQ(values, 3u);
             RegCloseKey(k);
         }},
    };
}

// Listing: up to date through any handle, fast for many, whole at any length.
std::vector<Behaviour> ListingBehaviours() {
    return {
        {"ListingFollowsChangesMadeThroughAnyHandle",
         [] {
             HKEY a = Create(HKEY_CURRENT_USER, "Live");
             HKEY b = Create(HKEY_CURRENT_USER, "LIVE");
             SetSz(a, "1", "");
             // Listing through a before b makes its change matters: if a kept an old listing, the
             // next expectation would still see only "1".
             EXPECT_EQ(ValueNames(a), std::vector<std::string>{"1"});
             SetSz(b, "2", "");
             EXPECT_EQ(ValueNames(a), (std::vector<std::string>{"1", "2"}));
             RegDeleteValueA(b, "1");
             EXPECT_EQ(ValueNames(a), std::vector<std::string>{"2"});
             EXPECT_TRUE(EnumKeys(a).empty());
             RegCloseKey(Create(b, "sub"));
             EXPECT_EQ(EnumKeys(a), std::vector<std::string>{"sub"});
             // The same check for sub-keys: a key that is made and then deleted through b must
             // appear and disappear in what a lists.
             RegDeleteKeyA(b, "sub");
             EXPECT_TRUE(EnumKeys(a).empty());
             RegCloseKey(a);
             RegCloseKey(b);
         }},
        {"EnumerationByIndexIsNotLinearPerCall",
         [] {
             // 40,000 values and keys: an OFFSET scan per call would take ~8e8 row steps.
             HKEY k = Create(HKEY_CURRENT_USER, "Many");
             {
                 // One transaction holds all 80,000 creations, and the inner block ends it before
                 // the clock starts, so that only reading is timed.
                 RegistryTransaction txn;
                 for (int i = 0; i < 40000; ++i) {
                     SetSz(k, "v" + std::to_string(i), "x");
                     HKEY sub = Create(k, "k" + std::to_string(i));
                     RegCloseKey(sub);
                 }
                 EXPECT_TRUE(txn.Commit());
             }
             const auto start = std::chrono::steady_clock::now();
             // The helpers ask for one index per call, 40,001 calls for each list with the one
             // that ends it. Starting from the first row each time would add up 0 + 1 + ... +
             // 39,999, about 8e8 steps.
             EXPECT_EQ(EnumValues(k).size(), 40000u);
             EXPECT_EQ(EnumKeys(k).size(), 40000u);
             const auto took = std::chrono::steady_clock::now() - start;
             EXPECT_LT(took, std::chrono::seconds(4));
             RegCloseKey(k);
         }},
        {"ListHelpersReadNamesAndDataOfAnyLength",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Long");
             // Both lengths exceed the 512-byte buffers of EnumValues, which would stop at this
             // value with an error. The list calls take no sizes from the caller, so the test uses
             // them instead.
             const std::string longName(5000, 'n');
             const std::string longData(70000, 'd');
             SetSz(k, "short", "s");
             SetSz(k, longName, longData);
             // Comes after the long value, to show that the listing goes on past it.
             SetSz(k, "after", "a");
             RegCloseKey(Create(k, std::string(3000, 'K')));
             std::vector<RegistryValue> values;
             EXPECT_EQ(RegListValues(k, values), ERROR_SUCCESS);
             // Fatal, because the lines below index into the vector.
             ASSERT_EQ(values.size(), 3u);
             EXPECT_EQ(values[1].name, longName);
             EXPECT_EQ(values[1].data, Sz(longData));
             EXPECT_EQ(values[2].name, "after");
             std::vector<std::string> keys;
             EXPECT_EQ(RegListSubKeys(k, keys), ERROR_SUCCESS);
             EXPECT_EQ(keys, std::vector<std::string>{std::string(3000, 'K')});
             RegCloseKey(k);
         }},
        {"OnePassReadGivesEverySubKeysValuesInListingOrder",
         [] {
             HKEY top = Create(HKEY_CURRENT_USER, "Tree");
             // Made before "A" and filled in turns with it, so creation order differs from listing
             // order both for the keys and for the rows written.
             HKEY b = Create(top, "b");
             HKEY a = Create(top, "A");
             SetSz(b, "b1", "1");
             SetSz(a, "a1", "2");
             SetSz(b, "b2", "3");
             SetSz(a, "a2", "4");
             SetSz(b, "B1", "5");  // replaced: keeps its place and first spelling
             EXPECT_EQ(RegDeleteValueA(a, "a1"), ERROR_SUCCESS);
             SetSz(a, "a1", "6");  // made again: now after a2
             // This value on the top key, the one in the key below "A" and the one in "Elsewhere"
             // lie outside the direct sub-keys, so none of them may reach the callback.
             SetSz(top, "beside", "x");
             RegCloseKey(Create(top, "empty"));
             HKEY below = Create(a, "below");
             SetSz(below, "deeper", "y");
             HKEY elsewhere = Create(HKEY_CURRENT_USER, "Elsewhere");
             SetSz(elsewhere, "other", "z");
             std::vector<std::string> keys;
             std::vector<std::size_t> counts;
             std::vector<std::vector<std::pair<std::string, std::string>>> seen;
             EXPECT_EQ(RegVisitSubKeyValues(top, keys, counts,
                                            [&](const SubKeyValue& v) {
                                                // Relies on keys being complete before the first
                                                // callback: seen gets one slot per sub-key, and
                                                // v.subKey is the index into that same list. at()
                                                // throws if the index is out of range.
                                                if (seen.empty()) seen.resize(keys.size());
                                                EXPECT_EQ(v.type, REG_SZ);
                                                seen.at(v.subKey).emplace_back(v.name, v.data);
                                            }),
                       ERROR_SUCCESS);
             EXPECT_EQ(keys, (std::vector<std::string>{"A", "b", "empty"}));
             // "A" has a2 and a1, "b" has b1 and b2. "empty" causes no callback, yet it must keep
             // its place in keys with a count of 0, so that the two vectors stay in step.
             EXPECT_EQ(counts, (std::vector<std::size_t>{2, 2, 0}));
             using Values = std::vector<std::pair<std::string, std::string>>;
             ASSERT_EQ(seen.size(), 3u);
             // a1 was deleted and set again, so it follows a2. In "b", setting "B1" only replaced
             // the data of b1, which stays first with the text "5".
             EXPECT_EQ(seen[0], (Values{{"a2", Sz("4")}, {"a1", Sz("6")}}));
             EXPECT_EQ(seen[1], (Values{{"b1", Sz("5")}, {"b2", Sz("3")}}));
             EXPECT_TRUE(seen[2].empty());
             for (HKEY k : {top, a, b, below, elsewhere}) RegCloseKey(k);
         }},
    };
}

// Data kept as bytes, bad paths and handles refused, the roots apart.
std::vector<Behaviour> BoundaryBehaviours() {
    return {
        {"DataIsKeptByteForByte",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Bytes");
             // The length is given because a string built from the literal alone would end at the
             // null after "a". The last two bytes are above 0x7F and aren't valid UTF-8, so
             // treating the data as text could lose them.
             const std::string bytes("a\0b\xff\x80", 5);
             EXPECT_EQ(RegSetValueExA(k, "bin", 0, REG_BINARY, bytes.data(), 5), ERROR_SUCCESS);
             // Null data with a size of 0 is accepted and stores a value that exists and is
             // listed, with no bytes.
             EXPECT_EQ(RegSetValueExA(k, "none", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(k),
                       (std::vector<Val>{{"bin", REG_BINARY, bytes}, {"none", REG_BINARY, ""}}));
             RegCloseKey(k);
         }},
        {"PathsWithATrailingBackslashAndBadPaths",
         [] {
             // One backslash at the end is ignored, both when creating and when looking up, so the
             // two checks below find the same key.
             RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\"));
             EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs"));
             EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\"));
             HKEY k = nullptr;
             // A doubled backslash inside a path leaves an empty part. That is a parameter error,
             // not a missing key, although "Software" itself exists.
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "Software\\\\Tarvossen", k),
                       ERROR_INVALID_PARAMETER);
             EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "a\\\\b", 0, nullptr, 0, 0, nullptr, &k,
                                       nullptr),
                       ERROR_INVALID_PARAMETER);
             // An empty path opens the key itself.
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "", k), ERROR_SUCCESS);
             // Also shows that the refused create left nothing behind: if it had made "a" before
             // it met the empty part, "a" would be listed here.
             EXPECT_EQ(EnumKeys(k), std::vector<std::string>{"Software"});
             RegCloseKey(k);
         }},
        {"HandlesAreChecked",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "H");
             EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
             EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
             // A root can be closed with success, and the next call that uses it, the open below,
             // still gets as far as checking its arguments.
             EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
             EXPECT_EQ(SetSz(nullptr, "v", "1"), ERROR_INVALID_HANDLE);
             // An index that names no root gives null, which the other calls refuse as an invalid
             // handle.
             EXPECT_EQ(RegistryRoot(7), nullptr);
             HKEY* none = nullptr;
             // The key "H" exists, so the error can only come from the null place for the result.
             EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "H", 0, KEY_READ, none),
                       ERROR_INVALID_PARAMETER);
         }},
        {"TheRootsAreSeparateTrees",
         [] {
             RegCloseKey(Create(HKEY_CURRENT_USER, "Only\\User"));
             RegCloseKey(Create(HKEY_LOCAL_MACHINE, "Only\\Machine"));
             RegCloseKey(Create(HKEY_CLASSES_ROOT, ".htm"));  // plain classes roots here
             EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Only\\User"));
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Only\\Machine"));
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ".htm"));
             // Names in the classes root fold case like those in the user's tree.
             EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, ".HTM"));
         }},
    };
}

// Every part of the table, run by one fixture.
const std::vector<Behaviour>& Behaviours() {
    // Built once, on the first call. INSTANTIATE_TEST_SUITE_P needs the table while static objects
    // are still being set up, and a static inside a function is ready whenever it is asked for,
    // whatever the order of the source files.
    static const std::vector<Behaviour> table = [] {
        std::vector<Behaviour> all;
        for (const std::vector<Behaviour>& part :
             {NameBehaviours(), ValueBehaviours(), BufferBehaviours(), ListingBehaviours(),
              BoundaryBehaviours(), ChangeBehaviours()}) {
            // Copies the entries, since the elements of an initializer list are const. The order
            // of the parts fixes each behaviour's index.
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }();
    return table;
}

// The parameter is an index into Behaviours(), so the range, the test body and the name generator
// must all use that same table.
class RegistryBehaviour : public ::testing::TestWithParam<std::size_t> {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so a behaviour may take an open
    // store for granted.
    void SetUp() override { ASSERT_TRUE(RegistryOpenStore("", true)); }
    void TearDown() override { RegistryOpenStore("", true); }
};

// A fatal assertion inside a behaviour returns only from its lambda, which is enough because
// nothing follows the call.
TEST_P(RegistryBehaviour, Holds) {
    Behaviours()[GetParam()].run();
}

// The range leaves out its end, so the indexes run from 0 to size - 1 and a new table entry
// becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Table, RegistryBehaviour,
                         ::testing::Range<std::size_t>(0, Behaviours().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // GoogleTest needs these names to be unique within the suite and made
                             // of letters, digits or underscores, so a new entry in any part of
                             // the table must keep to that.
                             return std::string(Behaviours()[info.param].name);
                         });

}  // namespace
