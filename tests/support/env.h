#pragma once
// An environment variable set (or unset) for a scope; the old value comes back at its end.

#include <optional>
#include <string>

class ScopedEnv {
  public:
    // No value: the variable is unset for the scope.
    ScopedEnv(const char* name, std::optional<std::string> value);
    // A null value unsets the variable.
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Sets the variable again within the scope; the value restored at the end stays the first.
    void Set(const std::optional<std::string>& value) const;

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};
