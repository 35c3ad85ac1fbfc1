// Links dropped from a browser: each drag format, and the choice among several offered.

#include "interchange/drops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange_test.h"
#include "support/utf16.h"

namespace interchange {
namespace {

// Feeds ParseDroppedLinks the formats a drag may offer, as pairs of type and raw bytes, and
// compares the links it returns, in order, each as name and then address. The first test goes
// through the formats one at a time, with the entries that must be left out, such as files,
// scripts and text that is no address. The second offers several formats at once and checks which
// of them supplies the links.
TEST(DroppedLinks, EachFormat) {
    struct Case {
        const char* what;
        std::vector<DragFormat> offered;
        std::vector<Link> links;
    };
    const std::vector<Case> cases = {
        {"moz-url: address and title",
         {{"text/x-moz-url", Utf16Le(u"https://a.example/page\nPage — Ä")}},
         {{"Page — Ä", "https://a.example/page"}}},
        {"moz-url: several links, a missing title, a file and a trailing NUL",
         {{"text/x-moz-url", Utf16Le(u"https://one.example/\nOne\nfile:///home/me/x.txt\nx.txt\n"
                                     u"https://two.example/\n\nhttps://three.example/") +
                                 std::string(2, '\0')}},
         {{"One", "https://one.example/"},
          {"https://two.example/", "https://two.example/"},
          {"https://three.example/", "https://three.example/"}}},
        {"uri-list: CRLF lines, comments, files left out",
         {{"text/uri-list",
           "# dragged from a page\r\nhttps://a.example/\r\nfile:///tmp/f.url\r\n\r\n"
           "  ftp://b.example/pub  \r\nnot an address\r\nhttps://c.example/x#y"}},
         {{"https://a.example/", "https://a.example/"},
          {"ftp://b.example/pub", "ftp://b.example/pub"},
          {"https://c.example/x#y", "https://c.example/x#y"}}},
        {"plain text: one address, trimmed",
         {{"text/plain;charset=utf-8", "\n  https://plain.example/a?b=c  \n"}},
         {{"https://plain.example/a?b=c", "https://plain.example/a?b=c"}}},
        {"plain text: a www. host",
         {{"TEXT/PLAIN", "www.example.org/x"}},
         {{"http://www.example.org/x", "http://www.example.org/x"}}},
        {"plain text: mailto",
         {{"text/plain", "mailto:me@example.org"}},
         {{"mailto:me@example.org", "mailto:me@example.org"}}},
        {"plain text that is no address", {{"text/plain", "Re: see https://x.example/ later"}}, {}},
        {"plain text: a scheme alone or a bare word", {{"text/plain", "https://"}}, {}},
        {"plain text: a file", {{"text/plain", "file:///etc/passwd"}}, {}},
        {"javascript and place addresses",
         {{"text/uri-list", "javascript:alert(1)\r\nplace:sort=8\r\n"}},
         {}},
        {"other types are not read", {{"text/html", "<a href=\"https://h.example/\">h</a>"}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDroppedLinks(c.offered), c.links) << c.what;
}

// The order of the offer decides, not a ranking of the types: the same two formats swapped give
// the other link. Formats are never merged, so a link found only in a later one is lost once an
// earlier one has yielded any.
TEST(DroppedLinks, FirstFormatThatYieldsLinksWins) {
    const DragFormat files{"text/uri-list", "file:///home/me/a.url\r\n"};
    const DragFormat moz{"text/x-moz-url", Utf16Le(u"https://moz.example/\nFrom moz")};
    const DragFormat plain{"text/plain", "https://plain.example/"};
    EXPECT_EQ(ParseDroppedLinks({moz, plain}),
              (std::vector<Link>{{"From moz", "https://moz.example/"}}));
    EXPECT_EQ(ParseDroppedLinks({plain, moz}),
              (std::vector<Link>{{"https://plain.example/", "https://plain.example/"}}));
    // Only files in the first format: the next one gives the links.
    EXPECT_EQ(ParseDroppedLinks({files, moz, plain}),
              (std::vector<Link>{{"From moz", "https://moz.example/"}}));
    // With no later format to fall back on, a drop of files alone gives an empty list, the same as
    // an empty offer.
    EXPECT_TRUE(ParseDroppedLinks({files}).empty());
    EXPECT_TRUE(ParseDroppedLinks({}).empty());
}

}  // namespace
}  // namespace interchange
