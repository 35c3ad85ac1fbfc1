#pragma once
// Inside the library: the JSON readers over a document already parsed, so that Extract Links
// parses a file once to tell its format and read it.

#include <nlohmann/json.hpp>
#include <string_view>

#include "interchange/links.h"

namespace interchange::jsonformat {

// The document of the bytes, or a discarded value when they are not JSON or nest deeper than
// kMaxJsonNesting.
nlohmann::json Parse(std::string_view bytes);

bool IsFirefoxBackup(const nlohmann::json& document);
bool IsFalkon(const nlohmann::json& document);
bool IsVellumark(const nlohmann::json& document);
bool IsPinboard(const nlohmann::json& document);

LinkSet FirefoxBackup(const nlohmann::json& document);
LinkSet Falkon(const nlohmann::json& document);
LinkSet Pinboard(const nlohmann::json& document);
LinkSet Vellumark(const nlohmann::json& document);

// A string member, or empty when it is missing or of another type.
std::string StringField(const nlohmann::json& node, const char* key);
// A whole-number member, or 0.
std::int64_t NumberField(const nlohmann::json& node, const char* key);

}  // namespace interchange::jsonformat
