// The registry on SQLite: a table of behaviours run each on a fresh store in memory, then the
// tests that need a file: the default path, the file's mode and journal, two processes on one
// file, and a crash in the middle of a transaction.

#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/children.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"

namespace {

// tests/support/datahome.cpp keeps this program away from the user's real store.

// --- helpers ------------------------------------------------------------------------------

HKEY Create(HKEY root, std::string_view path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    const LONG rc = RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                    nullptr, &key, disposition);
    EXPECT_EQ(rc, ERROR_SUCCESS) << path;
    return key;
}

LONG Open(HKEY root, std::string_view path, HKEY& key) {
    return RegOpenKeyExA(root, path, 0, KEY_READ, &key);
}

LONG SetSz(HKEY key, std::string_view name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

LONG SetDword(HKEY key, std::string_view name, DWORD value) {
    return RegSetValueExA(key, name, 0, REG_DWORD, &value, sizeof value);
}

// Sub-key names by index, with buffers of the right size.
std::vector<std::string> EnumKeys(HKEY key) {
    std::vector<std::string> out;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD len = sizeof name;
        const LONG rc = RegEnumKeyExA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(rc, ERROR_SUCCESS);
        if (rc != ERROR_SUCCESS) break;
        out.emplace_back(name, len);
    }
    return out;
}

struct Val {
    std::string name;
    DWORD type;
    std::string data;
    bool operator==(const Val&) const = default;
};

std::vector<Val> EnumValues(HKEY key) {
    std::vector<Val> out;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD len = sizeof name;
        unsigned char data[512];
        DWORD size = sizeof data;
        DWORD type = 0;
        const LONG rc = RegEnumValueA(key, i, name, &len, nullptr, &type, data, &size);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(rc, ERROR_SUCCESS);
        if (rc != ERROR_SUCCESS) break;
        out.push_back(
            Val{std::string(name, len), type, std::string(reinterpret_cast<char*>(data), size)});
    }
    return out;
}

std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> out;
    for (const Val& v : EnumValues(key)) out.push_back(v.name);
    return out;
}

std::string Sz(const std::string& text) {
    return text + std::string(1, '\0');
}

// The default value of root\path through RegQueryValueA, or "<code>" on failure.
std::string QueryDefault(HKEY root, const char* path) {
    char buffer[260];
    LONG size = sizeof buffer;
    const LONG rc = RegQueryValueA(root, path, buffer, &size);
    if (rc != ERROR_SUCCESS) return "<" + std::to_string(rc) + ">";
    return std::string(buffer);
}

