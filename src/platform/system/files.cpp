#include "platform/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/system/descriptors.h"

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
    std::string path;
    std::size_t room = 256;
    for (;;) {
        path.resize(room);
        if (getcwd(path.data(), path.size()) != nullptr) break;
        // ERANGE means only that the buffer was too short, so the loop doubles it and tries again;
        // any other error ends with 0.
        if (errno != ERANGE) return 0;
        room *= 2;
    }
    path.resize(std::strlen(path.c_str()));
    // For "/home/a", 7 characters, a size of 7 returns 8 and a size of 8 copies the path and
    // returns 7. A result below size therefore means that it fitted.
    if (buffer == nullptr || path.size() + 1 > size) return static_cast<DWORD>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

// Unlinking a symbolic link removes the link and leaves its target.
BOOL DeleteFileA(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? TRUE : FALSE;
}

std::string HomeFolder() {
    if (const char* h = std::getenv("HOME"); h && h[0]) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// A relative value of the variable is ignored. Closing slashes are cut, so "/a/b//" gives "/a/b"
// and callers can append "/name"; a lone "/" stays.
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

// Makes the folders before the last slash, not the last name itself: for "/a/b/c.txt" it makes
// "/a" and then "/a/b". Folders that already exist keep their mode.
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
    // mkdir reports EEXIST for a plain file of that name as well, so only this check shows that
    // the path is a folder.
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string StateFolder() {
    const std::string folder = UserFolder("XDG_STATE_HOME", ".local/state") + "/vellumark";
    // The added slash makes MakeFoldersFor create the last folder too, instead of taking its name
    // for a file.
    return MakeFoldersFor(folder + "/") ? folder : std::string();
}

// The names come in the order readdir gives them, unsorted. A folder that can't be opened gives an
// empty list, just like an empty one, and links to regular files are included.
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
    // mkdtemp replaces the six X in place, so pattern holds the real path afterwards. They must
    // stay at the end. Removing the folder is left to the caller.
    std::string pattern =
        std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

bool CopyDescriptor(int in, int out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put > 0) {
                done += put;
            } else if (put == 0 || errno != EINTR) {
                return false;
            }
        }
    }
}

bool CopyWholeFile(const std::string& from, const std::string& target) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const std::string partial = target + ".partial";
    const int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool copied = out >= 0 && CopyDescriptor(in, out);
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
// Zero means the real clock, so a test can't set the time 0 itself.
std::time_t g_testTime = 0;
}

std::time_t CurrentTime() {
    return g_testTime != 0 ? g_testTime : std::time(nullptr);
}

void SetCurrentTimeForTests(std::time_t time) {
    g_testTime = time;
}

namespace {

// Reads the open file fd whole into bytes when it is a regular file of at most limit bytes.
OutsideFileProblem ReadOpenFile(int fd, std::size_t limit, std::string& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return OutsideFileProblem::cannotRead;
    if (!S_ISREG(st.st_mode)) return OutsideFileProblem::notRegular;
    if (static_cast<std::size_t>(st.st_size) > limit) return OutsideFileProblem::tooLarge;
    OutsideFileProblem problem = OutsideFileProblem::none;
    // One byte more than its size tells a file that grew since the fstat.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (got <= limit) {
        if (got == bytes.size()) bytes.resize(limit + 1);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = OutsideFileProblem::cannotRead;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (problem == OutsideFileProblem::none && got > limit) problem = OutsideFileProblem::tooLarge;
    bytes.resize(problem == OutsideFileProblem::none ? got : 0);
    return problem;
}

WholeFile WholeFileFor(OutsideFileProblem problem, std::string bytes) {
    WholeFile file;
    switch (problem) {
        case OutsideFileProblem::none:
            file.status = WholeFile::Read;
            file.bytes = std::move(bytes);
            break;
        case OutsideFileProblem::notRegular:
            file.status = WholeFile::NotRegular;
            break;
        case OutsideFileProblem::tooLarge:
            file.status = WholeFile::TooLarge;
            break;
        case OutsideFileProblem::cannotRead:
            file.status = WholeFile::Failed;
            file.error = errno != 0 ? errno : EIO;
            break;
    }
    return file;
}

}  // namespace

OutsideFileProblem ReadOutsideFile(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    // The target is looked at before the open, so that no device is ever opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return OutsideFileProblem::cannotRead;
    if (!S_ISREG(st.st_mode)) return OutsideFileProblem::notRegular;
    if (static_cast<std::size_t>(st.st_size) > limit) return OutsideFileProblem::tooLarge;
    // Non-blocking, so that a FIFO put in the file's place meanwhile cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return OutsideFileProblem::cannotRead;
    const OutsideFileProblem problem = ReadOpenFile(fd, limit, bytes);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return problem;
}

WholeFile ReadFolderFile(const std::string& folder, const std::string& name, std::size_t maxBytes) {
    const std::string path = folder + "/" + name;
    std::string bytes;
    errno = 0;
    // The entry itself is looked at first, so that no device is ever opened.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return WholeFileFor(OutsideFileProblem::cannotRead, {});
    if (S_ISLNK(st.st_mode)) {
        errno = ELOOP;
        return WholeFileFor(OutsideFileProblem::cannotRead, {});
    }
    if (!S_ISREG(st.st_mode)) return WholeFileFor(OutsideFileProblem::notRegular, {});
    // A link put in its place meanwhile fails the open with ELOOP; a FIFO cannot hold it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return WholeFileFor(OutsideFileProblem::cannotRead, {});
    const OutsideFileProblem problem = ReadOpenFile(fd, maxBytes, bytes);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return WholeFileFor(problem, std::move(bytes));
}

WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    std::string bytes;
    errno = 0;
    const OutsideFileProblem problem = ReadOutsideFile(path, maxBytes, bytes);
    return WholeFileFor(problem, std::move(bytes));
}

std::string HostName() {
    // The array starts zeroed and gethostname gets one byte less, so the name is terminated even
    // when it was cut short.
    char name[256] = "";
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string RealFolderPath(const std::string& folder) {
    if (folder.empty()) return {};
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return {};
    std::string path = resolved;
    std::free(resolved);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return path;
}

// Creates a real file, because permission bits alone don't show a read-only mount, for example.
bool CanWriteInFolder(const std::string& folder) {
    std::string probe = folder + "/.vellumark-write-test-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

namespace {

constexpr char kNameDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;
// A temporary file this old was left by a crash: no write takes that long.
constexpr std::time_t kLeftoverAgeSeconds = 60 * 60;
bool g_unnamedFiles = true;

// ".NAME." + six random letters or digits + ".tmp".
std::string RandomTemporaryName(const std::string& name) {
    unsigned char random[kRandomLength] = {};
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < sizeof random) {
        // No random source: the clock and the process still make clashes rare, and O_EXCL
        // makes them harmless.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^
                             (static_cast<std::uint64_t>(::getpid()) << 32) ^
                             static_cast<std::uint64_t>(now.tv_sec);
        for (unsigned char& byte : random) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            byte = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string temporary = "." + name + ".";
    for (const unsigned char byte : random)
        temporary += kNameDigits[byte % (sizeof kNameDigits - 1)];
    return temporary + ".tmp";
}

// Whether entry is a temporary file WriteFileByRename makes for name, or the fixed one of
// earlier versions (fixed).
bool IsTemporaryFileOf(const std::string& entry, const std::string& name, bool& fixed) {
    const std::string head = "." + name + ".";
    fixed = entry == head + "tmp";
    if (fixed) return true;
    if (entry.size() != head.size() + kRandomLength + 4 || !entry.starts_with(head) ||
        !entry.ends_with(".tmp")) {
        return false;
    }
    const std::string_view random = std::string_view(entry).substr(head.size(), kRandomLength);
    return random.find_first_not_of(kNameDigits) == std::string_view::npos;
}

// Removes the temporary files of name a crash left in folder (see WriteFileByRename).
void RemoveLeftovers(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        bool fixed = false;
        if (!IsTemporaryFileOf(entry->d_name, name, fixed)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (!fixed && now - st.st_mtime < kLeftoverAgeSeconds) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return ::fsync(fd) == 0;
}

// Tries to link or create a temporary file under a random name until one is free.
template <typename MakeAt>
bool TakeRandomName(const std::string& folder, const std::string& name, std::string& temporary,
                    MakeAt makeAt) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "/" + RandomTemporaryName(name);
        if (makeAt(temporary)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// The bytes written and synced to a file without a name, then linked into folder under a random
// name (temporary); false where the file system has no such files or /proc is missing.
bool WriteUnnamedThenLink(const std::string& folder, const std::string& name,
                          const std::string& bytes, std::string& temporary) {
    const int out =
        g_unnamedFiles ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
    if (out < 0) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(out);
    const bool written =
        WriteAll(out, bytes) &&
        TakeRandomName(folder, name, temporary, [&](const std::string& path) {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
    if (::close(out) == 0 || !written) return written;
    ::unlink(temporary.c_str());
    return false;
}

// The bytes written and synced to a new file of a random name in folder.
bool WriteNamed(const std::string& folder, const std::string& name, const std::string& bytes,
                std::string& temporary) {
    int out = -1;
    if (!TakeRandomName(folder, name, temporary, [&](const std::string& path) {
            out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            return out >= 0;
        })) {
        return false;
    }
    bool written = WriteAll(out, bytes);
    int saved = errno;
    written = ::close(out) == 0 && written;
    if (!written) {
        ::unlink(temporary.c_str());
        errno = saved;
    }
    return written;
}

}  // namespace

void UseUnnamedFilesForTests(bool use) {
    g_unnamedFiles = use;
}

bool WriteFileByRename(const std::string& folder, const std::string& name,
                       const std::string& bytes) {
    std::string temporary;
    // Where the unnamed file cannot be made or linked, a named one is written instead (its
    // failure is the one told).
    if (!WriteUnnamedThenLink(folder, name, bytes, temporary) &&
        !WriteNamed(folder, name, bytes, temporary)) {
        return false;
    }
    if (::rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return false;
    }
    const int saved = errno;
    RemoveLeftovers(folder, name);
    errno = saved;
    return true;
}

std::int64_t CurrentTimeMs() {
    if (g_testTime != 0) return static_cast<std::int64_t>(g_testTime) * 1000;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // 12 s and 345,678,901 ns give 12,345; the cast comes first so that the product is computed in
    // 64 bits.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}
