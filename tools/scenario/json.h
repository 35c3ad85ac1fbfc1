#pragma once
// JSON text for the tool's output lines. Texts are bytes: every byte of 0x80 and above is
// written as \u0080 to \u00FF, so a reader gets back exactly the bytes the program held.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// The bytes as a JSON string literal, quotes included.
std::string JsonString(std::string_view bytes);
std::string JsonStringArray(const std::vector<std::string>& texts);
std::string JsonNumberArray(const std::vector<std::uint32_t>& numbers);

// Builds one JSON object member by member, in the order they are added.
class JsonObject {
  public:
    JsonObject& String(std::string_view name, std::string_view bytes);
    JsonObject& Number(std::string_view name, std::int64_t number);
    JsonObject& Bool(std::string_view name, bool value);
    JsonObject& Null(std::string_view name);
    // A member whose value is JSON text already.
    JsonObject& Raw(std::string_view name, std::string_view json);
    std::string Text() const { return "{" + m_members + "}"; }

  private:
    void Name(std::string_view name);
    std::string m_members;
};

}  // namespace scenario
