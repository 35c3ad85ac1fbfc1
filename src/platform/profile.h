#pragma once
// The application's profile settings, kept as REG_DWORD values below
// HKEY_CURRENT_USER\Software\<company>\Vellumark\<section>.

#include <string>

#include "platform/types.h"

void SetRegistryKey(const std::string& company);
UINT GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value);
// Back to the process-start state: no company key set.
void ResetProfile();
