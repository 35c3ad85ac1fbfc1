/*
 * Reads text line by line and writes files so that a regular target changes only when the whole
 * new content is ready. Open chooses reading or writing; a write goes to a temporary file in the
 * target's folder, and Close syncs it and renames it over the target. Errors while writing or
 * closing go through Fail, which calls Abort to drop the temporary file and then throws. The
 * destructor also aborts, so a regular file that is written but never closed keeps its old
 * content. Devices and pipes are the exception: they are written directly.
 */
#include "platform/system/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Byte limit for the next file opened for writing; -1 means none. OpenForWrite takes it over and
// resets it, so it affects one file only.
long g_failAfterBytes = -1;

// Longest part of the target's name that goes into its temporary file's name, so the
// temporary name stays within the file system's limit however long the target's name is.
constexpr std::size_t kTempNameStem = 200;

mode_t CurrentUmask() {
    // Reading the mask from /proc leaves the process's mask untouched even for a moment.
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                std::fclose(status);
                // The mask is printed in octal, so base 8 turns "0022" into 022; strtoul skips the
                // blank after the colon.
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
            }
        }
        std::fclose(status);
    }
    // umask can only be read by setting it, so the old mask is put back at once; a file another
    // thread creates in between would get 022.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// "/docs/a.txt" gives "/docs", "a.txt" gives "." and "/a.txt" gives "/", so the result can always
// be opened as a folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file whose name a symbolic link gives is written in place of the link's target, so the
// link survives the replace.
std::string ResolveLink(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself where stat would follow it. A path that does not exist yet is
    // returned unchanged.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link: the write replaces the link itself
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// Best effort: the replacement keeps the old file's owner where the process may set it.
bool KeepOwner(int fd, const struct stat& st) {
    // An ordinary user usually cannot give a file away but may set a group they belong to, so the
    // second call leaves the owner alone (-1) and tries only the group.
    return ::fchown(fd, st.st_uid, st.st_gid) == 0 ||
           ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
}

// A file system without permission bits leaves the temporary file's private mode.
bool SetMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode) == 0;
}

// "/folder/.name.XXXXXX" beside the target.
std::string TempPattern(const std::string& target) {
    // "/docs/a.txt" gives "/docs/.a.txt.XXXXXX". Staying in the target's folder matters because
    // rename cannot cross file systems. The name part is at most 1 + 200 + 7 = 208 bytes.
    return FolderOf(target) + "/." + NameOf(target).substr(0, kTempNameStem) + ".XXXXXX";
}

// Gives the unnamed file fd a fresh name beside target; that name, or empty with errno set.
std::string LinkUnnamed(int fd, const std::string& target) {
    // linkat follows this /proc link to the open file, which is how a file made with O_TMPFILE
    // gets a name.
    const std::string source = "/proc/self/fd/" + std::to_string(fd);
    const std::string pattern = TempPattern(target);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(fd) * 2654435761u;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Drops the six X characters, which the loop below replaces with letters and digits.
        std::string name = pattern.substr(0, pattern.size() - 6);
        for (int i = 0; i < 6; ++i) {
            seed = seed * 1103515245u + 12345u + static_cast<unsigned>(attempt);
            name += kLetters[(seed >> 16) % (sizeof kLetters - 1)];
        }
        // linkat fails with EEXIST rather than replace an existing name, so a clash only costs
        // another attempt. After 100 clashes errno still holds EEXIST for the caller.
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno != EEXIST) return {};
    }
    return {};
}

void SyncFolder(const std::string& folder) {
    // Makes the rename itself durable; the new content is already complete either way.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not an error for the caller: the rename has already happened by the time this runs.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Callers pass an errno they saved earlier. Several values share one cause, so the exception
// carries the number as well; anything unlisted becomes genericException.
CFileException::Cause CFileException::CauseFromErrno(int error) {
    switch (error) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return accessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case ENAMETOOLONG:
        case ENOTDIR:
        case ELOOP:
            return badPath;
        case EIO:
            return hardIO;
        default:
            return genericException;
    }
}

std::string CFileException::ErrorMessage() const {
    const std::string name = m_fileName.empty() ? std::string("an unnamed file") : m_fileName;
    switch (m_cause) {
        case fileNotFound:
            return name + " was not found.";
        case badPath:
            return name + " contains an invalid path.";
        case tooManyOpenFiles:
            return name + " could not be opened because there are too many open files.";
        case accessDenied:
            return "Access to " + name + " was denied.";
        case invalidFile:
            return "An invalid file handle was used with " + name + ".";
        case removeCurrentDir:
            return name + " could not be removed because it is the current folder.";
        case directoryFull:
            return "There are no more directory entries for " + name + ".";
        case badSeek:
            return "Moving to a position in " + name + " failed.";
        case hardIO:
            return "A hardware I/O error was reported while accessing " + name + ".";
        case sharingViolation:
            return "A sharing violation occurred while accessing " + name + ".";
        case lockViolation:
            return "A locking violation occurred while accessing " + name + ".";
        case diskFull:
            return "Disk full while accessing " + name + ".";
        case endOfFile:
            return "An attempt was made to access " + name + " past its end.";
        // These two have no wording of their own and get the general sentence below the switch.
        case none:
        case genericException:
            break;
    }
    return "An unexpected error occurred while accessing " + name + ".";
}

