// Browser launch: LaunchUrl's order of attempts and command line, ReadRegistryDefault, Connect
// from every place that sends it, and the list's click.

#include "launch/launch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "platform/headless/headlesshost.h"
#include "res/ids.h"
#include "support/events.h"
#include "support/harness.h"

namespace {

using Words = std::vector<std::string>;

// The tests put their bookmarks under this key before Run, so that the run finds them as stored
// links of the group News.
const char* const kGroup = "Software\\Tarvossen\\Vellumark\\URLs\\News";
// The default value of this key decides whether Connect finds a browser. Its command is not what
// gets launched: with it set to "firefox %1" the expected launch is still the shell's "open".
const char* const kBrowserKey = "Software\\CLASSES\\ftp\\shell\\open\\command";

// Replaces the harness's host by one that also records the separate words of a command, which the
// event's single line of text cannot show.
class LaunchUrlTest : public ::testing::Test {
  protected:
    LaunchUrlTest() { SetHost(&host); }
    // Puts the harness's host back before the members go. The body of a destructor runs first,
    // then host is destroyed and h last, so h never ends with a pointer to a dead host.
    ~LaunchUrlTest() override { SetHost(&h.host); }

    Harness h;
    WordsHost host;
};

}  // namespace

// Follows the ShellExecute convention that a code above 32 means success. With 33 the shell's code
// is returned and nothing else is tried; with 32 the command registered for .htm is run and its
// code is returned instead. Where no such command is found, the shell's failure code stands.
TEST(LaunchUrl, TriesTheShellThenTheHtmCommand) {
    struct Case {
        const char* what;
        UINT shell;
        // Without a value the registry entry is left out altogether, which is not the same as an
        // empty one.
        std::optional<std::string> type;
        std::optional<std::string> command;
        UINT exec;
        UINT result;
        std::vector<std::string> modes;
    };
    const std::vector<Case> cases = {
        {"the shell opens it", 42, "htmlfile", "browser %1", 42, 42, {"open"}},
        {"33 is a start", 33, "htmlfile", "browser %1", 42, 33, {"open"}},
        {"no .htm: the shell's code", 31, std::nullopt, std::nullopt, 42, 31, {"open"}},
        {"no command: the shell's code", 2, "htmlfile", std::nullopt, 42, 2, {"open"}},
        {"32 is a failure", 32, "htmlfile", "browser %1", 42, 42, {"open", "exec"}},
        {"the command's code", 0, "htmlfile", "browser %1", 2, 2, {"open", "exec"}},
    };
    for (const Case& c : cases) {
        Harness h;  // a store of its own for each case
        h.host.SetShellResult(c.shell);
        h.host.SetExecResult(c.exec);
        if (c.type) h.SetString(HKEY_CLASSES_ROOT, ".htm", "", *c.type);
        // The command is stored under the name of the type, so a case without a type has no place
        // for one.
        if (c.type && c.command) {
            h.SetString(HKEY_CLASSES_ROOT, *c.type + "\\shell\\open\\command", "", *c.command);
        }
        EXPECT_EQ(LaunchUrl("http://example.com/", SW_SHOW), c.result) << c.what;
        std::vector<std::string> modes;
        for (const HeadlessEvent& e : h.host.Events()) {
            modes.push_back(e.mode);
            EXPECT_EQ(e.show, SW_SHOW) << c.what;
        }
        EXPECT_EQ(modes, c.modes) << c.what;
        // Stops here if nothing was recorded, as the next line reads the first event.
        ASSERT_FALSE(h.host.Events().empty());
        EXPECT_EQ(h.host.Events()[0].target, "http://example.com/") << c.what;
    }
}

