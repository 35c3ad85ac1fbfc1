// Firefox's own bookmark backup against the real Firefox: a collection exported for browsers,
// imported by Firefox ESR into a new profile, backed up by Firefox as bookmarkbackups/*.jsonlz4
// and read by Vellumark, comes back as the same groups and bookmarks with their dates; the
// profile is then listed by Import From Browser as "Firefox (NAME), backup of DATE". Skipped
// when firefox-esr is not installed or does not start.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interchange/bookmarkfile.h"
#include "interchange/formats.h"
#include "interchangeui/browserfiles.h"
#include "interchangeui/browsers_test.h"
#include "support/env.h"

namespace interchange {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Firefox's remote protocol (Marionette) on the loopback address: messages as "LENGTH:JSON".
class Marionette {
  public:
    explicit Marionette(int port) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval wait{30, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        m_open = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 !Receive().empty();
    }
    ~Marionette() { ::close(m_socket); }
    bool open() const { return m_open; }

    // A command and its answer ("" when none came).
    std::string Command(const std::string& name, const std::string& parameters) {
        const std::string message =
            "[0," + std::to_string(++m_id) + ",\"" + name + "\"," + parameters + "]";
        const std::string framed = std::to_string(message.size()) + ":" + message;
        if (::send(m_socket, framed.data(), framed.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(framed.size())) {
            return {};
        }
        return Receive();
    }

  private:
    std::string Receive() {
        std::string length;
        char c = 0;
        while (::recv(m_socket, &c, 1, 0) == 1 && c != ':') length += c;
        if (c != ':' || length.empty()) return {};
        std::string body(std::stoul(length), '\0');
        std::size_t got = 0;
        while (got < body.size()) {
            const ssize_t n = ::recv(m_socket, body.data() + got, body.size() - got, 0);
            if (n <= 0) return {};
            got += static_cast<std::size_t>(n);
        }
        return body;
    }

    int m_socket = -1;
    bool m_open = false;
    int m_id = 0;
};

// Firefox started on a new profile that imports the bookmark file, made to write a bookmark
// backup through its remote protocol and quit; the backup, or nothing when Firefox could not.
std::optional<fs::path> BackupInFirefox(const fs::path& firefox, const fs::path& home,
                                        const fs::path& profile, const fs::path& bookmarks) {
    fs::create_directories(profile);
    std::ofstream(profile / "user.js")
        << "user_pref(\"browser.places.importBookmarksHTML\", true);\n"
        << "user_pref(\"browser.bookmarks.file\", \"" << bookmarks.string() << "\");\n"
        << "user_pref(\"marionette.port\", 0);\n";
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        std::freopen("/dev/null", "r", stdin);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::setenv("HOME", home.c_str(), 1);
        ::execl(firefox.c_str(), "firefox-esr", "--headless", "--marionette",
                "-remote-allow-system-access", "--profile", profile.c_str(), "--no-remote",
                "about:blank", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (child < 0) return std::nullopt;
    ::setpgid(child, child);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    std::optional<fs::path> backup;
    bool imported = false;
    int port = 0;
    while (Clock::now() < deadline && !(imported && port > 0)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return std::nullopt;
        imported =
            ReadAll(profile / "prefs.js").find("\"browser.places.importBookmarksHTML\", false") !=
            std::string::npos;
        port = std::atoi(ReadAll(profile / "MarionetteActivePort").c_str());
    }
    if (imported && port > 0) {
        Marionette remote(port);
        if (remote.open() && !remote.Command("WebDriver:NewSession", "{}").empty() &&
            !remote.Command("Marionette:SetContext", R"({"value":"chrome"})").empty()) {
            remote.Command("WebDriver:ExecuteAsyncScript",
                           R"({"script":"const {PlacesBackups} = ChromeUtils.importESModule()"
                           R"('resource://gre/modules/PlacesBackups.sys.mjs'); )"
                           R"(PlacesBackups.create(undefined, true).then(() => arguments[0](1), )"
                           R"(() => arguments[0](0));","args":[]})");
            std::error_code error;
            for (fs::directory_iterator it(profile / "bookmarkbackups", error), end;
                 !error && it != end; it.increment(error)) {
                if (it->path().extension() == ".jsonlz4") backup = it->path();
            }
            remote.Command("Marionette:Quit", "{}");
        }
    }
    for (int i = 0; i < 50; ++i) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return backup;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (i == 20) ::kill(-child, SIGTERM);
    }
    ::kill(-child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return backup;
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vellumark-backup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

TEST(FirefoxBackupInFirefox, OursToHtmlToFirefoxToItsBackupToOurs) {
    const fs::path firefox = "/usr/bin/firefox-esr";
    if (::access(firefox.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "firefox-esr is not installed (apt-get install firefox-esr)";
    }
    // In the order Firefox's roots come back: the menu with its folders, the toolbar, the
    // other bookmarks.
    const std::vector<std::string> groups = {"Bookmarks Menu", "Work", "Work / Docs",
                                             "Bookmarks Toolbar", "Other Bookmarks"};
    std::vector<CBookmark> bookmarks = {
        {"https://menu.example/", "On the menu", "Bookmarks Menu"},
        {"https://office.example/", "Work site", "Work"},
        {"https://docs.example/", "Docs <ref>", "Work / Docs"},
        {"https://docs.example/two", "D\xC3\xA9j\xC3\xA0 vu", "Work / Docs"},
        {"https://toolbar.example/?a=1&b=2", "Rock & Roll \"live\"", "Bookmarks Toolbar"},
        {"https://other.example/", "Elsewhere", "Other Bookmarks"},
    };
    // Tags and a keyword go through Firefox too, and a bookmark's own dates.
    // (Firefox keeps a bookmark's tags in the order of their names.)
    const CDetails tagged{{"live", "music"}, "", "rock", 1650000000, 1650000600};
    bookmarks[4].m_details = CDetailsRef(tagged);
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path html = folder.path() / "export.html";
    std::ofstream(html, std::ios::binary) << WriteBookmarkFile(groups, bookmarks, 1700000000);
    const fs::path profile = folder.path() / ".mozilla/firefox/abcd.backup-test";
    const std::optional<fs::path> backup = BackupInFirefox(firefox, folder.path(), profile, html);
    if (!backup) GTEST_SKIP() << "firefox-esr did not start, import or back up in time";

    const LinkSet read = ReadLinksFile(ReadAll(*backup));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.origin, Origin::FirefoxBackup);
    std::vector<std::string> readGroups;
    std::vector<CBookmark> readBookmarks;
    for (const LinkGroup& group : read.groups) {
        readGroups.push_back(group.name);
        for (const Link& link : group.links) {
            readBookmarks.push_back({link.address, link.name, group.name});
            if (link.details->keyword.empty()) {
                // The export's time came through Firefox as the date the bookmark was added.
                EXPECT_EQ(link.details->added, 1700000000) << link.name;
            } else {
                EXPECT_EQ(link.details->tags, tagged.tags);
                EXPECT_EQ(link.details->keyword, tagged.keyword);
                EXPECT_EQ(link.details->added, tagged.added);
            }
        }
    }
    EXPECT_EQ(readGroups, groups);
    for (CBookmark& bookmark : bookmarks) bookmark.m_details.Reset();
    EXPECT_EQ(readBookmarks, bookmarks);

    // Import From Browser lists the profile's backup by its date.
    std::ofstream(folder.path() / ".mozilla/firefox/profiles.ini")
        << "[Profile0]\nName=backup-test\nIsRelative=1\nPath=abcd.backup-test\n";
    const std::string date = backup->filename().string().substr(10, 10);
    const std::vector<BrowserProfile> backups = FindFirefoxBackups(folder.path().string());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].label, "Firefox (backup-test), backup of " + date);
    EXPECT_EQ(ReadBrowserBookmarks(backups[0]).groups, read.groups);
}

// The backup Firefox ESR 153 wrote of tests/data/interchange/firefox-export.html, kept as a
// fixture: it reads as Firefox's own tree of that file.
TEST(FirefoxBackupInFirefox, ARealBackupReadsAsItsTree) {
    const std::string root = std::string(VM_TEST_DATA) + "/interchange/";
    const LinkSet backup = ReadFirefoxBackup(ReadAll(root + "formats/firefox-esr-backup.jsonlz4"));
    ASSERT_TRUE(backup.ok()) << backup.error;
    const LinkSet html = ReadLinksFile(ReadAll(root + "firefox-export.html"));
    ASSERT_EQ(backup.groups.size(), html.groups.size());
    for (std::size_t g = 0; g < html.groups.size(); ++g) {
        EXPECT_EQ(backup.groups[g].name, html.groups[g].name);
        ASSERT_EQ(backup.groups[g].links.size(), html.groups[g].links.size());
        for (std::size_t l = 0; l < html.groups[g].links.size(); ++l) {
            const Link& link = backup.groups[g].links[l];
            EXPECT_EQ(link.name, html.groups[g].links[l].name);
            EXPECT_EQ(link.address, html.groups[g].links[l].address);
            EXPECT_GT(link.details->added, 0) << link.name;
        }
    }
}

}  // namespace
}  // namespace interchange
