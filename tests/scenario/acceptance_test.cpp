// The acceptance cases: each NAME.script in tests/data/scenario runs through the real tool in a
// fresh folder (after the arguments in NAME.args, if there is one), and its output must be
// NAME.expected byte for byte. A case that needs more than a script stays in C++ below.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"

namespace {

const std::string kCases = VM_TEST_DATA "/scenario";

std::vector<std::string> CaseNames(const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kCases)) {
        if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines both share unmarked, the expected ones alone with "-", the actual ones with "+".
std::string LineDiff(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = Lines(expected);
    const std::vector<std::string> b = Lines(actual);
    // common[i][j]: the longest common run of lines of a[i..] and b[j..].
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string diff;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            diff += "  " + a[i++] + "\n";
            ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            diff += "- " + a[i++] + "\n";
        } else {
            diff += "+ " + b[j++] + "\n";
        }
    }
    if (!expected.empty() && expected.back() != '\n')
        diff += "(the expected output has no final line feed)\n";
    if (!actual.empty() && actual.back() != '\n') diff += "(the output has no final line feed)\n";
    return diff;
}

class Acceptance : public ::testing::TestWithParam<std::string> {};

TEST_P(Acceptance, PrintsTheExpectedOutput) {
    const std::string base = kCases + "/" + GetParam();
    const std::string argsFile = base + ".args";
    const std::vector<std::string> args =
        FileExists(argsFile) ? Words(ReadFileBytes(argsFile)) : std::vector<std::string>{};
    Sandbox box;
    const ToolResult r = box.Run(ReadFileBytes(base + ".script"), args);
    EXPECT_EQ(r.status, 0) << GetParam() << ": " << r.err;
    EXPECT_EQ(r.err, "") << GetParam();
    const std::string expected = ReadFileBytes(base + ".expected");
    EXPECT_TRUE(r.out == expected) << "case " << GetParam() << ", expected (-) and printed (+):\n"
                                   << LineDiff(expected, r.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, Acceptance, ::testing::ValuesIn(CaseNames(".script")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

TEST(AcceptanceCases, EveryScriptHasItsExpectedOutputAndNoOutputIsLeftOver) {
    EXPECT_EQ(CaseNames(".script"), CaseNames(".expected"));
    for (const std::string& name : CaseNames(".args")) {
        EXPECT_TRUE(FileExists(kCases + "/" + name + ".script")) << name << ".args has no script";
    }
}

TEST(AcceptanceCases, TheDiffShowsWhatIsMissingAndWhatCameInstead) {
    EXPECT_EQ(LineDiff("a\nb\nc\n", "a\nx\nc\n"), "  a\n- b\n+ x\n  c\n");
    EXPECT_EQ(LineDiff("a\n", "a\nb"), "  a\n+ b\n(the output has no final line feed)\n");
}

// --- cases that need more than a script -------------------------------------------------------

const std::string kStoreHead = R"({"store":{"HKCU\\Software":{},"HKCU\\Software\\Tarvossen":{},)"
                               R"("HKCU\\Software\\Tarvossen\\Vellumark":{},)";

// The file's place is taken by a folder, which no script can make, and the error names the
// folder's whole path, which is the sandbox's own.
TEST(AcceptanceWindow, ADefaultSetFileThatCannotBeWrittenLeavesTheSettingsUnwritten) {
    Sandbox box;
    // A folder in the file's place cannot be replaced by the export.
    std::filesystem::create_directory(box.InCwd("default.VLM"));
    const ToolResult r = box.Run(
        "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\News\" \"B\" \"http://b/\"\n"
        "reg set-dword HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\Settings\" \"Auto Export\" 1\n"
        "reg set-dword HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\Settings\" \"View Mode\" 2\n"
        "start\n"
        "command 32779\n"
        "command 32800\n"
        "answer dialog 131 1007=\"Z\" ok\n"
        "command 32774\n"
        "close\n"
        "dump-store\n");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 4u) << r.out;
    EXPECT_EQ(r.lines[0], R"({"event":"dialog","id":131})");
    EXPECT_EQ(r.lines[1], R"({"event":"file-error","text":"Access to )" + box.InCwd("default.VLM") +
                              R"( was denied."})");
    EXPECT_EQ(r.lines[2], R"({"event":"exit"})");
    // The store got the new group; the settings are as they were before the run.
    EXPECT_EQ(
        r.lines[3],
        kStoreHead +
            R"("HKCU\\Software\\Tarvossen\\Vellumark\\Settings":{"Auto Export":1,"View Mode":2},)"
            R"("HKCU\\Software\\Tarvossen\\Vellumark\\URLs":{},)"
            R"("HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\News":{"B":"http://b/"},)"
            R"("HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\Z":{}}})");
}

}  // namespace
