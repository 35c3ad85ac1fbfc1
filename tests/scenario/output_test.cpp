// The output lines: JSON strings that show every byte exactly, and the shapes of the dumps.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"

namespace {

// The JSON form the tool promises for a byte string, written out independently.
std::string Expected(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // Where char is signed, 0xE9 would be negative and miss the upper range test; as an
        // unsigned char it is 233 and prints as 00E9.
        const auto b = static_cast<unsigned char>(c);
        char escaped[8];
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b >= 0x80) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", b);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Every byte written with \xHH, so the script itself is plain ASCII.
std::string ScriptText(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        char escaped[8];
        // Without the cast a negative char would be widened with its sign, and FF would print as
        // \xffffffff. Quotes, backslashes and line feeds need no case of their own: a line feed
        // becomes \x0a, which keeps the statement on one line.
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
        out += escaped;
    }
    return out + "\"";
}

std::string AllBytes() {
    std::string bytes;
    // The counter is an int because a byte-sized one could never reach 256 and the loop would not
    // end. The zero byte comes first and is appended like the others.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(ScenarioOutput, EveryByteShowsExactlyInAFileDump) {
    Sandbox box;
    const std::string bytes = AllBytes();
    const ToolResult r =
        box.Run("file write \"all\" " + ScriptText(bytes) + "\ndump-file \"all\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Reading the file directly shows that the write stored the right bytes, so an error in the
    // script's escapes cannot be hidden by a matching one in the dump.
    EXPECT_EQ(ReadFileBytes(box.InCwd("all")), bytes);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], R"({"file":"all","bytes":)" + Expected(bytes) + "}");
    // The line is plain ASCII: no byte of 0x80 or above reaches the output.
    for (const char c : r.out) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(ScenarioOutput, ControlAndHighBytesUseTheirEscapes) {
    // This checks the helper against text written by hand, since the other tests lean on it. 0x7F
    // has a plain literal of its own because a raw string would keep \x7F as four characters.
    EXPECT_EQ(Expected(std::string("\x01\x1F\x7F\x80\xE9\xFF", 6)), R"("\u0001\u001F)"
                                                                    "\x7F"
                                                                    R"(\u0080\u00E9\u00FF")");
    Sandbox box;
    const ToolResult r =
        box.Run("file write \"f\" \"\\x01\\x1f\\x7f\\x80\\xe9\\xff\\x08\\x0c\"\ndump-file \"f\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "{\"file\":\"f\",\"bytes\":\"\\u0001\\u001F\x7F\\u0080\\u00E9\\u00FF"
                           "\\u0008\\u000C\"}"}));
}

