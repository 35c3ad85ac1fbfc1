#pragma once
// Reading keys of profile files (shortcut files among them).

#include <string>

#include "platform/ground/types.h"

// Value of key in [section] of a profile file; section and key match ignoring case, names
// and values are trimmed of surrounding blanks; a missing file, section or key gives the
// default. Returns the length of what was put in value.
DWORD GetPrivateProfileStringA(const std::string& section, const std::string& key,
                               const std::string& defaultValue, std::string& value,
                               const std::string& path);
