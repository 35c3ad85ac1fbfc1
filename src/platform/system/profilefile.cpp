// The profile-file reader: "[section]" lines, each followed by "key=value" lines.
//
// Rules: section and key names match ignoring ASCII case; names and values lose surrounding
// blanks (spaces and tabs); a line's "\r" before its "\n" is dropped, and a UTF-8 byte-order
// mark at the start of the file is skipped; lines may be of any length. A key line is split at
// its first "=", so a value may hold further "=" characters; lines without "=" are ignored,
// which also makes ";" comment lines harmless. A value is taken as it stands, quotes included.
// The first matching key of any section of that name wins. A file that is missing or cannot be
// read, is no regular file or is larger than kMaxProfileFileSize, a missing section or a
// missing key gives the default.

#include "platform/system/profilefile.h"

#include <string>
#include <string_view>

#include "platform/ground/strings.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

DWORD GetPrivateProfileStringA(const std::string& section, const std::string& key,
                               const std::string& defaultValue, std::string& value,
                               const std::string& path) {
    std::string text;
    ReadProfileFile(path, text);
    return GetProfileStringFromText(section, key, defaultValue, value, text);
}

OutsideFileProblem ReadProfileFile(const std::string& path, std::string& text) {
    return ReadOutsideFile(path, kMaxProfileFileSize, text);
}

DWORD GetProfileStringFromText(const std::string& section, const std::string& key,
                               const std::string& defaultValue, std::string& value,
                               std::string_view text) {
    const std::string wantedSection(Trimmed(section));
    const std::string wantedKey(Trimmed(key));
    std::string found = defaultValue;

    bool firstLine = true;
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (firstLine && line.starts_with(kByteOrderMark))
            line.remove_prefix(kByteOrderMark.size());
        firstLine = false;
        line = Trimmed(line);
        if (line.starts_with('[')) {
            const std::size_t close = line.find(']');
            const std::string_view name =
                close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
            inSection = EqualNoCase(Trimmed(name), wantedSection);
            continue;
        }
        if (!inSection) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (EqualNoCase(Trimmed(line.substr(0, equals)), wantedKey)) {
            found = Trimmed(line.substr(equals + 1));
            break;
        }
    }
    value = std::move(found);
    return static_cast<DWORD>(value.size());
}
