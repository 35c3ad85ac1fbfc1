#pragma once
// Opening an address in the web browser.

#include <string>
#include <string_view>

#include "platform/ground/types.h"
#include "platform/registry/registry.h"

// What LaunchUrl gives for an address it refuses to hand on (access denied).
inline constexpr UINT kRefusedAddress = 5;

// More than 32 when the browser was started. An address that is not IsSafeLaunchTarget
// reaches neither the shell nor a browser: kRefusedAddress.
UINT LaunchUrl(const std::string& address, int show);
// What an address is before it may open: a web address (http, https, ftp, mailto) opens at
// once; one of another scheme (javascript:, file:, ssh:...) only after a question; one that
// LaunchUrl refuses (an option, a control character) or that has no scheme (a path, a program's
// name) never. Blanks before the scheme are passed over.
enum class AddressKind { web, otherScheme, unsafe, notAnAddress };
struct AddressCheck {
    AddressKind kind;
    std::string scheme;  // in lower case, without the colon; empty without one
};
AddressCheck CheckAddress(std::string_view address);
// Gives true when the address is not to be opened: one that is unsafe or no address is refused
// in a box saying why; for one of another scheme an OK/Cancel box names the scheme first, and
// Cancel gives true. A web address passes without a box.
bool RefuseUnsafeAddress(const std::string& address);
// The default value of root\path into out; 0 when the key opened, else the open's error code
// (out is then left as it was).
LONG ReadRegistryDefault(HKEY root, const std::string& path, std::string& out);
