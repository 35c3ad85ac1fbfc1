#pragma once
// What Connect, the double-click, Enter and the hyperlink labels tell the user about an address
// before it opens.

#include <string>

#include "res/translation.h"

namespace res::launchtext {

inline constexpr const char* kRefusedOption =
    "This address cannot be opened: it starts with \"-\" or holds a control character.";

inline constexpr const char* kNotAnAddress =
    "This address cannot be opened: it does not start with a scheme such as \"https:\", so it "
    "would be taken for a file or a program on this computer.";

inline constexpr const char* kNoBrowser = "No browser detected.";
inline constexpr const char* kNothingSelected = "Nothing is selected -- cannot connect!";

// Why a hyperlink label could not open its address, by the code the opener returned; nullptr
// for a code without a text of its own.
inline const char* LaunchError(unsigned code) {
    switch (code) {
        case 0:
            return "The operating system is out\nof memory or resources.";
        case 2:
            return "The specified file was not found.";
        case 3:
            return "The specified path was not found.";
        case 5:
            return "The operating system denied\naccess to the specified file.";
        case 8:
            return "There was not enough memory to complete the operation.";
        case 11:
            return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
        case 26:
            return "A sharing violation occurred. ";
        case 27:
            return "The filename association is\nincomplete or invalid.";
        case 28:
            return "The DDE transaction could not\nbe completed because the request timed out.";
        case 29:
            return "The DDE transaction failed.";
        case 30:
            return "The DDE transaction could not\nbe completed because other DDE "
                   "transactions\nwere being processed.";
        case 31:
            return "There is no application associated\nwith the given filename extension.";
        case 32:
            return "The specified dynamic-link library was not found.";
        default:
            return nullptr;
    }
}
inline std::string HyperlinkFailed(unsigned code) {
    if (const char* known = LaunchError(code)) {
        return Fill(Tr("Unable to open hyperlink:\n\n%1"), {Tr(known)});
    }
    return Fill(
        Tr("Unable to open hyperlink:\n\n%1"),
        {Fill(Tr("Unknown Error (%1) occurred."), {std::to_string(static_cast<int>(code))})});
}

// scheme: as the address has it, in lower case, without its colon.
inline std::string AskOtherScheme(const std::string& scheme, const std::string& address) {
    return Fill(Tr("This is not a web address: it is handed to the program this computer has for "
                   "\"%1:\" addresses.\n\n%2\n\nOpen it?"),
                {scheme, address});
}

}  // namespace res::launchtext
