#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system/files.h"

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
    std::string path;
    std::size_t room = 256;
    for (;;) {
        path.resize(room);
        if (getcwd(path.data(), path.size()) != nullptr) break;
        if (errno != ERANGE) return 0;
        room *= 2;
    }
    path.resize(std::strlen(path.c_str()));
    if (buffer == nullptr || path.size() + 1 > size) return static_cast<DWORD>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

BOOL DeleteFileA(const std::string& path) { return ::unlink(path.c_str()) == 0 ? TRUE : FALSE; }
