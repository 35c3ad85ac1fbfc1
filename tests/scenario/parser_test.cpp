// The script language: texts and their escapes, comments and blank lines, and the lines the
// tool refuses with exit status 2 and the line's number.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"

namespace {

// Each backslash is doubled for C++, so the script itself holds `\"`, `\\`, `\n`, `\r`, `\t` and
// `\xHH`. `\x41` must come out as the byte A, and `\xfF` shows that the hexadecimal digits may mix
// cases.
TEST(ScenarioParser, TextsTakeEveryEscape) {
    Sandbox box;
    const ToolResult r = box.Run(
        "file write \"e.bin\" \"q\\\"b\\\\s\\nn\\rr\\tt\\x41\\x00\\xfF\\x7e end\"\n"
        "dump-file \"e.bin\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The NUL is added as a counted string because a plain literal would end there when converted
    // to std::string. The `\xFF` is followed by `~`, which is no hexadecimal digit, so the C++
    // escape stops after two digits.
    EXPECT_EQ(ReadFileBytes(box.InCwd("e.bin")), std::string("q\"b\\s\nn\rr\tt"
                                                             "A") +
                                                     std::string(1, '\0') + "\xFF~ end");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], R"({"file":"e.bin","bytes":"q\"b\\s\nn\rr\tt)"
                          R"(A\u0000\u00FF~ end"})");
}

