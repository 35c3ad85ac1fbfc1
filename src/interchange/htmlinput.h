#pragma once
// The input of libxml2's HTML parser: a page's bytes told from other bytes, converted to UTF-8
// from the charset they declare, and fed to the parser bounded.

#include <libxml/HTMLparser.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace interchange::html {

bool LooksBinary(std::string_view bytes);

// What the parser is given: UTF-8 text, the page's own bytes where they are UTF-8 already.
struct Decoded {
    std::string converted;
    // The parser's input: the page's own bytes when they are UTF-8 already, else `converted`.
    std::string_view input;

    Decoded() = default;
    // input may point into converted: never copied or moved.
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
};

void Decode(std::string_view bytes, Decoded& out);

// Hands the text to the parser with every tag's attributes after the first kMaxAttributes
// left out (but for a link's address), and every end tag left out whose element is not among the
// kMaxClosedAtOnce innermost open ones (libxml2 ignores an end tag of no open element anyway). Tags
// are found as libxml2 finds them: comments, declarations, quoted attribute values and the bodies
// of scripts and styles are passed over whole. Before each end tag the parser has read all that
// came before it, so its open elements are those the end tag meets.
class BoundedFeed {
  public:
    BoundedFeed(htmlParserCtxtPtr context, std::string_view text)
        : m_context(context), m_text(text) {}

    void Run();

  private:
    void Pass(std::size_t to);
    void Skip(std::size_t to);
    bool OpenNearTheTop(const std::string& name) const;
    std::size_t EndTag(std::size_t at);
    std::size_t StartTag(std::size_t at);

    htmlParserCtxtPtr m_context;
    std::string_view m_text;
    std::size_t m_fed = 0;
};

}  // namespace interchange::html
