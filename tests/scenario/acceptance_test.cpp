// The acceptance cases: each NAME.script in tests/data/scenario runs through the real tool in a
// fresh folder (after the arguments in NAME.args, if there is one), and its output must be
// NAME.expected byte for byte. A NAME.cases table holds a family of cases that share most of
// their script: each row fills the table's holes and gives its own expected output, and runs as
// NAME_ROW. A case that needs more than a script stays in C++ below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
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

// One run of the tool and the output it must print.
struct Case {
    std::string name;
    std::string script;
    std::string expected;
    std::string problem;  // what is wrong with the case's files; empty when they read
    std::vector<std::string> args;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A table's text: the script, in which a line "@HOLE" stands for the lines each row gives it
// (none when the row gives none); then the rows, each "@case ROW", then "@HOLE" and its lines
// for each hole it fills, then "@expected" and its output lines. In the rows, blank lines and
// "#" comments are for the reader; no script statement or output line starts with "@".
std::vector<Case> TableCases(const std::string& table, const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    auto line = lines.begin();
    std::vector<std::string> script;
    std::set<std::string> holes;
    for (; line != lines.end() && line->rfind("@case ", 0) != 0; ++line) {
        if (line->rfind('@', 0) == 0) holes.insert(line->substr(1));
        script.push_back(*line);
    }
    while (!script.empty() && script.back().empty()) script.pop_back();
    std::vector<Case> cases;
    if (line == lines.end()) return {Case{table, "", "", "the table has no @case", {}}};
    while (line != lines.end()) {
        const std::string row = line->substr(6);
        Case c{table + "_" + row, "", "", "", {}};
        if (row.empty() || !std::all_of(row.begin(), row.end(),
                                        [](unsigned char ch) { return std::isalnum(ch) != 0; })) {
            c.problem = "the row name \"" + row + "\" is not letters and digits";
        }
        std::map<std::string, std::string> filled;
        std::string* block = nullptr;
        bool expected = false;
        for (++line; line != lines.end() && line->rfind("@case ", 0) != 0; ++line) {
            if (line->empty() || line->front() == '#') continue;
            if (*line == "@expected") {
                expected = true;
                block = &c.expected;
            } else if (line->front() == '@') {
                const std::string hole = line->substr(1);
                if (holes.count(hole) == 0) c.problem = "no hole @" + hole + " in the script";
                if (expected) c.problem = "@" + hole + " after @expected";
                block = &filled[hole];
            } else if (block == nullptr) {
                c.problem = "a line outside any hole: " + *line;
            } else {
                *block += *line + "\n";
            }
        }
        if (!expected) c.problem = "the row has no @expected";
        for (const std::string& s : script) {
            c.script += s.rfind('@', 0) == 0 ? filled[s.substr(1)] : s + "\n";
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

// The arguments in BASE.args, which a table's rows share.
std::vector<std::string> ArgsOf(const std::string& base) {
    const std::string argsFile = kCases + "/" + base + ".args";
    return FileExists(argsFile) ? Words(ReadFileBytes(argsFile)) : std::vector<std::string>{};
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const std::string& name : CaseNames(".script")) {
        const std::string base = kCases + "/" + name;
        cases.push_back({name, ReadFileBytes(base + ".script"), ReadFileBytes(base + ".expected"),
                         "", ArgsOf(name)});
    }
    for (const std::string& table : CaseNames(".cases")) {
        for (Case& c : TableCases(table, ReadFileBytes(kCases + "/" + table + ".cases"))) {
            c.args = ArgsOf(table);
            cases.push_back(std::move(c));
        }
    }
    return cases;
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

class Acceptance : public ::testing::TestWithParam<Case> {};

TEST_P(Acceptance, PrintsTheExpectedOutput) {
    const Case& c = GetParam();
    ASSERT_EQ(c.problem, "") << c.name;
    Sandbox box;
    const ToolResult r = box.Run(c.script, c.args);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_TRUE(r.out == c.expected) << "case " << c.name << ", expected (-) and printed (+):\n"
                                     << LineDiff(c.expected, r.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, Acceptance, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

TEST(AcceptanceCases, EveryScriptHasItsExpectedOutputAndNoOutputIsLeftOver) {
    EXPECT_EQ(CaseNames(".script"), CaseNames(".expected"));
    for (const std::string& name : CaseNames(".args")) {
        EXPECT_TRUE(FileExists(kCases + "/" + name + ".script") ||
                    FileExists(kCases + "/" + name + ".cases"))
            << name << ".args has no script and no table";
    }
}

TEST(AcceptanceCases, ATableRowFillsItsHolesAndLeavesTheOthersEmpty) {
    const std::vector<Case> cases = TableCases("T",
                                               "# shared\n"
                                               "@before\n"
                                               "start\n"
                                               "@steps\n"
                                               "dump\n"
                                               "\n"
                                               "@case Both\n"
                                               "@steps\n"
                                               "command 1\n"
                                               "command 2\n"
                                               "@before\n"
                                               "clock 5\n"
                                               "@expected\n"
                                               "{\"a\":1}\n"
                                               "\n"
                                               "# a comment between the rows\n"
                                               "@case None\n"
                                               "@expected\n");
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].name, "T_Both");
    EXPECT_EQ(cases[0].script, "# shared\nclock 5\nstart\ncommand 1\ncommand 2\ndump\n");
    EXPECT_EQ(cases[0].expected, "{\"a\":1}\n");
    EXPECT_EQ(cases[0].problem, "");
    EXPECT_EQ(cases[1].name, "T_None");
    EXPECT_EQ(cases[1].script, "# shared\nstart\ndump\n");
    EXPECT_EQ(cases[1].expected, "");
    EXPECT_EQ(cases[1].problem, "");
}

TEST(AcceptanceCases, ATableThatDoesNotReadNamesItsFault) {
    const struct {
        std::string text;
        std::string problem;
    } tables[] = {
        {"start\n", "the table has no @case"},
        {"start\n@case A\ncommand 1\n@expected\n", "a line outside any hole: command 1"},
        {"start\n@case A\n@steps\ncommand 1\n@expected\n", "no hole @steps in the script"},
        {"@steps\n@case A\n@expected\n@steps\n", "@steps after @expected"},
        {"@steps\n@case A\n@steps\ncommand 1\n", "the row has no @expected"},
        {"start\n@case A_1\n@expected\n", "the row name \"A_1\" is not letters and digits"},
    };
    for (const auto& t : tables) {
        const std::vector<Case> cases = TableCases("T", t.text);
        ASSERT_EQ(cases.size(), 1u) << t.text;
        EXPECT_EQ(cases[0].problem, t.problem) << t.text;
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
