// Each site's icon, the pure part: which site an address belongs to, which bytes may be kept as
// an icon (formats, sizes, a whole file, a safe SVG), data URIs, and the icon link of a page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "icons/datauri.h"
#include "icons/format.h"
#include "icons/iconlink.h"
#include "icons/site.h"
#include "support/iconbytes.h"

namespace {

using icons::IconFormat;

TEST(SiteOf, IsSchemeHostAndPort) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://Example.ORG/path?q#f", "https://example.org"},
        {"HTTP://example.org:80/", "http://example.org"},
        {"https://example.org:443", "https://example.org"},
        {"http://example.org:8080/x", "http://example.org:8080"},
        {"https://example.org:080/", "https://example.org:80"},
        {"http://user:secret@example.org/", "http://example.org"},
        {"http://[::1]:8000/a", "http://[::1]:8000"},
        {"  https://example.org", "https://example.org"},
        {"ftp://example.org/", ""},
        {"mailto:someone@example.org", ""},
        {"https:///nohost", ""},
        {"http://exa mple.org/", ""},
        {"http://example.org:12ab/", ""},
        {"example.org", ""},
    };
    for (const auto& [url, site] : cases) EXPECT_EQ(icons::SiteOf(url), site) << url;
}

struct IconCase {
    const char* why;
    std::string bytes;
    IconFormat format;  // None: refused
};

std::string Corrupted(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
}

TEST(CheckIcon, KeepsWholeSmallIconsOfTheKnownFormats) {
    const std::string png = iconbytes::Png(16, 16);
    const std::vector<IconCase> cases = {
        {"a PNG", png, IconFormat::Png},
        {"a 256 x 256 PNG", iconbytes::Png(256, 256), IconFormat::None},  // over 100 KB raw
        {"a PNG wider than 256", iconbytes::Png(257, 1), IconFormat::None},
        {"a PNG with a broken checksum", Corrupted(png, png.size() - 20), IconFormat::None},
        {"a PNG cut short", png.substr(0, png.size() - 12), IconFormat::None},
        {"a PNG's signature only", png.substr(0, 8), IconFormat::None},
        {"an ICO of two PNGs",
         iconbytes::Ico({iconbytes::Png(16, 16), iconbytes::Png(32, 32)}, {16, 32}),
         IconFormat::Ico},
        {"an ICO whose entry lies outside it", iconbytes::Ico({png}, {16}).substr(0, 30),
         IconFormat::None},
        {"an ICO of a broken PNG", iconbytes::Ico({Corrupted(png, 40)}, {16}), IconFormat::None},
        {"a GIF", iconbytes::Gif(), IconFormat::Gif},
        {"a GIF without its end", iconbytes::Gif().substr(0, 34), IconFormat::None},
        {"a JPEG", iconbytes::JpegHeader(32, 32), IconFormat::Jpeg},
        {"a JPEG of 1000 x 10", iconbytes::JpegHeader(1000, 10), IconFormat::None},
        {"a WebP", iconbytes::WebpHeader(48, 48), IconFormat::Webp},
        {"a WebP of 300 x 300", iconbytes::WebpHeader(300, 300), IconFormat::None},
        {"an SVG", iconbytes::kSvg, IconFormat::Svg},
        {"an HTML page", "<!DOCTYPE html><html><body>404</body></html>", IconFormat::None},
        {"nothing", "", IconFormat::None},
        {"more than 100 KB", png + std::string(100 * 1000, '\0'), IconFormat::None},
    };
    for (const IconCase& c : cases) EXPECT_EQ(icons::CheckIcon(c.bytes).format, c.format) << c.why;
    EXPECT_EQ(icons::CheckIcon(iconbytes::Png(200, 100)).width, 200);
    const icons::CheckedIcon ico = icons::CheckIcon(
        iconbytes::Ico({iconbytes::Png(16, 16), iconbytes::Png(48, 48)}, {16, 48}));
    EXPECT_EQ(ico.width, 48);
}