TEST(ScenarioOutput, BytesOfTheProgramsTextsShowExactlyInEveryDump) {
    Sandbox box;
    // A backslash would part the group's key, so only the name has one.
    const std::string group = "Caf\xE9\t\"1\"\x01";
    // FF is never valid in UTF-8 while C3 A9 is a valid pair, so a dump that decoded its text
    // would differ here.
    const std::string name = "N\xFF\xC3\xA9\\";
    const std::string url = "http://x/\x80\r\n";
    // The quoted key is already open when the group is added, so substr(1) drops the opening quote
    // of its script text and keeps the closing one.
    const ToolResult r = box.Run("reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\" +
                                 ScriptText(group).substr(1) + " " + ScriptText(name) + " " +
                                 ScriptText(url) + "\nstart\ndump\nclose\ndump-store\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The three lines are the state, the exit event and the store, hence the indexes 0 and 2
    // below.
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    EXPECT_NE(
        r.lines[0].find("\"groups\":[" + Expected(group) + "],\"current\":" + Expected(group)),
        std::string::npos)
        << r.lines[0];
    // In a list row "selected" follows the url, where a bookmark has its group, so this finds the
    // row and not the bookmark.
    EXPECT_NE(r.lines[0].find("{\"name\":" + Expected(name) + ",\"url\":" + Expected(url) +
                              ",\"selected\":false}"),
              std::string::npos)
        << r.lines[0];
    // The whole path goes through the helper at once, which doubles its separators and escapes the
    // group's bytes as the dump does.
    const std::string key = Expected("HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\" + group);
    EXPECT_NE(r.lines[2].find(key + ":{" + Expected(name) + ":" + Expected(url) + "}"),
              std::string::npos)
        << r.lines[2];
}

TEST(ScenarioOutput, DumpBeforeAnyRunShowsTheStartValues) {
    Sandbox box;
    // With no start there is no exit event either, so the state is the single line, with -1 for no
    // selected entry.
    const ToolResult r = box.Run("dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.lines,
        (std::vector<std::string>{
            R"({"state":{"groups":[],"current":"","bookmarks":[],"deleted":[],)"
            R"("selector":{"entries":[],"selected":-1,"tree":[]},"list":{"mode":0,"rows":[]},)"
            R"("address":"","menu":{"checked":[],"grayed":[],"radio":0},)"
            R"("flags":{"noStoredGroups":0,"setReadFailed":0,"iconStyle":0,)"
            R"("autoExport":0,"deleteSource":0}}})"}));
}

TEST(ScenarioOutput, DumpStoreListsEveryKeyDepthFirstWithItsValues) {
    Sandbox box;
    // The writes go against the order of the dump: HKCR comes first, b before A, and "second"
    // before "First", which sorting would swap. The one write to b\deep\er also makes b and
    // b\deep, which show up without values.
    const ToolResult r = box.Run(
        "dump-store\n"
        "reg set HKCR \"b\\\\deep\\\\er\" \"x\" \"1\"\n"
        "reg set HKCR \"A\" \"\" \"default\"\n"
        "reg set HKLM \"k\" \"second\" \"2\"\n"
        "reg set HKLM \"k\" \"First\" \"1\"\n"
        "reg set-dword HKCU \"c\" \"d\" 7\n"
        "reg set HKCU \"c\\\\sub\" \"s\" \"\"\n"
        "dump-store\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Sub-keys by name ignoring case, values in the order they were made, roots HKCU, HKLM, HKCR.
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           R"({"store":{}})",
                           R"({"store":{"HKCU\\c":{"d":7},"HKCU\\c\\sub":{"s":""},)"
                           R"("HKLM\\k":{"second":"2","First":"1"},"HKCR\\A":{"":"default"},)"
                           R"("HKCR\\b":{},"HKCR\\b\\deep":{},"HKCR\\b\\deep\\er":{"x":"1"}}})"}));
}

TEST(ScenarioOutput, DumpFileShowsBytesOrNull) {
    Sandbox box;
    WriteFileBytes(box.InCwd("set.VLM"), "[A]\r\nx=y\r\n");
    // The same file is asked for by its relative and its full path, and each line repeats the path
    // as the script gave it. A missing file gives null and does not fail the run.
    const ToolResult r = box.Run("dump-file \"set.VLM\"\ndump-file \"" + box.InCwd("set.VLM") +
                                 "\"\ndump-file \"missing\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           R"({"file":"set.VLM","bytes":"[A]\r\nx=y\r\n"})",
                           R"({"file":")" + box.InCwd("set.VLM") + R"(","bytes":"[A]\r\nx=y\r\n"})",
                           R"({"file":"missing","bytes":null})"}));
}

TEST(ScenarioOutput, EventsPrintInTheOrderTheyHappen) {
    Sandbox box;
    // The first two messages get no answer here and the run still ends with status 0. The script
    // has no close statement, yet exit is the last event.
    const ToolResult r = box.Run(
        "start\nanswer dialog 131 1007=\"G\" ok\ncommand 32774\ncommand 32786\n"
        "answer file \"page\"\ncommand 32806\ncommand 32807\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.lines,
        (std::vector<std::string>{
            kFirstRunEvents[0], kFirstRunEvents[1], R"({"event":"dialog","id":131})",
            R"({"event":"message","style":"information","buttons":"ok",)"
            R"("text":"You need to restart Vellumark to see the changes."})",
            R"({"event":"file-dialog","mode":"save","title":"Save Group As Internet Document",)"
            R"("filter":"Internet Document (HTML)|*.htm||","name":"G"})",
            R"({"event":"file-dialog","mode":"open","title":"Extract Links From Internet Document",)"
            R"("filter":"HTML Documents|*.htm;*.html|Bookmark Files|*.xbel;*.xml;*.json;*.jsonlz4;*.csv|All Files|*||","name":""})",
            R"({"event":"exit"})"}));
    // The answer was "page", so the extension was added on saving. The group has no bookmarks,
    // which leaves one blank line in the body, and the file ends without a line feed.
    EXPECT_EQ(ReadFileBytes(box.InCwd("page.htm")), "<html>\r\n<body>\r\n\r\n</body>\r\n</html>");
}

}  // namespace
