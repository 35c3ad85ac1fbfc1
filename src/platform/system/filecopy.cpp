#include "platform/system/filecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/descriptors.h"

namespace {

std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

FileLook LookAtFile(const std::string& path) {
    FileLook look;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return look;
    look.exists = true;
    look.regular = S_ISREG(st.st_mode);
    look.device = static_cast<std::uint64_t>(st.st_dev);
    look.inode = static_cast<std::uint64_t>(st.st_ino);
    look.size = static_cast<std::uint64_t>(st.st_size);
    look.modifiedNs = Nanoseconds(st.st_mtim);
    look.changedNs = Nanoseconds(st.st_ctim);
    return look;
}

std::int64_t FileClockNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

FileCopy CopyRegularFile(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0)
        return errno == ENOENT ? FileCopy::Missing : FileCopy::Failed;
    if (!S_ISREG(st.st_mode)) return FileCopy::NotRegular;
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return errno == ENOENT ? FileCopy::Missing : FileCopy::Failed;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return FileCopy::NotRegular;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool copied = out >= 0 && CopyDescriptor(in, out);
    ::close(in);
    if (out >= 0) copied = ::close(out) == 0 && copied;
    if (!copied) ::unlink(to.c_str());
    return copied ? FileCopy::Copied : FileCopy::Failed;
}
