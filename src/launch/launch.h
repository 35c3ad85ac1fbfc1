#pragma once
// Opening an address in the web browser.

#include <string>

#include "platform/ground/types.h"
#include "platform/registry/registry.h"

// What LaunchUrl gives for an address it refuses to hand on (access denied).
inline constexpr UINT kRefusedAddress = 5;

// More than 32 when the browser was started. An address that is not IsSafeLaunchTarget
// reaches neither the shell nor a browser: kRefusedAddress.
UINT LaunchUrl(const std::string& address, int show);
// For an address LaunchUrl would refuse: says so in a box and gives true.
bool RefuseUnsafeAddress(const std::string& address);
// The default value of root\path into out; 0 when the key opened, else the open's error code
// (out is then left as it was).
LONG ReadRegistryDefault(HKEY root, const std::string& path, std::string& out);
