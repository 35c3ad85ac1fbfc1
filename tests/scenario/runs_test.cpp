// Runs: several in one script, the store kept in a file between tool runs, the end of the
// script closing a run, and answers taken in order.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"

namespace {

// The answer is queued first, then the command opens dialog 131 and takes it. Each use adds one
// dialog line to the output, which the line counts below include.
const std::string kAddNews = "answer dialog 131 1007=\"News\" ok\ncommand 32774\n";

TEST(ScenarioRuns, TheStoreFilePersistsBetweenToolRuns) {
    Sandbox box;
    const std::vector<std::string> store = {"--store", box.StorePath()};
    // The file must be missing here, or finding it after the first run would prove nothing.
    ASSERT_FALSE(FileExists(box.StorePath()));
    const ToolResult first = box.Run("start\n" + kAddNews + "close\n", store);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(FileExists(box.StorePath()));

    const ToolResult second = box.Run("start\ndump\n", store);
    ASSERT_EQ(second.status, 0) << second.err;
    // Just the dump and the exit: with a group in the store, `start` shows no first-run boxes.
    ASSERT_EQ(second.lines.size(), 2u) << second.out;
    EXPECT_TRUE(Has(second.lines[0], R"("groups":["News"],"current":"News")"));

    // Without --store nothing of it is there.
    const ToolResult memory = box.Run("dump-store\n");
    EXPECT_EQ(memory.lines, (std::vector<std::string>{R"({"store":{}})"}));
}

TEST(ScenarioRuns, AStoreFileGivenAsARelativeNameLiesInTheCurrentDirectory) {
    Sandbox box;
    const ToolResult r = box.Run("reg set HKCU \"K\" \"v\" \"d\"\n", {"--store", "rel.db"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(FileExists(box.InCwd("rel.db")));
    // The same file is opened by its full path this time, so finding the value proves where the
    // relative name led. `reg set` needed no `start` to reach the store.
    const ToolResult again = box.Run("dump-store\n", {"--store", box.InCwd("rel.db")});
    EXPECT_EQ(again.lines, (std::vector<std::string>{R"({"store":{"HKCU\\K":{"v":"d"}}})"}));
}

TEST(ScenarioRuns, SeveralRunsShareTheStoreAndStartFromStartValues) {
    Sandbox box;
    const ToolResult r = box.Run("start\n" + kAddNews +
                                 "command 32793\n"
                                 "start\n"  // closes the first run, which saves
                                 "dump\n"
                                 "close\n"
                                 "start\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // In order: two first-run boxes, dialog 131, the exit forced by the second `start`, a dump,
    // the exit of `close`, a dump, and the exit at the end of the script.
    ASSERT_EQ(r.lines.size(), 8u) << r.out;
    EXPECT_EQ(r.lines[2], R"({"event":"dialog","id":131})");
    EXPECT_EQ(r.lines[3], R"({"event":"exit"})");
    EXPECT_TRUE(Has(r.lines[4], R"("groups":["News"])"));
    // Auto Export was stored by the first run and read by the second.
    EXPECT_TRUE(Has(r.lines[4], R"("noStoredGroups":0,"setReadFailed":0,"iconStyle":0,)"
                                R"("autoExport":1,)"))
        << r.lines[4];
    EXPECT_EQ(r.lines[5], R"({"event":"exit"})");
    EXPECT_TRUE(Has(r.lines[6], R"("groups":["News"])"));
    EXPECT_EQ(r.lines[7], R"({"event":"exit"})");
    // Auto Export wrote the default set file into the start directory at each exit.
    EXPECT_EQ(ReadFileBytes(box.InCwd("default.VLM")), "[News]\r\n");
}

TEST(ScenarioRuns, TheEndOfTheScriptClosesTheOpenRun) {
    Sandbox box;
    const std::vector<std::string> store = {"--store", box.StorePath()};
    const ToolResult r = box.Run("start\n" + kAddNews + "# no close\n", store);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), R"({"event":"exit"})");
    const ToolResult after = box.Run("dump-store\n", store);
    ASSERT_EQ(after.lines.size(), 1u);
    // A group without bookmarks is stored as a key with no values, hence the empty braces.
    EXPECT_TRUE(Has(after.lines[0], R"("HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\News":{})"))
        << after.lines[0];
}

TEST(ScenarioRuns, EventsOfTheClosingSavePrintAtTheEnd) {
    Sandbox box;
    // Auto Export is on, but a folder stands where the default set file would go.
    std::filesystem::create_directory(box.InCwd("default.VLM"));
    // Four backslashes in C++ are two in the script and one in the key. The settings have to be
    // written ahead of `start`, which reads them.
    const ToolResult r = box.Run(
        "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\A\" \"a\" \"1\"\n"
        "reg set-dword HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\Settings\" \"Auto Export\" 1\n"
        "start\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    // Just the opening and the path are checked, not the wording between them. The error comes
    // before the exit event because the save is part of closing.
    EXPECT_EQ(r.lines[0].rfind(R"({"event":"file-error","text":")", 0), 0u) << r.lines[0];
    EXPECT_TRUE(Has(r.lines[0], box.InCwd("default.VLM"))) << r.lines[0];
    EXPECT_EQ(r.lines[1], R"({"event":"exit"})");
}

TEST(ScenarioRuns, DialogAnswersAreTakenInOrderAndARefusalTakesTheNext) {
    Sandbox box;
    // Four commands in all. The first adds News; the second offers "news", is refused since names
    // are compared ignoring case, and takes "Sport" within the same dialog. That is why one dialog
    // line and one message stand for two answers.
    const ToolResult r = box.Run("start\n" + kAddNews +
                                 "answer dialog 131 1007=\"news\" ok\n"
                                 "answer dialog 131 1007=\"Sport\" ok\n"
                                 "answer dialog 131 1007=\"Never used\" cancel\n"
                                 "command 32774\n"
                                 "command 32774\n"
                                 "command 32774\n"
                                 "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 9u) << r.out;
    EXPECT_EQ(r.lines[2], R"({"event":"dialog","id":131})");
    EXPECT_EQ(r.lines[3], R"({"event":"dialog","id":131})");
    EXPECT_EQ(r.lines[4],
              R"({"event":"message","style":"stop","buttons":"ok","text":"Each group must have )"
              R"(the unique name. Please type in another."})");
    // The third command takes the cancel; the fourth finds no answer, which is Cancel too.
    EXPECT_EQ(r.lines[5], R"({"event":"dialog","id":131})");
    EXPECT_EQ(r.lines[6], R"({"event":"dialog","id":131})");
    EXPECT_TRUE(Has(r.lines[7], R"("groups":["News","Sport"],"current":"Sport")")) << r.lines[7];
}

TEST(ScenarioRuns, ADialogAnswerWaitsForADialogOfItsId) {
    Sandbox box;
    const ToolResult r =
        box.Run("start\n" + kAddNews +
                "answer dialog 138 1007=\"Kept\" 1012=\"http://kept/\" ok\n"
                "command 32774\n"  // dialog 131: the answer is for 138, so 131 is cancelled
                "command 32787\n"
                "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Two first-run boxes, three dialogs (131, 131, 138), the dump and the exit.
    ASSERT_EQ(r.lines.size(), 7u) << r.out;
    EXPECT_EQ(r.lines[3], R"({"event":"dialog","id":131})");
    EXPECT_EQ(r.lines[4], R"({"event":"dialog","id":138})");
    EXPECT_TRUE(Has(r.lines[5], R"("groups":["News"])"));
    EXPECT_TRUE(Has(r.lines[5], R"({"name":"Kept","url":"http://kept/","group":"News"})"));
}

TEST(ScenarioRuns, MessageAndFileAnswersAreTakenInOrder) {
    Sandbox box;
    // Messages and files have separate queues: the message answers come first in the script, yet
    // the three exports run first and take the file answers. The exports get "one", cancel and
    // "three"; the two deletes get cancel and ok.
    const ToolResult r = box.Run(
        "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\A\" \"a\" \"1\"\n"
        "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\B\" \"b\" \"2\"\n"
        "answer message cancel\nanswer message ok\n"
        "answer file \"one\"\nanswer file cancel\nanswer file \"three\"\n"
        "start\n"
        "command 32780\ncommand 32780\ncommand 32780\n"
        "command 32773\ncommand 32773\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(FileExists(box.InCwd("one.VLM")));
    EXPECT_TRUE(FileExists(box.InCwd("three.VLM")));
    std::vector<std::string> questions;
    for (const std::string& line : r.lines) {
        if (Has(line, "\"style\":\"question\"")) questions.push_back(line);
    }
    EXPECT_EQ(questions.size(), 2u) << r.out;
    // Guards the index below, since size() - 2 would wrap around on a shorter, unsigned size. The
    // dump is second to last because the exit follows it.
    ASSERT_GE(r.lines.size(), 2u);
    // The first delete was cancelled, the second deleted A.
    EXPECT_TRUE(Has(r.lines[r.lines.size() - 2], R"("groups":["B"],"current":"B")"))
        << r.lines[r.lines.size() - 2];
}

TEST(ScenarioRuns, AnswersLeftOverCarryIntoTheNextRun) {
    Sandbox box;
    // The first run opens no dialog, so the answer is still queued when the second run's command
    // asks for it.
    const ToolResult r = box.Run(
        "answer dialog 131 1007=\"Later\" ok\nstart\nclose\nstart\n"
        "command 32774\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_TRUE(Has(r.lines[r.lines.size() - 2], R"("groups":["Later"])"));
}

TEST(ScenarioRuns, TheScriptCanComeFromStandardInput) {
    Sandbox box;
    // A lone `-` in place of the script's path makes the tool read the second argument's text from
    // standard input.
    const ToolResult r = box.RunWithArgs({"-"}, "dump-file \"x\"\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines, (std::vector<std::string>{R"({"file":"x","bytes":null})"}));
}

TEST(ScenarioRuns, AMissingScriptOrBadArgumentsFailWithStatusOne) {
    Sandbox box;
    // Four ways to fail before a script runs: a path that does not exist, no arguments, `--store`
    // without its value, and an unknown option.
    EXPECT_EQ(box.RunWithArgs({box.Root() + "/no-such-script"}).status, 1);
    EXPECT_EQ(box.RunWithArgs({}).status, 1);
    EXPECT_EQ(box.RunWithArgs({"--store"}).status, 1);
    EXPECT_EQ(box.RunWithArgs({"--frob", "x"}).status, 1);
    // The script beside it is valid, so the failure can come from the store alone, and the empty
    // output shows that `dump` did not run.
    WriteFileBytes(box.Root() + "/bad.db", "this is not a database");
    WriteFileBytes(box.Root() + "/s", "dump\n");
    const ToolResult r = box.RunWithArgs({"--store", box.Root() + "/bad.db", box.Root() + "/s"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot open the store"), std::string::npos) << r.err;
}

TEST(ScenarioRuns, AStartWithAWordThatIsNoFileFailsWithStatusOne) {
    Sandbox box;
    const ToolResult r = box.Run("start \"lst\"\n");
    // Status 1, not 2: the statement is well formed and fails when it is carried out. The message
    // still begins with the line's number.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1: \"lst\" is no file the program opens"), std::string::npos)
        << r.err;
}

}  // namespace
