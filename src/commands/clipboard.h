#pragma once
// Addresses through the clipboard: Copy Address puts the selected bookmark's address there,
// Paste Address makes a bookmark of the group on show from what another program put there.

#include <optional>
#include <string>

struct PastedLink {
    std::string url;
    std::string title;  // empty when the clipboard named none
};

// The link the clipboard's formats hold, the richest first: "text/x-moz-url" (address and
// title, UTF-16 or UTF-8), then "text/uri-list" (its first address), then "text/plain" (one
// line that starts with a scheme such as "https:"). Nothing when none holds an address.
std::optional<PastedLink> LinkFromClipboard(const std::optional<std::string>& mozUrl,
                                            const std::optional<std::string>& uriList,
                                            const std::optional<std::string>& plainText);
