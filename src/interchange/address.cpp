/*
 * Hands scheme tests and link resolution to the shared URI code, cleaning a reference's HTML
 * blanks first.
 */
#include "interchange/address.h"

#include "interchange/text.h"
#include "platform/ground/uri.h"

namespace interchange {

bool HasScheme(std::string_view text) {
    return HasUriScheme(text);
}

std::string ResolveAddress(std::string_view reference, std::string_view base) {
    std::string cleaned;
    for (const char c : text::TrimHtmlSpace(reference)) {
        // Inner plain spaces stay: "a\n b" becomes "a b".
        if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
    }
    return ResolveUriReference(cleaned, text::TrimHtmlSpace(base));
}

}  // namespace interchange
