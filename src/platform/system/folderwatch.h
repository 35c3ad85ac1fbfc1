#pragma once
// Changes to the files of one folder, as the kernel reports them (inotify): a file created,
// written and closed, renamed into or out of the folder, or removed. The descriptor becomes
// readable when there is news, so an event loop can wait on it.

#include <string>

class FolderWatch {
  public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches folder instead of what was watched before; false when it cannot be watched.
    bool Start(const std::string& folder);
    void Stop();
    // The descriptor to wait on for reading; -1 when nothing is watched.
    int fd() const { return m_fd; }
    // Reads every change reported so far without blocking; true when there was one.
    bool TakeChanges();

  private:
    int m_fd = -1;
};
