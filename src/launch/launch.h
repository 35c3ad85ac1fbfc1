#pragma once
// Opening an address in the web browser.

#include <string>

#include "platform/registry/registry.h"
#include "platform/ground/types.h"

// More than 32 when the browser was started.
UINT LaunchUrl(const std::string& address, int show);
// The default value of root\path into out; 0 when the key opened, else the open's error code
// (out is then left as it was).
LONG ReadRegistryDefault(HKEY root, const std::string& path, std::string& out);
