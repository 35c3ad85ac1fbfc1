// The command-line splitter on any text. Each word it gives, written back in single quotes
// and joined by blanks, must split into the same words again; and a command line composed of
// a template and a target must run the template's words and then the target, unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/launch.h"
#include "scratch.h"

namespace {

// The word in single quotes; a quote of its own closes them, is escaped and reopens them.
std::string SingleQuoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> words = SplitCommandLine(text);

    std::string quoted;
    for (const std::string& word : words) {
        if (!quoted.empty()) quoted += ' ';
        quoted += SingleQuoted(word);
    }
    FUZZ_CHECK(SplitCommandLine(quoted) == words);

    // The first line is the template, the rest the target.
    const std::size_t cut = text.find('\n');
    const std::string commandTemplate = text.substr(0, cut);
    const std::string target = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    const std::vector<std::string> templateWords = SplitCommandLine(commandTemplate);
    {
        const ComposedCommandLine composed(commandTemplate, target);
        FUZZ_CHECK(composed.Text() == commandTemplate + " " + target);
        std::vector<std::string> expected = templateWords;
        if (!expected.empty()) expected.push_back(target);
        FUZZ_CHECK(composed.Words() == expected);
    }
    return 0;
}
