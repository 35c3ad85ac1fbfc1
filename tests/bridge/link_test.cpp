// vellumark:// links as a table: what is taken, what is refused and why.

#include "bridge/link.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bridge::LinkProblem;

struct Case {
    // Printed with a failure, so it should tell the rows apart.
    const char* what;
    std::string link;
    LinkProblem problem;
    // Expected after percent decoding; empty in the rows that are refused, so a refusal must not
    // hand out a half-read address.
    std::string url;
    std::string title;
};

TEST(VellumarkLink, Table) {
    // Some rows belong together. A bad escape counts in url and title but not in an unknown field:
    // %ZZ in x is ignored, %G1 in title is BadEncoding. Control characters are treated by field:
    // a%0Ab%09c as a title becomes "a b c", while %0A in the address refuses the link. %C2%85 is
    // valid UTF-8, for U+0085, so it is refused as an address and not as bad encoding. The scheme
    // is judged after decoding, which is why JavaScript%3A is refused too.
    const Case cases[] = {
        {"plain", "vellumark://add?url=https%3A%2F%2Fexample.org%2F&title=Example",
         LinkProblem::None, "https://example.org/", "Example"},
        {"fields in any order", "vellumark://add?title=T&url=http://example.org/a?b",
         LinkProblem::None, "http://example.org/a?b", "T"},
        {"UTF-8 title", "vellumark://add?url=https://example.org/&title=Caf%C3%A9%20%E2%82%AC",
         LinkProblem::None, "https://example.org/", "Caf\xc3\xa9 \xe2\x82\xac"},
        {"plus kept", "vellumark://add?url=https://example.org/?q=a+b&title=a+b", LinkProblem::None,
         "https://example.org/?q=a+b", "a+b"},
        {"scheme and action in any case", "VELLUMARK://ADD?url=ftp://example.org/f",
         LinkProblem::None, "ftp://example.org/f", ""},
        {"slash before the query", "vellumark://add/?url=https://example.org/", LinkProblem::None,
         "https://example.org/", ""},
        {"no title", "vellumark://add?url=https://example.org/", LinkProblem::None,
         "https://example.org/", ""},
        {"first of a repeated field",
         "vellumark://add?url=https://example.org/1&url=https://example.org/2", LinkProblem::None,
         "https://example.org/1", ""},
        {"unknown fields ignored", "vellumark://add?x=%ZZ&url=https://example.org/&y",
         LinkProblem::None, "https://example.org/", ""},
        {"control characters in a title become blanks",
         "vellumark://add?url=https://example.org/&title=a%0Ab%09c", LinkProblem::None,
         "https://example.org/", "a b c"},
        {"fragment of the link dropped", "vellumark://add?url=https://example.org/#frag",
         LinkProblem::None, "https://example.org/", ""},
        {"no url", "vellumark://add?title=T", LinkProblem::NoAddress, "", ""},
        {"empty url", "vellumark://add?url=&title=T", LinkProblem::NoAddress, "", ""},
        {"no query", "vellumark://add", LinkProblem::NoAddress, "", ""},
        {"other action", "vellumark://delete?url=https://example.org/", LinkProblem::NotALink, "",
         ""},
        {"other scheme", "https://example.org/", LinkProblem::NotALink, "", ""},
        {"percent at the end", "vellumark://add?url=https://example.org/%",
         LinkProblem::BadEncoding, "", ""},
        {"percent with one digit", "vellumark://add?url=https://example.org/%4",
         LinkProblem::BadEncoding, "", ""},
        {"percent with no hex", "vellumark://add?url=https://example.org/&title=%G1",
         LinkProblem::BadEncoding, "", ""},
        {"not UTF-8", "vellumark://add?url=https://example.org/&title=%C3%28",
         LinkProblem::BadEncoding, "", ""},
        {"javascript: refused", "vellumark://add?url=javascript:alert(1)",
         LinkProblem::RefusedAddress, "", ""},
        {"javascript: encoded refused", "vellumark://add?url=JavaScript%3Aalert(1)",
         LinkProblem::RefusedAddress, "", ""},
        {"file: refused", "vellumark://add?url=file:///etc/passwd", LinkProblem::RefusedAddress, "",
         ""},
        {"data: refused", "vellumark://add?url=data:text/html,x", LinkProblem::RefusedAddress, "",
         ""},
        {"no scheme refused", "vellumark://add?url=example.org", LinkProblem::RefusedAddress, "",
         ""},
        {"newline in the url refused", "vellumark://add?url=https://example.org/%0Aevil",
         LinkProblem::RefusedAddress, "", ""},
        {"C1 control in the url refused", "vellumark://add?url=https://example.org/%C2%85",
         LinkProblem::RefusedAddress, "", ""},
        {"scheme alone refused", "vellumark://add?url=https://", LinkProblem::RefusedAddress, "",
         ""},
        {"over-long", "vellumark://add?url=https://example.org/" + std::string(64 * 1024, 'a'),
         LinkProblem::TooLong, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bridge::LinkRequest request = bridge::ParseVellumarkLink(c.link);
        // EXPECT rather than ASSERT, so one wrong row does not hide the results of the others.
        EXPECT_EQ(request.problem, c.problem);
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(request.title, c.title);
    }
}

TEST(VellumarkLink, LongestTakenLinkIsRead) {
    std::string link = "vellumark://add?url=https://example.org/";
    // The size is taken before the filler is appended, so the link ends up exactly kMaxLinkBytes
    // long. The limit is thus inclusive; a parser refusing at that length would fail here.
    link += std::string(bridge::kMaxLinkBytes - link.size(), 'a');
    EXPECT_EQ(bridge::ParseVellumarkLink(link).problem, LinkProblem::None);
}

TEST(VellumarkLink, BookmarkletOpensAnAddLinkWithTheEncodedPage) {
    const std::string bookmarklet = bridge::Bookmarklet();
    EXPECT_TRUE(bookmarklet.starts_with("javascript:"));
    EXPECT_NE(bookmarklet.find("'vellumark://add?url='+encodeURIComponent(location.href)"),
              std::string::npos);
    // The title needs the same, as it may hold &, # or %; encodeURIComponent writes UTF-8 escapes,
    // the form the parser takes.
    EXPECT_NE(bookmarklet.find("'&title='+encodeURIComponent(document.title)"), std::string::npos);
}

}  // namespace
