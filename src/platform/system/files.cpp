/*
 * Reads, writes, copies and lists files through POSIX calls, finds the user's folders and gives
 * the time. CopyWholeFile and WriteFileByRename fill a temporary file beside the target, flush it
 * and rename it over the target, so the target's name leads to the old content or the complete new
 * one. ReadWholeFile wraps ReadOutsideFile and turns its result into a status with an error
 * number. StateFolder takes its base from UserFolder, which falls back on HomeFolder, and creates
 * it with MakeFoldersFor. The only state shared between calls is g_testTime, which replaces the
 * clock while it is not zero.
 */
#include "platform/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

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
            // An interrupted read keeps copied true and is tried again; any other error ends the
            // loop.
            copied = errno == EINTR;
            continue;
        }
        // write may take fewer bytes than asked, so the rest is offered again from done onwards.
        for (ssize_t done = 0; copied && done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            copied = put > 0;
            if (copied) done += put;
        }
    }
    ::close(in);
    if (out >= 0) {
        copied = copied && ::fsync(out) == 0;
        // close stands first so that it runs even after a failure, and its own error counts
        // because a file system may report a failed write only then.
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
    OutsideFileProblem problem = OutsideFileProblem::none;
    // The file is checked again through the descriptor, because the path may have come to name
    // another file between the stat and the open.
    if (::fstat(fd, &st) != 0) {
        problem = OutsideFileProblem::cannotRead;
    } else if (!S_ISREG(st.st_mode)) {
        problem = OutsideFileProblem::notRegular;
    } else if (static_cast<std::size_t>(st.st_size) > limit) {
        problem = OutsideFileProblem::tooLarge;
    } else {
        // One byte more than its size tells a file that grew since the fstat.
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        while (got <= limit) {
            // Reached when the file grew. With a limit of 10 and a size of 4 the buffer starts at
            // 5 bytes; once full it becomes 11, enough to show that the limit was passed without
            // reading further.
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
        if (problem == OutsideFileProblem::none && got > limit)
            problem = OutsideFileProblem::tooLarge;
        // Cuts the spare bytes off; after a failure bytes is left empty, never partly filled.
        bytes.resize(problem == OutsideFileProblem::none ? got : 0);
    }
    ::close(fd);
    return problem;
}

WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    WholeFile file;
    errno = 0;
    switch (ReadOutsideFile(path, maxBytes, file.bytes)) {
        case OutsideFileProblem::none:
            file.status = WholeFile::Read;
            break;
        case OutsideFileProblem::notRegular:
            file.status = WholeFile::NotRegular;
            break;
        case OutsideFileProblem::tooLarge:
            file.status = WholeFile::TooLarge;
            break;
        case OutsideFileProblem::cannotRead:
            file.status = WholeFile::Failed;
            // errno was cleared before the call, so an older error isn't reported here, and EIO
            // keeps the error of a failed read from being 0.
            file.error = errno != 0 ? errno : EIO;
            break;
    }
    return file;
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

bool WriteFileByRename(const std::string& folder, const std::string& temporaryName,
                       const std::string& name, const std::string& bytes) {
    const std::string temporary = folder + "/" + temporaryName;
    // A temporary file left by an earlier crash is ours to replace.
    ::unlink(temporary.c_str());
    const int out =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) return false;
    bool written = true;
    // Empty bytes skip the loop and still give an empty file.
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t put = ::write(out, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        written = put > 0;
        if (written) done += static_cast<std::size_t>(put);
    }
    written = written && ::fsync(out) == 0;
    int saved = errno;
    written = ::close(out) == 0 && written;
    if (written) {
        written = ::rename(temporary.c_str(), (folder + "/" + name).c_str()) == 0;
        saved = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        // unlink may change errno, so the value kept from the earlier step is put back for the
        // caller.
        errno = saved;
    }
    return written;
}

std::int64_t CurrentTimeMs() {
    if (g_testTime != 0) return static_cast<std::int64_t>(g_testTime) * 1000;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // 12 s and 345,678,901 ns give 12,345; the cast comes first so that the product is computed in
    // 64 bits.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}
