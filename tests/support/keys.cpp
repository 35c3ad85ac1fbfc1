/*
 * Probes by opening for reading; any failure counts as absent.
 */
#include "support/keys.h"

bool KeyExists(HKEY root, std::string_view path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}
