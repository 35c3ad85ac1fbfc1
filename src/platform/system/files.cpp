#include <dirent.h>
#include <fcntl.h>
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

std::string HomeFolder() {
    if (const char* h = std::getenv("HOME"); h && h[0]) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string UserFolder(const char* variable, const char* fallbackBelowHome) {
    std::string base;
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        base = HomeFolder() + "/" + fallbackBelowHome;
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

std::vector<std::string> FilesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::string MakePrivateTempFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

bool CopyWholeFile(const std::string& from, const std::string& target) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const std::string partial = target + ".partial";
    const int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool copied = out >= 0;
    char buffer[1 << 16];
    while (copied) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            copied = errno == EINTR;
            continue;
        }
        for (ssize_t done = 0; copied && done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            copied = put > 0;
            if (copied) done += put;
        }
    }
    ::close(in);
    if (out >= 0) {
        copied = copied && ::fsync(out) == 0;
        copied = ::close(out) == 0 && copied;
    }
    copied = copied && ::rename(partial.c_str(), target.c_str()) == 0;
    if (!copied) ::unlink(partial.c_str());
    return copied;
}

namespace {
std::time_t g_testTime = 0;
}

std::time_t CurrentTime() {
    return g_testTime != 0 ? g_testTime : std::time(nullptr);
}

void SetCurrentTimeForTests(std::time_t time) {
    g_testTime = time;
}

WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    WholeFile file;
    // Non-blocking, so that opening a FIFO returns at once and is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        file.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        file.status = WholeFile::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        file.status = WholeFile::TooLarge;
    } else {
        file.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        file.status = WholeFile::Read;
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                file.status = WholeFile::Failed;
                file.error = errno;
                break;
            }
            if (got == 0) break;
            // The file may grow while it is read; the cap holds for what is read.
            if (file.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
                file.status = WholeFile::TooLarge;
                break;
            }
            file.bytes.append(buffer, static_cast<std::size_t>(got));
        }
        if (file.status != WholeFile::Read) file.bytes.clear();
    }
    ::close(fd);
    return file;
}