// Checks two things for each template: the composed line as text, and the words the program would
// be given. The address has to be a single word whatever it contains.
TEST_F(LaunchUrlTest, ComposesTheCommandLineFromTheTemplate) {
    // "/opt/" has 5 characters and 254 more make 259; the address below has 19 and 240, also 259.
    // With the blank between them that is 519.
    const std::string longTemplate = "/opt/" + std::string(254, 'b');
    const std::string longAddress = "http://example.com/" + std::string(240, 'a');
    // Holds blanks, both kinds of quotes, a semicolon, command substitutions and a backslash at
    // the end. Splitting the composed line at blanks or passing it to a shell would break it into
    // several words.
    const std::string hostile = "http://example.com/a b\"c'd; rm -rf ~ $(id) `id` \\";
    struct Case {
        const char* what;
        std::string command;
        std::string address;
        std::string line;
        Words words;
    };
    // The template is cut at the first "%1" in quotes, or failing that at a bare %1, and a blank
    // and the address are added. So browser %1 "%1" more becomes "browser %1 ", then a blank, then
    // the address, which explains the two blanks in a row. Without a placeholder nothing is cut.
    const std::vector<Case> cases = {
        {"a blank and the quoted placeholder",
         R"("/usr/bin/firefox" "%1")",
         "http://example.com/",
         R"("/usr/bin/firefox"  http://example.com/)",
         {"/usr/bin/firefox", "http://example.com/"}},
        {"unquoted placeholder, later arguments dropped",
         "browser -new %1 -private",
         "http://example.com/",
         "browser -new  http://example.com/",
         {"browser", "-new", "http://example.com/"}},
        {"no placeholder",
         "browser --url",
         "http://example.com/",
         "browser --url http://example.com/",
         {"browser", "--url", "http://example.com/"}},
        {"both forms: cut at the quoted one",
         R"(browser %1 "%1" more)",
         "http://example.com/",
         "browser %1  http://example.com/",
         {"browser", "%1", "http://example.com/"}},
        {"quoted form first",
         R"(browser "%1" %1)",
         "http://example.com/",
         "browser  http://example.com/",
         {"browser", "http://example.com/"}},
        {"the placeholder is case-sensitive text",
         "browser %L1",
         "http://example.com/",
         "browser %L1 http://example.com/",
         {"browser", "%L1", "http://example.com/"}},
        {"an address with blanks, quotes and shell text stays one word",
         R"("/usr/bin/firefox" "%1")",
         hostile,
         R"("/usr/bin/firefox"  )" + hostile,
         {"/usr/bin/firefox", hostile}},
        {"a template that names no program runs nothing",
         R"("%1")",
         "/tmp/program",
         " /tmp/program",
         {}},
        {"259 and 259 make 519",
         longTemplate,
         longAddress,
         longTemplate + " " + longAddress,
         {longTemplate, longAddress}},
        {"longer texts stay whole",
         longTemplate + longTemplate + " %1",
         longAddress + longAddress,
         longTemplate + longTemplate + "  " + longAddress + longAddress,
         {longTemplate + longTemplate, longAddress + longAddress}},
    };
    ASSERT_EQ(longTemplate.size(), 259u);
    ASSERT_EQ(longAddress.size(), 259u);
    // 31 is a failure, so each case goes on to the .htm command.
    host.SetShellResult(31);
    h.SetString(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
    for (const Case& c : cases) {
        h.SetString(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", c.command);
        // One harness serves all the cases, so the records of the previous one are dropped before
        // the next launch.
        host.TakeEvents();
        host.words.clear();
        // The shell answers 31, so 42 can only be the result of the command. It is expected even
        // for the template that names no program, where the event is recorded but the list of
        // words is empty.
        EXPECT_EQ(LaunchUrl(c.address, SW_SHOWNORMAL), 42u) << c.what;
        ASSERT_EQ(host.Events().size(), 2u) << c.what;
        EXPECT_EQ(host.Events()[0].target, c.address) << c.what;
        EXPECT_EQ(host.Events()[1].mode, "exec") << c.what;
        EXPECT_EQ(host.Events()[1].target, c.line) << c.what;
        EXPECT_EQ(host.Events()[1].show, SW_SHOWNORMAL) << c.what;
        ASSERT_EQ(host.words.size(), 1u);
        EXPECT_EQ(host.words[0], c.words) << c.what;
    }
    EXPECT_EQ((longTemplate + " " + longAddress).size(), 519u);
}

TEST_F(LaunchUrlTest, ReadRegistryDefaultReadsWholeValuesOrLeavesTheOutput) {
    std::string out = "untouched";
    // With no such key the call reports an error and must not touch the output, so a caller keeps
    // what it had.
    EXPECT_EQ(ReadRegistryDefault(HKEY_CLASSES_ROOT, ".htm", out), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(out, "untouched");

    // Here the key exists but has no default value. That counts as success and empties the output,
    // unlike the missing key above.
    h.SetString(HKEY_CLASSES_ROOT, ".htm", "Other", "not the default");
    EXPECT_EQ(ReadRegistryDefault(HKEY_CLASSES_ROOT, ".htm", out), ERROR_SUCCESS);
    EXPECT_EQ(out, "");

    // A value of 1000 characters has to come back whole, with no cut at a buffer's length.
    const std::string longValue(1000, 'x');
    h.SetString(HKEY_CLASSES_ROOT, ".htm", "", longValue);
    EXPECT_EQ(ReadRegistryDefault(HKEY_CLASSES_ROOT, ".htm", out), ERROR_SUCCESS);
    EXPECT_EQ(out, longValue);

    // The path and the output may be one string.
    h.SetString(HKEY_CLASSES_ROOT, "htmlfile", "", "HTML Document");
    // The path is read from the very string that receives the value, so it must have been used
    // before the output is written.
    std::string both = "htmlfile";
    EXPECT_EQ(ReadRegistryDefault(HKEY_CLASSES_ROOT, both, both), ERROR_SUCCESS);
    EXPECT_EQ(both, "HTML Document");
}

namespace {

// A run with two bookmarks, the browser key set or not.
class ConnectTest : public ::testing::Test {
  protected:
    // Writes straight to the store before a run begins, so a test can add further bookmarks of its
    // own before it calls Run.
    void SetUp() override {
        h.SetString(HKEY_CURRENT_USER, kGroup, "Site", "http://example.com/");
        h.SetString(HKEY_CURRENT_USER, kGroup, "Other", "http://example.net/other");
    }
    // Left out by tests that want no browser detected. Connect then shows a message first but
    // still opens the address.
    void Browser() { h.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, "", "firefox %1"); }

    // Looks a row up by name, so that tests do not depend on the order of the list. An unknown
    // name marks the test as failed without stopping it, and -1 is then passed on, which means no
    // row.
    int Row(const std::string& name) {
        const auto rows = h.Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].first == name) return static_cast<int>(i);
        }
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    // The messages and launches of the run, as "message:STYLE:TEXT" and "MODE:TARGET:SHOW".
    std::vector<std::string> Seen() const {
        std::vector<std::string> seen;
        for (const HeadlessEvent& e : h.host.Events()) {
            if (e.kind == "message") seen.push_back("message:" + e.style + ":" + e.text);
            if (e.kind == "launch") {
                seen.push_back(e.mode + ":" + e.target + ":" + std::to_string(e.show));
            }
        }
        return seen;
    }

    Harness h;
};

struct Trigger {
    const char* what;
    // Sends Connect with row selected (-1: none).
    std::function<void(Harness&, int row)> send;
    bool needsSelection = false;  // the context menu shows only while a row is selected
};

// The ways a user can send Connect, in a form that lets one table of cases run through all of
// them. Apart from the double-click, which names its row itself, they select the row first.
std::vector<Trigger> Triggers() {
    return {
        {"the Item menu's Connect",
         [](Harness& h, int row) {
             h.SelectRow(row);
             h.Command(ids::kConnect);
         }},
        {"the Connect button",
         [](Harness& h, int row) {
             h.SelectRow(row);
             Deliver([] { g_connectButton->Click(); });
         }},
        {"a double-click", [](Harness& h, int row) { h.DoubleClickRow(row); }},
        {"the context menu's Connect",
         [](Harness& h, int row) {
             h.SelectRow(row);
             // The answer is given beforehand because the menu is shown, and answered, during the
             // ContextMenu call.
             h.host.AnswerMenu(ids::kConnect);
             h.ContextMenu(40, 60);
         },
         true},
    };
}

}  // namespace

