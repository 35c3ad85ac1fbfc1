#pragma once
// What the interchange tests share: reading fixtures and printing results readably.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "interchange/links.h"

namespace interchange {

inline void PrintTo(const Link& link, std::ostream* out) {
    *out << "{\"" << link.name << "\", \"" << link.address << "\"}";
}

inline void PrintTo(const LinkGroup& group, std::ostream* out) {
    *out << (group.onShow ? "<on show>" : "[" + group.name + "]") << " {";
    for (const Link& link : group.links) {
        *out << " ";
        PrintTo(link, out);
    }
    *out << " }";
}

}  // namespace interchange

namespace interchange_test {

// Binary mode keeps CRLF and other bytes unchanged. A file that cannot be opened is recorded as a
// failure but still returns an empty string, so the caller runs on; ASSERT_TRUE cannot be used in
// a function that returns a value.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What read returns when it returns within the limit; a read that would never return ends the
// test program with a failure instead of holding it.
template <typename Read>
auto WithinSeconds(int seconds, Read read, const std::string& what) {
    auto result = std::async(std::launch::async, std::move(read));
    if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not return within %d seconds\n", what.c_str(),
                     seconds);
        std::fflush(stderr);
        std::_Exit(1);
    }
    return result.get();
}

// The most memory this process has held so far, in megabytes.
inline long PeakMegabytes() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

inline std::string DataPath(const std::string& name) {
    return std::string(VM_TEST_DATA) + "/" + name;
}

}  // namespace interchange_test
