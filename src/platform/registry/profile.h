#pragma once
// The application's profile settings on the registry, as the framework keeps them once the
// company key is set: REG_DWORD values under
// HKEY_CURRENT_USER\Software\<company>\Vellumark\<section>. The application name is fixed.

#include <string>

#include "platform/ground/types.h"

inline constexpr const char* kProfileAppName = "Vellumark";

// Names the company key ("Tarvossen" for the program); from here on the profile lives in the
// registry. An empty name means no company key.
void SetRegistryKey(const std::string& company);
// The REG_DWORD value `entry` of the section, or defaultValue when there is no company key,
// no such value, or a value of another type or size. Nothing is created by reading.
UINT GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
// Writes value as a REG_DWORD (its 32-bit pattern), creating the keys on the way. FALSE when
// there is no company key or the registry refused.
BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value);
// The REG_SZ value `entry` of the section as its bytes (without the terminating zero), or
// defaultValue when there is none or it is of another type.
std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue = {});
// Writes value as a REG_SZ, creating the keys on the way; FALSE as WriteProfileInt.
BOOL WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value);
// Back to the process-start value: no company key set.
void ResetProfile();
// "Software\<company>\Vellumark\<section>", or "" when no company key is set.
std::string ProfileSectionPath(const std::string& section);
