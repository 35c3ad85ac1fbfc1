// Resolving a page's links: the reference examples of RFC 3986 section 5.4 and what pages add.

#include "interchange/address.h"

#include <gtest/gtest.h>

namespace interchange {
namespace {

// Every row resolves against the one base, whose folder is /b/c/. A relative path drops the last
// segment d;p, while an empty reference, ?y and #s keep it. For ../g the merged path /b/c/../g
// shrinks to /b/g, and surplus .. steps stop at the root, so ../../../../g is still /g. Dot
// segments count only in the path: g?y/../x keeps its query as written.
TEST(ResolveAddress, ReferenceExamples) {
    const char* const base = "http://a/b/c/d;p?q";
    const std::pair<const char*, const char*> cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},
    };
    // The reference is printed on failure, since the rows share one check and the base never
    // varies. The last row, http:g, must come back as it is: having a scheme makes it absolute
    // even when the scheme equals the base's.
    for (const auto& [reference, expected] : cases) {
        EXPECT_EQ(ResolveAddress(reference, base), expected) << reference;
    }
}

TEST(ResolveAddress, WhatPagesAdd) {
    EXPECT_EQ(ResolveAddress("  page.html\n", "http://h/dir/"), "http://h/dir/page.html");
    EXPECT_EQ(ResolveAddress("pa\tge\n.html", "http://h/"), "http://h/page.html");
    EXPECT_EQ(ResolveAddress("x", "http://h"), "http://h/x");
    EXPECT_EQ(ResolveAddress("other.html", "file:///home/me/page.html"),
              "file:///home/me/other.html");
    // Without a base that has a scheme there is nothing to resolve against.
    EXPECT_EQ(ResolveAddress("x/y.html", ""), "x/y.html");
    // An absolute file path is no base either, because it has no scheme. The reference comes back
    // unresolved.
    EXPECT_EQ(ResolveAddress("x/y.html", "/home/me/page.html"), "x/y.html");
}

}  // namespace
}  // namespace interchange