// When Open throws here the destructor does not run, so the open methods must release their own
// descriptors and temporary names before throwing.
CStdioFile::CStdioFile(const std::string& path, UINT flags) {
    Open(path, flags);
}

CStdioFile::~CStdioFile() {
    Abort();
    // getline allocates this buffer with malloc, hence free and not delete.
    std::free(m_lineBuffer);
}

void CStdioFile::Open(const std::string& path, UINT flags) {
    // Opening again discards a write that was not closed; call Close first to keep it.
    Abort();
    m_path = path;
    if (path.empty()) throw CFileException(CFileException::badPath, path, ENOENT);
    // Either flag is enough to select writing, so modeCreate alone also opens for writing.
    if (flags & (modeWrite | modeCreate)) {
        OpenForWrite(flags);
    } else {
        OpenForRead();
    }
}

void CStdioFile::OpenForRead() {
    std::FILE* file = std::fopen(m_path.c_str(), "rbe");
    if (!file) {
        const int error = errno;
        throw CFileException(CFileException::CauseFromErrno(error), m_path, error);
    }
    // fopen can open a folder for reading and only the first read would fail, so folders are
    // refused here.
    struct stat st;
    if (::fstat(::fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        throw CFileException(CFileException::accessDenied, m_path, EISDIR);
    }
    m_file = file;
    m_writing = false;
}

void CStdioFile::OpenForWrite(UINT flags) {
    const auto fail = [this](int error) {
        throw CFileException(CFileException::CauseFromErrno(error), m_path, error);
    };
    // Close renames onto this resolved path, while m_path keeps the caller's spelling for error
    // messages.
    m_finalPath = ResolveLink(m_path);
    struct stat st;
    const bool exists = ::stat(m_finalPath.c_str(), &st) == 0;
    // Only ENOENT means there is no such file; any other failure, such as a folder that may not be
    // searched, is reported.
    if (!exists && errno != ENOENT) fail(errno);
    if (!exists && !(flags & modeCreate)) fail(ENOENT);
    if (exists && S_ISDIR(st.st_mode)) fail(EISDIR);
    // A file the user may not change is not replaced either, even where the folder would allow it.
    if (exists && ::faccessat(AT_FDCWD, m_finalPath.c_str(), W_OK, AT_EACCESS) != 0) fail(errno);

    m_failAfter = g_failAfterBytes;
    g_failAfterBytes = -1;
    m_written = 0;

    if (exists && !S_ISREG(st.st_mode)) {
        // Devices and pipes cannot be replaced; they are written straight through.
        std::FILE* file = std::fopen(m_finalPath.c_str(), "wbe");
        if (!file) fail(errno);
        // m_tempPath stays empty and m_unnamed false, so Close skips the rename, and Abort cannot
        // take back what was already sent.
        m_file = file;
        m_writing = true;
        return;
    }

    // An unnamed file leaves nothing behind whatever happens before it is complete; where the
    // file system cannot make one, a named temporary file is removed on every failure path.
    std::string tempPath;
    int fd = -1;
    // LinkUnnamed needs /proc/self/fd at Close; without it an unnamed file could never get its
    // name, so the named way is used from the start.
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = ::open(FolderOf(m_finalPath).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    m_unnamed = fd >= 0;
    if (!m_unnamed) {
        std::string pattern = TempPattern(m_finalPath);
        // mkostemp writes the chosen name over the X characters, so it needs a writable,
        // terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) fail(errno);
        tempPath = name.data();
    }

    if (exists) KeepOwner(fd, st);
    // Must follow KeepOwner, because changing the owner can clear the set-user-ID and set-group-ID
    // bits. An existing 0640 file stays 0640; a new one under mask 022 gets 0666 & ~022 = 0644.
    SetMode(fd, exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask()));
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // Saved first, since close and unlink may overwrite errno. The stream never took over the
        // descriptor, so it is closed by hand.
        const int error = errno;
        ::close(fd);
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        fail(error);
    }
    m_file = file;
    m_tempPath = std::move(tempPath);
    m_writing = true;
}

// The error comes as an argument because Abort's own calls can change errno. Afterwards no file is
// open, so a further write throws invalidFile.
void CStdioFile::Fail(CFileException::Cause cause, int error) {
    std::string path = m_path;
    Abort();
    throw CFileException(cause, std::move(path), error);
}

