// Launches: the desktop's opener for an address, and command lines run without a shell.
//
// Both start the program detached: a first child starts a new session, forks the program and
// exits at once, so the program is never our child and never waited for. A close-on-exec pipe
// tells the parent whether the exec worked; it reads end-of-file as soon as it did.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

#include "platform/system/launch.h"

namespace {

constexpr UINT kStarted = 33;

// Shell and WinExec codes.
constexpr UINT kOutOfResources = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kAccessDenied = 5;
constexpr UINT kOutOfMemory = 8;
constexpr UINT kBadFormat = 11;

// Where execvp would find name, or the errno of why it would not.
bool FindProgram(const std::string& name, std::string& path, int& error) {
    struct stat st {};
    if (name.find('/') != std::string::npos) {
        if (stat(name.c_str(), &st) != 0) {
            error = errno;
            // A missing folder is a path not found; a missing file in a folder that exists is not.
            const std::string folder = name.substr(0, name.rfind('/'));
            if (error == ENOENT && !folder.empty() && stat(folder.c_str(), &st) != 0) {
                error = ENOTDIR;
            }
            return false;
        }
        if (S_ISDIR(st.st_mode) || access(name.c_str(), X_OK) != 0) {
            error = EACCES;
            return false;
        }
        path = name;
        return true;
    }
    std::string search;
    if (const char* env = std::getenv("PATH"); env != nullptr) {
        search = env;
    } else {
        search = "/bin:/usr/bin";
    }
    error = ENOENT;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = search.find(':', start);
        std::string dir = search.substr(start, end == std::string::npos ? end : end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        if (stat(candidate.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            if (access(candidate.c_str(), X_OK) == 0) {
                path = candidate;
                return true;
            }
            error = EACCES;
        }
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// Only async-signal-safe calls from here on: the parent may have other threads.
[[noreturn]] void RunProgram(const char* path, char* const* argv, int reportFd, int maxFd) {
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &deflt, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull > 0) {
        dup2(devNull, 0);
        close(devNull);
    }
    // The program gets no descriptor of ours beyond the standard three.
#ifdef CLOSE_RANGE_CLOEXEC
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
#endif
    {
        for (int fd = 3; fd < maxFd; ++fd) {
            if (fd != reportFd) fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    execv(path, argv);
    const int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// Starts path with words as its arguments (words[0] is its name); 0 or the errno of the failure.
int StartDetached(const std::string& path, const std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    rlimit limit{};
    int maxFd = 1024;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        maxFd = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
    }

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        const pid_t program = fork();
        if (program < 0) {
            const int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            _exit(1);
        }
        if (program > 0) _exit(0);
        RunProgram(path.c_str(), argv.data(), report[1], maxFd);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

UINT CodeFor(int error, UINT outOfMemory) {
    switch (error) {
        case 0:
            return kStarted;
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
            return kAccessDenied;
        case ENOEXEC:
            return kBadFormat;
        case ENOMEM:
        case EAGAIN:
        case E2BIG:
        case EMFILE:
        case ENFILE:
            return outOfMemory;
        default:
            return kFileNotFound;
    }
}

UINT Launch(const std::vector<std::string>& words, UINT outOfMemory) {
    std::string path;
    int error = 0;
    if (!FindProgram(words.front(), path, error)) return CodeFor(error, outOfMemory);
    return CodeFor(StartDetached(path, words), outOfMemory);
}

}  // namespace

std::size_t LeadingBlanks(std::string_view text) {
    // Unicode's blanks in UTF-8 besides the space: those a program may trim as it trims spaces.
    static constexpr std::string_view kBlanks[] = {
        "\xC2\xA0",      // no-break space
        "\xC2\x85",      // next line
        "\xE1\x9A\x80",  // ogham space mark
        "\xE1\xA0\x8E",  // Mongolian vowel separator
        "\xE2\x80\xA8",  // line separator
        "\xE2\x80\xA9",  // paragraph separator
        "\xE2\x80\xAF",  // narrow no-break space
        "\xE2\x81\x9F",  // medium mathematical space
        "\xE2\x81\xA0",  // word joiner
        "\xE3\x80\x80",  // ideographic space
        "\xEF\xBB\xBF",  // zero width no-break space
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        if (rest[0] == ' ') {
            ++at;
            continue;
        }
        // U+2000 to U+200B: the typographic spaces and the zero width space.
        if (rest.size() >= 3 && rest[0] == '\xE2' && rest[1] == '\x80' &&
            static_cast<unsigned char>(rest[2]) >= 0x80 &&
            static_cast<unsigned char>(rest[2]) <= 0x8B) {
            at += 3;
            continue;
        }
        const auto blank = std::find_if(std::begin(kBlanks), std::end(kBlanks),
                                        [&](std::string_view b) { return rest.starts_with(b); });
        if (blank == std::end(kBlanks)) break;
        at += blank->size();
    }
    return at;
}

bool IsSafeLaunchTarget(std::string_view target) {
    const std::size_t start = LeadingBlanks(target);
    if (start < target.size() && target[start] == '-') return false;
    return std::none_of(target.begin(), target.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

UINT LaunchWithDesktop(const std::string& target) {
    if (!IsSafeLaunchTarget(target)) return kAccessDenied;
    return Launch({"xdg-open", target}, kOutOfMemory);
}

UINT LaunchCommandLine(const std::string& commandLine) {
    return LaunchCommandLine(commandLine, SplitCommandLine(commandLine));
}

UINT LaunchCommandLine(const std::string& commandLine, const std::vector<std::string>& words) {
    if (words.empty()) {
        return SplitCommandLine(commandLine).empty() ? kOutOfResources : kFileNotFound;
    }
    return Launch(words, kOutOfResources);
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    const std::size_t n = commandLine.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = commandLine[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else if (c == '\\') {
            if (i + 1 == n) {
                word += c;
                inWord = true;
            } else if (commandLine[++i] != '\n') {  // a backslash before a line break joins lines
                word += commandLine[i];
                inWord = true;
            }
        } else if (c == '\'') {
            inWord = true;
            for (++i; i < n && commandLine[i] != '\''; ++i) word += commandLine[i];
        } else if (c == '"') {
            inWord = true;
            for (++i; i < n && commandLine[i] != '"'; ++i) {
                const char q = commandLine[i];
                // Inside double quotes a backslash escapes only what the quotes would change.
                if (q == '\\' && i + 1 < n &&
                    std::string_view("$`\"\\\n").find(commandLine[i + 1]) !=
                        std::string_view::npos) {
                    if (commandLine[++i] != '\n') word += commandLine[i];
                } else {
                    word += q;
                }
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

ComposedCommandLine::ComposedCommandLine(const std::string& commandTemplate,
                                         const std::string& target)
    : m_text(commandTemplate + " " + target), m_words(SplitCommandLine(commandTemplate)) {
    // The target is only ever an argument: a template that names no program runs nothing.
    if (!m_words.empty()) m_words.push_back(target);
}
