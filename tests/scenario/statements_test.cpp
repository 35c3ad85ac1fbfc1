// Each statement of the script language against the program's behaviour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"

namespace {

// A store with two groups: News (BBC, Alpha) and Sport (Kicker), in that listing order.
const std::string kTwoGroups =
    "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\News\" \"BBC\" "
    "\"http://news.example.org/\"\n"
    "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\News\" \"Alpha\" "
    "\"http://alpha.example/\"\n"
    "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\Sport\" \"Kicker\" "
    "\"http://kicker.de/\"\n";

// The lines that are state dumps, in order.
std::vector<std::string> States(const ToolResult& r) {
    std::vector<std::string> states;
    for (const std::string& line : r.lines) {
        // Searching from position 0 tests for a prefix, so text further inside a line cannot make
        // it count as a state dump.
        if (line.rfind("{\"state\":", 0) == 0) states.push_back(line);
    }
    return states;
}

// The lines that are not state dumps, in order.
std::vector<std::string> Events(const ToolResult& r) {
    std::vector<std::string> events;
    for (const std::string& line : r.lines) {
        // The exact opposite of the test in States, so each output line lands in one of the two
        // lists. Store dumps, file dumps and the exit event therefore count as events here.
        if (line.rfind("{\"state\":", 0) != 0) events.push_back(line);
    }
    return events;
}

// Both rows unselected and in stored order. The closing bracket is part of the text, so a match
// also rules out further rows.
const std::string kRowsNews =
    R"("rows":[{"name":"BBC","url":"http://news.example.org/","selected":false},)"
    R"({"name":"Alpha","url":"http://alpha.example/","selected":false}])";

TEST(ScenarioStatements, StartRunsTheProgramsStartUp) {
    Sandbox box;
    const ToolResult r = box.Run("start\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 4u) << r.out;
    EXPECT_EQ(r.lines[0], kFirstRunEvents[0]);
    EXPECT_EQ(r.lines[1], kFirstRunEvents[1]);
    // The whole state is compared, which makes this the reference for an empty store: no selection
    // is -1, view mode 0 puts the radio mark on 32776, and 32799 is grayed while nothing is
    // deleted.
    EXPECT_EQ(r.lines[2],
              R"({"state":{"groups":[],"current":"","bookmarks":[],"deleted":[],)"
              R"("selector":{"entries":[],"selected":-1,"tree":[]},"list":{"mode":0,"rows":[]},)"
              R"("address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},)"
              R"("flags":{"noStoredGroups":1,"setReadFailed":1,"iconStyle":0,"autoExport":0,)"
              R"("deleteSource":0}}})");
    EXPECT_EQ(r.lines[3], R"({"event":"exit"})");
}