void CStdioFile::Put(const char* data, std::size_t size) {
    // With a limit of 10 and 8 bytes written, 5 more would make 13: 2 go out, then the disk-full
    // error is thrown. Reaching the limit exactly is allowed, so m_written never exceeds it and
    // room cannot go below zero.
    if (m_failAfter >= 0 && m_written + size > static_cast<std::size_t>(m_failAfter)) {
        const std::size_t room = static_cast<std::size_t>(m_failAfter) - m_written;
        std::fwrite(data, 1, room, m_file);
        m_written += room;
        Fail(CFileException::diskFull, ENOSPC);
    }
    // The stream buffers, so a full disk may show up only at the flush in Close.
    if (std::fwrite(data, 1, size, m_file) != size) {
        const int error = errno;
        Fail(CFileException::CauseFromErrno(error), error);
    }
    m_written += size;
}

// Each "\n" goes out as "\r\n", so "a\nb" becomes four bytes. A "\r" already in the text is
// written as it stands, and no line end is added after the last piece.
void CStdioFile::WriteString(std::string_view text) {
    if (!m_file || !m_writing) throw CFileException(CFileException::invalidFile, m_path, EBADF);
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const auto* end = static_cast<const char*>(std::memchr(data, '\n', left));
        if (!end) {
            Put(data, left);
            return;
        }
        const std::size_t length = static_cast<std::size_t>(end - data);
        Put(data, length);
        Put("\r\n", 2);
        data += length + 1;
        left -= length + 1;
    }
}

// Bytes go out without line-end conversion, unlike in WriteString.
void CStdioFile::Write(const void* data, UINT count) {
    if (!m_file || !m_writing) throw CFileException(CFileException::invalidFile, m_path, EBADF);
    Put(static_cast<const char*>(data), count);
}

bool CStdioFile::ReadString(std::string& line) {
    if (!m_file || m_writing) throw CFileException(CFileException::invalidFile, m_path, EBADF);
    // Cleared so that an old errno is not mistaken for the cause of a failed read.
    errno = 0;
    const ssize_t read = ::getline(&m_lineBuffer, &m_lineCapacity, m_file);
    if (read < 0) {
        // False means the end of the file, with line left as it was; an empty line returns true
        // with line empty.
        if (std::feof(m_file) && !std::ferror(m_file)) return false;
        const int error = errno;
        if (error == ENOMEM) throw std::bad_alloc();
        throw CFileException(CFileException::CauseFromErrno(error), m_path, error);
    }
    std::size_t length = static_cast<std::size_t>(read);
    if (length > 0 && m_lineBuffer[length - 1] == '\n') {
        --length;
        // A "\r" is dropped only together with a "\n": "a\r\n" gives "a", but a last line "a\r"
        // without a line break keeps it.
        if (length > 0 && m_lineBuffer[length - 1] == '\r') --length;
    }
    line.assign(m_lineBuffer, length);
    return true;
}

void CStdioFile::Close() {
    if (!m_file) return;
    if (!m_writing) {
        std::fclose(m_file);
        m_file = nullptr;
        return;
    }
    // The order matters: fflush hands the stream's bytes to the kernel and fsync then puts them on
    // disk. Syncing first would miss what is still buffered.
    if (std::fflush(m_file) != 0) {
        const int error = errno;
        Fail(CFileException::CauseFromErrno(error), error);
    }
    // EINVAL: the file cannot be synced (a pipe or device); there is nothing more to wait for.
    if (::fsync(::fileno(m_file)) != 0 && errno != EINVAL) {
        const int error = errno;
        Fail(CFileException::CauseFromErrno(error), error);
    }
    // Has to happen before fclose, since an unnamed file vanishes with its last descriptor.
    if (m_unnamed) {
        // The complete file gets a name beside the target, then replaces it like any other.
        m_tempPath = LinkUnnamed(::fileno(m_file), m_finalPath);
        if (m_tempPath.empty()) {
            const int error = errno;
            Fail(CFileException::CauseFromErrno(error), error);
        }
        m_unnamed = false;
    }
    // fclose releases the stream even when it fails, so m_file is cleared first; otherwise Abort,
    // called by Fail, would close it twice.
    std::FILE* file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0) {
        const int error = errno;
        Fail(CFileException::CauseFromErrno(error), error);
    }
    if (!m_tempPath.empty()) {
        // The rename swaps the files in one step: other programs see the old content or the new,
        // never a mixture. If it fails, Fail removes the temporary file.
        if (::rename(m_tempPath.c_str(), m_finalPath.c_str()) != 0) {
            const int error = errno;
            Fail(CFileException::CauseFromErrno(error), error);
        }
        // The temporary name no longer exists, so a later Abort must not try to remove it.
        m_tempPath.clear();
        SyncFolder(FolderOf(m_finalPath));
    }
    m_writing = false;
}

// May be called in any state and repeatedly. Closing the stream is enough to discard an unnamed
// file; a named one also has to be unlinked.
void CStdioFile::Abort() {
    m_unnamed = false;
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_writing = false;
}

// 0 makes the first non-empty write fail; a negative value lifts the limit.
void TextFileFailAfter(long bytes) {
    g_failAfterBytes = bytes;
}
