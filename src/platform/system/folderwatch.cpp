/*
 * Keeps one non-blocking inotify descriptor: Start opens it, TakeChanges drains it into a single
 * yes or no, and Stop closes it.
 */
#include "platform/system/folderwatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

FolderWatch::~FolderWatch() {
    Stop();
}

bool FolderWatch::Start(const std::string& folder) {
    Stop();
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return false;
    // Written files count once they are closed, not at every write.
    const unsigned mask =
        IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
    if (::inotify_add_watch(m_fd, folder.c_str(), mask) < 0) {
        Stop();
        return false;
    }
    return true;
}

void FolderWatch::Stop() {
    if (m_fd >= 0) ::close(m_fd);
    // With -1 here, a repeated Stop, as from Start or the destructor, closes nothing twice.
    m_fd = -1;
}

bool FolderWatch::TakeChanges() {
    if (m_fd < 0) return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    // Events are dropped unparsed, so the caller learns that something changed, not which file; an
    // empty queue ends the loop with EAGAIN.
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got > 0) {
            changed = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return changed;
    }
}
