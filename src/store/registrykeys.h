#pragma once
// What the store's whole-store operations and its direct changes share: two rules and a key guard.

#include <string>
#include <string_view>

#include "platform/registry/registry.h"

// An empty name would put the group's values into the groups key itself, and a backslash
// would file them under a key of another group's name, which the next load shows as a group
// that was never made; such a group is kept out of the store rather than written elsewhere.
inline bool HasOwnKey(const std::string& group) {
    return !group.empty() && group.find('\\') == std::string::npos;
}

// A value or key that is not there is already as the change wants it.
inline bool Gone(LONG rc) {
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

// A key below root, created when missing, closed when the guard goes.
class OpenedKey {
  public:
    OpenedKey(HKEY root, std::string_view path) {
        if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &m_key, nullptr) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~OpenedKey() {
        if (m_key) RegCloseKey(m_key);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    HKEY get() const { return m_key; }

  private:
    HKEY m_key = nullptr;
};
