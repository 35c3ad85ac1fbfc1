// The profile-file reader on any bytes, asked what shortcut files are asked (the address of
// [InternetShortcut]) and a few other lookups. What it returns must be the length of the
// value, and a value found in the file is trimmed of blanks and holds no line end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/system/profilefile.h"
#include "scratch.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void Lookup(const std::string& section, const std::string& key, const std::string& path) {
    const std::string fallback = "\t(none) ";
    std::string value = "left over";
    const DWORD length = GetPrivateProfileStringA(section, key, fallback, value, path);
    FUZZ_CHECK(length == value.size());
    if (value == fallback) return;
    FUZZ_CHECK(value.find('\n') == std::string::npos);
    if (!value.empty()) FUZZ_CHECK(!IsBlank(value.front()) && !IsBlank(value.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::ScratchPath("input.URL");
    fuzz::WriteBytes(path, data, size);
    Lookup("InternetShortcut", "URL", path);
    Lookup(" internetshortcut\t", "url ", path);
    Lookup("InternetShortcut", "IconFile", path);
    Lookup("", "", path);
    // A file that is not there gives the default.
    std::string value;
    FUZZ_CHECK(GetPrivateProfileStringA("InternetShortcut", "URL", "d", value,
                                        fuzz::ScratchPath("missing.URL")) == 1);
    FUZZ_CHECK(value == "d");
    return 0;
}