// Between quotes a `#` starts no comment, blanks at both ends stay, and a raw tab or the raw byte
// 0xE9 reaches the file unchanged.
TEST(ScenarioParser, TextsKeepBlanksHashesAndRawBytes) {
    Sandbox box;
    const ToolResult r = box.Run("file write \"a # b.txt\" \"  x\ty # z \xE9 \"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(box.InCwd("a # b.txt")), "  x\ty # z \xE9 ");
}

TEST(ScenarioParser, CommentsBlankLinesIndentsAndCarriageReturnsAreSkipped) {
    Sandbox box;
    // Three of the seven lines are statements. The fifth has its `#` directly behind the closing
    // quote, which is accepted although a letter in that place is refused (see the bad line
    // `dump-file "a"b`).
    const ToolResult r = box.Run(
        "# a comment line\n"
        "\n"
        "   \t  \n"
        "   dump-file \"none\"   # a comment after a statement\r\n"
        "\tdump-file\t\"none\"#right behind\n"
        "#dump\n"
        "dump-file \"none\"");  // the last line needs no line feed
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string none = R"({"file":"none","bytes":null})";
    EXPECT_EQ(r.lines, (std::vector<std::string>{none, none, none}));
}

TEST(ScenarioParser, AnEmptyScriptPrintsNothing) {
    Sandbox box;
    const ToolResult r = box.Run("");
    // No `start` ran, so there is no run to close and not even an exit event is printed.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(ScenarioParser, DialogFieldsTakeTextsWithBlanks) {
    Sandbox box;
    const ToolResult r = box.Run(
        "start\n"
        "answer dialog 131 1007=\"Daily News\" ok\n"
        "command 32774\n"
        "answer dialog 138 1007=\"A \\\"quoted\\\" name\" 1012=\"http://a.example/?q=1\" ok\n"
        "command 32787\n"
        "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Two first-run boxes, dialogs 131 and 138, the dump and the closing exit make six lines,
    // which puts the state at index 4.
    ASSERT_EQ(r.lines.size(), 6u) << r.out;
    const std::string& state = r.lines[4];
    EXPECT_NE(state.find(R"("groups":["Daily News"])"), std::string::npos) << state;
    EXPECT_NE(state.find(R"({"name":"A \"quoted\" name","url":"http://a.example/?q=1",)"
                         R"("group":"Daily News"})"),
              std::string::npos)
        << state;
}

TEST(ScenarioParser, IdsMayBeHexadecimal) {
    Sandbox box;
    // In decimal these are 16, 32806, 131, 1007, 32774 and 0, and the prefix may be `0x` or `0X`.
    // The dialog answer stands before the command because it must be waiting when the dialog
    // opens; the menu answer is never used and prints nothing.
    const ToolResult r = box.Run(
        "start\nsyscommand 0x10\ntooltip 0x8026\nanswer dialog 0x83 0x3EF=\"Hex\" ok\n"
        "command 0X8006\nanswer menu 0x0\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 7u) << r.out;
    EXPECT_EQ(r.lines[2], R"({"event":"dialog","id":100})");
    EXPECT_EQ(r.lines[3], R"({"event":"tooltip","id":32806,"text":"Save group as HTML"})");
    EXPECT_EQ(r.lines[4], R"({"event":"dialog","id":131})");
    EXPECT_NE(r.lines[5].find(R"("groups":["Hex"])"), std::string::npos) << r.lines[5];
}

struct BadLine {
    // Holds no line feed: the test adds it, and one inside would shift the line numbers.
    const char* line;
    const char* reason;  // a part of the message after "line 4: "
};

// So a failure and the test list show the line, not the struct's bytes.
void PrintTo(const BadLine& bad, std::ostream* os) {
    *os << '"' << bad.line << '"';
}

class ScenarioBadLine : public testing::TestWithParam<BadLine> {};

// The line itself as the case's name, e.g. "07_command_abc", so a failure names its line.
std::string BadLineName(const testing::TestParamInfo<BadLine>& info) {
    // The index keeps names unique where the letters alone would not: `command -5` and `command
    // +5` both turn into `_command_5`.
    std::string name = (info.index < 10 ? "0" : "") + std::to_string(info.index);
    bool gap = true;
    // A stretch of other characters becomes one underscore, written when the next letter or digit
    // arrives, so none trails at the end. `answer dialog 131 ="x" ok` gives
    // `_answer_dialog_131_x_ok`.
    for (const char* c = info.param.line; *c != '\0'; ++c) {
        // std::isalnum is undefined for negative values other than EOF, which a plain char may
        // hold.
        const auto byte = static_cast<unsigned char>(*c);
        if (std::isalnum(byte) != 0) {
            if (gap) name += '_';
            name += *c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

// Three good lines before the bad one: their output is there, nothing after it runs.
TEST_P(ScenarioBadLine, StopsWithStatusTwoAndTheLineNumber) {
    Sandbox box;
    const ToolResult r =
        box.Run(std::string("dump-file \"x\"\n\n# comment\n") + GetParam().line + "\ndump\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.lines, (std::vector<std::string>{R"({"file":"x","bytes":null})"}));
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // a prefix.
    EXPECT_EQ(r.err.rfind("line 4: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
}

// The order here sets the index in each case's name, so a case put in the middle renames those
// after it. Number limits sit just past the range: 4294967296 and 0x100000000 are 2^32, 2147483648
// is one too many for a menu coordinate, and -2147483649 one too low for a DWORD. Hexadecimal
// works for ids but is refused for sizes and DWORD values.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioBadLine,
    testing::Values(
        BadLine{"frobnicate", "unknown statement \"frobnicate\""},
        BadLine{"Dump", "unknown statement"}, BadLine{"\"dump\"", "begins with its name"},
        BadLine{"dump now", "use: dump"}, BadLine{"start 1", "use: start"},
        BadLine{"command", "use: command ID"}, BadLine{"command 1 2", "use: command ID"},
        BadLine{"command abc", "bad number \"abc\""}, BadLine{"command -5", "bad number"},
        BadLine{"command 0x", "bad number"}, BadLine{"command 0x1g", "bad number"},
        BadLine{"command 0x100000000", "bad number"}, BadLine{"size 0x10 10", "bad number"},
        BadLine{"reg set-dword HKCU \"A\" \"n\" 0x10", "bad number"},
        BadLine{"command +5", "bad number"}, BadLine{"command 4294967296", "bad number"},
        BadLine{"tooltip 12a", "bad number"}, BadLine{"select-row -1", "bad number"},
        BadLine{"select-row", "select-row N|none"}, BadLine{"double-click-row none", "bad number"},
        BadLine{"size 100", "use: size W H"}, BadLine{"size -1 5", "bad number"},
        BadLine{"context-menu 1 x", "bad number"},
        BadLine{"context-menu 1 2147483648", "bad number"},
        BadLine{"select-group News", "double quotes"}, BadLine{"drop", "drop \"PATH\""},
        BadLine{"drop \"a\" b", "double quotes"},
        BadLine{"drop-data", "drop-data \"MIME\" \"BYTES\""},
        BadLine{"drop-data \"text/plain\"", "drop-data \"MIME\" \"BYTES\""},
        BadLine{"drop-data \"a\" \"b\" \"c\"", "drop-data \"MIME\" \"BYTES\""},
        BadLine{"drop-data text/plain \"x\"", "double quotes"},
        BadLine{"key space", "key enter|escape"}, BadLine{"key", "key enter|escape"},
        BadLine{"answer", "answer message"}, BadLine{"answer message maybe", "ok|cancel"},
        BadLine{"answer message", "ok|cancel"},
        BadLine{"answer question ok", "answer message|dialog|file|menu"},
        BadLine{"answer file x.txt", "double quotes"}, BadLine{"answer menu later", "bad number"},
        BadLine{"answer dialog 131", "ok|cancel"},
        BadLine{"answer dialog 131 1007=\"x\"", "ok|cancel"},
        BadLine{"answer dialog 131 1007=x ok", "ok|cancel"},
        BadLine{"answer dialog 131 id=\"x\" ok", "bad control id"},
        BadLine{"answer dialog 131 =\"x\" ok", "quote inside"},
        BadLine{"answer dialog x ok", "bad number"},
        BadLine{"answer dialog 146 select ok", "ok|cancel"},
        BadLine{"answer dialog 146 select first ok", "bad number"},
        BadLine{"answer dialog 147 check 0 ok", "ok|cancel"},
        BadLine{"answer dialog 147 check 0 2 ok", "ok|cancel"},
        BadLine{"answer dialog 147 check -1 1 ok", "bad number"},
        BadLine{"answer dialog 146 double-click none ok", "bad number"},
        BadLine{"answer dialog 146 dump 1000=x ok", "ok|cancel"},
        BadLine{"answer dialog 146 show ok", "ok|cancel"},
        BadLine{"reg set HKCU \"A\" \"n\"", "reg set ROOT"},
        BadLine{"reg set HKEY_CURRENT_USER \"A\" \"n\" \"d\"", "unknown root"},
        BadLine{"reg set hkcu \"A\" \"n\" \"d\"", "unknown root"},
        BadLine{"reg set HKCU \"\" \"n\" \"d\"", "key below the root"},
        BadLine{"reg set-dword HKCU \"A\" \"n\" 4294967296", "bad number"},
        BadLine{"reg set-dword HKCU \"A\" \"n\" -2147483649", "bad number"},
        BadLine{"reg set-dword HKCU \"A\" \"n\" \"1\"", "reg set-dword"},
        BadLine{"reg delete HKCU", "reg delete ROOT"}, BadLine{"reg remove HKCU \"A\"", "reg "},
        BadLine{"shell-result open", "shell-result open|exec N"},
        BadLine{"shell-result launch 2", "open|exec"}, BadLine{"file write \"a\"", "file write"},
        BadLine{"file read \"a\" \"b\"", "file write"}, BadLine{"dump-file", "dump-file \"PATH\""},
        BadLine{"clipboard \"text/plain\"", "clipboard \"MIME\" \"BYTES\"|clear"},
        BadLine{"clipboard text/plain \"x\"", "double quotes"},
        BadLine{"clipboard clear now", "clipboard \"MIME\" \"BYTES\"|clear"},
        BadLine{"dump-file \"unterminated", "closing quote"},
        BadLine{"dump-file \"ends in a backslash\\", "closing quote"},
        BadLine{"dump-file \"a\\q\"", "unknown escape \\q"},
        BadLine{"dump-file \"a\\x4\"", "two hexadecimal digits"},
        BadLine{"dump-file \"a\\xg0\"", "two hexadecimal digits"},
        BadLine{"dump-file \"a\"b", "right after a closing quote"},
        BadLine{"dump-file a\"b\"", "quote inside"}, BadLine{"start links.VLM", "double quotes"},
        BadLine{"hand-over", "use: hand-over \"REQUEST\""},
        BadLine{"hand-over /tmp/a.VLM", "double quotes"},
        BadLine{"answer dialog 155 press ok", "answer dialog ID"},
        BadLine{"answer dialog 155 press x ok", "bad number"}),
    BadLineName);

TEST(ScenarioParser, ABadLineInsideARunStopsWithoutClosingIt) {
    Sandbox box;
    // The third line is refused while the run is still open, and the store is a file so that a
    // second tool run can look at what was left behind.
    const ToolResult r =
        box.Run("start\ncommand 32776\nclose please\n", {"--store", box.StorePath()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("line 3: ", 0), 0u) << r.err;
    // The two first-run boxes, and no exit: the window was not closed, nothing was saved.
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_EQ(r.lines[1], kFirstRunEvents[1]);
    // A run that closes writes its settings below HKCU, so an empty store proves that no closing
    // save took place.
    const ToolResult after = box.Run("dump-store\n", {"--store", box.StorePath()});
    EXPECT_EQ(after.lines, (std::vector<std::string>{R"({"store":{}})"}));
}

TEST(ScenarioParser, TheNumberCountsEveryLineOfTheFile) {
    Sandbox box;
    const ToolResult r = box.Run("\n\n\n\n\n\n\n\n\n\n\n# eleven lines above\nnonsense\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("line 13: ", 0), 0u) << r.err;
}

}  // namespace
