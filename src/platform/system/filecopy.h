#pragma once
// Copies of files another program is writing: a look at a file to tell whether it changed
// between two looks, and a copy that never blocks on what is not a regular file.

#include <cstdint>
#include <string>

struct FileLook {
    bool exists = false;
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // since 1970
    std::int64_t changedNs = 0;
    friend bool operator==(const FileLook&, const FileLook&) = default;
};
// The file at path (symbolic links followed) as it is now; exists is false when it is not there.
FileLook LookAtFile(const std::string& path);

// The real-time clock in nanoseconds since 1970, the clock files are stamped with.
std::int64_t FileClockNs();

enum class FileCopy { Copied, Missing, NotRegular, Failed };
// Copies the regular file at from (symbolic links followed) to a new file `to` (mode 0600),
// taking no lock; a FIFO, device, socket or folder is refused, also when one is swapped in
// before the open. A failed copy leaves no file at `to`.
FileCopy CopyRegularFile(const std::string& from, const std::string& to);