TEST(CheckIcon, RefusesSvgsThatRunOrLoadAnything) {
    const std::string open =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 16 16\"";
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"a script", open + "><script>alert(1)</script></svg>"},
        {"an event handler", open + " onload=\"alert(1)\"><rect width=\"4\" height=\"4\"/></svg>"},
        {"an outside image", open + "><image xlink:href=\"http://tracker.example/p.png\"/></svg>"},
        {"a local file", open + "><image href=\"file:///etc/passwd\"/></svg>"},
        {"a javascript link", open + "><a href=\"javascript:alert(1)\"><rect/></a></svg>"},
        {"an outside url()", open + "><rect style=\"fill:url(http://x.example/a)\"/></svg>"},
        {"an @import", open + "><style>@import url(http://x.example/a.css);</style></svg>"},
        {"foreign HTML", open + "><foreignObject><div/></foreignObject></svg>"},
        {"entities",
         "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" +
             open + "><text>&e;</text></svg>"},
        {"a style sheet instruction",
         "<?xml-stylesheet href=\"http://x.example/a.css\"?>" + open + "/>"},
        {"not well-formed", open + "><rect></svg>"},
        {"another root", "<html><svg/></html>"},
    };
    for (const auto& [why, svg] : refused)
        EXPECT_EQ(icons::CheckIcon(svg).format, IconFormat::None) << why;
    // What stays inside the picture is fine.
    const std::string inside = open +
                               "><defs><linearGradient id=\"g\"/></defs>"
                               "<rect fill=\"url(#g)\" width=\"16\" height=\"16\"/>"
                               "<use xlink:href=\"#g\"/></svg>";
    EXPECT_EQ(icons::CheckIcon(inside).format, IconFormat::Svg);
}

TEST(DataUri, RoundTripsAndRefusesWhatIsNoIcon) {
    const std::string png = iconbytes::Png(16, 16);
    const std::string uri = icons::EncodeIconDataUri(png);
    EXPECT_EQ(uri.rfind("data:image/png;base64,", 0), 0u);
    EXPECT_EQ(icons::DecodeIconDataUri(uri), png);
    for (const std::string& odd : {std::string("abc"), std::string("ab"), std::string("a")}) {
        const std::string encoded = icons::EncodeIconDataUri(odd);
        EXPECT_EQ(icons::DecodeIconDataUri("data:image/png;base64," +
                                           encoded.substr(encoded.find(',') + 1)),
                  odd);
    }
    EXPECT_EQ(icons::DecodeIconDataUri("DATA:IMAGE/X-ICON;BASE64,AAAB"), std::string("\0\0\1", 3));
    EXPECT_FALSE(icons::DecodeIconDataUri("data:text/html;base64,PGI+"));
    EXPECT_FALSE(icons::DecodeIconDataUri("data:image/png,rawbytes"));
    EXPECT_FALSE(icons::DecodeIconDataUri("data:image/png;base64,@@@@"));
    EXPECT_FALSE(icons::DecodeIconDataUri("https://example.org/favicon.ico"));
    EXPECT_FALSE(icons::DecodeIconDataUri("data:image/png;base64," + std::string(200000, 'A')));
}

struct LinkCase {
    const char* why;
    std::string page;
    std::string icon;
};

TEST(ChooseIconLink, ReadsTheHeadsLinkResolvedAgainstThePage) {
    const std::string at = "https://www.example.org/docs/page.html";
    const std::vector<LinkCase> cases = {
        {"a relative href", "<head><link rel=\"icon\" href=\"img/fav.png\"></head>",
         "https://www.example.org/docs/img/fav.png"},
        {"a root-relative href", "<head><LINK REL=icon HREF=/f.ico></head>",
         "https://www.example.org/f.ico"},
        {"a protocol-relative href",
         "<head><link rel='shortcut icon' href='//cdn.example.net/i.png'>",
         "https://cdn.example.net/i.png"},
        {"an absolute href", "<link href=\"http://other.example/i.svg\" rel=\"icon\">",
         "http://other.example/i.svg"},
        {"the base of the head",
         "<head><base href=\"https://static.example.com/a/\">"
         "<link rel=icon href=x.png></head>",
         "https://static.example.com/a/x.png"},
        {"an icon before a touch icon",
         "<head><link rel=apple-touch-icon href=/t.png><link rel=icon href=/i.png></head>",
         "https://www.example.org/i.png"},
        {"a touch icon when there is no other",
         "<head><link rel=apple-touch-icon href=/t.png></head>", "https://www.example.org/t.png"},
        {"a size near a list's before a huge one",
         "<head><link rel=icon sizes=192x192 href=/big.png><link rel=icon sizes=32x32 "
         "href=/small.png></head>",
         "https://www.example.org/small.png"},
        {"a data: icon is none", "<head><link rel=icon href=\"data:image/png;base64,AAAA\"></head>",
         ""},
        {"a stylesheet is none", "<head><link rel=stylesheet href=/s.css></head>", ""},
        {"a link in the body is not read",
         "<html><head><title>x</title></head><body><link rel=icon href=/late.png></body></html>",
         ""},
        {"no head at all", "plain text", ""},
    };
    for (const LinkCase& c : cases) EXPECT_EQ(icons::ChooseIconLink(c.page, at), c.icon) << c.why;
    EXPECT_EQ(icons::FaviconAddress(at), "https://www.example.org/favicon.ico");
    // Only the first 256 KiB are read.
    const std::string late =
        "<head>" + std::string(300 * 1024, ' ') + "<link rel=icon href=/far.png></head>";
    EXPECT_EQ(icons::ChooseIconLink(late, at), "");
}

}  // namespace
