// The worked example of docs/scenario.md, script and output byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "support/scenario.h"

namespace {

// The text ends with a line feed, so it can stand between two fence lines of the page as it is.
// Each answer comes before the statement that needs it: both message answers precede start, which
// raises the two messages itself, and each dialog answer precedes its command.
const char* const kScript =
    R"(# A first run on an empty store, with no default set file in the start directory.
answer message ok   # "There are no saved groups..."
answer message ok   # "Groups are not restored..."
start

# Group > Add... with "News" typed into the edit box.
answer dialog 131 1007="News" ok
command 32774

# Item > Add New... with a name and an address.
answer dialog 138 1007="Daily News" 1012="https://news.example.com/" ok
command 32787

dump
close
dump-store
)";

// The Settings key is in the store dump although the script sets none of its four values: the run
// writes them itself.
const char* const kOutput =
    R"({"event":"message","style":"information","buttons":"ok","text":"There are no saved groups. Trying to restore groups from the file..."}
{"event":"message","style":"information","buttons":"ok","text":"Groups are not restored. To add new bookmarks, you need to create at least one group."}
{"event":"dialog","id":131}
{"event":"dialog","id":138}
{"state":{"groups":["News"],"current":"News","bookmarks":[{"name":"Daily News","url":"https://news.example.com/","group":"News"}],"deleted":[],"selector":{"entries":["News"],"selected":0,"tree":[{"text":"News","depth":0,"group":true}]},"list":{"mode":0,"rows":[{"name":"Daily News","url":"https://news.example.com/","selected":false}]},"address":"","menu":{"checked":[],"grayed":[32799],"radio":32776},"flags":{"noStoredGroups":0,"setReadFailed":1,"iconStyle":0,"autoExport":0,"deleteSource":0}}}
{"event":"exit"}
{"store":{"HKCU\\Software":{},"HKCU\\Software\\Tarvossen":{},"HKCU\\Software\\Tarvossen\\Vellumark":{},"HKCU\\Software\\Tarvossen\\Vellumark\\Settings":{"View Mode":0,"Icon Style":0,"Auto Export":0,"Delete Source":0},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs":{},"HKCU\\Software\\Tarvossen\\Vellumark\\URLs\\News":{"Daily News":"https://news.example.com/"}}}
)";

TEST(ScenarioExample, TheDocumentedFirstRunPrintsWhatTheDocsShow) {
    Sandbox box;
    const ToolResult r = box.Run(kScript);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kOutput);
}

TEST(ScenarioExample, TheSecondRunFindsWhatTheFirstSaved) {
    Sandbox box;
    // Both runs share one sandbox and name the same store file, so the second begins with what the
    // first left there.
    ASSERT_EQ(box.Run(kScript, {"--store", "first-run.db"}).status, 0);
    const ToolResult r = box.Run("start\ndump\n", {"--store", "first-run.db"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The state is the first line, so this start raised neither of the first run's messages.
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_NE(
        r.lines[0].find(R"("bookmarks":[{"name":"Daily News","url":"https://news.example.com/",)"
                        R"("group":"News"}])"),
        std::string::npos)
        << r.lines[0];
}

// The page and this test must not drift apart: both blocks stand in it exactly.
TEST(ScenarioExample, TheDocsShowThisScriptAndThisOutput) {
    // Cutting __FILE__ at the test folder leaves the source root:
    // /src/tests/scenario/example_test.cpp becomes /src. The path must hold that folder with
    // forward slashes, since erase throws std::out_of_range when rfind finds nothing.
    std::string source = __FILE__;
    source.erase(source.rfind("/tests/scenario/"));
    const std::string page = ReadFileBytes(source + "/docs/scenario.md");
    ASSERT_FALSE(page.empty()) << source;
    // With the fences in the search, the script must fill its block from first line to last; an
    // extra line in the page would fail too.
    EXPECT_NE(page.find(std::string("```\n") + kScript + "```\n"), std::string::npos);
    EXPECT_NE(page.find(std::string("```\n") + kOutput + "```\n"), std::string::npos);
}

}  // namespace
