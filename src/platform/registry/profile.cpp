/*
 * Stores an application's integers and strings as values below HKEY_CURRENT_USER, one key per
 * section. Every read and write first builds the section's path from the company name held in
 * g_company; while that name is empty, reads return the caller's default and writes return FALSE
 * without touching the registry. Reads open the key and writes create it, and each call closes its
 * handle before it judges the result. SetRegistryKey therefore has to come before the first call
 * that is meant to reach the registry.
 */
#include "platform/registry/profile.h"

#include "platform/registry/registry.h"

namespace {
std::string g_company;
}  // namespace

void SetRegistryKey(const std::string& company) {
    g_company = company;
}

void ResetProfile() {
    g_company.clear();
}

// The empty result is the signal the four accessors test for. An empty section leaves a trailing
// backslash, which the registry's path splitting drops, so its values sit in the application key
// itself.
std::string ProfileSectionPath(const std::string& section) {
    if (g_company.empty()) return {};
    return "Software\\" + g_company + "\\" + kProfileAppName + "\\" + section;
}

UINT GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
    const std::string path = ProfileSectionPath(section);
    if (path.empty()) return static_cast<UINT>(defaultValue);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return static_cast<UINT>(defaultValue);
    DWORD type = REG_NONE;
    unsigned char bytes[sizeof(DWORD)] = {};
    // The size goes in as the buffer's capacity, 4. A longer value fails with ERROR_MORE_DATA and
    // a shorter one comes back with a smaller size, so both end in the default.
    DWORD size = sizeof bytes;
    const LONG rc = RegQueryValueExA(key, entry.c_str(), nullptr, &type, bytes, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(DWORD))
        return static_cast<UINT>(defaultValue);
    // REG_DWORD is little-endian, as on Windows.
    const DWORD value = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
                        static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24;
    // Bytes 2C 01 00 00 give 300. A stored -1 comes back as 4294967295, and the caller gets -1
    // again by casting to int.
    return static_cast<UINT>(value);
}

BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    const std::string path = ProfileSectionPath(section);
    if (path.empty()) return FALSE;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The conversion to unsigned is modulo 2^32, so -1 becomes FFFFFFFF, and the shifts lay the
    // bytes out lowest first whatever the machine's own order.
    const DWORD bits = static_cast<DWORD>(value);
    const unsigned char bytes[sizeof(DWORD)] = {
        static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    const LONG rc = RegSetValueExA(key, entry, 0, REG_DWORD, bytes, sizeof bytes);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue) {
    const std::string path = ProfileSectionPath(section);
    if (path.empty()) return defaultValue;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query asks just for type and size; the second reads into a buffer of that size.
    // Should the value grow in between, the second query fails and the default is returned.
    LONG rc = RegQueryValueExA(key, entry.c_str(), nullptr, &type, nullptr, &size);
    std::string data;
    if (rc == ERROR_SUCCESS && type == REG_SZ) {
        data.resize(size);
        rc = RegQueryValueExA(key, entry.c_str(), nullptr, &type,
                              reinterpret_cast<unsigned char*>(data.data()), &size);
        data.resize(size);
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return defaultValue;
    // One terminating zero is removed if present, so text stored without one is returned whole.
    if (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
}

BOOL WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value) {
    const std::string path = ProfileSectionPath(section);
    if (path.empty()) return FALSE;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The size includes the terminating zero: "abc" is stored as 4 bytes and an empty string as 1.
    const LONG rc =
        RegSetValueExA(key, entry, 0, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? TRUE : FALSE;
}
