#pragma once
// The folded form that Find compares texts in: letter case, accents and compatibility forms
// no longer tell texts apart, so "cafe STRASSE" is a part of "Café Straße" once both are folded.

#include <string>
#include <string_view>

namespace vmfind {

// Folds the bytes of a text for searching; the result is always valid UTF-8.
// A text that is valid UTF-8 is read as UTF-8; any other text is read as Windows-1252, the way
// the window shows it, with the five bytes Windows-1252 leaves unassigned read as the C1
// control characters of the same value. Either way no byte is dropped unread: every one
// becomes a character, and the characters are then folded by utf8proc with
//   COMPAT     compatibility decomposition: "ﬁ" is "fi", "①" is "1", a no-break space a space
//   DECOMPOSE  decomposed output, so the start of a Hangul syllable is a part of the syllable
//   CASEFOLD   full case folding: "ß" and "ẞ" are "ss", "İ" is "i" with its dot stripped
//   STRIPMARK  every combining mark removed (accents, but also the vowel signs of Indic
//              scripts, which only makes such texts match a little more loosely)
//   IGNORE     default ignorable characters removed (soft hyphens, zero-width spaces)
//   LUMP       look-alike punctuation made ASCII ("’" is "'", "–" is "-", every space " ")
//   STABLE     the stable forms of the Unicode versioning policy.
// Line ends, tabs and other control characters are kept as they are (no NLF or STRIPCC
// option): a query word never holds white space, so they cannot be part of a match anyway.
std::string FoldForSearch(std::string_view text);

}  // namespace vmfind
