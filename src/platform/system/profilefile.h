#pragma once
// Reading keys of profile files (shortcut files among them).

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ground/types.h"
#include "platform/system/files.h"

// The largest profile file read: a shortcut is a few lines, and a drop must not read more.
inline constexpr std::size_t kMaxProfileFileSize = 1024 * 1024;

// Value of key in [section] of a profile file; section and key match ignoring case, names
// and values are trimmed of surrounding blanks; a missing file, section or key gives the
// default, and so does a file ReadProfileFile refuses. Returns the length of what was put in
// value.
DWORD GetPrivateProfileStringA(const std::string& section, const std::string& key,
                               const std::string& defaultValue, std::string& value,
                               const std::string& path);
// A profile file's text, read by ReadOutsideFile with kMaxProfileFileSize as its limit.
OutsideFileProblem ReadProfileFile(const std::string& path, std::string& text);
// The same lookup as GetPrivateProfileStringA in a text ReadProfileFile gave.
DWORD GetProfileStringFromText(const std::string& section, const std::string& key,
                               const std::string& defaultValue, std::string& value,
                               std::string_view text);
