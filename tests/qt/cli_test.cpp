// `vellumark COMMAND ...` as a terminal runs it: no display, the user's store in the XDG data
// folder. Every command, its --json output, its help, the wrong command lines, a store that
// refuses, and a window running at the same time in another process.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "display/display.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "platform/ui/listctrl.h"
#include "qt/mainwindow_fixture.h"
#include "res/ids.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/scenario.h"
#include "support/unprivileged.h"
#include "window/session.h"

namespace {

namespace fs = std::filesystem;

// A home with the store, the state and the settings in it; a terminal's environment.
struct Home {
    TempDir dir{"vellumark-cli"};
    std::vector<std::string> env = {
        "HOME=" + dir.path(), "PATH=/usr/bin:/bin", "XDG_DATA_HOME=" + dir.File("data"),
        "XDG_STATE_HOME=" + dir.File("state"), "XDG_CONFIG_HOME=" + dir.File("config")};
    std::string Store() const { return dir.File("data/vellumark/registry.sqlite3"); }

    ToolResult Run(std::vector<std::string> words) const {
        words.insert(words.begin(), VM_PROGRAM);
        return RunCaptured(words, dir.path(), {}, &env);
    }
};

// News holds a name that is no UTF-8 ("caf" and Latin-1's e acute), as a set file from
// Windows brings it.
const std::string kSeed =
    "[News]\r\nBBC=https://bbc.example/\r\ncaf\xE9=https://cafe.example/\r\n"
    "[Reference]\r\nWiki=https://wiki.example/\r\n";

struct Step {
    std::vector<std::string> args;
    int status;
    std::string out;          // exactly, unless outStarts
    std::string errHas = "";  // a part of standard error ("" : it is empty)
    bool outStarts = false;
};

// The dates a bookmark made now carries, as "T" once checked to be about now.
std::string WithoutDates(const std::string& out) {
    static const std::regex kDate("\"(added|changed)\":([0-9]+)");
    const auto now = std::time(nullptr);
    for (auto it = std::sregex_iterator(out.begin(), out.end(), kDate);
         it != std::sregex_iterator(); ++it)
        EXPECT_LE(std::abs(std::stoll((*it)[2]) - now), 60) << out;
    return std::regex_replace(out, kDate, "\"$1\":T");
}

void RunSteps(const Home& home, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::string line;
        for (const std::string& a : step.args) line += a + " ";
        SCOPED_TRACE(line);
        ToolResult r = home.Run(step.args);
        r.out = WithoutDates(r.out);
        EXPECT_EQ(r.status, step.status) << r.err;
        if (step.outStarts)
            EXPECT_EQ(r.out.rfind(step.out, 0), 0u) << r.out;
        else
            EXPECT_EQ(r.out, step.out);
        if (step.errHas.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(step.errHas), std::string::npos) << r.err;
    }
}

