// Connect, the list's click, the launch with its ".htm" fallback and the About box, driven
// through the scenario tool as a user and the desktop would drive them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/scenario.h"

namespace {

// One group News with BBC and Alpha, so that a start shows no box.
const std::string kNews =
    "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\News\" \"BBC\" "
    "\"http://news.example.org/\"\n"
    "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\News\" \"Alpha\" "
    "\"http://alpha.example/\"\n";
// The empty name stands for the key's default value. With it in the registry, connecting goes
// straight to the launch without the "No browser detected." box.
const std::string kBrowser =
    "reg set HKLM \"Software\\\\CLASSES\\\\ftp\\\\shell\\\\open\\\\command\" \"\" "
    "\"firefox %1\"\n";
// This is the first half of the fallback's lookup: ".htm" names the class "htmlfile", whose
// shell\open\command key then holds the template. On its own it gives no command line to run.
const std::string kHtm = "reg set HKCR \".htm\" \"\" \"htmlfile\"\n";

// It is printed on connecting, not at the start, and does not stop the launch that follows.
const std::string kNoBrowser =
    R"({"event":"message","style":"none","buttons":"ok","text":"No browser detected."})";
const std::string kNothingSelected = R"({"event":"message","style":"stop","buttons":"ok",)"
                                     R"("text":"Nothing is selected -- cannot connect!"})";
const std::string kExit = R"({"event":"exit"})";

// The target goes into the JSON as it stands, so it must hold no character that JSON would escape,
// such as a quote or a backslash.
std::string OpenEvent(const std::string& target) {
    return R"({"event":"launch","kind":"open","target":")" + target + R"(","show":1})";
}

// Unlike OpenEvent's target, commandJson is a complete JSON string that brings its own quotes and
// escapes, since templates may contain both quotes and backslashes.
std::string ExecEvent(const std::string& commandJson) {
    return R"({"event":"launch","kind":"exec","command":)" + commandJson + R"(,"show":1})";
}

// A script statement that registers template (script escapes already applied) for ".htm".
std::string HtmCommand(const std::string& scriptText) {
    // kHtm is included, so a caller needs no separate statement for the extension. scriptText
    // lands between script quotes, which is why a quote in it must arrive as \" and a backslash as
    // \\.
    return kHtm + "reg set HKCR \"htmlfile\\\\shell\\\\open\\\\command\" \"\" \"" + scriptText +
           "\"\n";
}

// Each call has its own Sandbox, so a script must set up everything it relies on. A failed status
// is reported with EXPECT because the ASSERT macros cannot be used in a function that returns a
// value; the lines are returned even then.
std::vector<std::string> Lines(const std::string& script) {
    Sandbox box;
    const ToolResult r = box.Run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.lines;
}

TEST(AcceptanceLaunch, EveryWayOfConnectingBehavesAlike) {
    struct Way {
        const char* name;
        // Rows follow the order in kNews, not the alphabet: BBC is row 0 and Alpha row 1.
        const char* input;                // selects Alpha (row 1) and connects
        std::vector<std::string> before;  // what the way itself prints first
    };
    // The button and the menu item send the same command, as 0x3F2 is 1010. For the context menu
    // the answer has to be given before the menu opens.
    const std::vector<Way> ways = {
        {"the Connect button", "select-row 1\ncommand 1010\n", {}},
        {"the Item menu", "select-row 1\ncommand 0x3F2\n", {}},
        {"the context menu",
         "select-row 1\nanswer menu 1010\ncontext-menu 20 30\n",
         {R"({"event":"menu","id":144,"x":20,"y":30})"}},
        {"a double-click", "double-click-row 1\n", {}},
    };
    for (const Way& way : ways) {
        for (const bool detected : {false, true}) {
            std::vector<std::string> expected = way.before;
            // The box belongs to the connecting itself, so it comes after the context menu's event
            // and before the launch.
            if (!detected) expected.push_back(kNoBrowser);
            expected.push_back(OpenEvent("http://alpha.example/"));
            expected.push_back(kExit);
            EXPECT_EQ(Lines(kNews + (detected ? kBrowser : "") + "start\n" + way.input), expected)
                << way.name << (detected ? ", browser detected" : ", no browser");
        }
    }
}

TEST(AcceptanceLaunch, NoSelectionComesAfterTheDetectionBoxAndLaunchesNothing) {
    EXPECT_EQ(Lines(kNews + "start\ncommand 1010\n"),
              (std::vector<std::string>{kNoBrowser, kNothingSelected, kExit}));
    // Selecting a row and taking the selection back must count as no selection. With a browser
    // registered, the stop box is the sole message.
    EXPECT_EQ(Lines(kNews + kBrowser + "start\nselect-row 1\nselect-row none\ncommand 1010\n"),
              (std::vector<std::string>{kNothingSelected, kExit}));
    // The detection key needs its default value; a named value or a parent key is no browser.
    const std::vector<std::string> notBrowsers = {
        "reg set HKLM \"Software\\\\CLASSES\\\\ftp\\\\shell\\\\open\\\\command\" \"x\" \"y\"\n",
        "reg set HKLM \"Software\\\\CLASSES\\\\ftp\\\\shell\\\\open\" \"\" \"firefox %1\"\n",
        "reg set HKCR \"ftp\\\\shell\\\\open\\\\command\" \"\" \"firefox %1\"\n",
    };
    for (const std::string& setup : notBrowsers) {
        // The missing browser is a warning: the address is still opened after the box.
        EXPECT_EQ(Lines(kNews + setup + "start\nselect-row 0\ncommand 1010\n"),
                  (std::vector<std::string>{kNoBrowser, OpenEvent("http://news.example.org/"), kExit}))
            << setup;
    }
    // A long browser command line is still a browser: the warning would be false.
    const std::string longCommand = "firefox " + std::string(300, 'a') + " %1";
    // The command is 311 characters long: 8 for "firefox ", 300 for the run of "a" and 3 for "
    // %1".
    EXPECT_EQ(Lines(kNews +
                    "reg set HKLM \"Software\\\\CLASSES\\\\ftp\\\\shell\\\\open\\\\command\" \"\" "
                    "\"" +
                    longCommand + "\"\nstart\nselect-row 0\ncommand 1010\n"),
              (std::vector<std::string>{OpenEvent("http://news.example.org/"), kExit}));
}

TEST(AcceptanceLaunch, TheHtmCommandLineIsCutAtThePlaceholder) {
    struct Case {
        const char* script;   // the template as a script text
        const char* command;  // the exec event's command as JSON
    };
    // The template is cut at the first quoted "%1", or failing that at the first bare %1; whatever
    // follows is dropped, and a blank and the address are added. So "b.exe %1 -new-window" becomes
    // "b.exe " and then gets its second blank, while "b.exe %10" loses the 0 as well. With no
    // placeholder the whole template stays.
    const std::vector<Case> cases = {
        // A blank and the quoted placeholder: two blanks before the bare address.
        {R"(\"C:\\Prog\\b.exe\" -nohome \"%1\")",
         R"("\"C:\\Prog\\b.exe\" -nohome  http://news.example.org/")"},
        {"b.exe %1 -new-window", R"("b.exe  http://news.example.org/")"},
        {"b.exe", R"("b.exe http://news.example.org/")"},
        {"b.exe -x", R"("b.exe -x http://news.example.org/")"},
        // The quoted form wins over an earlier bare one.
        {R"(b.exe %1 \"%1\" -y)", R"("b.exe %1  http://news.example.org/")"},
        {R"(b.exe \"%1)", R"("b.exe \" http://news.example.org/")"},
        {"b.exe %10", R"("b.exe  http://news.example.org/")"},
        {"b.exe %L %2", R"("b.exe %L %2 http://news.example.org/")"},
        {R"(\"%1\")", R"(" http://news.example.org/")"},
        {"", R"(" http://news.example.org/")"},
    };
    for (const Case& c : cases) {
        // Result 2 makes the shell's open fail, so its event is printed first and the composed
        // command line follows.
        EXPECT_EQ(
            Lines(kNews + kBrowser + HtmCommand(c.script) +
                  "shell-result open 2\nstart\nselect-row 0\ncommand 1010\n"),
            (std::vector<std::string>{OpenEvent("http://news.example.org/"), ExecEvent(c.command), kExit}))
            << c.script;
    }
}

// The limit is ShellExecute's: a result above 32 is success, so 33 must not fall back while 32
// must.
TEST(AcceptanceLaunch, TheFallbackRunsOnlyWhenTheShellFailsAndTheCommandIsThere) {
    struct Case {
        const char* setup;
        bool fallsBack;
    };
    const std::string command = HtmCommand("b.exe \\\"%1\\\"");
    const std::vector<Case> cases = {
        {"shell-result open 33\n", false},
        {"shell-result open 42\n", false},
        {"shell-result open 32\n", true},
        {"shell-result open 31\n", true},
        {"shell-result open 0\n", true},
        // A failed command line shows nothing either.
        {"shell-result open 2\nshell-result exec 2\n", true},
        {"shell-result open 2\nshell-result exec 0\n", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = {OpenEvent("http://news.example.org/")};
        // The event is expected whatever exec returns. The template ends in a blank before its
        // quoted placeholder, hence the two blanks.
        if (c.fallsBack) expected.push_back(ExecEvent(R"("b.exe  http://news.example.org/")"));
        expected.push_back(kExit);
        EXPECT_EQ(Lines(kNews + kBrowser + command + c.setup + "start\ndouble-click-row 0\n"),
                  expected)
            << c.setup;
    }
    // Without ".htm", or without its command key, the shell's failure is the end of it.
    const std::vector<std::string> missing = {
        "",
        kHtm,
        kHtm + "reg set HKCR \"htmlfile\\\\shell\\\\open\" \"\" \"b.exe %1\"\n",
        "reg set HKCR \"htmlfile\\\\shell\\\\open\\\\command\" \"\" \"b.exe %1\"\n",
    };
    // In turn: nothing registered, the extension without a command, a command one key too high,
    // and a command that no extension leads to.
    for (const std::string& setup : missing) {
        EXPECT_EQ(Lines(kNews + kBrowser + setup +
                        "shell-result open 2\nstart\n"
                        "double-click-row 0\n"),
                  (std::vector<std::string>{OpenEvent("http://news.example.org/"), kExit}))
            << setup;
    }
}

// The longest line is 259 + 1 + 259 = 519 characters, and nothing of it may be lost.
TEST(AcceptanceLaunch, ALongestTemplateAndAddressFillTheCommandLineExactly) {
    const std::string address = "http://" + std::string(252, 'u');    // 259 characters
    const std::string commandTemplate = "b" + std::string(258, 't');  // 259 characters
    // kNews is left out, so "Long" is row 0. It is clicked rather than selected because the click
    // is what shows the address in the dump.
    const std::string script =
        "reg set HKCU \"Software\\\\Tarvossen\\\\Vellumark\\\\URLs\\\\News\" \"Long\" \"" +
        address + "\"\n" + kBrowser + HtmCommand(commandTemplate) +
        "shell-result open 2\nstart\nclick-row 0\ncommand 1010\ndump\n";
    const std::vector<std::string> lines = Lines(script);
    // The lines are the open, the exec, the dump and the exit. ASSERT stops here on another count,
    // before the indexing below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], OpenEvent(address));
    const std::string composed = commandTemplate + " " + address;
    EXPECT_EQ(composed.size(), 519u);
    EXPECT_EQ(lines[1], ExecEvent("\"" + composed + "\""));
    EXPECT_NE(lines[2].find(R"("address":")" + address + "\""), std::string::npos);
}

TEST(AcceptanceLaunch, AClickShowsTheSelectedAddressAndAClickOnNothingEmptiesIt) {
    const std::vector<std::string> lines =
        Lines(kNews +
              "start\nclick-row 1\ndump\nselect-row 0\ndump\nclick-row 0\ndump\n"
              "click-row none\ndump\n");
    ASSERT_EQ(lines.size(), 5u);  // four dumps and the exit: a click launches nothing
    // The second entry is still Alpha's: select-row 0 moves the selection without a click, and the
    // shown address changes with the click alone.
    const char* const addresses[] = {R"("address":"http://alpha.example/")",
                                     R"("address":"http://alpha.example/")",
                                     R"("address":"http://news.example.org/")", R"("address":"")"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(lines[i].find(addresses[i]), std::string::npos) << i << ": " << lines[i];
    }
    // The click on nothing also takes the selection from BBC, which click-row 0 had selected.
    EXPECT_NE(lines[3].find(R"({"name":"BBC","url":"http://news.example.org/","selected":false})"),
              std::string::npos);
    EXPECT_EQ(lines[4], kExit);
}

TEST(AcceptanceLaunch, TheAboutBoxOpensFromTheHelpMenuAndTheSystemCommand) {
    const std::string about = R"({"event":"dialog","id":100})";
    struct Case {
        const char* input;
        bool opens;
    };
    // The low four bits of a system command are ignored, so 0x10 to 0x1F all mean 0x10. The higher
    // bits count: 0x10010 must not open the box, which a mask of 0xFFF0 would let it do.
    const std::vector<Case> cases = {
        {"command 32772", true},    {"syscommand 16", true},    {"syscommand 0x10", true},
        {"syscommand 0x13", true},  {"syscommand 0x1F", true},  {"syscommand 0", false},
        {"syscommand 0x0F", false}, {"syscommand 0x20", false}, {"syscommand 0x10010", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        if (c.opens) expected.push_back(about);
        expected.push_back(kExit);
        EXPECT_EQ(Lines(kNews + "start\n" + c.input + "\n"), expected) << c.input;
    }
    // OK closes it like Cancel; the box is built anew each time and changes nothing.
    const std::vector<std::string> lines =
        Lines(kNews + "start\nanswer dialog 100 ok\ncommand 32772\nsyscommand 16\ndump\n");
    // Two dialogs, the dump and the exit.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], about);
    EXPECT_EQ(lines[1], about);
    EXPECT_NE(lines[2].find(R"("groups":["News"])"), std::string::npos);
}

}  // namespace
