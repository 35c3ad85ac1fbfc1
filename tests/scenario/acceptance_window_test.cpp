// The main window through the scenario tool: start-up and its first-run boxes, the settings read
// and written at exit, the group selector and the list, the view and settings commands, the
// context menu, the tips, and the ways a run ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"

namespace {

using Lines = std::vector<std::string>;

// The text opens a quote and leaves it open, ending in a doubled backslash, so that a caller can
// append a group name and close the quote itself. The raw literal keeps both backslashes of each
// pair, because the script language reads them as an escape for one.
const std::string kUrls = R"("Software\\Tarvossen\\Vellumark\\URLs\\)";
// Unlike kUrls this is a finished token with its closing quote, ready to be followed by a value
// name.
const std::string kSettings = R"("Software\\Tarvossen\\Vellumark\\Settings")";
// Beginning of an expected dump-store line. It ends in a comma, so whatever is appended must start
// with another key and close the three open braces. The parent keys show as empty objects because
// they hold sub-keys but no values.
const std::string kStoreHead = R"({"store":{"HKCU\\Software":{},"HKCU\\Software\\Tarvossen":{},)"
                               R"("HKCU\\Software\\Tarvossen\\Vellumark":{},)";
// Expected whenever command 32786 flips the icon style; the two other toggles print nothing.
const std::string kRestart =
    R"({"event":"message","style":"information","buttons":"ok","text":"You need to restart Vellumark to see the changes."})";
// Closes the output of a window session. It comes after a close or Exit statement, and also when a
// script simply ends with the window still open, which is why scripts without a close expect it as
// their last line.
const std::string kExit = R"({"event":"exit"})";

std::string StoredBookmark(const std::string& group, const std::string& name,
                           const std::string& url) {
    return "reg set HKCU " + kUrls + group + "\" \"" + name + "\" \"" + url + "\"\n";
}

// The value goes in without quotes, since set-dword takes a bare number. It must be decimal and
// may be negative, such as "-1"; the parser refuses a hexadecimal one here.
std::string StoredSetting(const std::string& name, const std::string& value) {
    return "reg set-dword HKCU " + kSettings + " \"" + name + "\" " + value + "\n";
}

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. After a
// failed run the test therefore goes on, so callers check the number of lines themselves before
// they index into them.
ToolResult RunOk(const Sandbox& box, const std::string& script) {
    ToolResult r = box.Run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    return r;
}

TEST(AcceptanceWindow, FirstRunShowsThreeBoxesAndOpensEmptyInLargeIcons) {
    Sandbox box;
    const ToolResult r = RunOk(box, "start\ndump\nclose\ndump\ndump-store\n");
    // The two states differ only in their menu part: with the window open 32799 is grayed and the
    // radio mark is on 32776, while after the close nothing is grayed and the radio is 0. The
    // flags outlive the window and keep their values.
    const Lines expected = {
        kFirstRunEvents[0],
        kFirstRunEvents[1],
        kFirstRunEvents[2],
        R"({"state":{"groups":[],"current":"","bookmarks":[],"deleted":[],)"
        R"("selector":{"entries":[],"selected":-1},"list":{"mode":0,"rows":[]},"address":"",)"
        R"("menu":{"checked":[],"grayed":[32799],"radio":32776},)"
        R"("flags":{"noStoredGroups":1,"setReadFailed":1,"iconStyle":0,"autoExport":0,"deleteSource":0}}})",
        kExit,
        R"({"state":{"groups":[],"current":"","bookmarks":[],"deleted":[],)"
        R"("selector":{"entries":[],"selected":-1},"list":{"mode":0,"rows":[]},"address":"",)"
        R"("menu":{"checked":[],"grayed":[],"radio":0},)"
        R"("flags":{"noStoredGroups":1,"setReadFailed":1,"iconStyle":0,"autoExport":0,"deleteSource":0}}})",
        kStoreHead +
            R"("HKCU\\Software\\Tarvossen\\Vellumark\\Settings":{"View Mode":0,"Icon Style":0,"Auto Export":0,"Delete Source":0}}})",
    };
    // Comparing the whole vector also catches extra, missing or reordered lines. The store has a
    // Settings key but no URLs key, as no group was ever made.
    EXPECT_EQ(r.lines, expected);
}