TEST(Cli, EveryCommandOnTheUsersStore) {
    Home home;
    ASSERT_TRUE(WriteFileBytes(home.dir.File("seed.VLM"), kSeed));
    fs::create_directories(home.dir.File("state/vellumark"));
    RunSteps(
        home,
        {
            {{"import", "seed.VLM"},
             0,
             "The store now holds 3 bookmarks in 2 groups.\n",
             "A backup of the store as it was is in "},
            {{"groups"}, 0, "News\nReference\n"},
            {{"groups", "--json"}, 0, "{\"group\":\"News\"}\n{\"group\":\"Reference\"}\n"},
            {{"list"},
             0,
             "BBC\thttps://bbc.example/\tNews\ncaf\xE9\thttps://cafe.example/\tNews\n"
             "Wiki\thttps://wiki.example/\tReference\n"},
            // Bytes that are no UTF-8 go as base64 under "name64", as the sync file keeps them.
            {{"list", "--group", "news", "--json"},
             0,
             "{\"group\":\"News\",\"name\":\"BBC\",\"url\":\"https://bbc.example/\"}\n"
             "{\"group\":\"News\",\"name64\":\"Y2Fm6Q==\",\"url\":\"https://cafe.example/\"}\n"},
            // A name the group holds with another address takes "NAME (2)"; the group is found
            // ignoring case; an exact copy stays one bookmark.
            {{"add", "https://bbc2.example/", "--group", "NEWS", "--name", "bbc"},
             0,
             "Added: bbc (2) (https://bbc2.example/) in News\n"},
            {{"add", "https://bbc.example/", "--group=News", "--name", "BBC"},
             0,
             "Already there: BBC (https://bbc.example/) in News\n"},
            // Tags as the details' rules read them; dates stamped as Add URL stamps them.
            {{"add", "https://new.example/", "--group", "Fresh", "--tags", "x, Y,X", "--note",
              "two\nlines", "--json"},
             0,
             "{\"group\":\"Fresh\",\"name\":\"https://new.example/\",\"url\":\"https://new.example/"
             "\",\"details\":{\"tags\":[\"x\",\"Y\"],\"note\":\"two\\nlines\",\"added\":T,"
             "\"changed\":T}}\n"},
            // A group name no key can hold is made storable, as an import makes it.
            {{"add", "https://slash.example/", "--group", "a\\b", "--name", "S"},
             0,
             "Added: S (https://slash.example/) in a/b (a new group)\n"},
            {{"find", "bbc"},
             0,
             "BBC\thttps://bbc.example/\tNews\nbbc (2)\thttps://bbc2.example/\tNews\n"},
            {{"find", "BBC", "EXAMPLE", "--json"},
             0,
             "{\"group\":\"News\",\"name\":\"BBC\",\"url\":\"https://bbc.example/\"}\n"
             "{\"group\":\"News\",\"name\":\"bbc (2)\",\"url\":\"https://bbc2.example/\","
             "\"details\":{\"added\":T,\"changed\":T}}\n"},
            {{"find", "nothing-like-it"}, 0, ""},
            {{"move", "news", "BBC (2)", "reference"},
             0,
             "Moved: bbc (2) from News to Reference\n"},
            {{"move", "News", "BBC", "Nowhere"}, 1, "", "There is no group \"Nowhere\"."},
            {{"delete", "Reference", "bbc (2)"}, 0, "Deleted: bbc (2) from Reference\n"},
            {{"delete", "Reference", "bbc (2)"},
             1,
             "",
             "vellumark delete: There is no bookmark \"bbc (2)\" in the group \"Reference\".\n"},
            {{"delete", "a/b", "S"}, 0, "Deleted: S from a/b\n"},
            {{"export", "--format", "vlm", "-"},
             0,
             "[a/b]\r\n[Fresh]\r\nhttps://new.example/=https://new.example/\r\n[News]\r\n"
             "BBC=https://bbc.example/\r\ncaf\xE9=https://cafe.example/\r\n[Reference]\r\n"
             "Wiki=https://wiki.example/\r\n"},
            {{"export", "--format", "json"},
             0,
             "{\"group\":\"Fresh\",\"name\":\"https://new.example/\",\"url\":\"https://new.example/"
             "\",\"details\":{\"tags\":[\"x\",\"Y\"],\"note\":\"two\\nlines\",\"added\":T,"
             "\"changed\":T}}\n{\"group\":\"News\",\"name\":\"BBC\",\"url\":\"https://bbc.example/"
             "\"}\n"
             "{\"group\":\"News\",\"name64\":\"Y2Fm6Q==\",\"url\":\"https://cafe.example/\"}\n"
             "{\"group\":\"Reference\",\"name\":\"Wiki\",\"url\":\"https://wiki.example/\"}\n"},
            {{"export", "--format", "browser", "out.html"}, 0, "", "Exported to out.html"},
            {{"export", "/nonexistent-folder/x.VLM"},
             1,
             "",
             "vellumark export: /nonexistent-folder/x.VLM was not found.\n"},
            {{"export", "--format", "html"}, 0, "<", "", true},
        });
    const std::string browserFile = ReadFileBytes(home.dir.File("out.html"));
    EXPECT_NE(browserFile.find("<DT><A HREF=\"https://wiki.example/\""), std::string::npos)
        << browserFile;

    // A merge only adds; the links of a document are added as Extract Links adds them.
    ASSERT_TRUE(
        WriteFileBytes(home.dir.File("more.VLM"),
                       "[News]\r\nBBC=https://bbc.example/\r\nLate=https://late.example/\r\n"));
    ASSERT_TRUE(WriteFileBytes(home.dir.File("page.html"),
                               "<html><body><a href=\"https://linked.example/\">Linked</a>"
                               "</body></html>"));
    ASSERT_TRUE(WriteFileBytes(home.dir.File("state/vellumark/last-group"), "reference"));
    RunSteps(
        home,
        {
            {{"import", "--merge", "more.VLM"},
             0,
             "The store now holds 5 bookmarks in 4 groups.\n",
             "A backup"},
            {{"import", "page.html"}, 0, "Read 1 link: added 1 in 1 group.\n"},
            // Without --group, the group the window showed last.
            {{"add", "https://last.example/", "--name", "Last"},
             0,
             "Added: Last (https://last.example/) in Reference\n"},
            {{"list", "--group", "Reference"},
             0,
             "Wiki\thttps://wiki.example/\tReference\nLinked\thttps://linked.example/\tReference\n"
             "Last\thttps://last.example/\tReference\n"},
            // Find's rules: "#tag" only the bookmarks that carry the tag (ignoring case).
            {{"find", "#y"}, 0, "https://new.example/\thttps://new.example/\tFresh\n"},
            {{"find", "#lines"}, 0, ""},
            {{"find", "lines"}, 0, "https://new.example/\thttps://new.example/\tFresh\n"},
            // A moved bookmark keeps its details.
            {{"move", "Fresh", "https://new.example/", "Reference"},
             0,
             "Moved: https://new.example/ from Fresh to Reference\n"},
            {{"find", "new.example", "--json"},
             0,
             "{\"group\":\"Reference\",\"name\":\"https://new.example/\",\"url\":"
             "\"https://new.example/"
             "\",\"details\":{\"tags\":[\"x\",\"Y\"],\"note\":\"two\\nlines\",\"added\":T,"
             "\"changed\":T}}\n"},
            // Import Set replaces every bookmark.
            {{"import", "seed.VLM"},
             0,
             "The store now holds 3 bookmarks in 2 groups.\n",
             "A backup"},
            {{"groups"}, 0, "News\nReference\n"},
        });
    EXPECT_GE(std::distance(fs::directory_iterator(home.dir.File("data/vellumark/backups")),
                            fs::directory_iterator()),
              1);
}