TEST(ScenarioStatements, StartReadsTheStoredGroupsAndSettings) {
    Sandbox box;
    // Both settings differ from their defaults, so the dump shows that they were read: mode 1
    // moves the radio mark to 32779, and the menu has a check mark that the empty store's dump
    // lacks.
    const ToolResult r = box.Run(
        kTwoGroups +
        "reg set-dword HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\Settings\" \"View Mode\" 1\n"
        "reg set-dword HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\Settings\" \"Icon Style\" 5\n"
        "start\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Stored groups suppress the first-run boxes, which leaves the dump and the exit.
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_EQ(
        r.lines[0],
        R"({"state":{"groups":["News","Sport"],"current":"News","bookmarks":[)"
        R"({"name":"BBC","url":"http://news.example.org/","group":"News"},)"
        R"({"name":"Alpha","url":"http://alpha.example/","group":"News"},)"
        R"({"name":"Kicker","url":"http://kicker.de/","group":"Sport"}],"deleted":[],)"
        R"("selector":{"entries":["News","Sport"],"selected":0,"tree":[{"text":"News","depth":0,"group":true},{"text":"Sport","depth":0,"group":true}]},"list":{"mode":1,)" +
            kRowsNews +
            R"(},"address":"","menu":{"checked":[32786],"grayed":[32799],)"
            R"("radio":32779},"flags":{"noStoredGroups":0,"setReadFailed":0,)"
            R"("iconStyle":5,"autoExport":0,"deleteSource":0}}})");
}

TEST(ScenarioStatements, CommandRunsTheHandlerWithItsDialog) {
    Sandbox box;
    // Each answer stands before the command whose dialog takes it; a dialog that finds no answer
    // is cancelled.
    const ToolResult r = box.Run(
        "start\nanswer dialog 131 1007=\"News\" ok\ncommand 32774\n"
        "answer dialog 138 1007=\"Example\" 1012=\"http://example.com/\" ok\ncommand 32787\n"
        "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 6u) << r.out;
    EXPECT_EQ(r.lines[2], R"({"event":"dialog","id":131})");
    EXPECT_EQ(r.lines[3], R"({"event":"dialog","id":138})");
    EXPECT_TRUE(Has(r.lines[4],
                    R"("groups":["News"],"current":"News","bookmarks":[)"
                    R"({"name":"Example","url":"http://example.com/","group":"News"}])"))
        << r.lines[4];
    EXPECT_TRUE(Has(
        r.lines[4],
        R"("selector":{"entries":["News"],"selected":0,"tree":[{"text":"News","depth":0,"group":true}]})"));
    // The flag is 1 after a start on an empty store and drops to 0 once a group exists.
    EXPECT_TRUE(Has(r.lines[4], R"("noStoredGroups":0)"));
}

TEST(ScenarioStatements, CommandsOfTheViewMenuMoveTheRadioMark) {
    Sandbox box;
    const ToolResult r = box.Run(kTwoGroups + "start\ncommand 32778\ncommand 32793\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(States(r).size(), 1u);
    // Command 32778 chooses list mode 3 and takes the radio mark, while 32793 switches Auto Export
    // and gets a check mark, so the two show up in different parts of the menu.
    EXPECT_TRUE(Has(States(r)[0], R"("list":{"mode":3,)"));
    EXPECT_TRUE(Has(States(r)[0], R"("menu":{"checked":[32793],"grayed":[32799],)"
                                  R"("radio":32778})"))
        << States(r)[0];
    EXPECT_TRUE(Has(States(r)[0], R"("autoExport":1)"));
}

TEST(ScenarioStatements, SelectGroupChoosesTheEntryExactlyThenIgnoringCase) {
    Sandbox box;
    // "sport" has no exact entry and finds Sport by ignoring case, "News" matches exactly, and
    // "Weather" matches nothing.
    const ToolResult r =
        box.Run(kTwoGroups +
                "start\nselect-group \"sport\"\ndump\nselect-group \"News\"\ndump\n"
                "select-group \"Weather\"\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto states = States(r);
    ASSERT_EQ(states.size(), 3u) << r.out;
    EXPECT_TRUE(Has(states[0], R"("current":"Sport")"));
    // The list holds the rows of the selected group alone, so choosing Sport replaces the two News
    // rows with Kicker.
    EXPECT_TRUE(Has(states[0],
                    R"("selected":1,"tree":[{"text":"News","depth":0,"group":true},)"
                    R"({"text":"Sport","depth":0,"group":true}]},"list":{"mode":0,"rows":[)"
                    R"({"name":"Kicker","url":"http://kicker.de/","selected":false}]})"))
        << states[0];
    EXPECT_TRUE(Has(states[1], R"("current":"News")"));
    EXPECT_TRUE(Has(states[1], kRowsNews));
    // No entry of that name: nothing happens.
    EXPECT_EQ(states[2], states[1]);
}

TEST(ScenarioStatements, SelectGroupPrefersTheExactEntry) {
    Sandbox box;
    // Adding a group refuses a name that differs just in case, so the pair is made by a rename:
    // "x" is added, becomes current, and is renamed to "NEWS". A search that ignored case from the
    // start would stop at "news", the first entry, for both names.
    const ToolResult r = box.Run(
        "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\news\" \"n\" \"1\"\n"
        "start\n"
        // Rename accepts another spelling of a name: groups "news" and "NEWS".
        "answer dialog 131 1007=\"x\" ok\ncommand 32774\n"
        "answer dialog 142 1007=\"NEWS\" ok\ncommand 32791\n"
        "select-group \"NEWS\"\ndump\nselect-group \"news\"\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto states = States(r);
    ASSERT_EQ(states.size(), 2u) << r.out;
    // The chosen entry's own text becomes the current group.
    EXPECT_TRUE(Has(states[0], R"("groups":["news","NEWS"],"current":"NEWS")")) << states[0];
    EXPECT_TRUE(Has(states[1], R"("groups":["news","NEWS"],"current":"news")")) << states[1];
}

TEST(ScenarioStatements, SelectRowSelectsWithoutAClickAndTheAddressFollows) {
    Sandbox box;
    // Rows count from 0, so row 1 is Alpha, the second bookmark of News.
    const ToolResult r = box.Run(kTwoGroups + "start\nselect-row 1\ndump\nselect-row none\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto states = States(r);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(
        Has(states[0], R"({"name":"Alpha","url":"http://alpha.example/","selected":true})"));
    // Without a click, yet the address box follows the selection.
    EXPECT_TRUE(Has(states[0], R"("address":"http://alpha.example/")"));
    EXPECT_TRUE(Has(states[1], R"("address":"")"));
    // Matching kRowsNews again shows that `none` cleared the selection mark as well as the
    // address.
    EXPECT_TRUE(Has(states[1], kRowsNews));
}

TEST(ScenarioStatements, ClickRowShowsTheAddress) {
    Sandbox box;
    // The same state as with `select-row` is expected after a click, and a click on no row empties
    // the address box.
    const ToolResult r = box.Run(kTwoGroups + "start\nclick-row 1\ndump\nclick-row none\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto states = States(r);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(
        Has(states[0], R"({"name":"Alpha","url":"http://alpha.example/","selected":true})"));
    EXPECT_TRUE(Has(states[0], R"("address":"http://alpha.example/")"));
    EXPECT_TRUE(Has(states[1], R"("address":"")"));
}

TEST(ScenarioStatements, DoubleClickRowConnectsAndTheLaunchIsRecorded) {
    Sandbox box;
    // With this ftp command in the store, connecting shows no message.
    // ShellResultsDecideTheFallbackAndNoBrowserIsReported writes no such key and gets "No browser
    // detected." first.
    const ToolResult r = box.Run(
        kTwoGroups +
        "reg set HKLM \"Software\\\\CLASSES\\\\ftp\\\\shell\\\\open\\\\command\" \"\" \"ftp %1\"\n"
        "start\ndouble-click-row 0\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The complete output is compared: one launch with the row's address, and no second attempt
    // after it.
    EXPECT_EQ(
        r.lines,
        (std::vector<std::string>{
            R"({"event":"launch","kind":"open","target":"http://news.example.org/","show":1})",
            R"({"event":"exit"})"}));
}

TEST(ScenarioStatements, ShellResultsDecideTheFallbackAndNoBrowserIsReported) {
    Sandbox box;
    // The shell results are queued before the launches they answer. The open gets 2, which counts
    // as a failure, so the program falls back to the command registered for .htm, found through
    // the "htmlfile" key.
    const ToolResult r = box.Run(
        kTwoGroups +
        "reg set HKCR \".htm\" \"\" \"htmlfile\"\n"
        "reg set HKCR \"htmlfile\\\\shell\\\\open\\\\command\" \"\" \"browser \\\"%1\\\" -new\"\n"
        "shell-result open 2\nshell-result exec 7\n"
        "start\nselect-row 0\ncommand 1010\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The registered command is `browser "%1" -new`. Everything from the quoted placeholder on is
    // dropped and the address is put behind what remains, which leaves two blanks after "browser".
    EXPECT_EQ(
        r.lines,
        (std::vector<std::string>{
            R"({"event":"message","style":"none","buttons":"ok","text":"No browser detected."})",
            R"({"event":"launch","kind":"open","target":"http://news.example.org/","show":1})",
            R"({"event":"launch","kind":"exec","command":"browser  http://news.example.org/","show":1})",
            R"({"event":"exit"})"}));
}

TEST(ScenarioStatements, ColumnClickSortsTheRows) {
    Sandbox box;
    // The first click sorts by name, Alpha before BBC, and the second on the same column reverses
    // that.
    const ToolResult r =
        box.Run(kTwoGroups + "start\ncolumn-click 0\ndump\ncolumn-click 0\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto states = States(r);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(Has(states[0], R"("rows":[{"name":"Alpha","url":"http://alpha.example/",)"
                               R"("selected":false},{"name":"BBC",)"))
        << states[0];
    // Descending order, BBC before Alpha, equals the stored order of the group, so kRowsNews fits
    // here too.
    EXPECT_TRUE(Has(states[1], kRowsNews)) << states[1];
}

TEST(ScenarioStatements, DropHandsThePathsOverInOrder) {
    Sandbox box;
    // The two shortcuts differ in the case of their extension, and the drop below names one by a
    // relative and one by a full path; both kinds have to work.
    WriteFileBytes(box.InCwd("First.url"), "[InternetShortcut]\r\nURL=http://first.example/\r\n");
    WriteFileBytes(box.InCwd("notes.txt"), "not a shortcut");
    WriteFileBytes(box.InCwd("Second.URL"), "[InternetShortcut]\r\nURL=http://second.example/\r\n");
    // Command 32800 turns Delete Source on before the drop, which the file checks at the end
    // depend on.
    const ToolResult r =
        box.Run(kTwoGroups + "start\ncommand 32800\ndrop \"First.url\" \"notes.txt\" \"" +
                box.InCwd("Second.URL") + "\"\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(States(r).size(), 1u);
    // The name comes from the file name without its extension. The text ends with the closing
    // bracket of the bookmarks, so notes.txt, dropped between the two, added nothing after them.
    EXPECT_TRUE(Has(States(r)[0],
                    R"({"name":"First","url":"http://first.example/","group":"News"},)"
                    R"({"name":"Second","url":"http://second.example/","group":"News"}],)"))
        << States(r)[0];
    // Delete Source was on: the shortcuts are gone, the other file stays.
    EXPECT_FALSE(FileExists(box.InCwd("First.url")));
    EXPECT_FALSE(FileExists(box.InCwd("Second.URL")));
    EXPECT_TRUE(FileExists(box.InCwd("notes.txt")));
}

TEST(ScenarioStatements, ContextMenuShowsMenu144AtThePoint) {
    Sandbox box;
    // The first request finds no row selected and opens no menu. The second and third open one
    // without an answer, which cancels it. The fourth takes 32775, whose question is then refused,
    // so the row survives.
    const ToolResult r =
        box.Run(kTwoGroups +
                "start\ncontext-menu 10 20\nselect-row 0\ncontext-menu 10 20\ncontext-menu -1 -1\n"
                "answer menu 32775\nanswer message cancel\ncontext-menu 300 40\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The point -1, -1 is what Windows sends when the menu is asked for from the keyboard; the
    // menu then opens at 5, 5 instead.
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           R"({"event":"menu","id":144,"x":10,"y":20})",
                           R"({"event":"menu","id":144,"x":5,"y":5})",
                           R"({"event":"menu","id":144,"x":300,"y":40})",
                           R"({"event":"message","style":"question","buttons":"okcancel",)"
                           R"("text":"The currently selected URL will be deleted..."})",
                           R"({"event":"exit"})"}));
}

TEST(ScenarioStatements, SizeLaysTheWindowOutQuietly) {
    Sandbox box;
    // The second size is far too small for the controls, and must still pass without an event or a
    // failure.
    const ToolResult r = box.Run(kTwoGroups + "start\nsize 640 480\nsize 10 10\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_TRUE(Has(r.lines[0], kRowsNews));
}

TEST(ScenarioStatements, SysCommandOpensTheAboutBox) {
    Sandbox box;
    // 16 is 0x10 and 23 is 0x17: they differ in the low four bits alone, which Windows keeps for
    // its own use in system commands, so both have to open the box.
    const ToolResult r = box.Run(kTwoGroups + "start\nsyscommand 16\nsyscommand 23\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{R"({"event":"dialog","id":100})",
                                        R"({"event":"dialog","id":100})", R"({"event":"exit"})"}));
}

TEST(ScenarioStatements, TooltipAsksTheMainWindowForTheTip) {
    Sandbox box;
    const ToolResult r = box.Run(
        "tooltip 32774\nstart\ntooltip 32774\ntooltip 32799\n"
        "tooltip 1009\ntooltip 4242\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Two first-run boxes, four tips and the exit. The first `tooltip` stands before `start` and
    // prints nothing.
    ASSERT_EQ(r.lines.size(), 7u) << r.out;
    EXPECT_EQ(r.lines[2], R"({"event":"tooltip","id":32774,"text":"Add group"})");
    EXPECT_EQ(r.lines[3], R"({"event":"tooltip","id":32799,"text":"Restore deleted"})");
    // An id without a tip still gives a line, with an empty text; that differs from a request
    // without a window, which gives none.
    EXPECT_EQ(r.lines[4], R"({"event":"tooltip","id":1009,"text":""})");
    EXPECT_EQ(r.lines[5], R"({"event":"tooltip","id":4242,"text":""})");
}

TEST(ScenarioStatements, KeysLeaveTheMainWindowOpen) {
    Sandbox box;
    const ToolResult r = box.Run(kTwoGroups + "start\nkey enter\nkey escape\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The dump comes before the one exit event, so neither key closed the window, and neither
    // printed anything.
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_TRUE(Has(
        r.lines[0],
        R"("selector":{"entries":["News","Sport"],"selected":0,"tree":[{"text":"News","depth":0,"group":true},{"text":"Sport","depth":0,"group":true}]})"));
    EXPECT_EQ(r.lines[1], R"({"event":"exit"})");
}

TEST(ScenarioStatements, CloseEndsTheRunAndLaterInputDoesNothing) {
    Sandbox box;
    // After `close` each kind of input is tried once more. None may print a line, fail the script
    // or bring the window back.
    const ToolResult r = box.Run(kTwoGroups +
                                 "start\nclose\ncommand 32774\nclose\nkey enter\ntooltip 32774\n"
                                 "select-row 0\nsize 5 5\nend-session\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // One exit and the dump: the second `close` adds no exit, and neither does the end of the
    // script, as no run is open any more.
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_EQ(r.lines[0], R"({"event":"exit"})");
    // Without a main window the dump shows the collection but no controls.
    EXPECT_TRUE(Has(r.lines[1], R"("groups":["News","Sport"],"current":"News")"));
    // Even the menu is empty: 32799 is not grayed and the radio mark is 0, a value no open window
    // shows in these tests.
    EXPECT_TRUE(Has(r.lines[1], R"("selector":{"entries":[],"selected":-1,"tree":[]},)"
                                R"("list":{"mode":0,"rows":[]},"address":"",)"
                                R"("menu":{"checked":[],"grayed":[],"radio":0})"));
}

TEST(ScenarioStatements, ExitCommandEndsTheRunLikeClose) {
    Sandbox box;
    const ToolResult r = box.Run(kTwoGroups + "start\ncommand 32771\ndump-store\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The exit command has already ended the run, so the end of the script adds no second exit
    // event.
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_EQ(r.lines[0], R"({"event":"exit"})");
    // All four settings are written although none was changed, so a store that had no Settings key
    // gets one at the first exit.
    EXPECT_TRUE(Has(r.lines[1],
                    R"("HKCU\\Software\\Tarvossen\\Vellumark\\Settings":)"
                    R"({"View Mode":0,"Icon Style":0,"Auto Export":0,"Delete Source":0})"))
        << r.lines[1];
}

TEST(ScenarioStatements, EndSessionSavesAndTheWindowStaysOpen) {
    Sandbox box;
    const ToolResult r = box.Run(
        "start\nanswer dialog 131 1007=\"Saved\" ok\ncommand 32774\nend-session\ndump-store\n"
        "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Two first-run boxes, dialog 131, the store, the state and the exit. No exit follows
    // `end-session` itself; the last line comes from the end of the script.
    ASSERT_EQ(r.lines.size(), 6u) << r.out;
    EXPECT_TRUE(Has(r.lines[3], R"("HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\Saved":{})"))
        << r.lines[3];
    // The filled selector proves that the window is still there, since a dump without a window
    // shows no entries.
    EXPECT_TRUE(Has(
        r.lines[4],
        R"("selector":{"entries":["Saved"],"selected":0,"tree":[{"text":"Saved","depth":0,"group":true}]})"));
    EXPECT_EQ(r.lines[5], R"({"event":"exit"})");
}

TEST(ScenarioStatements, AnswerDialogPicksAComboEntryByItsText) {
    Sandbox box;
    // Row 1 is Alpha, which the dialog is to move. Field 1009 is a combo box, so the text has to
    // be that of one of its entries, here the other group.
    const ToolResult r = box.Run(kTwoGroups +
                                 "start\nselect-row 1\nanswer dialog 139 1009=\"Sport\" ok\n"
                                 "command 32790\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    EXPECT_EQ(r.lines[0], R"({"event":"dialog","id":139})");
    // The current group follows the moved bookmark from News to Sport.
    EXPECT_TRUE(Has(r.lines[1], R"("current":"Sport")")) << r.lines[1];
    EXPECT_TRUE(
        Has(r.lines[1], R"({"name":"Alpha","url":"http://alpha.example/","group":"Sport"})"));
    EXPECT_TRUE(Has(
        r.lines[1],
        R"("selector":{"entries":["News","Sport"],"selected":1,"tree":[{"text":"News","depth":0,"group":true},{"text":"Sport","depth":0,"group":true}]})"));
}

TEST(ScenarioStatements, AnswerMessageCancelRefusesTheQuestion) {
    Sandbox box;
    // The same command runs twice on the same current group, so the answer alone makes the
    // difference between the two dumps.
    const ToolResult r = box.Run(kTwoGroups +
                                 "start\nanswer message cancel\ncommand 32773\ndump\n"
                                 "answer message ok\ncommand 32773\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto states = States(r);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(Has(states[0], R"("groups":["News","Sport"])"));
    EXPECT_TRUE(Has(states[1], R"("groups":["Sport"],"current":"Sport")"));
    // The deleted group's bookmarks are kept in reverse of their stored order, Alpha before BBC.
    EXPECT_TRUE(Has(states[1], R"("deleted":[{"name":"Alpha","url":"http://alpha.example/",)"
                               R"("group":"News"},{"name":"BBC",)"))
        << states[1];
    // With something to restore, 32799 is no longer grayed.
    EXPECT_TRUE(Has(states[1], R"("grayed":[])"));
}

TEST(ScenarioStatements, AnswerFileNamesTheChosenFileOrCancels) {
    Sandbox box;
    // Three exports: the first is cancelled by its answer, the second writes the file, and the
    // third finds the queue empty, which counts as cancel.
    const ToolResult r = box.Run(kTwoGroups +
                                 "start\nanswer file cancel\ncommand 32780\n"
                                 "answer file \"export\"\ncommand 32780\ncommand 32780\n"
                                 "dump-file \"export.VLM\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dialog = R"({"event":"file-dialog","mode":"save","title":"Export Set",)"
                               R"("filter":"Vellumark Data Files|*.VLM||","name":""})";
    // The three dialog lines are equal because the event records what the program asked, not the
    // answer. The file has a bracketed line per group with its bookmarks below, each line ending
    // in CR LF, and ".VLM" was added to the chosen name.
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{
                  dialog, dialog, dialog,
                  R"({"file":"export.VLM","bytes":"[News]\r\nBBC=http://news.example.org/\r\n)"
                  R"(Alpha=http://alpha.example/\r\n[Sport]\r\nKicker=http://kicker.de/\r\n"})",
                  R"({"event":"exit"})"}));
    EXPECT_TRUE(FileExists(box.InCwd("export.VLM")));
}

TEST(ScenarioStatements, AFileThatCannotBeWrittenShowsTheFileErrorBox) {
    Sandbox box;
    // The folder is never created, so opening the file for writing must fail.
    const std::string target = box.Root() + "/missing-folder/set";
    const ToolResult r =
        box.Run(kTwoGroups + "start\nanswer file \"" + target + "\"\ncommand 32780\n");
    // The program reports its own failed write in a box and the script goes on. A `file write`
    // statement that fails stops the script with status 1 instead.
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    EXPECT_EQ(r.lines[1].rfind(R"({"event":"file-error","text":")", 0), 0u) << r.lines[1];
    EXPECT_TRUE(Has(r.lines[1], target + ".VLM")) << r.lines[1];
    EXPECT_EQ(r.lines[2], R"({"event":"exit"})");
}

TEST(ScenarioStatements, AnswerMenuPicksTheCommandOrCancels) {
    Sandbox box;
    // The first menu takes cancel, the second takes 32775 and deletes the selected Alpha.
    const ToolResult r = box.Run(kTwoGroups +
                                 "start\nselect-row 1\nanswer menu cancel\nanswer menu 32775\n"
                                 "context-menu 1 1\ncontext-menu 1 1\ncontext-menu 1 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = Events(r);
    // The third menu does not open: Delete left no row selected.
    ASSERT_EQ(events.size(), 4u) << r.out;
    EXPECT_EQ(events[0], R"({"event":"menu","id":144,"x":1,"y":1})");
    EXPECT_EQ(events[1], R"({"event":"menu","id":144,"x":1,"y":1})");
    // No message answer was queued, yet the delete went ahead: an unanswered message box counts as
    // OK, while an unanswered dialog or menu counts as cancel.
    EXPECT_TRUE(Has(events[2], "The currently selected URL will be deleted..."));
    EXPECT_EQ(events[3], R"({"event":"exit"})");
    ASSERT_EQ(States(r).size(), 1u);
    EXPECT_TRUE(Has(States(r)[0], R"("deleted":[{"name":"Alpha")")) << States(r)[0];
}

TEST(ScenarioStatements, RegStatementsChangeTheStore) {
    Sandbox box;
    // Setting "text" twice keeps the second value. DWORDs may be written signed or unsigned: -1
    // and 4294967295 are the same 32 bits, and -2147483648 reads back as 2147483648. Deleting "a"
    // removes A with all keys below it, as key names ignore case, and deleting a missing key is no
    // error.
    const ToolResult r = box.Run(
        "reg set HKCU \"A\\\\B\" \"text\" \"one\"\n"
        "reg set HKCU \"A\\\\B\" \"text\" \"two\"\n"
        "reg set-dword HKCU \"A\\\\B\\\\C\" \"n\" -1\n"
        "reg set-dword HKCU \"A\\\\B\\\\C\" \"m\" 4294967295\n"
        "reg set-dword HKCU \"A\\\\B\\\\C\" \"k\" -2147483648\n"
        "reg set HKCU \"Z\" \"\" \"default\"\n"
        "reg set HKLM \"Software\\\\CLASSES\\\\x\" \"v\" \"w\"\n"
        "dump-store\n"
        "reg delete HKCU \"a\"\n"
        "reg delete HKCU \"never there\"\n"
        "dump-store\n"
        "reg delete HKLM \"\"\n"
        "dump-store\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Parent keys that were never named alone are listed with empty braces, because setting a
    // value creates the path to it. In the last dump an empty key name has cleared the whole HKLM
    // root; `reg delete` takes such a name, `reg set` refuses it.
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{
                  R"({"store":{"HKCU\\A":{},"HKCU\\A\\B":{"text":"two"},)"
                  R"("HKCU\\A\\B\\C":{"n":4294967295,"m":4294967295,"k":2147483648},)"
                  R"("HKCU\\Z":{"":"default"},"HKLM\\Software":{},)"
                  R"("HKLM\\Software\\CLASSES":{},"HKLM\\Software\\CLASSES\\x":{"v":"w"}}})",
                  R"({"store":{"HKCU\\Z":{"":"default"},"HKLM\\Software":{},)"
                  R"("HKLM\\Software\\CLASSES":{},"HKLM\\Software\\CLASSES\\x":{"v":"w"}}})",
                  R"({"store":{"HKCU\\Z":{"":"default"}}})"}));
}

TEST(ScenarioStatements, ANegativeDwordReadsAsItsBitPattern) {
    Sandbox box;
    const ToolResult r = box.Run(
        kTwoGroups +
        "reg set-dword HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\Settings\" \"View Mode\" -1\n"
        "start\ndump\nclose\ndump-store\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    // -1 is stored as 4294967295, which is no view mode, so the list falls back to mode 0.
    EXPECT_TRUE(Has(r.lines[0], R"("list":{"mode":0,)"));
    // The fallback is saved too: closing replaced the stored value with 0.
    EXPECT_TRUE(Has(r.lines[2], R"({"View Mode":0,)")) << r.lines[2];
}

TEST(ScenarioStatements, FileWriteCreatesOrReplacesTheFileExactly) {
    Sandbox box;
    // The old content is longer than the new, so a write that did not cut the file would leave a
    // tail behind.
    WriteFileBytes(box.InCwd("old.txt"), "a much longer old content");
    const ToolResult r =
        box.Run("file write \"old.txt\" \"new\"\nfile write \"" + box.Root() +
                "/abs.bin\" \"\\x00\\r\\n\"\nfile write \"empty\" \"\"\ndump-file \"old.txt\"\n"
                "dump-file \"empty\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(box.InCwd("old.txt")), "new");
    // The length is given because the first byte is NUL and a plain literal would give an empty
    // string.
    EXPECT_EQ(ReadFileBytes(box.Root() + "/abs.bin"), std::string("\0\r\n", 3));
    // An empty file dumps as an empty text, which sets it apart from a missing one, shown as null.
    EXPECT_EQ(r.lines, (std::vector<std::string>{R"({"file":"old.txt","bytes":"new"})",
                                                 R"({"file":"empty","bytes":""})"}));
}

TEST(ScenarioStatements, AFileThatCannotBeWrittenStopsTheScript) {
    Sandbox box;
    const ToolResult r = box.Run("dump-file \"a\"\nfile write \"no/such/folder/x\" \"a\"\ndump\n");
    // Status 1 marks a statement that was understood but failed; 2 is kept for lines the tool
    // refuses to read. The missing third line shows that `dump` did not run.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines, (std::vector<std::string>{R"({"file":"a","bytes":null})"}));
    EXPECT_EQ(r.err.rfind("line 2: cannot write \"no/such/folder/x\"", 0), 0u) << r.err;
}

TEST(ScenarioStatements, DumpFileOfAFolderIsNull) {
    Sandbox box;
    // One folder is given by its full path and one as ".", and each is echoed as written. A folder
    // gives the same null as a missing file, not an error.
    const ToolResult r = box.Run("dump-file \"" + box.Root() + "\"\ndump-file \".\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines, (std::vector<std::string>{R"({"file":")" + box.Root() + R"(","bytes":null})",
                                                 R"({"file":".","bytes":null})"}));
}

TEST(ScenarioStatements, ProgramInputOutsideARunDoesNothing) {
    Sandbox box;
    // Each statement is well formed, so it passes the parser, but without a `start` there is no
    // window to receive it. Even `close` and `end-session` print no event, and nothing is treated
    // as a failure.
    const ToolResult r = box.Run(
        "command 32774\nselect-group \"x\"\nselect-row 0\nselect-row none\nclick-row 0\n"
        "click-row none\ndouble-click-row 0\ncolumn-click 0\ndrop \"a.url\"\ncontext-menu 1 1\n"
        "size 100 100\nsyscommand 16\ntooltip 32774\nkey enter\nkey escape\nclose\n"
        "end-session\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

}  // namespace
