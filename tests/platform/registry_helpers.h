/*
 * Gives the registry tests short forms of the calls they repeat, so that a behaviour can compare
 * whole lists of keys or values in one expectation. The helpers work through the public calls on a
 * handle and keep no state of their own. What comes back is turned into strings and vectors by the
 * lengths the calls report, so data bytes stay exact, terminators included. The association view
 * stands in for a desktop and answers from a list that a test can change. The behaviour type ties
 * a name to a function, which lets several source files add to one table.
 */
#pragma once
// Helpers of the registry tests: keys and values made and listed through the calls, and a
// view of associations the tests fill.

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

#include "platform/registry/registry.h"
#include "support/children.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/keys.h"

namespace registry_test {

// Reports a failure with the path but still returns, since a fatal assertion can't be used in a
// function that returns a value; the handle is then whatever the call left, null at first. The
// caller closes the handle.
inline HKEY Create(HKEY root, std::string_view path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    const LONG rc = RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                    nullptr, &key, disposition);
    EXPECT_EQ(rc, ERROR_SUCCESS) << path;
    return key;
}

// Returns the code unchecked, so tests can expect failures as well as success.
inline LONG Open(HKEY root, std::string_view path, HKEY& key) {
    return RegOpenKeyExA(root, path, 0, KEY_READ, &key);
}

// The stored size counts the terminator: "one" is written as 4 bytes.
inline LONG SetSz(HKEY key, std::string_view name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

inline LONG SetDword(HKEY key, std::string_view name, DWORD value) {
    return RegSetValueExA(key, name, 0, REG_DWORD, &value, sizeof value);
}

// Sub-key names by index, with buffers of the right size.
inline std::vector<std::string> EnumKeys(HKEY key) {
    std::vector<std::string> out;
    for (DWORD i = 0;; ++i) {
        char name[512];
        // The call overwrites len with the length of the name, so it has to be set back to the
        // full buffer on each pass.
        DWORD len = sizeof name;
        const LONG rc = RegEnumKeyExA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(rc, ERROR_SUCCESS);
        // Any other error must end the loop too, or the index would go on rising without ever
        // meeting the end of the list.
        if (rc != ERROR_SUCCESS) break;
        out.emplace_back(name, len);
    }
    return out;
}

struct Val {
    std::string name;
    DWORD type;
    std::string data;
    // Compares name, type and data together, so one EXPECT_EQ on a vector checks the order as
    // well.
    bool operator==(const Val&) const = default;
};

inline std::vector<Val> EnumValues(HKEY key) {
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
        // Built from the reported sizes, not up to the first null, so binary data and the
        // terminators of strings survive.
        out.push_back(
            Val{std::string(name, len), type, std::string(reinterpret_cast<char*>(data), size)});
    }
    return out;
}

inline std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> out;
    for (const Val& v : EnumValues(key)) out.push_back(v.name);
    return out;
}

// The data expected for a stored string: Sz("1") is two bytes, the digit and a null.
inline std::string Sz(const std::string& text) {
    return text + std::string(1, '\0');
}

// The default value of root\path through RegQueryValueA, or "<code>" on failure.
inline std::string QueryDefault(HKEY root, const char* path) {
    char buffer[260];
    LONG size = sizeof buffer;
    const LONG rc = RegQueryValueA(root, path, buffer, &size);
    if (rc != ERROR_SUCCESS) return "<" + std::to_string(rc) + ">";
    // Stops at the first null, so unlike the data in Val the result carries no terminator.
    return std::string(buffer);
}

// A fake view of the desktop's associations.
class FakeAssociations : public AssociationView {
  public:
    // An entry with empty text is a key without a default value: this returns false and leaves out
    // alone, while KeyExists returns true for the same path.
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
    // Public, so a test can replace or extend the list before it hands the view over. The first
    // match wins in DefaultValue.
    std::vector<std::pair<std::string, std::string>> entries = {
        {".htm", "firefox.desktop"},
        {"firefox.desktop", ""},
        {"firefox.desktop\\shell\\open\\command", "firefox %1"},
        {"ftp\\shell\\open\\command", "firefox %1"},
    };
};

// One behaviour of the registry: the test's name and what it does on a fresh store.
struct Behaviour {
    const char* name;
    std::function<void()> run;
};

// The part of the table that changes the store (registry_change_test.cpp).
std::vector<Behaviour> ChangeBehaviours();

}  // namespace registry_test
