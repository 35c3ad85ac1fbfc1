/*
 * Looks up user-visible text through one process-wide function pointer and puts numbers or pieces
 * into the result. Tr and TrN fall back to English when no translator is set or it returns an
 * empty string. Fill does not consult the translator, so a pattern has to be translated before it
 * gets there.
 */
#include "res/translation.h"

#include <vector>

namespace res {
namespace {

Translator g_translator = nullptr;

}  // namespace

void SetTranslator(Translator translator) {
    g_translator = translator;
}

std::string Tr(const std::string& english) {
    if (g_translator == nullptr || english.empty()) return english;
    std::string translated = g_translator(english.c_str(), -1);
    return translated.empty() ? english : translated;
}

std::string TrN(const char* one, const char* many, long n) {
    std::string text;
    // The key is many even when n is 1; one serves only the English fallback.
    if (g_translator != nullptr) text = g_translator(many, n);
    if (text.empty()) text = n == 1 ? one : many;
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += digits;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> pieces) {
    const std::vector<std::string_view> all(pieces);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // With two pieces, %2 gives index 1 and is replaced; %3 gives index 2 and is copied
            // unchanged.
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < all.size()) {
                out += all[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace res