bool KeyExists(HKEY root, std::string_view path) {
    HKEY key = nullptr;
    if (Open(root, path, key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// A fake view of the desktop's associations.
class FakeAssociations : public AssociationView {
  public:
    bool DefaultValue(std::string_view path, std::string& out) override {
        for (const auto& [k, v] : entries)
            if (EqualNoCaseAscii(k, path)) {
                if (v.empty()) return false;
                out = v;
                return true;
            }
        return false;
    }
    bool KeyExists(std::string_view path) override {
        for (const auto& [k, v] : entries)
            if (EqualNoCaseAscii(k, path)) return true;
        return false;
    }
    static bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    std::vector<std::pair<std::string, std::string>> entries = {
        {".htm", "firefox.desktop"},
        {"firefox.desktop", ""},
        {"firefox.desktop\\shell\\open\\command", "firefox %1"},
        {"ftp\\shell\\open\\command", "firefox %1"},
    };
};

// --- the table ----------------------------------------------------------------------------

struct Behaviour {
    const char* name;
    std::function<void()> run;
};

const std::vector<Behaviour>& Behaviours() {
    static const std::vector<Behaviour> table = {
        {"CreateThenOpenIgnoringCase",
         [] {
             DWORD disposition = 0;
             HKEY a = Create(HKEY_CURRENT_USER, "Software\\Foo\\Bar", &disposition);
             EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
             HKEY b = Create(HKEY_CURRENT_USER, "SOFTWARE\\foo\\bAR", &disposition);
             EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
             HKEY c = nullptr;
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "software\\FOO\\bar", c), ERROR_SUCCESS);
             EXPECT_EQ(SetSz(a, "x", "1"), ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(c), (std::vector<Val>{{"x", REG_SZ, Sz("1")}}));
             RegCloseKey(a);
             RegCloseKey(b);
             RegCloseKey(c);
         }},
        {"KeyKeepsTheCaseItWasCreatedWith",
         [] {
             RegCloseKey(Create(HKEY_CURRENT_USER, "Top\\MixedCase"));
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
             EXPECT_EQ(RegQueryValueExA(k, "nAmE", nullptr, &type, data, &size), ERROR_SUCCESS);
             EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), Sz("two"));
             // Only ASCII letters fold.
             EXPECT_EQ(SetSz(k, "\xC3\xA9", "e"), ERROR_SUCCESS);
             EXPECT_EQ(SetSz(k, "\xC3\x89", "E"), ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(k).size(), 3u);
             RegCloseKey(k);
         }},
        {"ValuesListedInCreationOrderAReplacedValueKeepsItsPlace",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Order");
             for (const char* n : {"c", "a", "B"}) SetSz(k, n, n);
             EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"c", "a", "B"}));
             SetSz(k, "A", "again");
             EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"c", REG_SZ, Sz("c")},
                                                        {"a", REG_SZ, Sz("again")},
                                                        {"B", REG_SZ, Sz("B")}}));
             EXPECT_EQ(RegDeleteValueA(k, "c"), ERROR_SUCCESS);
             SetSz(k, "C", "new");
             EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"a", "B", "C"}));
             RegCloseKey(k);
         }},
        {"OpenOfAMissingKeyIsFileNotFound",
         [] {
             HKEY k = reinterpret_cast<HKEY>(1);
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "No\\Such\\Key", k), ERROR_FILE_NOT_FOUND);
             EXPECT_EQ(k, nullptr);
             RegCloseKey(Create(HKEY_CURRENT_USER, "No"));
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "No\\Such", k), ERROR_FILE_NOT_FOUND);
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "No\\Such"));  // open creates nothing
         }},
        {"MissingValueIsFileNotFound",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "M");
             DWORD size = 0;
             EXPECT_EQ(RegQueryValueExA(k, "none", nullptr, nullptr, nullptr, &size),
                       ERROR_FILE_NOT_FOUND);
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
             EXPECT_EQ(size, 9u);
             EXPECT_STREQ(buffer, "htmlfile");
             size = sizeof buffer;
             EXPECT_EQ(RegQueryValueExA(k, "", nullptr, &type,
                                        reinterpret_cast<unsigned char*>(buffer), &size),
                       ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"", REG_SZ, Sz("htmlfile")}}));
             EXPECT_EQ(QueryDefault(k, nullptr), "htmlfile");
             EXPECT_EQ(QueryDefault(HKEY_CURRENT_USER, "classes\\.HTM"), "htmlfile");
             RegCloseKey(k);
         }},
        {"QueryValueAOfAKeyWithoutDefaultIsEmptyAndOfAMissingKeyFails",
         [] {
             RegCloseKey(Create(HKEY_CURRENT_USER, "Plain"));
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
             EXPECT_EQ(RegQueryValueA(k, nullptr, buffer, &size), ERROR_MORE_DATA);
             EXPECT_EQ(size, 11);
             EXPECT_EQ(RegQueryValueA(k, nullptr, nullptr, &size), ERROR_SUCCESS);
             EXPECT_EQ(size, 11);
             RegCloseKey(k);
         }},
        {"DwordValues",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "D");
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
        {"EnumKeyBufferTooSmallTellsTheLength",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "E");
             RegCloseKey(Create(k, "abcdef"));
             char name[16];
             DWORD len = 6;  // no room for the terminator
             EXPECT_EQ(RegEnumKeyExA(k, 0, name, &len, nullptr, nullptr, nullptr, nullptr),
                       ERROR_MORE_DATA);
             EXPECT_EQ(len, 6u);
             len = 7;
             EXPECT_EQ(RegEnumKeyExA(k, 0, name, &len, nullptr, nullptr, nullptr, nullptr),
                       ERROR_SUCCESS);
             EXPECT_EQ(len, 6u);
             EXPECT_STREQ(name, "abcdef");
             len = sizeof name;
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
             DWORD len = 4, size = sizeof data, type = 0;
             EXPECT_EQ(RegEnumValueA(k, 0, name, &len, nullptr, &type, data, &size),
                       ERROR_MORE_DATA);
             EXPECT_EQ(len, 8u);
             EXPECT_EQ(size, 11u);
             len = sizeof name;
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
             RegCloseKey(Create(k, "b\\deeper"));
             SetSz(k, "x", "");
             SetSz(k, "", "default");
             SetDword(k, "y", 1);
             DWORD subKeys = 0, values = 0;
             EXPECT_EQ(RegQueryInfoKeyA(k, &subKeys, &values), ERROR_SUCCESS);
             EXPECT_EQ(subKeys, 2u);
             EXPECT_EQ(values, 3u);
             RegCloseKey(k);
         }},
        {"DeleteKeyRefusedWhileItHasSubKeys",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "P\\Child");
             SetSz(k, "v", "1");
             RegCloseKey(k);
             EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "P"), ERROR_ACCESS_DENIED);
             EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "P\\Child"));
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
             for (const char* p : {"T\\a\\b\\c", "T\\a\\d", "T\\e", "Keep"}) {
                 HKEY k = Create(HKEY_CURRENT_USER, p);
                 SetSz(k, "v", p);
                 RegCloseKey(k);
             }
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
             EXPECT_EQ(EnumValues(k).size(), 1u);
             EXPECT_EQ(RegDeleteKeyA(parent, "inner"), ERROR_SUCCESS);
             char name[16];
             DWORD len = sizeof name, size = 0, n = 0;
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
             EXPECT_EQ(SetSz(k, "v", "3"), ERROR_KEY_DELETED);
             EXPECT_TRUE(EnumValues(again).empty());
             EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
             // A tree delete of an ancestor too.
             EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Gone"), ERROR_SUCCESS);
             EXPECT_EQ(SetSz(again, "v", "4"), ERROR_KEY_DELETED);
             EXPECT_EQ(SetSz(parent, "v", "4"), ERROR_KEY_DELETED);
             RegCloseKey(again);
             RegCloseKey(parent);
         }},
        {"ListingFollowsChangesMadeThroughAnyHandle",
         [] {
             HKEY a = Create(HKEY_CURRENT_USER, "Live");
             HKEY b = Create(HKEY_CURRENT_USER, "LIVE");
             SetSz(a, "1", "");
             EXPECT_EQ(ValueNames(a), std::vector<std::string>{"1"});
             SetSz(b, "2", "");
             EXPECT_EQ(ValueNames(a), (std::vector<std::string>{"1", "2"}));
             RegDeleteValueA(b, "1");
             EXPECT_EQ(ValueNames(a), std::vector<std::string>{"2"});
             EXPECT_TRUE(EnumKeys(a).empty());
             RegCloseKey(Create(b, "sub"));
             EXPECT_EQ(EnumKeys(a), std::vector<std::string>{"sub"});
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
                 RegistryTransaction txn;
                 for (int i = 0; i < 40000; ++i) {
                     SetSz(k, "v" + std::to_string(i), "x");
                     HKEY sub = Create(k, "k" + std::to_string(i));
                     RegCloseKey(sub);
                 }
                 EXPECT_TRUE(txn.Commit());
             }
             const auto start = std::chrono::steady_clock::now();
             EXPECT_EQ(EnumValues(k).size(), 40000u);
             EXPECT_EQ(EnumKeys(k).size(), 40000u);
             const auto took = std::chrono::steady_clock::now() - start;
             EXPECT_LT(took, std::chrono::seconds(4));
             RegCloseKey(k);
         }},
        {"ListHelpersReadNamesAndDataOfAnyLength",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Long");
             const std::string longName(5000, 'n');
             const std::string longData(70000, 'd');
             SetSz(k, "short", "s");
             SetSz(k, longName, longData);
             SetSz(k, "after", "a");
             RegCloseKey(Create(k, std::string(3000, 'K')));
             std::vector<RegistryValue> values;
             EXPECT_EQ(RegListValues(k, values), ERROR_SUCCESS);
             ASSERT_EQ(values.size(), 3u);
             EXPECT_EQ(values[1].name, longName);
             EXPECT_EQ(values[1].data, Sz(longData));
             EXPECT_EQ(values[2].name, "after");
             std::vector<std::string> keys;
             EXPECT_EQ(RegListSubKeys(k, keys), ERROR_SUCCESS);
             EXPECT_EQ(keys, std::vector<std::string>{std::string(3000, 'K')});
             RegCloseKey(k);
         }},
        {"DataIsKeptByteForByte",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Bytes");
             const std::string bytes("a\0b\xff\x80", 5);
             EXPECT_EQ(RegSetValueExA(k, "bin", 0, REG_BINARY, bytes.data(), 5), ERROR_SUCCESS);
             EXPECT_EQ(RegSetValueExA(k, "none", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
             EXPECT_EQ(EnumValues(k),
                       (std::vector<Val>{{"bin", REG_BINARY, bytes}, {"none", REG_BINARY, ""}}));
             RegCloseKey(k);
         }},
        {"PathsWithATrailingBackslashAndBadPaths",
         [] {
             RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\"));
             EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs"));
             EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Tarvossen\\Vellumark\\URLs\\"));
             HKEY k = nullptr;
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "Software\\\\Tarvossen", k),
                       ERROR_INVALID_PARAMETER);
             EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "a\\\\b", 0, nullptr, 0, 0, nullptr, &k,
                                       nullptr),
                       ERROR_INVALID_PARAMETER);
             // An empty path opens the key itself.
             EXPECT_EQ(Open(HKEY_CURRENT_USER, "", k), ERROR_SUCCESS);
             EXPECT_EQ(EnumKeys(k), std::vector<std::string>{"Software"});
             RegCloseKey(k);
         }},
        {"HandlesAreChecked",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "H");
             EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
             EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
             EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
             EXPECT_EQ(SetSz(nullptr, "v", "1"), ERROR_INVALID_HANDLE);
             EXPECT_EQ(RegistryRoot(7), nullptr);
             HKEY* none = nullptr;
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
             EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, ".HTM"));
         }},
        {"TransactionCommits",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Tx");
             {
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
                 txn.Rollback();
             }
             EXPECT_EQ(ValueNames(k), std::vector<std::string>{"kept"});
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Tx\\New"));
             {
                 RegistryTransaction txn;
                 SetSz(k, "b", "1");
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
                     EXPECT_TRUE(inner.Commit());
                 }
                 {
                     RegistryTransaction discarded;
                     SetSz(k, "discarded", "1");
                     discarded.Rollback();  // only its own part
                 }
                 EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"outer", "inner"}));
                 outer.Rollback();  // takes the committed inner part with it
             }
             EXPECT_TRUE(ValueNames(k).empty());
             {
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
        {"ClosingTheStoreInvalidatesItsHandles",
         [] {
             HKEY k = Create(HKEY_CURRENT_USER, "Old");
             ASSERT_TRUE(RegistryOpenStore("", true));
             EXPECT_EQ(SetSz(k, "v", "1"), ERROR_INVALID_HANDLE);
             EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
             EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Old"));  // a new store in memory
         }},
    };
    return table;
}

