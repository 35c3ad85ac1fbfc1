/*
 * Saves a variable's value, changes it, and puts the saved state back on destruction.
 */
#include "support/env.h"

#include <cstdlib>
#include <utility>

namespace {
std::optional<std::string> Current(const char* name) {
    // Copied, since a later setenv may invalidate getenv's pointer.
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
}
}  // namespace

// Keeps only the pointer to the name, which must outlive the object.
ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value)
    : m_name(name), m_old(Current(name)) {
    Set(value);
}

ScopedEnv::ScopedEnv(const char* name, const char* value)
    : ScopedEnv(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt) {}

ScopedEnv::~ScopedEnv() {
    Set(m_old);
}

void ScopedEnv::Set(const std::optional<std::string>& value) const {
    if (value) {
        ::setenv(m_name, value->c_str(), 1);
    } else {
        ::unsetenv(m_name);
    }
}