TEST(Cli, WrongCommandLinesEndWithStatusTwoAndSayWhy) {
    Home home;
    // Bracketed, but a JSON document, not a set file.
    ASSERT_TRUE(WriteFileBytes(home.dir.File("array.json"), "[{\"a\": 1}]\n"));
    RunSteps(
        home,
        {
            {{"bogus"}, 2, "", "vellumark: unknown command 'bogus'. Try 'vellumark --help'.\n"},
            {{"--frobnicate"}, 2, "", "vellumark: unknown option or argument '--frobnicate'."},
            {{"add"}, 2, "", "vellumark add: wrong arguments. Usage: vellumark add URL"},
            {{"add", "https://a.example/", "https://b.example/"}, 2, "", "wrong arguments"},
            {{"add", "https://a.example/", "--frob"},
             2,
             "",
             "vellumark add: unknown option '--frob'. Try 'vellumark add --help'.\n"},
            {{"add", "https://a.example/", "--json=yes"}, 2, "", "unknown option '--json=yes'"},
            {{"add", "https://a.example/", "--group"},
             2,
             "",
             "vellumark add: option '--group' needs a value."},
            {{"list", "extra"}, 2, "", "vellumark list: wrong arguments"},
            {{"groups", "-x"}, 2, "", "unknown option '-x'"},
            {{"find"}, 2, "", "vellumark find: wrong arguments"},
            {{"export", "--format", "pdf"}, 2, "", "unknown format 'pdf'"},
            {{"export", "a", "b"}, 2, "", "wrong arguments"},
            {{"import"}, 2, "", "vellumark import: wrong arguments"},
            {{"delete", "News"}, 2, "", "vellumark delete: wrong arguments"},
            {{"move", "News", "BBC"}, 2, "", "vellumark move: wrong arguments"},
            // What cannot be done ends with status 1 and the reason.
            {{"import", "missing.VLM"}, 1, "", "vellumark import: "},
            {{"list", "--group", "Nope"}, 1, "", "There is no group \"Nope\"."},
            {{"export", "empty.VLM"},
             1,
             "",
             "vellumark export: The store holds no group: no file was written.\n"},
            {{"import", "/"}, 1, "", "vellumark import: / is not a file"},
            {{"import", "array.json"}, 1, "", "vellumark import: array.json holds no links.\n"},
        });
    // A word after "--" is an argument, even one that looks like an option.
    RunSteps(home, {{{"add", "--name", "Dash", "--", "-x"},
                     0,
                     "Added: Dash (-x) in Extracted "
                     "Links (a new group)\n"}});
}

