// The text file line reader on any bytes: the lines it gives, each followed by the end it
// lost ("\n", or "\r\n" with the "\r" dropped), must make up the file exactly. The same bytes
// written as text and read back must give them again, line by line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/textfile.h"
#include "scratch.h"

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    CStdioFile file(path, CStdioFile::modeRead | CStdioFile::typeText);
    std::string line;
    while (file.ReadString(line)) lines.push_back(line);
    // Reading on at the end keeps giving the end.
    FUZZ_CHECK(!file.ReadString(line));
    file.Close();
    return lines;
}

void CheckLinesMakeUp(const std::vector<std::string>& lines, std::string_view bytes) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        FUZZ_CHECK(bytes.substr(at, line.size()) == line);
        at += line.size();
        if (at == bytes.size()) {
            FUZZ_CHECK(i + 1 == lines.size());
            break;
        }
        if (bytes[at] == '\n') {
            at += 1;
        } else {
            FUZZ_CHECK(bytes.substr(at, 2) == "\r\n");
            at += 2;
        }
    }
    FUZZ_CHECK(at == bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string input = fuzz::ScratchPath("input.txt");
    fuzz::WriteBytes(input, data, size);
    CheckLinesMakeUp(ReadLines(input), bytes);

    const std::string written = fuzz::ScratchPath("written.txt");
    {
        CStdioFile file(written,
                        CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
        file.WriteString(bytes);
        file.Close();
    }
    const std::vector<std::string> lines = ReadLines(written);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    if (!bytes.empty() && bytes.back() == '\n') joined += '\n';
    FUZZ_CHECK(joined == bytes);
    return 0;
}
