/*
 * The PrintTo overloads live in the namespace of the types they print, because GoogleTest finds
 * them by argument-dependent lookup when a comparison fails. The fixture helpers stand apart and
 * work together: DataPath turns a relative name into a full path, which ReadBytes loads.
 */
#pragma once
// What the interchange tests share: reading fixtures and printing results readably.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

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

inline std::string DataPath(const std::string& name) {
    return std::string(VM_TEST_DATA) + "/" + name;
}

}  // namespace interchange_test
