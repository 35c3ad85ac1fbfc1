#pragma once
// Files and folders as the program asks for them.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/ground/types.h"

// The current directory into buffer (size including the terminator). Returns its length, or
// the size needed when the buffer is too small (then the buffer is left empty), or 0.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL DeleteFileA(const std::string& path);
// The folder an XDG variable names when it holds an absolute path, else HOME (or the user's
// home from the password database) followed by fallbackBelowHome; no trailing slash.
std::string UserFolder(const char* variable, const char* fallbackBelowHome);
// The user's home: HOME, or the home of the password database when HOME is unset or empty.
std::string HomeFolder();
// Makes the folders leading to file (mode 0700 for new ones); true when its folder exists.
bool MakeFoldersFor(const std::string& file);
// The names of the regular files in a folder (not its sub-folders), in no order.
std::vector<std::string> FilesInFolder(const std::string& folder);
// A new folder only this user may enter, under the temporary folder; empty when none can be made.
std::string MakePrivateTempFolder(const std::string& prefix);
// Copies a closed file's bytes to a new file beside target that then replaces it.
bool CopyWholeFile(const std::string& from, const std::string& target);

// The time now, or the time a test set (0: the real clock again).
std::time_t CurrentTime();
void SetCurrentTimeForTests(std::time_t time);

// $XDG_STATE_HOME/vellumark (default ~/.local/state/vellumark), made with mode 0700 when
// missing; empty when it cannot be made.
std::string StateFolder();

// A whole file read as bytes, for readers that take a document at once.
struct WholeFile {
    enum Status {
        Read,        // bytes hold the file
        NotRegular,  // a folder, FIFO, device or socket: nothing was read
        TooLarge,    // more than the cap: nothing was read
        Failed,      // could not be opened or read; error holds errno
    };
    Status status = Failed;
    std::string bytes;
    int error = 0;
};
// Reads the regular file at path whole when it holds at most maxBytes; never blocks on a FIFO.
WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes);
// Reads the file name in folder whole like ReadWholeFile, but never through a symbolic link:
// for a link nothing behind it is read, and the result is Failed with error ELOOP (for files
// anyone may put in a shared folder).
WholeFile ReadFolderFile(const std::string& folder, const std::string& name, std::size_t maxBytes);
// Why a file handed over from outside was not read.
enum class OutsideFileProblem { none, cannotRead, notRegular, tooLarge };
// Reads a file handed over from outside (a drop) whole into bytes, never blocking: only a
// regular file (symbolic links followed) of at most limit bytes is read; a FIFO, device,
// socket or folder is refused, also when one is swapped in before the open.
OutsideFileProblem ReadOutsideFile(const std::string& path, std::size_t limit, std::string& bytes);

// The machine's host name, or empty.
std::string HostName();
// The folder as an absolute path with every link and "." or ".." resolved; empty when it is
// not an existing folder.
std::string RealFolderPath(const std::string& folder);
// Whether a new file can be made in the folder: tried with a hidden file that goes at once
// (permission bits alone do not bind root, nor tell a read-only mount).
bool CanWriteInFolder(const std::string& folder);
// Writes bytes whole to a temporary file in folder, then renames it to folder/name, so the file
// is never seen half written; false with errno set when it could not, leaving name as it was.
// The temporary file has no name while it is written (O_TMPFILE) and is then linked in under a
// random one, ".NAME.XXXXXX.tmp" (made with O_EXCL, also where O_TMPFILE is not supported), so
// nothing put in the folder in advance can take its place. Temporary files of name a crash
// left (the random ones an hour old, and ".NAME.tmp" of earlier versions) are removed: only
// the user's regular files, never through a link.
bool WriteFileByRename(const std::string& folder, const std::string& name,
                       const std::string& bytes);
// Whether WriteFileByRename tries an unnamed file first (true unless a test turns it off to
// try the named way of file systems without them).
void UseUnnamedFilesForTests(bool use);
// The time now in milliseconds since 1970, or the test's time (CurrentTime) when one is set.
std::int64_t CurrentTimeMs();