class RegistryBehaviour : public ::testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override { ASSERT_TRUE(RegistryOpenStore("", true)); }
    void TearDown() override { RegistryOpenStore("", true); }
};

TEST_P(RegistryBehaviour, Holds) {
    Behaviours()[GetParam()].run();
}

INSTANTIATE_TEST_SUITE_P(Table, RegistryBehaviour,
                         ::testing::Range<std::size_t>(0, Behaviours().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Behaviours()[info.param].name);
                         });

// --- the classes roots as a view of the desktop's associations -----------------------------

class RegistryAssociations : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(RegistryOpenStore("", false)); }
    void TearDown() override {
        RegistrySetAssociationView(nullptr);
        RegistryOpenStore("", true);
    }
};

TEST_F(RegistryAssociations, WithoutAViewTheClassesKeysDoNotExist) {
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".htm"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\CLASSES\\ftp\\shell\\open\\command"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Classes"));
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, ".htm"),
              "<" + std::to_string(ERROR_FILE_NOT_FOUND) + ">");
}

TEST_F(RegistryAssociations, TheViewAnswersReadOnly) {
    RegistrySetAssociationView(std::make_shared<FakeAssociations>());
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, ".htm"), "firefox.desktop");
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "firefox.desktop\\shell\\open\\command"),
              "firefox %1");
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "firefox.desktop"), "");  // no default value
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".txt"));

    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\CLASSES\\ftp\\shell\\open\\command", 0,
                            KEY_QUERY_VALUE, &k),
              ERROR_SUCCESS);
    char buffer[261];
    DWORD size = sizeof buffer, type = 0;
    EXPECT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<unsigned char*>(buffer),
                               &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "firefox %1");
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(SetSz(k, "", "evil"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(k, ""), ERROR_ACCESS_DENIED);
    RegCloseKey(k);

    // Relative opens below the view, and HKLM\Software\Classes reached in steps.
    HKEY software = Create(HKEY_LOCAL_MACHINE, "Software");
    HKEY classes = nullptr;
    ASSERT_EQ(Open(software, "classes", classes), ERROR_SUCCESS);
    EXPECT_EQ(QueryDefault(classes, ".htm"), "firefox.desktop");
    RegCloseKey(classes);
    RegCloseKey(software);

    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".new", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &created, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\.new", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &created, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ".htm"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Classes"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetSz(HKEY_CLASSES_ROOT, "x", "y"), ERROR_ACCESS_DENIED);

    // The rest of HKEY_LOCAL_MACHINE, and HKEY_CURRENT_USER, are plain keys.
    HKEY other = Create(HKEY_LOCAL_MACHINE, "Software\\Other");
    EXPECT_EQ(SetSz(other, "v", "1"), ERROR_SUCCESS);
    RegCloseKey(other);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Classes\\.mine"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".mine"));
}