TEST(AcceptanceWindow, DefaultSetFileIsReadOnlyWhenTheStoreHoldsNoGroup) {
    // The setup statements run before start, boxes lists the messages that must come before the
    // dump, and selector is a fragment to look for inside that dump.
    struct Case {
        const char* name;
        std::string setup;
        Lines boxes;
        std::string selector;
    };
    // The junk file in the first case is bait: the list of boxes there is empty, so a message
    // about a failed read would break the line count. The last case starts from an empty store
    // too, but its file holds a group, which must then show up selected.
    const Case cases[] = {
        {"stored group, unreadable file not read",
         StoredBookmark("News", "B", "http://b/") + "file write \"default.VLM\" \"junk\"\n",
         {},
         R"("selector":{"entries":["News"],"selected":0})"},
        {"empty file: no reader message",
         "file write \"default.VLM\" \"\"\n",
         {kFirstRunEvents[0], kFirstRunEvents[2]},
         R"("selector":{"entries":[],"selected":-1})"},
        {"file restores the groups",
         "file write \"default.VLM\" \"[Files]\\r\\nF=http://f/\\r\\n\"\n",
         {kFirstRunEvents[0]},
         R"("selector":{"entries":["Files"],"selected":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        const ToolResult r = RunOk(box, c.setup + "start\ndump\n");
        // Two lines follow the boxes, the dump and the exit event, so the third case with its one
        // box expects three. It is fatal because the indexing below would otherwise run past the
        // end.
        ASSERT_EQ(r.lines.size(), c.boxes.size() + 2) << r.out;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(r.lines[i], c.boxes[i]);
        // The dump stands right behind the boxes, so their count is its index.
        EXPECT_NE(r.lines[c.boxes.size()].find(c.selector), std::string::npos) << r.out;
        EXPECT_EQ(r.lines.back(), kExit);
    }
}

TEST(AcceptanceWindow, StoredSettingsOpenTheWindowAndAreWrittenBackAtExit) {
    // The two stored values and the commands are script text, pasted in as they are. The fields
    // mode, radio and checked describe the dump taken straight after start, before the commands
    // run; written is the settings object found after the close.
    struct Case {
        const char* viewMode;
        const char* iconStyle;
        const char* commands;  // run before the close
        int mode;
        int radio;
        const char* checked;
        const char* written;
    };
    // The stored view modes 7 and -1 are out of range: both open as mode 0 and are written back as
    // 0. Icon Style 5 is kept as it is until it is toggled: one toggle gives 0 and a second gives
    // 1, so the fourth case ends with 1 and the fifth with 0. The radio ids do not follow the mode
    // numbers: modes 0, 1, 2, 3 go with 32776, 32779, 32777, 32778.
    const Case cases[] = {
        {"7", "5", "", 0, 32776, "[32786]",
         R"({"View Mode":0,"Icon Style":5,"Auto Export":0,"Delete Source":0})"},
        {"-1", "0", "", 0, 32776, "[]",
         R"({"View Mode":0,"Icon Style":0,"Auto Export":0,"Delete Source":0})"},
        {"1", "0", "", 1, 32779, "[]",
         R"({"View Mode":1,"Icon Style":0,"Auto Export":0,"Delete Source":0})"},
        {"2", "5", "command 32786\ncommand 32786\n", 2, 32777, "[32786]",
         R"({"View Mode":2,"Icon Style":1,"Auto Export":0,"Delete Source":0})"},
        {"3", "5", "command 32786\ncommand 32778\n", 3, 32778, "[32786]",
         R"({"View Mode":3,"Icon Style":0,"Auto Export":0,"Delete Source":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("View Mode ") + c.viewMode + ", Icon Style " + c.iconStyle);
        Sandbox box;
        // The stored bookmark keeps the first-run boxes away, which makes the dump the first line
        // of output.
        const ToolResult r = RunOk(box, StoredBookmark("News", "B", "http://b/") +
                                            StoredSetting("View Mode", c.viewMode) +
                                            StoredSetting("Icon Style", c.iconStyle) +
                                            "start\ndump\n" + c.commands + "close\ndump-store\n");
        ASSERT_GE(r.lines.size(), 3u) << r.out;
        const std::string& start = r.lines[0];
        // The comma after the number ends it, so mode 1 could not match a longer number such as
        // 10. The closing brace does the same for the radio id below.
        EXPECT_NE(start.find(R"("list":{"mode":)" + std::to_string(c.mode) + ","),
                  std::string::npos)
            << start;
        EXPECT_NE(start.find(R"("radio":)" + std::to_string(c.radio) + "}"), std::string::npos)
            << start;
        EXPECT_NE(start.find(std::string(R"("menu":{"checked":)") + c.checked), std::string::npos)
            << start;
        // The flag shows the stored number itself, 5 and not 1, although the menu mark only tells
        // zero from non-zero.
        EXPECT_NE(start.find(std::string(R"("iconStyle":)") + c.iconStyle + ","),
                  std::string::npos);
        // Taken from the back because the toggles in some cases print restart messages between the
        // first dump and the store.
        const std::string& store = r.lines.back();
        EXPECT_NE(store.find(R"("HKCU\\Software\\Tarvossen\\Vellumark\\Settings":)" +
                             std::string(c.written)),
                  std::string::npos)
            << store;
    }
}

// "News" is also the beginning of "Newsletters", which stands earlier in the selector. A lookup by
// prefix would stop at entry 0; the test wants the exact name at entry 1.
TEST(AcceptanceWindow, ChoosingNewsAfterNewslettersShowsNewsAndKeepsTheAddress) {
    Sandbox box;
    const ToolResult r = RunOk(
        box,
        "file write \"default.VLM\" "
        "\"[Newsletters]\\r\\nA=http://a/\\r\\n[News]\\r\\nB=http://b/\\r\\nC=http://c/\\r\\n\"\n"
        "start\n"
        "click-row 0\n"
        "select-group \"News\"\n"
        "dump\n"
        "click-row 1\n"
        "select-group \"News\"\n"  // the group on show: rebuilt, the row selection is gone
        "dump\n");
    // One box, two dumps and the exit event.
    ASSERT_EQ(r.lines.size(), 4u) << r.out;
    EXPECT_EQ(r.lines[0], kFirstRunEvents[0]);
    // Both dumps must contain this same stretch. Its rows are unselected even in the second dump,
    // where row 1 had just been clicked, which shows that choosing the group already on show still
    // rebuilds the list.
    const std::string news =
        R"("current":"News",)"
        R"("bookmarks":[{"name":"A","url":"http://a/","group":"Newsletters"},)"
        R"({"name":"B","url":"http://b/","group":"News"},)"
        R"({"name":"C","url":"http://c/","group":"News"}],"deleted":[],)"
        R"("selector":{"entries":["Newsletters","News"],"selected":1},)"
        R"("list":{"mode":0,"rows":[{"name":"B","url":"http://b/","selected":false},)"
        R"({"name":"C","url":"http://c/","selected":false}]},)";
    // The address is joined to the shared stretch, so it has to follow the list directly; it is
    // the one part expected to differ between the two dumps.
    EXPECT_NE(r.lines[1].find(news + R"("address":"http://a/")"), std::string::npos) << r.lines[1];
    EXPECT_NE(r.lines[2].find(news + R"("address":"http://c/")"), std::string::npos) << r.lines[2];
}

TEST(AcceptanceWindow, ListingWithoutAnyGroupSaysThereAreNoGroups) {
    Sandbox box;
    // The answer is queued before the command whose dialog uses it. The dialog is confirmed with a
    // name and an address, but with no group to hold the bookmark the program answers with a stop
    // message and the list stays empty.
    const ToolResult r =
        RunOk(box,
              "start\nanswer dialog 138 1007=\"X\" 1012=\"http://x/\" ok\ncommand 32787\n"
              "dump\n");
    ASSERT_EQ(r.lines.size(), 7u) << r.out;
    EXPECT_EQ(r.lines[3], R"({"event":"dialog","id":138})");
    EXPECT_EQ(r.lines[4],
              R"({"event":"message","style":"stop","buttons":"ok","text":"There are no groups."})");
    EXPECT_NE(r.lines[5].find(R"("list":{"mode":0,"rows":[]})"), std::string::npos);
}

TEST(AcceptanceWindow, TogglesFlipTheirFlagAndMarkAndOnlyIconStyleSpeaks) {
    Sandbox box;
    // The same three commands run twice, so the second round has to undo exactly what the first
    // did.
    const ToolResult r = RunOk(box, StoredBookmark("News", "B", "http://b/") +
                                        "start\ncommand 32786\ncommand 32793\ncommand 32800\ndump\n"
                                        "command 32786\ncommand 32793\ncommand 32800\ndump\n");
    // Restart message, dump, restart message, dump, exit. Commands 32793 and 32800 add no line, so
    // a message from either would change the count.
    ASSERT_EQ(r.lines.size(), 5u) << r.out;
    EXPECT_EQ(r.lines[0], kRestart);
    // One fragment spans the menu and the flags, which ties each check mark to its flag in the
    // same dump.
    EXPECT_NE(r.lines[1].find(R"("menu":{"checked":[32786,32793,32800],"grayed":[32799],)"
                              R"("radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":0,)"
                              R"("iconStyle":1,"autoExport":1,"deleteSource":1}})"),
              std::string::npos)
        << r.lines[1];
    EXPECT_EQ(r.lines[2], kRestart);
    EXPECT_NE(r.lines[3].find(R"("menu":{"checked":[],"grayed":[32799],"radio":32776},)"
                              R"("flags":{"noStoredGroups":0,"setReadFailed":0,"iconStyle":0,)"
                              R"("autoExport":0,"deleteSource":0}})"),
              std::string::npos)
        << r.lines[3];
}

TEST(AcceptanceWindow, ContextMenuNeedsASelectedRowAndOpensAtThePoint) {
    Sandbox box;
    // The answer for the menu is queued just before the last context-menu statement, so the choice
    // belongs to the menu opened at 1, 2.
    const ToolResult r = RunOk(box, StoredBookmark("News", "B", "http://b/") +
                                        "start\n"
                                        "context-menu 40 50\n"  // no row selected: nothing
                                        "select-row 0\n"
                                        "context-menu 40 50\n"
                                        "context-menu -1 -1\n"
                                        "context-menu -1 7\n"
                                        "answer menu 32779\n"
                                        "context-menu 1 2\n"
                                        "dump\n");
    // Four menu events, the dump and the exit. The first of the five context-menu statements finds
    // no selected row and prints nothing.
    ASSERT_EQ(r.lines.size(), 6u) << r.out;
    EXPECT_EQ(r.lines[0], R"({"event":"menu","id":144,"x":40,"y":50})");
    // The pair -1, -1 is not taken as a place: the menu opens at 5, 5 instead. It takes both
    // values, since the next statement with -1, 7 keeps its point unchanged.
    EXPECT_EQ(r.lines[1], R"({"event":"menu","id":144,"x":5,"y":5})");
    EXPECT_EQ(r.lines[2], R"({"event":"menu","id":144,"x":-1,"y":7})");
    EXPECT_EQ(r.lines[3], R"({"event":"menu","id":144,"x":1,"y":2})");
    // The chosen command reached the window like a menu command.
    EXPECT_NE(r.lines[4].find(R"("list":{"mode":1,)"), std::string::npos) << r.lines[4];
    EXPECT_NE(r.lines[4].find(R"("radio":32779})"), std::string::npos);
}

TEST(AcceptanceWindow, EveryToolbarButtonHasItsTipAndOthersHaveNone) {
    // An empty text stands for a control without a tip; the tool still prints a tooltip event for
    // it.
    struct Tip {
        unsigned id;
        const char* text;
    };
    // The last five ids expect the empty text, among them 32776, which is a valid view command,
    // and 0.
    const Tip tips[] = {
        {32773, "Delete group"},
        {32774, "Add group"},
        {32775, "Delete URL"},
        {32780, "Export set"},
        {32781, "Import set"},
        {32787, "Add URL"},
        {32790, "Move URL"},
        {32791, "Rename group"},
        {32792, "Edit URL"},
        {32799, "Restore deleted"},
        {32801, "Merge set"},
        {32802, "Save as URL"},
        {32806, "Save group as HTML"},
        {1009, ""},
        {32828, ""},
        {32776, ""},
        {1010, ""},
        {0, ""},
    };
    // Script and expected output grow in the same loop, so a new row in the table is enough to
    // test another id.
    std::string script = "start\n";
    Lines expected(kFirstRunEvents, kFirstRunEvents + 3);
    for (const Tip& tip : tips) {
        script += "tooltip " + std::to_string(tip.id) + "\n";
        expected.push_back(R"({"event":"tooltip","id":)" + std::to_string(tip.id) + R"(,"text":")" +
                           tip.text + R"("})");
    }
    expected.push_back(kExit);
    Sandbox box;
    EXPECT_EQ(RunOk(box, script).lines, expected);
}

TEST(AcceptanceWindow, EnterAndEscapeLeaveTheWindowOpen) {
    Sandbox box;
    const ToolResult r = RunOk(
        box, StoredBookmark("News", "B", "http://b/") + "start\nkey enter\nkey escape\ndump\n");
    // Just the dump and the exit. The filled selector in the dump is the proof that the keys
    // closed nothing, since a closed window dumps an empty one.
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_NE(r.lines[0].find(R"("selector":{"entries":["News"],"selected":0})"),
              std::string::npos);
    EXPECT_EQ(r.lines[1], kExit);
}

TEST(AcceptanceWindow, EachSessionEndSavesAndTheWindowStaysOpenUntilExit) {
    Sandbox box;
    const std::string settings = R"("HKCU\\Software\\Tarvossen\\Vellumark\\Settings":)";
    // The view is changed before each save, to 1, 2 and then 3, so that a save that did not happen
    // would leave the older number in the store and be noticed.
    const ToolResult r = RunOk(box, StoredBookmark("News", "B", "http://b/") +
                                        "start\n"
                                        "command 32779\n"
                                        "end-session\n"
                                        "dump-store\n"
                                        "command 32777\n"
                                        "end-session\n"
                                        "dump-store\n"
                                        "command 32778\n"
                                        "command 32771\n"  // Exit: no question, saves
                                        "dump-store\n"
                                        "dump\n");
    // Store, store, exit, store, state: end-session itself prints no line, and the one exit event
    // belongs to command 32771.
    ASSERT_EQ(r.lines.size(), 5u) << r.out;
    EXPECT_NE(r.lines[0].find(settings + R"({"View Mode":1,)"), std::string::npos) << r.lines[0];
    EXPECT_NE(r.lines[1].find(settings + R"({"View Mode":2,)"), std::string::npos) << r.lines[1];
    EXPECT_EQ(r.lines[2], kExit);
    EXPECT_NE(r.lines[3].find(settings + R"({"View Mode":3,)"), std::string::npos) << r.lines[3];
    // After Exit the statements run at the top level: no controls are left.
    EXPECT_NE(r.lines[4].find(R"("selector":{"entries":[],"selected":-1},"list":{"mode":0,)"
                              R"("rows":[]},"address":"","menu":{"checked":[],"grayed":[],)"
                              R"("radio":0})"),
              std::string::npos)
        << r.lines[4];
}

TEST(AcceptanceWindow, ADefaultSetFileThatCannotBeWrittenLeavesTheSettingsUnwritten) {
    Sandbox box;
    // A folder in the file's place cannot be replaced by the export.
    std::filesystem::create_directory(box.InCwd("default.VLM"));
    // Auto Export is stored before View Mode, and the expected store at the end lists them in that
    // order. Commands 32779 and 32800 then change the view to 1 and switch Delete Source on, so
    // settings saved by mistake would show View Mode 1 and a Delete Source value.
    const ToolResult r =
        RunOk(box, StoredBookmark("News", "B", "http://b/") + StoredSetting("Auto Export", "1") +
                       StoredSetting("View Mode", "2") +
                       "start\n"
                       "command 32779\n"
                       "command 32800\n"
                       "answer dialog 131 1007=\"Z\" ok\n"
                       "command 32774\n"
                       "close\n"
                       "dump-store\n");
    ASSERT_EQ(r.lines.size(), 4u) << r.out;
    EXPECT_EQ(r.lines[0], R"({"event":"dialog","id":131})");
    // The path is put into the expected JSON as it is, so this holds as long as the sandbox path
    // has no character that the output would escape.
    EXPECT_EQ(r.lines[1], R"({"event":"file-error","text":"Access to )" + box.InCwd("default.VLM") +
                              R"( was denied."})");
    EXPECT_EQ(r.lines[2], kExit);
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
