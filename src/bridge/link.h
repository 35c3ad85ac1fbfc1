#pragma once
// vellumark:// links: what a web page, the bookmarklet or the desktop hands the program to
// add. Any page can open such a link, so it only ever fills in Add URL for the user to OK.

#include <cstddef>
#include <string>
#include <string_view>

namespace bridge {

// The longest link taken, in bytes: a page's address and title fit many times over.
inline constexpr std::size_t kMaxLinkBytes = 64 * 1024;

enum class LinkProblem {
    None,
    NotALink,        // not vellumark://..., or another action than add
    TooLong,         // over kMaxLinkBytes
    BadEncoding,     // a % not followed by two hex digits, or bytes that are not UTF-8
    NoAddress,       // no url field, or an empty one
    RefusedAddress,  // a scheme other than http, https or ftp (javascript:, file:, data:...)
};

struct LinkRequest {
    LinkProblem problem = LinkProblem::None;
    std::string url;    // decoded, as the page gave it
    std::string title;  // decoded; control characters turned into spaces
};

// True when the text is meant as a vellumark:// link (its scheme, in any case), so a start
// with one hands it over instead of reading it as a file.
bool IsVellumarkLink(std::string_view text);

// Reads vellumark://add?url=ADDRESS&title=TITLE: percent-encoded UTF-8 values, "+" kept as it
// is, fields in any order, unknown fields ignored, the first of a repeated field taken.
LinkRequest ParseVellumarkLink(std::string_view link);

// Whether an address may come from outside as a bookmark: an http, https or ftp address with
// no control character in it.
bool IsAcceptedWebAddress(std::string_view url);

// The bookmarklet: a javascript: address that opens vellumark://add with the page's address
// and title.
std::string Bookmarklet();

}  // namespace bridge
