#pragma once
// The hook through which every text a user sees is translated. The texts of res/ are the
// English originals and the keys of the translations: a plain text is looked up whole where it
// is shown (by the window's host and the command line); a text composed from pieces is a
// template ("... %1 ...", "%n bookmarks") translated here before the pieces are put in. Without
// a translator (the headless host, the C or an English locale) every text stays English.

#include <initializer_list>
#include <string>
#include <string_view>

namespace res {

// The host's translator: the translation of english, or "" when it has none. n picks the
// plural form of a text with %n (the %n itself is left in); it is -1 for any other text.
using Translator = std::string (*)(const char* english, long n);
void SetTranslator(Translator translator);

// The translation of english, or english itself.
std::string Tr(const std::string& english);
// A text that shows a number: in English one when n is 1, many otherwise; translated by the
// plural forms of many's language. %n becomes n, in digits.
std::string TrN(const char* one, const char* many, long n);
// The template with %1...%9 replaced by the pieces, in one pass: a piece that holds "%2"
// stays as it is. A %DIGIT without a piece stays too.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> pieces);

}  // namespace res