// --- where the store lives ----------------------------------------------------------------

TEST(RegistryFile, DefaultPathFollowsXdgDataHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(RegistryDefaultPath(), "/data/home/vellumark/registry.sqlite3");
    }
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(RegistryDefaultPath(), "/home/someone/.local/share/vellumark/registry.sqlite3");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/not/used");
        EXPECT_EQ(RegistryDefaultPath(), "/home/someone/.local/share/vellumark/registry.sqlite3");
    }
}

std::string JournalMode(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    std::string mode;
    if (sqlite3_step(st) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mode;
}

std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string result;
    if (sqlite3_step(st) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

TEST(RegistryFile, CreatesTheFolderAndAPrivateFileInWalMode) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("deep/er/registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, false));
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Tarvossen");
    SetSz(k, "v", "persisted");
    RegCloseKey(k);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((file + "-wal").c_str(), &st), 0);  // the journal is as private
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(JournalMode(file), "wal");
    RegistryCloseStore();

    ASSERT_TRUE(RegistryOpenStore(file, false));
    k = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "software\\tarvossen", k), ERROR_SUCCESS);
    EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"v", REG_SZ, Sz("persisted")}}));
    RegCloseKey(k);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, AStoreThatCannotBeOpenedIsRefused) {
    TempDir tmp("vm-registry");
    ASSERT_TRUE(WriteFileBytes(tmp.File("plain"), "not a folder"));
    EXPECT_FALSE(RegistryOpenStore(tmp.File("plain/registry.sqlite3"), false));
    std::filesystem::create_directory(tmp.File("dir.sqlite3"));
    EXPECT_FALSE(RegistryOpenStore(tmp.File("dir.sqlite3"), false));
    const std::string garbage(8192, 'g');
    ASSERT_TRUE(WriteFileBytes(tmp.File("garbage.sqlite3"), garbage));
    EXPECT_FALSE(RegistryOpenStore(tmp.File("garbage.sqlite3"), false));
    EXPECT_EQ(std::filesystem::file_size(tmp.File("garbage.sqlite3")), garbage.size());
    RegistryOpenStore("", true);
}

