// Export for Browsers: the exact file, read back by our reader and imported by buku.

#include "interchange/bookmarkfile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interchange/htmllinks.h"
#include "interchange/text.h"
#include "interchange_test.h"

namespace interchange {
namespace {

using interchange_test::DataPath;
using interchange_test::ReadBytes;
namespace fs = std::filesystem;

// Checks WriteBookmarkFile in three ways: byte for byte against stored files, through
// ExtractLinks, and through a real buku process where one is installed. A flat collection
// (kGroups, kBookmarks) and a nested one (kTree, kTreeBookmarks) feed the tests, and both are
// exported with the fixed kTime so that the stored files can match on every run. For buku,
// ImportedByBuku writes the export into a temporary home, has RunBuku import it and then list it
// as JSON, and returns the records as a set, so their order doesn't matter.
constexpr std::int64_t kTime = 1700000000;

// Groups in selector order; bookmarks in collection order, one of them in no listed group,
// two whose group is spelled in other letter cases.
const std::vector<std::string> kGroups = {"News & Views", "Empty", "Work <b>"};
// Groups match without regard to letter case, so Quotes joins the first group and the last
// bookmark the third. "Gone" matches nothing, and its bookmark is left out of the export.
const std::vector<CBookmark> kBookmarks = {
    {"https://office.example/board?a=1&b=2", "Board \"main\"", "Work <b>"},
    {"https://news.example/", "Front page", "News & Views"},
    {"https://q.example/say?\"hi\"", "Quotes", "news & views"},
    {"https://lost.example/", "No group", "Gone"},
    {"https://office.example/été", "Été & <co>", "WORK <B>"},
};

// The comparison covers whitespace too, so a deliberate change of the output's layout needs the
// stored file changed with it.
TEST(ExportForBrowsers, WritesTheGoldenFile) {
    EXPECT_EQ(WriteBookmarkFile(kGroups, kBookmarks, kTime),
              ReadBytes(DataPath("interchange/export.html")));
}

TEST(ExportForBrowsers, EmptyCollectionIsAnEmptyList) {
    const std::string file = WriteBookmarkFile({}, {}, kTime);
    // The list must open and close right after the heading even when it holds nothing.
    EXPECT_NE(file.find("<H1>Bookmarks</H1>\n<DL><p>\n</DL><p>\n"), std::string::npos);
    EXPECT_TRUE(ExtractLinks(file).groups.empty());
}

TEST(ExportForBrowsers, ReadsBackToTheSameGroupsAndLinks) {
    const LinkSet read = ExtractLinks(WriteBookmarkFile(kGroups, kBookmarks, kTime));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.origin, Origin::BookmarkFile);
    // Empty folders give no group when read; the quote comes back in its %22 form.
    const std::vector<LinkGroup> expected = {
        {"News & Views",
         false,
         {{"Front page", "https://news.example/"}, {"Quotes", "https://q.example/say?%22hi%22"}}},
        {"Work <b>",
         false,
         {{"Board \"main\"", "https://office.example/board?a=1&b=2"},
          {"Été & <co>", "https://office.example/été"}}},
    };
    EXPECT_EQ(read.groups, expected);
}

// Paths in any order and letter case, Firefox's own top folders, a path with an empty part,
// and texts of a set file written on Windows (Windows-1252, not UTF-8).
const std::vector<std::string> kTree = {
    "Work / Docs",      "Bookmarks Menu",       "Bookmarks Toolbar", "bookmarks toolbar / News",
    "Other Bookmarks",  "Bookmarks Menu / Sub", "Odd /  / name",     "work",
    "Caf\xE9 / Men\xFC"};
// Some literals are split because a hex escape takes in every hex digit that follows: the b after
// \x93 and the e after \xE9 would otherwise become part of the escape. In Windows-1252, \x80 is
// the euro sign and \x93 and \x94 are the curly quotes, as the expected links below show.
const std::vector<CBookmark> kTreeBookmarks = {
    {"https://docs.example/", "Docs", "work / docs"},
    {"https://menu.example/", "In the menu", "Bookmarks Menu"},
    {"https://bar.example/", "On the bar", "Bookmarks Toolbar"},
    {"https://news.example/", "News", "Bookmarks Toolbar / News"},
    {"https://other.example/", "Other", "Other Bookmarks"},
    {"https://sub.example/", "Sub", "Bookmarks Menu / Sub"},
    {"https://odd.example/", "Odd", "Odd /  / name"},
    {"https://office.example/", "Work", "Work"},
    {"https://caf\xE9"
     ".example/\x80",
     "Cr\xE8me \x93"
     "br\xFBl\xE9"
     "e\x94",
     "Caf\xE9 / Men\xFC"},
};

TEST(ExportForBrowsers, WritesPathsAsNestedFoldersInUtf8) {
    const std::string file = WriteBookmarkFile(kTree, kTreeBookmarks, kTime);
    EXPECT_EQ(file, ReadBytes(DataPath("interchange/export-tree.html")));
    EXPECT_TRUE(text::IsValidUtf8(file));
    const LinkSet read = ExtractLinks(file);
    // The order is that of the written file, not of kTree: "Bookmarks Menu" comes first though
    // listed second, and "Work" comes before "Work / Docs" though listed after it. Names take the
    // spelling of the group list, and the empty part of "Odd /  / name" comes back as a single
    // blank.
    const std::vector<LinkGroup> expected = {
        {"Bookmarks Menu", false, {{"In the menu", "https://menu.example/"}}},
        {"Work", false, {{"Work", "https://office.example/"}}},
        {"Work / Docs", false, {{"Docs", "https://docs.example/"}}},
        {"Bookmarks Menu / Sub", false, {{"Sub", "https://sub.example/"}}},
        {"Bookmarks Toolbar", false, {{"On the bar", "https://bar.example/"}}},
        {"Bookmarks Toolbar / News", false, {{"News", "https://news.example/"}}},
        {"Other Bookmarks", false, {{"Other", "https://other.example/"}}},
        {"Odd / / name", false, {{"Odd", "https://odd.example/"}}},
        {"Café / Menü", false, {{"Crème “brûlée”", "https://café.example/€"}}},
    };
    EXPECT_EQ(read.groups, expected);
}

// Looks through PATH as execvp will, so the buku tests can skip instead of fail. An unset PATH
// reads as an empty one and gives false; empty entries, which a shell takes as the current folder,
// are passed over.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Runs buku with its own home folder, the answers on standard input; its standard output.
std::string RunBuku(const fs::path& home, const std::vector<std::string>& arguments,
                    const std::string& answers) {
    const fs::path in = home / "answers.txt", out = home / "out.txt";
    {
        std::FILE* file = std::fopen(in.c_str(), "w");
        std::fputs(answers.c_str(), file);
        // Closing flushes the answers, so they are complete before the child opens the file as its
        // standard input.
        std::fclose(file);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Redirecting after the fork leaves the test's own streams alone, and the new descriptors
        // stay open across execvp.
        std::freopen(in.c_str(), "r", stdin);
        std::freopen(out.c_str(), "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        // These pointers lead into the strings of arguments, which outlive the call, and the list
        // must end in a null pointer. If execvp returns at all it has failed, and _exit then ends
        // the child without running the test program's exit handlers or any further tests.
        std::vector<char*> argv{const_cast<char*>("buku")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp("buku", argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The wait above means the output is complete before it is read. A failed execvp (status 127)
    // and death by a signal both fail this check, yet the function still returns whatever was
    // written, so the caller must cope with partial or empty text.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "buku failed";
    return ReadBytes(out.string());
}

using BukuRecords = std::set<std::tuple<std::string, std::string, std::string>>;

// The (address, title, tags) of every record buku holds after importing the file.
BukuRecords ImportedByBuku(const std::string& text) {
    // mkdtemp overwrites the six X's in place, so the string has to be writable and holds the
    // folder's real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "vellumark-buku-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path home(pattern);
    const fs::path file = home / "export.html";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    // buku asks whether to add a date tag (no) and the folder names as tags (yes).
    RunBuku(home, {"--nostdin", "--tacit", "-i", file.string()}, "n\ny\n");
    // The same home makes this second run list the database the import has just filled, so it has
    // to come before the folder is removed.
    const std::string listed = RunBuku(home, {"--nostdin", "--np", "-p", "-j"}, "");
    fs::remove_all(home);

    // With exceptions turned off, bad JSON gives a discarded value that is no array: the check
    // below fails with the raw text, and the set comes back empty.
    const nlohmann::json records = nlohmann::json::parse(listed, nullptr, false);
    EXPECT_TRUE(records.is_array()) << listed;
    BukuRecords imported;
    if (!records.is_array()) return imported;
    for (const auto& record : records) {
        imported.emplace(record.value("uri", ""), record.value("title", ""),
                         record.value("tags", ""));
    }
    return imported;
}

TEST(ExportForBrowsers, BukuImportsEveryBookmarkWithItsGroupAsTag) {
    if (!OnPath("buku")) GTEST_SKIP() << "buku is not installed (apt-get install buku)";
    const BukuRecords imported = ImportedByBuku(WriteBookmarkFile(kGroups, kBookmarks, kTime));
    BukuRecords wanted;
    for (const CBookmark& bookmark : kBookmarks) {
        if (bookmark.m_group == "Gone") continue;
        std::string url = bookmark.m_url;
        // Ends because %22 holds no quote itself: say?"hi" becomes say?%22hi" and then
        // say?%22hi%22.
        for (std::size_t at; (at = url.find('"')) != std::string::npos;) url.replace(at, 1, "%22");
        // buku keeps tags in small letters.
        wanted.emplace(url, bookmark.m_name, text::AsciiLower(bookmark.m_group));
    }
    EXPECT_EQ(imported, wanted);
}

TEST(ExportForBrowsers, BukuImportsNestedFoldersAndWindowsTexts) {
    if (!OnPath("buku")) GTEST_SKIP() << "buku is not installed (apt-get install buku)";
    const BukuRecords imported = ImportedByBuku(WriteBookmarkFile(kTree, kTreeBookmarks, kTime));
    // Tags are dropped here, so this test says nothing of how buku tags nested folders; equal
    // sizes mean that each bookmark arrived as a distinct address and title.
    std::set<std::pair<std::string, std::string>> titles;
    for (const auto& [uri, title, tags] : imported) titles.emplace(uri, title);
    EXPECT_EQ(titles.size(), kTreeBookmarks.size());
    EXPECT_TRUE(titles.contains({"https://café.example/€", "Crème “brûlée”"}));
    EXPECT_TRUE(titles.contains({"https://news.example/", "News"}));
}

}  // namespace
}  // namespace interchange
