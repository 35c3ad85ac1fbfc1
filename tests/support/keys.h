#pragma once
// Whether a key of the store is there, asked through the registry calls.

#include <string_view>

#include "platform/registry/registry.h"

bool KeyExists(HKEY root, std::string_view path);