TEST(ConnectMenus, BothMenusCarryConnect) {
    for (UINT menuId : {129u, 144u}) {
        CMenu menu;
        // Stops if the menu did not load, as its list of commands would say nothing then.
        ASSERT_TRUE(menu.LoadMenu(menuId));
        const std::vector<UINT> ids = menu.CommandIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), 1010u), ids.end()) << menuId;
    }
}

// Runs each trigger against each case in a harness of its own. The context menu skips the two
// cases without a selection, so there are 3 times 4 plus 2, or 14 runs.
TEST(Connect, EveryWayOfConnectingBehavesAlike) {
    struct Case {
        const char* what;
        bool browser;
        const char* row;  // null: none selected
        std::vector<std::string> seen;
    };
    // A missing browser is only reported and the launch goes on, while a missing selection ends
    // the command. When both are missing, the browser's message comes first.
    const std::vector<Case> cases = {
        {"browser and a selection", true, "Other", {"open:http://example.net/other:1"}},
        {"no browser",
         false,
         "Site",
         {"message:none:No browser detected.", "open:http://example.com/:1"}},
        {"no selection", true, nullptr, {"message:stop:Nothing is selected -- cannot connect!"}},
        {"neither",
         false,
         nullptr,
         {"message:none:No browser detected.",
          "message:stop:Nothing is selected -- cannot connect!"}},
    };
    for (const Trigger& trigger : Triggers()) {
        for (const Case& c : cases) {
            if (trigger.needsSelection && c.row == nullptr) continue;
            Harness h;
            h.SetString(HKEY_CURRENT_USER, kGroup, "Site", "http://example.com/");
            h.SetString(HKEY_CURRENT_USER, kGroup, "Other", "http://example.net/other");
            if (c.browser) h.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, "", "firefox %1");
            std::vector<std::string> seen;
            h.Run([&] {
                int row = -1;
                const auto rows = h.Rows();
                // The test for null stands in the loop's condition because comparing a std::string
                // with a null pointer is undefined. Without a name the row stays at -1.
                for (std::size_t i = 0; c.row != nullptr && i < rows.size(); ++i) {
                    if (rows[i].first == c.row) row = static_cast<int>(i);
                }
                // Inside the lambda a failed ASSERT returns from the lambda alone; the comparison
                // after Run is still made.
                ASSERT_TRUE(c.row == nullptr || row >= 0) << c.what;
                // Drops what starting up recorded, so that only the trigger's own events are
                // compared.
                h.host.TakeEvents();
                trigger.send(h, row);
                for (const HeadlessEvent& e : h.host.Events()) {
                    if (e.kind == "message") {
                        seen.push_back("message:" + e.style + ":" + e.text);
                        EXPECT_EQ(e.buttons, "ok");
                    }
                    if (e.kind == "launch") {
                        seen.push_back(e.mode + ":" + e.target + ":" + std::to_string(e.show));
                    }
                }
            });
            EXPECT_EQ(seen, c.seen) << trigger.what << ", " << c.what;
        }
    }
}

