#pragma once
// What the file-reading fuzz targets share: a private scratch folder (in memory where the
// system offers one, since the writers sync every file they complete) and a way to put an
// input's bytes into a file there, both on the test kit's folders and files.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "support/files.h"
#include "support/folders.h"

namespace fuzz {

// The folder, made on first use and removed when the process ends normally.
inline const std::string& ScratchDir() {
    // Never destroyed: the clean-up at exit still needs the name after static strings are gone.
    static const std::string* const dir = [] {
        std::string base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        }
        try {
            return new std::string(MakeTempFolder("vellumark-fuzz", base));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vellumark fuzz: %s\n", e.what());
            std::abort();
        }
    }();
    static const bool cleanup = std::atexit([] { RemoveTree(*dir); }) == 0;
    (void)cleanup;
    return *dir;
}

inline std::string ScratchPath(const char* name) {
    return ScratchDir() + "/" + name;
}

// Replaces the file with exactly these bytes; a failure here is the harness's, not the
// program's, so it stops the run.
inline void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!WriteFileBytes(path, bytes)) {
        std::perror(path.c_str());
        std::abort();
    }
}

// Stops the run with a message when an expectation about the program's behaviour fails, so
// the fuzzer keeps the input that shows it.
#define FUZZ_CHECK(condition)                                                           \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__, \
                         #condition);                                                   \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

}  // namespace fuzz