TEST(Cli, EachCommandHasItsHelp) {
    Home home;
    for (const char* command :
         {"add", "list", "groups", "find", "export", "import", "delete", "move"}) {
        for (const char* option : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(command) + " " + option);
            const ToolResult r = home.Run({command, option});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out.rfind(std::string("Usage: vellumark ") + command, 0), 0u) << r.out;
            EXPECT_EQ(r.err, "");
        }
    }
    const ToolResult r = home.Run({"--help"});
    for (const char* command : {"add URL", "list", "groups", "find WORD", "export", "import FILE",
                                "delete GROUP NAME", "move GROUP NAME TARGET"})
        EXPECT_NE(r.out.find(std::string("  ") + command), std::string::npos) << command;
    // Nothing was stored by asking for help.
    EXPECT_FALSE(fs::exists(home.Store()));
}

TEST(Cli, AStoreThatCanOnlyBeReadRefusesEveryChangeWithTheWindowsReason) {
    Home home;
    ASSERT_TRUE(WriteFileBytes(home.dir.File("seed.VLM"), kSeed));
    ASSERT_EQ(home.Run({"import", "seed.VLM"}).status, 0);
    const std::string before = ReadFileBytes(home.Store());
    fs::permissions(home.Store(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    home.dir.OpenToAll();
    for (const char* folder : {"data", "data/vellumark", "state", "config"}) {
        fs::create_directories(home.dir.File(folder));
        fs::permissions(home.dir.File(folder), fs::perms::all);
    }
    RunUnprivileged([&] {
        const std::string refusal =
            "This change cannot be made: the bookmark store can only be read. It is read-only.";
        RunSteps(
            home,
            {
                {{"add", "https://a.example/", "--group", "News"}, 1, "", refusal},
                {{"delete", "News", "BBC"}, 1, "", refusal},
                {{"move", "News", "BBC", "Reference"}, 1, "", refusal},
                {{"import", "seed.VLM"}, 1, "", refusal},
                // Reading goes on; the notice the window shows at its start is on standard error.
                {{"groups"}, 0, "News\nReference\n", "can only be read"},
            });
    });
    EXPECT_EQ(ReadFileBytes(home.Store()), before);
}

// The real window in this process, on the store a command in another process changes.
class CliWithWindow : public ::testing::Test {
  protected:
    Home home;
    // The window remembers the group on show where the command line looks for it.
    ScopedEnv state{"XDG_STATE_HOME", home.dir.File("state")};

    void SetUp() override {
        fs::create_directories(home.dir.File("data/vellumark"));
        ASSERT_TRUE(RegistryOpenStore(home.Store(), true));
        mainwindow_test::StoreBookmark("News", "BBC", "https://bbc.example/");
        mainwindow_test::StoreBookmark("News", "Reuters", "https://reuters.example/");
        ResetProgramState();
    }
    void TearDown() override {
        TestHost().onMainWindowShown = nullptr;
        RegistryCloseStore();
    }

    static bool Lists(const std::string& name) {
        for (int row = 0; row < g_listView->GetItemCount(); ++row)
            if (g_listView->GetItemText(row, 0) == name) return true;
        return false;
    }
};

TEST_F(CliWithWindow, TheWindowShowsAnAddedBookmarkWithinASecondUntouched) {
    g_storeWatchMs = 100;
    mainwindow_test::RunMainWindow([&](QWidget&) {
        ASSERT_FALSE(Lists("From the terminal"));
        const ToolResult r = home.Run(
            {"add", "https://terminal.example/", "--group", "news", "--name", "From the terminal"});
        ASSERT_EQ(r.status, 0) << r.err;
        QElapsedTimer timer;
        timer.start();
        while (!Lists("From the terminal") && timer.elapsed() < 1000) Wait(20);
        EXPECT_TRUE(Lists("From the terminal")) << "not shown after " << timer.elapsed() << " ms";
    });
    // The window's exit stores nothing back over it.
    EXPECT_EQ(home.Run({"list", "--group", "News"}).out,
              "BBC\thttps://bbc.example/\tNews\nReuters\thttps://reuters.example/\tNews\n"
              "From the terminal\thttps://terminal.example/\tNews\n");
}

TEST_F(CliWithWindow, TheWindowsNextCommandSeesADeleteAndItsShownGroupIsTheDefault) {
    // No watch: only the next command takes the change in.
    g_storeWatchMs = 0;
    mainwindow_test::RunMainWindow([&](QWidget& window) {
        ASSERT_TRUE(Lists("Reuters"));
        const ToolResult r = home.Run({"delete", "News", "Reuters"});
        ASSERT_EQ(r.status, 0) << r.err;
        Wait(100);
        EXPECT_TRUE(Lists("Reuters"));
        mainwindow_test::Command(window, ids::kViewList)->trigger();
        Settle();
        EXPECT_FALSE(Lists("Reuters"));
        EXPECT_TRUE(Lists("BBC"));
        // A window that watches the store remembers the group on show for the command line,
        // at the latest when it ends.
        g_storeWatchMs = 60'000;
    });
    EXPECT_EQ(LastShownGroup(), "News");
    const ToolResult added = home.Run({"add", "https://x.example/", "--name", "X"});
    EXPECT_EQ(added.out, "Added: X (https://x.example/) in News\n") << added.err;
}

// The bash completion as bash runs it: COMP_WORDS and COMP_CWORD set, its function called,
// COMPREPLY printed one a line, sorted.
TEST(Cli, TheBashCompletionKnowsTheCommandsOptionsGroupsAndNames) {
    Home home;
    ASSERT_TRUE(WriteFileBytes(home.dir.File("seed.VLM"), kSeed));
    ASSERT_EQ(home.Run({"import", "seed.VLM"}).status, 0);
    ASSERT_TRUE(WriteFileBytes(home.dir.File("seed-two.VLM"), "[A]\r\n"));
    struct Case {
        std::string line;  // the words typed; the last one is being completed
        std::string replies;
    };
    const Case cases[] = {
        {"vellumark ", "add\ndelete\nexport\nfind\ngroups\nimport\nlist\nmove\n"},
        {"vellumark gr", "groups\n"},
        {"vellumark --", "--help\n--version\n"},
        {"vellumark add https://a.example/ --g", "--group\n"},
        {"vellumark add https://a.example/ --group ", "News\nReference\n"},
        {"vellumark list --group Re", "Reference\n"},
        {"vellumark export --format ", "browser\nhtml\njson\nvlm\n"},
        {"vellumark delete ", "News\nReference\n"},
        {"vellumark delete News ", "BBC\ncaf\xE9\n"},
        {"vellumark move News BBC R", "Reference\n"},
        {"vellumark import seed", "seed-two.VLM\nseed.VLM\n"},
        {"vellumark frob ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string words = c.line;
        if (words.back() == ' ') words += "''";
        const std::string script =
            std::string("source ") + VM_SOURCE_DIR +
            "/res/completion/vellumark\n"
            "COMP_WORDS=(" +
            words + ")\nCOMP_WORDS[0]=" + VM_PROGRAM +
            "\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_vellumark\n"
            "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort | grep -v '^$'\n";
        const ToolResult r =
            RunCaptured({"/bin/bash", "--norc", "-c", script}, home.dir.path(), {}, &home.env);
        EXPECT_EQ(r.out, c.replies) << r.err;
    }
}

}  // namespace