TEST_F(ConnectTest, DetectionNeedsTheDefaultValueButNotAShortOne) {
    // The key alone is not a browser.
    h.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, "NotDefault", "x");
    h.Run([&] {
        h.SelectRow(Row("Site"));
        h.Command(ids::kConnect);
    });
    EXPECT_EQ(Seen(), (std::vector<std::string>{"message:none:No browser detected.",
                                                "open:http://example.com/:1"}));

    // Longer than any fixed buffer: still a browser.
    h.host.TakeEvents();
    h.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, "", "/opt/" + std::string(400, 'b') + " %1");
    h.Run([&] {
        h.SelectRow(Row("Site"));
        h.Command(ids::kConnect);
    });
    EXPECT_EQ(Seen(), (std::vector<std::string>{"open:http://example.com/:1"}));
}

// Shell and command both fail with 2. The two attempts are all that is expected: no message
// follows, and the address of 419 characters appears whole in both.
TEST_F(ConnectTest, AFailedLaunchShowsNothingAndTheAddressIsWhole) {
    Browser();
    const std::string longUrl = "http://example.com/" + std::string(400, 'p');
    h.SetString(HKEY_CURRENT_USER, kGroup, "Long", longUrl);
    h.host.SetShellResult(2);
    h.host.SetExecResult(2);
    h.SetString(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
    // Cutting at the quoted placeholder leaves "browser " with its blank, and another comes before
    // the address, hence the two blanks expected below.
    h.SetString(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", "browser \"%1\"");
    h.Run([&] {
        h.host.TakeEvents();
        h.DoubleClickRow(Row("Long"));
    });
    EXPECT_EQ(Seen(), (std::vector<std::string>{"open:" + longUrl + ":1",
                                                "exec:browser  " + longUrl + ":1"}));
}

TEST_F(ConnectTest, AClickShowsTheSelectedAddress) {
    const std::string longUrl = "http://example.com/" + std::string(400, 'q');
    h.SetString(HKEY_CURRENT_USER, kGroup, "Long", longUrl);
    h.Run([&] {
        h.ClickRow(Row("Other"));
        EXPECT_EQ(g_addressEdit->GetWindowText(), "http://example.net/other");
        h.ClickRow(Row("Long"));
        EXPECT_EQ(g_addressEdit->GetWindowText(), longUrl);
        // A right-click is not a click.
        Deliver([&] {
            NMHDR header{g_listView, ids::kBookmarkList, NM_RCLICK};
            LRESULT result = 0;
            h.Main().OnNotify(&header, &result);
        });
        EXPECT_EQ(g_addressEdit->GetWindowText(), longUrl);
        // A click beside the rows empties the address box.
        h.ClickRow(-1);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "");
        // A selection without a click shows its address too; a click from another control
        // leaves the box alone.
        h.SelectRow(Row("Site"));
        EXPECT_EQ(g_addressEdit->GetWindowText(), "http://example.com/");
        // Emptied by hand first, so that a wrong reaction to the next notification would show as
        // the address coming back.
        g_addressEdit->SetWindowText("");
        // Sent with the list's own window but another control's id, so it is the id that must be
        // checked.
        NMHDR other{g_listView, ids::kAddressBox, NM_CLICK};
        LRESULT result = 0;
        h.Main().OnNotify(&other, &result);
        EXPECT_EQ(g_addressEdit->GetWindowText(), "");
    });
    // A single click, on a row or beside one, must not open anything; the double-click is what
    // connects.
    for (const HeadlessEvent& e : h.host.Events()) EXPECT_NE(e.kind, "launch");
}

