// PLACEHOLDER: replaced by the profile-file reader.
#include "platform/shell.h"
DWORD GetPrivateProfileStringA(const std::string&, const std::string&, const std::string& defaultValue,
                               std::string& value, const std::string&) {
    value = defaultValue;
    return static_cast<DWORD>(value.size());
}
