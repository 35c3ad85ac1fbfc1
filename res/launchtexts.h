#pragma once
// What Connect, the double-click, Enter and the hyperlink labels tell the user about an address
// before it opens.

#include <string>

namespace res::launchtext {

inline constexpr const char* kRefusedOption =
    "This address cannot be opened: it starts with \"-\" or holds a control character.";

inline constexpr const char* kNotAnAddress =
    "This address cannot be opened: it does not start with a scheme such as \"https:\", so it "
    "would be taken for a file or a program on this computer.";

// scheme: as the address has it, in lower case, without its colon.
inline std::string AskOtherScheme(const std::string& scheme, const std::string& address) {
    return "This is not a web address: it is handed to the program this computer has for \"" +
           scheme + ":\" addresses.\n\n" + address + "\n\nOpen it?";
}

}  // namespace res::launchtext