TEST_F(ConnectTest, NotificationsGoOnToTheDispatchTable) {
    h.Run([&] {
        LRESULT result = 0;
        NMHDR click{g_listView, ids::kBookmarkList, NM_CLICK};
        // FALSE means not handled here: although the click has updated the address box, the
        // notification remains open to others.
        EXPECT_EQ(h.Main().OnNotify(&click, &result), FALSE);
        // The column click is the table's, after this override has looked at it.
        NMLISTVIEW column;
        column.hdr = {g_listView, ids::kBookmarkList, LVN_COLUMNCLICK};
        column.iSubItem = 0;
        EXPECT_EQ(h.Main().OnNotify(&column.hdr, &result), TRUE);
    });
}

namespace {

// The exact text of the box. It covers both reasons for refusal, so the tests below expect it for
// a leading dash and for a control character alike.
const char* const kRefusal =
    "This address cannot be opened: it starts with \"-\" or holds a control character.";

// Addresses that would be an option to the opener or a browser, or hold a control character.
const std::vector<std::string> kRefusedAddresses = {
    "-x",
    "--remote-debugging-port=9222",
    "  --new-window",
    "http://example.com/\nsecond line",
    "http://example.com/\ttab",
    "http://example.com/\r",
    "\x1B[31mhttp://example.com/",
    "http://example.com/\x7F",
    // Unicode blanks before the dash are blanks too.
    "\xC2\xA0-x",
    "\xE3\x80\x80--new-window",
    " \xE2\x80\x83\xEF\xBB\xBF-x",
};

}  // namespace

// LaunchUrl refuses by its return value alone. No event at all may be recorded, which rules out a
// message as well as a launch; showing the box is left to Connect.
TEST(LaunchUrl, RefusesAnOptionOrAControlCharacterWithoutAnyLaunch) {
    std::vector<std::string> addresses = kRefusedAddresses;
    // The length has to be given because a string built from a plain literal would end at the zero
    // byte: 19 characters of address, the zero and "x" make 21.
    addresses.push_back(std::string("http://example.com/\0x", 21));  // no stored text holds one
    for (const std::string& address : addresses) {
        Harness h;
        // Were the address handed on, a failing shell would also bring the .htm command.
        h.host.SetShellResult(2);
        h.SetString(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
        h.SetString(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", "browser %1");
        EXPECT_EQ(LaunchUrl(address, SW_SHOW), kRefusedAddress) << address;
        EXPECT_TRUE(h.host.Events().empty()) << address;
    }
}

TEST(Connect, AnAddressThatCannotBeOpenedIsRefusedInABoxWhateverSendsConnect) {
    for (const Trigger& trigger : Triggers()) {
        for (const std::string& address : kRefusedAddresses) {
            Harness h;
            h.SetString(HKEY_CURRENT_USER, kGroup, "Odd", address);
            // With a browser registered, the "No browser detected." message stays away and the
            // refusal is the one box to expect.
            h.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, "", "firefox %1");
            std::vector<HeadlessEvent> events;
            h.Run([&] {
                h.host.TakeEvents();
                // Row 0 is the one bookmark stored above.
                trigger.send(h, 0);
                // Taken while the run is still going, so that nothing recorded on closing gets
                // into the comparison.
                events = h.host.TakeEvents();
            });
            EXPECT_EQ(BoxesIn(events), (std::vector<Box>{{"stop", kRefusal}}))
                << trigger.what << ", " << address;
            for (const HeadlessEvent& e : events) EXPECT_NE(e.kind, "launch") << trigger.what;
        }
    }
}

TEST(Connect, AnAddressWithADashOrBlanksInsideStillOpens) {
    // A dash matters only at the start, after any blanks. A blank in front, a blank inside and the
    // bytes of a letter outside ASCII are no reason to refuse.
    for (const std::string address : {"http://example.com/-x", " http://example.com/",
                                      "http://example.com/a b", "http://caf\xC3\xA9.example/"}) {
        Harness h;
        h.SetString(HKEY_CURRENT_USER, kGroup, "Fine", address);
        h.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, "", "firefox %1");
        h.Run([&] {
            h.host.TakeEvents();
            h.DoubleClickRow(0);
        });
        const auto launches = EventsOfKind(h.host, "launch");
        ASSERT_EQ(launches.size(), 1u) << address;
        // The target is the address as stored, so the leading blank of the second one is not
        // trimmed off.
        EXPECT_EQ(launches[0].target, address);
        EXPECT_TRUE(BoxesIn(h.host.Events()).empty()) << address;
    }
}

