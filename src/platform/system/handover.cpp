/*
 * Derives the socket path for a store, moves raw bytes over the standard streams and finds the
 * executable's folder. The functions do not call each other and share no variables, but
 * WriteStandardOutput changes how the whole process handles SIGPIPE. Failures come back as an
 * empty string, -1 or false.
 */
#include "platform/system/handover.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/system/files.h"

std::string HandOverSocketPath(const std::string& storePath) {
    // FNV-1a over the path's bytes: the same spelling gives the same name in every process, while
    // two spellings of one file give two names.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : storePath) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[48];
    std::snprintf(name, sizeof name, "vellumark-%016llx.socket",
                  static_cast<unsigned long long>(hash));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    // A relative path, a missing folder or one another user owns falls through to the state
    // folder.
    if (runtime != nullptr && runtime[0] == '/' && ::stat(runtime, &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == ::getuid()) {
        return std::string(runtime) + "/" + name;
    }
    const std::string state = StateFolder();
    return state.empty() ? std::string() : state + "/" + name;
}

long ReadStandardInput(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return -1;
    }
}

bool WriteStandardOutput(std::string_view bytes) {
    // A browser that closed the pipe ends the host with a failed write, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    while (!bytes.empty()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

std::string ProgramFolder() {
    char path[4096];
    // readlink adds no terminator, so the returned length bounds the string.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string folder(path, static_cast<std::size_t>(length));
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}
