// The one resolver of relative web addresses, as pages' links and servers' redirects use it.

#include "platform/ground/uri.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UriReference, ResolvedAsRfc3986ResolvesIt) {
    // The base has a query and a fragment so that it shows what is carried over: "" keeps the
    // query but drops "#f", and "?y" replaces the query alone. Relative paths start from "/b/c/",
    // so "../../../g" climbs one level more than there is and stops at the root. In "g;x=1/../y"
    // the ".." removes the whole segment "g;x=1".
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
    // Without a scheme in the base the reference comes back unchanged.
    EXPECT_EQ(ResolveUriReference("g", "/local/page.html"), "g");
    EXPECT_TRUE(HasUriScheme("https:"));
    EXPECT_TRUE(HasUriScheme("svn+ssh://x"));
    // A scheme has to begin with a letter; digits and signs such as "+" may only follow.
    EXPECT_FALSE(HasUriScheme("1http://x"));
    EXPECT_FALSE(HasUriScheme("no scheme"));
}

// Set files come from the file manager as file: URIs; the window opens the path they name.
TEST(FileUri, NamesALocalPathPercentDecoded) {
    // An empty host and "localhost" both mean this machine. A bare "?" or "#" refuses the address,
    // whereas "%23" is simply part of the name. An escape that is cut short or not hexadecimal
    // refuses it too, and so does "%00", since a path cannot hold a NUL.
    const struct {
        const char* uri;
        const char* path;  // null: no local path
    } cases[] = {
        {"file:///home/u/My%20Links.VLM", "/home/u/My Links.VLM"},
        {"FILE:///home/u/a.vlm", "/home/u/a.vlm"},
        {"file://localhost/tmp/Caf%C3%A9.VLM", "/tmp/Caf\xc3\xa9.VLM"},
        {"file:/tmp/a%2fb%23c.VLM", "/tmp/a/b#c.VLM"},
        {"file://otherhost/tmp/a.VLM", nullptr},
        {"file:///tmp/a.VLM?x=1", nullptr},
        {"file:///tmp/a.VLM#top", nullptr},
        {"file:///tmp/a%2", nullptr},
        {"file:///tmp/a%zz", nullptr},
        {"file:///tmp/a%00b", nullptr},
        {"file:relative.VLM", nullptr},
        {"file://", nullptr},
        {"https://example.org/a.VLM", nullptr},
        {"/tmp/a.VLM", nullptr},
    };
    for (const auto& c : cases) {
        const auto path = LocalPathOfFileUri(c.uri);
        if (c.path == nullptr) {
            EXPECT_FALSE(path.has_value()) << c.uri;
        } else {
            // The fallback text turns a missing path into an ordinary mismatch that names the
            // case.
            EXPECT_EQ(path.value_or("(none)"), c.path) << c.uri;
        }
    }
    // The name holds a bare percent sign, which has to become "%25" or decoding would take it for
    // the start of an escape. Slashes stay as they are, and each byte of the two-byte letter is
    // encoded on its own.
    const std::string odd = "/tmp/a b%c#d?e\xc3\xa9\n.VLM";
    EXPECT_EQ(FileUriOfPath(odd), "file:///tmp/a%20b%25c%23d%3Fe%C3%A9%0A.VLM");
    EXPECT_EQ(LocalPathOfFileUri(FileUriOfPath(odd)), odd);
}

}  // namespace