// Sorts addresses into three outcomes: opened at once, opened after a question, or refused. Every
// trigger is tried with both answers, which makes 4 times 15 times 2, or 120 runs.
TEST(Connect, OnlyWebAddressesOpenWithoutAQuestionAndWhatIsNoAddressIsRefused) {
    const char* const notAnAddress =
        "This address cannot be opened: it does not start with a scheme such as \"https:\", so "
        "it would be taken for a file or a program on this computer.";
    struct Case {
        std::string address;
        const char* scheme;   // asked about; null: no question
        const char* refusal;  // null: not refused
    };
    const std::vector<Case> cases = {
        {"HTTPS://example.com/", nullptr, nullptr},
        {"ftp://ftp.example.com/pub", nullptr, nullptr},
        {"mailto:someone@example.com", nullptr, nullptr},
        {"\xC2\xA0http://example.com/", nullptr, nullptr},
        {"javascript:alert(1)", "javascript", nullptr},
        {"file:///etc/passwd", "file", nullptr},
        {"SSH://host.example", "ssh", nullptr},
        {"x-my.app+1:open", "x-my.app+1", nullptr},
        {"/usr/bin/xterm", nullptr, notAnAddress},
        {"xterm", nullptr, notAnAddress},
        {"www.example.com", nullptr, notAnAddress},
        {"C:\\Windows\\notepad.exe", nullptr, notAnAddress},
        {"./run.sh:x", nullptr, notAnAddress},
        {"", nullptr, notAnAddress},
        {"\xC2\xA0-x", nullptr, kRefusal},
    };
    for (const Trigger& trigger : Triggers()) {
        for (const Case& c : cases) {
            // Both answers are tried even where no question is asked, to show that the answer
            // changes nothing there.
            for (const int answer : {IDOK, IDCANCEL}) {
                Harness h;
                h.SetString(HKEY_CURRENT_USER, kGroup, "Odd", c.address);
                h.SetString(HKEY_LOCAL_MACHINE, kBrowserKey, "", "firefox %1");
                std::vector<HeadlessEvent> events;
                h.Run([&] {
                    h.host.TakeEvents();
                    // Set before the trigger, because the question is asked and answered while the
                    // trigger runs.
                    h.host.AnswerMessage(answer);
                    trigger.send(h, 0);
                    events = h.host.TakeEvents();
                });
                const std::string what = std::string(trigger.what) + ", " + c.address;
                std::vector<Box> boxes;
                // The expected text holds the scheme in small letters but the address exactly as
                // stored, so the user sees what would be opened.
                if (c.scheme) {
                    boxes.push_back(
                        {"question", std::string("This is not a web address: it is handed to "
                                                 "the program this computer has for \"") +
                                         c.scheme + ":\" addresses.\n\n" + c.address +
                                         "\n\nOpen it?"});
                }
                if (c.refusal) boxes.push_back({"stop", c.refusal});
                EXPECT_EQ(BoxesIn(events), boxes) << what;
                std::vector<std::string> launched;
                for (const HeadlessEvent& e : events) {
                    if (e.kind == "launch") launched.push_back(e.mode + ":" + e.target);
                    // The question must offer a way to decline. Boxes in cases without a question
                    // are not checked for their buttons here.
                    if (e.kind == "message" && c.scheme) {
                        EXPECT_EQ(e.buttons, "okcancel") << what;
                    }
                }
                const bool opens = !c.refusal && (!c.scheme || answer == IDOK);
                EXPECT_EQ(launched, opens ? std::vector<std::string>{"open:" + c.address}
                                          : std::vector<std::string>{})
                    << what << ", answer " << answer;
            }
        }
    }
}
