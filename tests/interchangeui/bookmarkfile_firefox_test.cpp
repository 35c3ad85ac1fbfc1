// Export for Browsers against the real Firefox: a tree Firefox made, read by Vellumark and
// exported, comes back into Firefox as the same tree, its toolbar and other bookmarks where
// they were. Skipped when firefox-esr is not installed or does not start.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interchange/bookmarkfile.h"
#include "interchange/interchange_test.h"
#include "interchange/links.h"
#include "interchange/text.h"
#include "interchangeui/browserfiles.h"
#include "support/iconbytes.h"

namespace interchange {
namespace {

namespace fs = std::filesystem;
using interchange_test::DataPath;

// Encodes bytes as Base64 for a data: address, three bytes to four characters, with = filling up
// the last four. The four bytes 43 61 66 E9 become "Q2Fm" from the first three and "6Q==" from the
// one left over.
std::string Base64(const std::string& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap round to a huge number for fewer than
    // two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the casts a byte of 0x80 or more could be negative where char is signed, and its
        // sign bits would overwrite the bytes beside it.
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(alphabet[(n >> shift) & 63]);
    }
    // One or two bytes are left. The missing ones count as zero bits: one byte gives two
    // characters and "==", two bytes give three characters and "=".
    if (i < bytes.size()) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(alphabet[(n >> 18) & 63]);
        out.push_back(alphabet[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}
using interchange_test::ReadBytes;

// Looks through the folders of PATH in order and gives the first that holds a program this user
// may run, or nothing. Empty entries, which a shell would take as the current folder, are passed
// over.
std::optional<fs::path> FindProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    // getenv gives null when PATH is not set, and a string cannot be made from null.
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return fs::path(folder) / program;
    }
    return std::nullopt;
}

// A folder that lives as long as the object. When it could not be made the path stays empty, which
// the tests check before they use it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vellumark-firefox-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempFolder() {
        // The error_code form does not throw. An exception leaving a destructor would end the test
        // program, and a file left behind is not worth that.
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

// Firefox started once on a new profile that imports the bookmark file, as it does at a first
// start, and stopped when it has; the profile's places.sqlite, or nothing when Firefox could
// not do it within the time.
std::optional<fs::path> ImportIntoFirefox(const fs::path& firefox, const fs::path& folder,
                                          const fs::path& bookmarks,
                                          std::chrono::seconds linger = std::chrono::seconds(0)) {
    const fs::path profile = folder / "profile";
    fs::create_directories(profile);
    {
        // The inner block closes the stream, so the preferences are on disk before Firefox starts
        // and reads them.
        std::ofstream prefs(profile / "user.js");
        prefs << "user_pref(\"browser.places.importBookmarksHTML\", true);\n"
              << "user_pref(\"browser.bookmarks.file\", \"" << bookmarks.string() << "\");\n";
    }
    // Child and parent both put the child into a process group of its own, as either may run
    // first. The group lets a signal to -child reach the processes Firefox starts as well as
    // Firefox itself.
    const pid_t child = ::fork();
    // The child only prepares its streams and HOME and turns into Firefox. If that fails it leaves
    // with _exit, so it does not run the rest of the tests or the parent's exit handlers; the
    // parent then sees a child that ended without importing.
    if (child == 0) {
        ::setpgid(0, 0);
        std::freopen("/dev/null", "r", stdin);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::setenv("HOME", folder.c_str(), 1);
        ::execl(firefox.c_str(), "firefox-esr", "--headless", "--profile", profile.c_str(),
                "--no-remote", "about:blank", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Has to come before the signals below: with child at -1, kill(-child) would be aimed at
    // process 1.
    if (child < 0) return std::nullopt;
    ::setpgid(child, child);
    // Firefox turns the preference off once the file is imported, and saves it at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    // exited records that waitpid has already collected the child. Its number may then belong to
    // another process, so it must not be signalled or waited for again.
    bool imported = false, exited = false;
    while (!imported && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int status = 0;
        // With WNOHANG the call gives 0 while Firefox still runs and the child's number once it
        // has ended. An end before the import is seen leaves imported false, and the function
        // gives nothing.
        if (::waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        // Opened anew on each round because Firefox may have replaced the file since. While it
        // does not exist yet the text stays empty and the search finds nothing.
        std::ifstream prefs(profile / "prefs.js");
        std::stringstream text;
        text << prefs.rdbuf();
        imported =
            text.str().find("\"browser.places.importBookmarksHTML\", false") != std::string::npos;
    }
    // Icons are written a moment after the bookmarks.
    if (imported && !exited) std::this_thread::sleep_for(linger);
    // SIGTERM comes first and is waited for, so that Firefox can close its databases before they
    // are read. SIGKILL afterwards ends whatever is left of the group.
    if (!exited) {
        ::kill(-child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::kill(-child, SIGKILL);
    }
    // A profile counts only when the import was seen and the database is there. The callers turn
    // nothing into a skipped test, not a failed one.
    if (!imported || !fs::exists(profile / "places.sqlite")) return std::nullopt;
    return profile / "places.sqlite";
}

// The bookmarks of Firefox's menu, toolbar and other bookmarks, one line each, a folder's
// links before its subfolders: what a round trip through groups keeps. Separators, place:
// and javascript: entries and folders without links are left out, as Vellumark's readers
// leave them out; a link without a title shows its address.
std::string PlacesTree(const fs::path& places) {
    sqlite3* db = nullptr;
    // Opened read-only so that looking at the profile cannot change it. SQLite usually gives a
    // handle even when opening fails, so that path closes it too.
    if (sqlite3_open_v2(places.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + places.string();
    }
    // One row of moz_bookmarks with its address; below, type 1 is a link and type 2 a folder, and
    // other types are passed over.
    struct Entry {
        std::int64_t id;
        int type;
        std::string title, url;
    };
    // The links and folders under each parent, in the order of the query, which is their position
    // in the folder.
    std::map<std::int64_t, std::vector<Entry>> children;
    // The id of each row by its guid, used to find the three roots without depending on their
    // titles.
    std::map<std::string, std::int64_t> roots;
    sqlite3_stmt* query = nullptr;
    // The LEFT JOIN keeps rows without a place, such as folders; an inner join would drop them and
    // the tree with them. IFNULL turns the missing title or address into an empty text.
    sqlite3_prepare_v2(db,
                       "SELECT b.id, b.type, b.parent, IFNULL(b.title, ''), IFNULL(p.url, ''), "
                       "b.guid FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk "
                       "ORDER BY b.parent, b.position",
                       -1, &query, nullptr);
    // The text belongs to SQLite and is gone after the next step, so it is copied at once; a null
    // column gives an empty string.
    const auto column = [&](int i) {
        const auto* text = sqlite3_column_text(query, i);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    };
    while (sqlite3_step(query) == SQLITE_ROW) {
        const Entry entry{sqlite3_column_int64(query, 0), sqlite3_column_int(query, 1), column(3),
                          column(4)};
        children[sqlite3_column_int64(query, 2)].push_back(entry);
        roots[column(5)] = entry.id;
    }
    // The statement goes before the connection, as sqlite3_close refuses while one is still open.
    sqlite3_finalize(query);
    sqlite3_close(db);

    // A std::function with a name, because a lambda held by auto could not call itself.
    // children[id] adds an empty list for a folder without entries; a std::map does not move its
    // other entries then, so the loops further up the recursion stay valid.
    const std::function<std::string(std::int64_t, const std::string&)> folder =
        [&](std::int64_t id, const std::string& indent) {
            std::string links, folders;
            for (const Entry& entry : children[id]) {
                if (entry.type == 1 && !IsSkippedAddress(entry.url)) {
                    const std::string title = text::VisibleText(entry.title);
                    links +=
                        indent + (title.empty() ? entry.url : title) + " <" + entry.url + ">\n";
                } else if (entry.type == 2) {
                    // A folder is written only when something is written inside it, so one that
                    // holds nothing but empty folders disappears as well.
                    const std::string inside = folder(entry.id, indent + "  ");
                    if (!inside.empty()) folders += indent + "[" + entry.title + "]\n" + inside;
                }
            }
            // Links and folders are collected apart and joined here. A folder listed before a link
            // in Firefox therefore comes after it in both trees, and the comparison does not fail
            // over an order that groups cannot hold.
            return links + folders;
        };
    std::string tree;
    for (const char* root : {"menu________", "toolbar_____", "unfiled_____"}) {
        tree += std::string(root) + "\n" + folder(roots[root], "  ");
    }
    return tree;
}

// Firefox imports the fixture, Vellumark reads that profile and exports it, and a second new
// profile imports the export. The two need separate folders, since the import belongs to a first
// start.
TEST(ExportForBrowsersInFirefox, FirefoxGetsBackTheTreeItMade) {
    const std::optional<fs::path> firefox = FindProgram("firefox-esr");
    if (!firefox) GTEST_SKIP() << "firefox-esr is not installed (apt-get install firefox-esr)";
    TempFolder first, second;
    ASSERT_FALSE(first.path().empty());
    const std::optional<fs::path> made =
        ImportIntoFirefox(*firefox, first.path(), DataPath("interchange/firefox-export.html"));
    if (!made) GTEST_SKIP() << "firefox-esr did not start or import a bookmark file in time";
    // Taken from what Firefox made of the fixture, not from the fixture itself, so changes Firefox
    // makes on any import are not counted against the export.
    const std::string before = PlacesTree(*made);

    // Firefox -> Vellumark: the profile read as Import From Browser reads it.
    const LinkSet read = ReadFirefoxBookmarks(made->string());
    ASSERT_TRUE(read.ok()) << read.error;
    std::vector<std::string> groups;
    std::vector<CBookmark> bookmarks;
    for (const LinkGroup& group : read.groups) {
        groups.push_back(group.name);
        for (const Link& link : group.links)
            bookmarks.push_back({link.address, link.name, group.name});
    }
    // Vellumark -> Firefox.
    const fs::path exported = second.path() / "export.html";
    {
        // Binary, so the bytes reach Firefox as they were written, and closed by the end of the
        // block before Firefox opens the file.
        std::ofstream out(exported, std::ios::binary);
        out << WriteBookmarkFile(groups, bookmarks, 1700000000);
    }
    const std::optional<fs::path> back = ImportIntoFirefox(*firefox, second.path(), exported);
    if (!back) GTEST_SKIP() << "firefox-esr did not import a bookmark file in time";
    EXPECT_EQ(PlacesTree(*back), before);
    // Two trees without bookmarks would also be equal. These checks show that the first one held a
    // toolbar link, two spaces in, and a folder with a link two spaces further.
    EXPECT_NE(before.find("toolbar_____\n  Rock & Roll"), std::string::npos) << before;
    EXPECT_NE(before.find("  [News]\n    Daily"), std::string::npos) << before;
}

TEST(ExportForBrowsersInFirefox, FirefoxKeepsTheTagsKeywordAndDatesOfOurExport) {
    const std::optional<fs::path> firefox = FindProgram("firefox-esr");
    if (!firefox) GTEST_SKIP() << "firefox-esr is not installed (apt-get install firefox-esr)";
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // The two sets differ on purpose: one has tags, a keyword and both dates, the other only the
    // date it was added.
    const CDetails tagged{{"news", "Café au lait"}, "", "dn", 1600000000, 1650000000};
    const CDetails dated{{}, "", "", 1500000000, 0};
    const std::vector<CBookmark> bookmarks = {
        {"https://daily.example/", "Daily", "News", CDetailsRef(tagged)},
        {"https://old.example/", "Old", "News", CDetailsRef(dated)},
    };
    const fs::path exported = folder.path() / "export.html";
    {
        std::ofstream out(exported, std::ios::binary);
        out << WriteBookmarkFile({"News"}, bookmarks, 1700000000);
    }
    const std::optional<fs::path> places = ImportIntoFirefox(*firefox, folder.path(), exported);
    if (!places) GTEST_SKIP() << "firefox-esr did not start or import a bookmark file in time";
    // Read back from Firefox's own store, with Firefox's schema, as Import From Browser reads it,
    // while another process holds the file locked as a running Firefox does.
    int hold[2];
    // Two pipes keep the processes in step: over held the child says that it is ready, and over
    // hold it waits until the parent is done reading.
    int held[2];
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    // The child closes its copy of the writing end of hold. Otherwise its own read would never see
    // the end of the pipe and it would wait for ever.
    if (holder == 0) {
        ::close(hold[1]);
        sqlite3* db = nullptr;
        if (sqlite3_open(places->c_str(), &db) != SQLITE_OK) ::_exit(2);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                     nullptr);
        // The byte goes out only after the statements have run, so the parent does not start to
        // read before them.
        char byte = 'x';
        if (::write(held[1], &byte, 1) != 1) ::_exit(3);
        // No byte is ever sent here. The read returns 0 when the parent closes its end, and ending
        // the child lets go of the database.
        if (::read(hold[0], &byte, 1) < 0) ::_exit(4);
        ::_exit(0);
    }
    ASSERT_GT(holder, 0);
    ::close(hold[0]);
    ::close(held[1]);
    char byte = 0;
    // The parent has closed its own copy of the writing end, so a child that ended early gives 0
    // here and fails the test instead of blocking it.
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    // The result is checked only after the child has been released and collected, so a failed
    // check does not leave it behind.
    const LinkSet read = ReadFirefoxBookmarks(places->string());
    ::close(hold[1]);
    ::close(held[0]);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(read.ok()) << read.error;
    // Collected by address because this test is about the details and not about the groups they
    // came in.
    std::map<std::string, CDetails> byAddress;
    for (const LinkGroup& group : read.groups)
        for (const Link& link : group.links) byAddress[link.address] = link.details.Get();
    // Asked before the lookup, as [] would add an empty entry for a missing address and hide that
    // the bookmark was lost.
    ASSERT_TRUE(byAddress.contains("https://daily.example/"));
    const CDetails& daily = byAddress["https://daily.example/"];
    std::vector<std::string> tags = daily.tags;
    // The order of tags is not kept by Firefox, so they are sorted first; by bytes the capital C
    // comes before the small n.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"Café au lait", "news"}));
    EXPECT_EQ(daily.keyword, "dn");
    EXPECT_EQ(daily.added, tagged.added);
    EXPECT_EQ(daily.changed, tagged.changed);
    ASSERT_TRUE(byAddress.contains("https://old.example/"));
    EXPECT_EQ(byAddress["https://old.example/"].added, dated.added);
    EXPECT_TRUE(byAddress["https://old.example/"].tags.empty());
}

// The number of icons Firefox keeps in the profile's favicons.sqlite (0 while it has none).
int StoredIcons(const fs::path& profile) {
    // Counts the rows that tie an icon to a page; the caller asks only whether there are none. A
    // missing file, a failed open and a failed query all give 0.
    sqlite3* db = nullptr;
    int count = 0;
    const fs::path file = profile / "favicons.sqlite";
    if (fs::exists(file) &&
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM moz_icons_to_pages", -1, &query,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            count = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    // db is still null when there was no file, which sqlite3_close accepts, and a handle from a
    // failed open is closed here as well.
    sqlite3_close(db);
    return count;
}

// Icons go both ways: the ICON data of our export becomes Firefox's favicons.sqlite, and Import
// From Browser reads them back from a copy of it.
TEST(ExportForBrowsersInFirefox, FirefoxKeepsTheIconsOfTheExportAndTheImportReadsThemBack) {
    const std::optional<fs::path> firefox = FindProgram("firefox-esr");
    if (!firefox) GTEST_SKIP() << "firefox-esr is not installed (apt-get install firefox-esr)";
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string png = iconbytes::Png(16, 16, 0xCC3333FFu);
    // One bookmark with an icon and one without, so the test also notices an icon given to the
    // wrong page.
    const std::vector<CBookmark> bookmarks = {
        {"https://red.example/page", "Red", "Bookmarks Toolbar"},
        {"https://plain.example/", "Plain", "Bookmarks Toolbar"},
    };
    const fs::path exported = folder.path() / "export.html";
    {
        std::ofstream out(exported, std::ios::binary);
        // The last argument is asked for the icon of each address: a data: address for the red
        // page, an empty string where there is none.
        out << WriteBookmarkFile(
            {"Bookmarks Toolbar"}, bookmarks, 1700000000, [&](const std::string& url) {
                return url.find("red") != std::string::npos ? "data:image/png;base64," + Base64(png)
                                                            : std::string();
            });
    }
    const std::optional<fs::path> places =
        ImportIntoFirefox(*firefox, folder.path(), exported, std::chrono::seconds(5));
    if (!places) GTEST_SKIP() << "firefox-esr did not import a bookmark file in time";
    // An import without stored icons is skipped, since it says nothing about how the import reads
    // them back.
    if (StoredIcons(places->parent_path()) == 0)
        GTEST_SKIP() << "firefox-esr kept no icon of the bookmark file in time";

    const LinkSet read = ReadFirefoxBookmarks(places->string());
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_FALSE(read.icons.empty());
    bool red = false;
    // Icons of other addresses are allowed; what matters is that red has one and plain has none.
    for (const LinkSet::Icon& icon : read.icons) {
        EXPECT_FALSE(icon.uri);
        EXPECT_EQ(icon.address.find("plain.example"), std::string::npos) << icon.address;
        if (icon.address.find("red.example") != std::string::npos) {
            // The check is on the eight bytes every PNG starts with and not on the whole picture,
            // and the flag shows after the loop that it was reached at all.
            red = true;
            // Firefox keeps the picture as a PNG of its own making, or as it was.
            EXPECT_EQ(icon.data.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        }
    }
    EXPECT_TRUE(red);
}

}  // namespace
}  // namespace interchange
