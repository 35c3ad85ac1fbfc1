#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

bool IsRegularFileUpTo(const std::string& path, long long maxBytes) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes;
}

std::string UserFolder(const char* variable, const char* fallbackBelowHome) {
    std::string base;
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); h && h[0]) {
            home = h;
        } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
            home = pw->pw_dir;
        }
        base = home + "/" + fallbackBelowHome;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}

bool MakeFoldersFor(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string dir = file.substr(0, slash);
    std::size_t pos = 0;
    while (true) {
        pos = dir.find('/', pos + 1);
        const std::string part = dir.substr(0, pos);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string StateFolder() {
    const std::string folder = UserFolder("XDG_STATE_HOME", ".local/state") + "/vellumark";
    return MakeFoldersFor(folder + "/") ? folder : std::string();
}
