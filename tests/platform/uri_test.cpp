// The one resolver of relative web addresses, as pages' links and servers' redirects use it.

#include "platform/ground/uri.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UriReference, ResolvedAsRfc3986ResolvesIt) {
    const std::string base = "http://a/b/c/d;p?q#f";
    const struct {
        const char* reference;
        const char* expected;
    } cases[] = {
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"#s", "http://a/b/c/d;p?q#s"},  // a redirect to "#s" means this page
        {"", "http://a/b/c/d;p?q"},
        {"../../../g", "http://a/g"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"https://other/x", "https://other/x"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveUriReference(c.reference, base), c.expected);
}

TEST(UriReference, NothingIsTrimmedOrEncodedAndABaseWithoutSchemeResolvesNothing) {
    EXPECT_EQ(ResolveUriReference(" g h", "http://a/b"), "http://a/ g h");
    EXPECT_EQ(ResolveUriReference("g", "/local/page.html"), "g");
    EXPECT_TRUE(HasUriScheme("https:"));
    EXPECT_TRUE(HasUriScheme("svn+ssh://x"));
    EXPECT_FALSE(HasUriScheme("1http://x"));
    EXPECT_FALSE(HasUriScheme("no scheme"));
}

}  // namespace