TEST(RegistryFile, ACallWithoutAStoreOpensTheDefaultFile) {
    TempDir tmp("vm-registry");
    ScopedEnv xdg("XDG_DATA_HOME", tmp.path().c_str());
    RegistryCloseStore();
    HKEY k = Create(HKEY_CURRENT_USER, "Lazy");
    RegCloseKey(k);
    EXPECT_TRUE(std::filesystem::exists(tmp.File("vellumark/registry.sqlite3")));
    RegistryCloseStore();
    {
        RegistryTransaction txn;  // opens it lazily as well
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Lazy"));
    }
    RegistryOpenStore("", true);
}

// --- other processes on the same file -----------------------------------------------------
//
// A child process is this test program run again with VM_REGISTRY_CHILD naming its job, so
// that it starts with no inherited database connection.

int RunRegistryChild(const std::string& job, const std::string& file, bool wait = true,
                     pid_t* pidOut = nullptr) {
    const ChildEnvironment environment = {{"VM_REGISTRY_CHILD", job}, {"VM_REGISTRY_FILE", file}};
    const pid_t pid = StartChild("RegistryChild.Job", environment);
    if (pidOut) *pidOut = pid;
    return wait ? WaitChild(pid) : 0;
}

// The jobs a child can do; the exit code tells the parent how it went.
int ChildJob(const std::string& job, const std::string& file) {
    if (!RegistryOpenStore(file, true)) return 10;
    if (job.rfind("writer", 0) == 0) {
        // Many small transactions and single writes racing with another writer.
        const std::string me = job.substr(6);
        for (int i = 0; i < 150; ++i) {
            RegistryTransaction txn;
            HKEY k = nullptr;
            if (RegCreateKeyExA(HKEY_CURRENT_USER, "Shared\\" + me, 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &k, nullptr) != ERROR_SUCCESS)
                return 11;
            for (int j = 0; j < 5; ++j)
                if (SetSz(k, me + "-" + std::to_string(i) + "-" + std::to_string(j), "x") !=
                    ERROR_SUCCESS)
                    return 12;
            RegCloseKey(k);
            if (!txn.Commit()) return 13;
            HKEY shared = nullptr;
            if (RegCreateKeyExA(HKEY_CURRENT_USER, "Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &shared, nullptr) != ERROR_SUCCESS)
                return 14;
            if (SetSz(shared, me + std::to_string(i), "y") != ERROR_SUCCESS) return 15;
            RegCloseKey(shared);
        }
        return 0;
    }
    if (job == "add") {
        HKEY k = Create(HKEY_CURRENT_USER, "Watched");
        return SetSz(k, "fromChild", "1") == ERROR_SUCCESS ? 0 : 20;
    }
    if (job == "delete") {
        return RegDeleteTreeA(HKEY_CURRENT_USER, "Watched") == ERROR_SUCCESS ? 0 : 21;
    }
    if (job == "crash") {
        // Begins a big change of the store and dies in the middle of it.
        RegistryTransaction txn;
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software");
        HKEY k = Create(HKEY_CURRENT_USER, "Software\\New");
        const std::string data(200, 'z');
        for (int i = 0; i < 100000; ++i) SetSz(k, "value" + std::to_string(i), data);
        _exit(42);
    }
    if (job == "hold") {
        // Holds the write lock for a while, then commits.
        RegistryTransaction txn;
        HKEY k = Create(HKEY_CURRENT_USER, "Held");
        SetSz(k, "v", "child");
        RegCloseKey(k);
        const std::string marker = file + ".locked";
        FILE* f = std::fopen(marker.c_str(), "w");
        if (f) std::fclose(f);
        usleep(700 * 1000);
        return txn.Commit() ? 0 : 30;
    }
    if (job == "holdlong") {
        RegistryTransaction txn;
        HKEY k = Create(HKEY_CURRENT_USER, "Held");
        SetSz(k, "v", "child");
        RegCloseKey(k);
        const std::string marker = file + ".locked";
        FILE* f = std::fopen(marker.c_str(), "w");
        if (f) std::fclose(f);
        usleep(1500 * 1000);
        return txn.Commit() ? 0 : 31;
    }
    return 99;
}

TEST(RegistryChild, Job) {
    const char* job = std::getenv("VM_REGISTRY_CHILD");
    const char* file = std::getenv("VM_REGISTRY_FILE");
    if (!job || !file) GTEST_SKIP() << "runs only as a child of the registry tests";
    std::fflush(nullptr);
    _exit(ChildJob(job, file));
}

TEST(RegistryFile, TwoProcessesWriteTheSameFileAtOnce) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    RegCloseKey(Create(HKEY_CURRENT_USER, "Shared"));
    pid_t a = 0, b = 0;
    RunRegistryChild("writerA", file, false, &a);
    RunRegistryChild("writerB", file, false, &b);
    // This process reads meanwhile through its own connection.
    HKEY shared = Create(HKEY_CURRENT_USER, "Shared");
    for (int i = 0; i < 50; ++i) {
        std::vector<RegistryValue> values;
        EXPECT_EQ(RegListValues(shared, values), ERROR_SUCCESS);
        usleep(2000);
    }
    EXPECT_EQ(WaitChild(a), 0);
    EXPECT_EQ(WaitChild(b), 0);
    std::vector<RegistryValue> values;
    EXPECT_EQ(RegListValues(shared, values), ERROR_SUCCESS);
    EXPECT_EQ(values.size(), 300u);
    for (const char* me : {"A", "B"}) {
        HKEY k = nullptr;
        ASSERT_EQ(Open(HKEY_CURRENT_USER, std::string("Shared\\") + me, k), ERROR_SUCCESS);
        EXPECT_EQ(RegListValues(k, values), ERROR_SUCCESS);
        EXPECT_EQ(values.size(), 750u);
        RegCloseKey(k);
    }
    RegCloseKey(shared);
    RegistryCloseStore();
    EXPECT_EQ(IntegrityCheck(file), "ok");
    RegistryOpenStore("", true);
}

TEST(RegistryFile, AWriterWaitsForAnotherProcessHoldingTheLock) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    RegCloseKey(Create(HKEY_CURRENT_USER, "Held"));
    pid_t child = 0;
    RunRegistryChild("hold", file, false, &child);
    HKEY k = Create(HKEY_CURRENT_USER, "Held");
    for (int i = 0; i < 1000 && !std::filesystem::exists(file + ".locked"); ++i) usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(file + ".locked"));  // the child holds the lock now
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SetSz(k, "parent", "1"), ERROR_SUCCESS);  // waits instead of failing
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(WaitChild(child), 0);
    EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"v", "parent"}));
    RegCloseKey(k);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, ATransactionThatCannotGetTheLockWritesNothing) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    RegistrySetBusyTimeout(200);
    HKEY k = Create(HKEY_CURRENT_USER, "Held");
    pid_t child = 0;
    RunRegistryChild("holdlong", file, false, &child);
    for (int i = 0; i < 1000 && !std::filesystem::exists(file + ".locked"); ++i) usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(file + ".locked"));
    {
        const auto start = std::chrono::steady_clock::now();
        RegistryTransaction txn;  // gives up after the timeout
        EXPECT_EQ(SetSz(k, "a", "1"), ERROR_CANTWRITE);
        EXPECT_EQ(SetSz(k, "b", "1"), ERROR_CANTWRITE);  // at once, without waiting again
        HKEY sub = nullptr;
        EXPECT_EQ(RegCreateKeyExA(k, "sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_CANTWRITE);
        EXPECT_FALSE(txn.Commit());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
    }
    EXPECT_EQ(WaitChild(child), 0);
    EXPECT_EQ(ValueNames(k), std::vector<std::string>{"v"});
    {
        RegistryTransaction txn;  // the lock is free again
        EXPECT_EQ(SetSz(k, "c", "1"), ERROR_SUCCESS);
        EXPECT_TRUE(txn.Commit());
    }
    EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"v", "c"}));
    RegCloseKey(k);
    RegistrySetBusyTimeout(5000);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, AnOpenHandleSeesChangesOfAnotherProcess) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    HKEY k = Create(HKEY_CURRENT_USER, "Watched");
    SetSz(k, "mine", "1");
    EXPECT_EQ(ValueNames(k), std::vector<std::string>{"mine"});  // listing now cached
    ASSERT_EQ(RunRegistryChild("add", file), 0);
    EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"mine", "fromChild"}));
    ASSERT_EQ(RunRegistryChild("delete", file), 0);
    EXPECT_EQ(SetSz(k, "v", "1"), ERROR_KEY_DELETED);
    RegCloseKey(k);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, ACrashInTheMiddleOfATransactionLeavesTheOldStore) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Old");
    SetSz(k, "a", "1");
    SetSz(k, "b", "2");
    RegCloseKey(k);
    RegistryCloseStore();

    ASSERT_EQ(RunRegistryChild("crash", file), 42);  // died with its transaction open

    EXPECT_EQ(IntegrityCheck(file), "ok");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\New"));
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Old", k), ERROR_SUCCESS);
    EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"a", REG_SZ, Sz("1")}, {"b", REG_SZ, Sz("2")}}));
    RegCloseKey(k);
    RegistryOpenStore("", true);
}

}  // namespace
