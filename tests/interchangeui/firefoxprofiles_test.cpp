// Firefox profiles found in every install's folder, the XDG one and the old one, and a real
// Firefox profile found and read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interchange/interchange_test.h"
#include "interchange/text.h"
#include "interchangeui/browserfiles.h"
#include "interchangeui/firefox_fixture.h"

namespace interchange {
namespace {

using namespace firefox_test;

namespace fs = std::filesystem;

// Lays four databases under a native, a snap and a flatpak folder and one folder outside them,
// then compares two parallel lists. Their order is part of the check: native profiles come first,
// then snap, then flatpak.
TEST_F(FirefoxTest, FindsProfilesOfEveryInstall) {
    const fs::path native = m_home / ".mozilla/firefox";
    const fs::path snap = m_home / "snap/firefox/common/.mozilla/firefox";
    const fs::path flatpak = m_home / ".var/app/org.mozilla.firefox/.mozilla/firefox";
    // Outside any Firefox folder and with a space in its name, so it can be reached only through
    // the full path that profiles.ini gives with IsRelative=0.
    const fs::path elsewhere = m_home / "profiles elsewhere/work";
    MakePlaces(native / "a.default");
    MakePlaces(elsewhere);
    MakePlaces(snap / "s.default");
    MakePlaces(flatpak / "f.default");
    // The folder exists but holds no places.sqlite. Profile2 names it below, and the expected
    // lists leave it out.
    fs::create_directories(native / "never-started");
    // The text uses "\r\n" line ends and puts Profile1 before Profile0. Work is still expected
    // first, so the order of the sections in the file counts, not their numbers.
    WriteFile(native / "profiles.ini",
              "[Profile1]\r\nName=Work\r\nIsRelative=0\r\nPath=" + elsewhere.string() +
                  "\r\n\r\n[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=a.default\r\n"
                  "[Profile2]\r\nName=Never started\r\nIsRelative=1\r\nPath=never-started\r\n"
                  // The same profile twice is listed once.
                  "[Profile3]\r\nName=Again\r\nIsRelative=0\r\nPath=" +
                  (native / "a.default").string() + "\r\n");
    WriteFile(snap / "profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=s.default\n");
    // Without a Name line the label falls back to the folder's own name, which gives "Firefox
    // (f.default, flatpak)" below.
    WriteFile(flatpak / "profiles.ini", "[Profile0]\nIsRelative=1\nPath=f.default\n");

    std::vector<std::string> labels, files;
    for (const BrowserProfile& profile : FindFirefoxProfiles(m_home.string())) {
        EXPECT_EQ(profile.browser, Browser::Firefox);
        labels.push_back(profile.label);
        files.push_back(profile.bookmarks);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Firefox (Work)", "Firefox (default)",
                                                "Firefox (default, snap)",
                                                "Firefox (f.default, flatpak)"}));
    // Entry i here belongs to label i above. Profile0 gives a.default by a relative path and
    // Profile3 by its full path, and both come down to one places.sqlite, listed under the earlier
    // name.
    EXPECT_EQ(files, (std::vector<std::string>{(elsewhere / "places.sqlite").string(),
                                               (native / "a.default/places.sqlite").string(),
                                               (snap / "s.default/places.sqlite").string(),
                                               (flatpak / "f.default/places.sqlite").string()}));
    // A home folder that does not exist gives an empty list and no error.
    EXPECT_TRUE(FindFirefoxProfiles((m_home / "nobody").string()).empty());
}

// Runs a table of folder layouts, each in a home of its own. Where both places hold profiles,
// those of the old .mozilla folder are expected before those of the XDG folder.
TEST_F(FirefoxTest, ProfilesOfTheXdgFolderAndOfTheOldOne) {
    const std::string ini =
        "[Profile0]\nName=default-release\nIsRelative=1\nPath=p.default-release\n";
    // The database is made at p.default-release whatever the text says, so an ini passed here has
    // to name that path for its profile to be found.
    const auto profile = [](const fs::path& folder, const std::string& text) {
        WriteFile(folder / "profiles.ini", text);
        MakePlaces(folder / "p.default-release");
    };
    const struct {
        const char* what;
        std::function<void(const fs::path& home)> make;
        // Becomes the value of XDG_CONFIG_HOME. The variable is set in every case, to the home's
        // .config when this is null, so no case runs with the value of the one before.
        const char* configHome;  // below the home; null: .config
        std::vector<std::string> labels;
        std::vector<std::string> files;  // below the home
    } cases[] = {
        {"only the XDG folder",
         [&](const fs::path& home) { profile(home / ".config/mozilla/firefox", ini); },
         nullptr,
         {"Firefox (default-release)"},
         {".config/mozilla/firefox/p.default-release/places.sqlite"}},
        {"both, two names",
         [&](const fs::path& home) {
             WriteFile(home / ".mozilla/firefox/profiles.ini",
                       "[Profile0]\nName=default\nIsRelative=1\nPath=old\n");
             MakePlaces(home / ".mozilla/firefox/old");
             profile(home / ".config/mozilla/firefox", ini);
         },
         nullptr,
         {"Firefox (default)", "Firefox (default-release)"},
         {".mozilla/firefox/old/places.sqlite",
          ".config/mozilla/firefox/p.default-release/places.sqlite"}},
        {"both, one name",
         [&](const fs::path& home) {
             // Two separate databases that would both be labelled "Firefox (default-release)". The
             // first keeps the short label and the second has its folder's path added, so that a
             // user can tell them apart.
             profile(home / ".mozilla/firefox", ini);
             profile(home / ".config/mozilla/firefox", ini);
         },
         nullptr,
         {"Firefox (default-release)",
          "Firefox (default-release, HOME/.config/mozilla/firefox/"
          "p.default-release)"},
         {".mozilla/firefox/p.default-release/places.sqlite",
          ".config/mozilla/firefox/p.default-release/places.sqlite"}},
        {"the XDG folder a link to the old one",
         [&](const fs::path& home) {
             profile(home / ".mozilla/firefox", ini);
             // The parent has to exist before the link can be made in it; the last part, firefox,
             // must not, because the link takes that name.
             fs::create_directories(home / ".config/mozilla");
             // A relative target is resolved from the folder that holds the link: from
             // .config/mozilla two steps up is the home, so it leads to .mozilla/firefox. The
             // profile is reachable by two paths and must be listed once, under the old one.
             fs::create_directory_symlink("../../.mozilla/firefox",
                                          home / ".config/mozilla/firefox");
         },
         nullptr,
         {"Firefox (default-release)"},
         {".mozilla/firefox/p.default-release/places.sqlite"}},
        {"both naming one profile by its full path",
         [&](const fs::path& home) {
             // Two profiles.ini files in different folders lead to the same full path. The
             // duplicate has to be noticed across folders, not just within one file as in the test
             // above.
             const std::string absolute =
                 "[Profile0]\nName=Shared\nIsRelative=0\nPath=" + (home / "shared").string() + "\n";
             MakePlaces(home / "shared");
             WriteFile(home / ".mozilla/firefox/profiles.ini", absolute);
             WriteFile(home / ".config/mozilla/firefox/profiles.ini", absolute);
         },
         nullptr,
         {"Firefox (Shared)"},
         {"shared/places.sqlite"}},
        {"XDG_CONFIG_HOME elsewhere",
         [&](const fs::path& home) {
             // Setting XDG_CONFIG_HOME does not hide .config: both are searched, .config first, so
             // Work comes before default-release. The names differ, so neither label needs a path.
             profile(home / "xdg/mozilla/firefox", ini);
             profile(home / ".config/mozilla/firefox",
                     "[Profile0]\nName=Work\nIsRelative=1\nPath=p.default-release\n");
         },
         "xdg",
         {"Firefox (Work)", "Firefox (default-release)"},
         {".config/mozilla/firefox/p.default-release/places.sqlite",
          "xdg/mozilla/firefox/p.default-release/places.sqlite"}},
    };
    for (const auto& c : cases) {
        // The description doubles as the folder's name, so it has to be unique in the table and
        // must not contain a slash.
        const fs::path home = m_home / c.what;
        fs::create_directories(home);
        c.make(home);
        ::setenv("XDG_CONFIG_HOME", (home / (c.configHome ? c.configHome : ".config")).c_str(), 1);
        std::vector<std::string> labels, files;
        for (const BrowserProfile& found : FindFirefoxProfiles(home.string())) {
            std::string label = found.label;
            // A label made longer by its path contains the temporary home, which differs from run
            // to run. Replacing it by HOME lets the table hold fixed text.
            const std::size_t at = label.find(home.string());
            if (at != std::string::npos) label.replace(at, home.string().size(), "HOME");
            labels.push_back(label);
            // Works on the text of the path and does not follow links, so the linked case shows
            // which of the two paths the search really reported.
            files.push_back(fs::path(found.bookmarks).lexically_relative(home).string());
        }
        EXPECT_EQ(labels, c.labels) << c.what;
        EXPECT_EQ(files, c.files) << c.what;
    }
}

// A real Firefox: its own profile made in an empty home, its bookmarks imported from a file at
// its first start, read while it runs and keeps the database locked.
TEST_F(FirefoxTest, ARealFirefoxProfileIsFoundAndRead) {
    const char* program = "/usr/bin/firefox-esr";
    // Without an executable Firefox there is nothing to test, so the test is skipped and does not
    // fail.
    if (::access(program, X_OK) != 0) {
        GTEST_SKIP() << "firefox-esr is not installed (apt-get install firefox-esr)";
    }
    const fs::path home = m_home / "user";
    fs::create_directories(home / "tmp");
    // Forks and runs Firefox with these arguments, returning the child's pid. The arguments are
    // taken by value because argv needs pointers to characters that may be written to.
    const auto start = [&](std::vector<std::string> arguments) {
        const pid_t pid = ::fork();
        // The child first makes itself leader of a new process group whose number is its own pid.
        // That is what lets stop reach the helpers with a negative pid without hitting the test
        // itself.
        if (pid == 0) {
            ::setpgid(0, 0);
            const int quiet = ::open("/dev/null", O_RDWR);
            ::dup2(quiet, 0);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_CONFIG_HOME");
            ::setenv("TMPDIR", (home / "tmp").c_str(), 1);
            ::setenv("MOZ_CRASHREPORTER_DISABLE", "1", 1);
            // The pointers refer to the strings in arguments, which must stay unchanged until
            // execv has taken them.
            std::vector<char*> argv{const_cast<char*>(program)};
            for (std::string& argument : arguments) argv.push_back(argument.data());
            // execv finds the end of the list by this null pointer. It returns only on failure;
            // the child then leaves with 127 through _exit, which runs none of the exit handlers
            // copied from the test process, and waitFor reports the 127.
            argv.push_back(nullptr);
            ::execv(program, argv.data());
            ::_exit(127);
        }
        return pid;
    };
    // Firefox starts its helper processes in its own process group: all of them go.
    const auto stop = [](pid_t pid) {
        ::kill(-pid, SIGKILL);
        // Collecting the status keeps the killed child from staying behind as a zombie. If it was
        // already collected, waitpid fails at once and the call does no harm.
        int status = 0;
        ::waitpid(pid, &status, 0);
    };
    // Asks ten times a second, so 60 seconds are 600 rounds. Returns the exit code, -1 for a child
    // ended by a signal, or -2 for one still running when the time is up.
    const auto waitFor = [](pid_t pid, int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            int status = 0;
            // WNOHANG makes waitpid return 0 while the child runs. Once it returns the pid, the
            // child is collected and the pid must not be used again.
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ::usleep(100000);
        }
        return -2;
    };

    const pid_t create = start({"--headless", "--no-remote", "-CreateProfile", "vellumark"});
    const int created = waitFor(create, 60);
    // Only -2 leaves a child behind. After any other result it has been collected, and its number
    // could already belong to another process.
    if (created == -2) stop(create);
    const fs::path config = home / ".config/mozilla/firefox";
    // Also skips when Firefox ended well but put its profile somewhere other than the XDG folder,
    // since the rest of the test looks there.
    if (created != 0 || !fs::exists(config / "profiles.ini")) {
        GTEST_SKIP() << "firefox-esr could not make a profile (exit " << created << ")";
    }
    fs::path profile;
    for (const auto& entry : fs::directory_iterator(config)) {
        // Firefox puts a random prefix and a dot before the profile's name, so the folder cannot
        // be known beforehand. The part after the last dot is the name given above.
        if (entry.path().extension() == ".vellumark") profile = entry.path();
    }
    ASSERT_FALSE(profile.empty());
    // One link lies directly in the menu and one in a folder inside it, so the result shows both
    // plain links and nesting. "Later" is the last in the file, and the loop below waits for it.
    WriteFile(home / "bookmarks.html",
              "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
              "CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n"
              "<H1>Bookmarks Menu</H1>\n<DL><p>\n"
              "<DT><A HREF=\"https://real.example/\">Real Firefox</A>\n"
              "<DT><H3>Reading</H3>\n<DL><p>\n"
              "<DT><A HREF=\"https://read.example/later\">Later</A>\n</DL><p>\n</DL><p>\n");
    // Firefox reads user.js when it starts, so the file has to be complete before the browser is
    // launched. The first two settings make it import the HTML file above.
    WriteFile(profile / "user.js",
              "user_pref(\"browser.places.importBookmarksHTML\", true);\n"
              "user_pref(\"browser.bookmarks.file\", \"" +
                  (home / "bookmarks.html").string() +
                  "\");\n"
                  "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                  "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                  "user_pref(\"app.update.enabled\", false);\n");

    const pid_t browser =
        start({"--headless", "--no-remote", "--profile", profile.string(), "about:blank"});
    std::vector<BrowserProfile> profiles;
    LinkSet read;
    bool seen = false;
    // At most 900 rounds with a pause of 0.1 seconds, so about 90 seconds plus the time the reads
    // take.
    for (int i = 0; i < 900 && !seen; ++i) {
        ::usleep(100000);
        int status = 0;
        // The browser ended by itself; its status is collected here, which the check after the
        // loop relies on.
        if (::waitpid(browser, &status, WNOHANG) == browser) break;
        profiles = FindFirefoxProfiles(home.string());
        // Guards profiles[0]. Before Firefox has made its database the list can still be empty,
        // and the next round looks again.
        if (profiles.size() != 1) continue;
        read = ReadBrowserBookmarks(profiles[0]);
        for (const LinkGroup& group : read.groups) {
            // The database can be readable before the import is finished, so a successful read is
            // not enough; the loop goes on until the last imported link is there.
            for (const Link& link : group.links) seen = seen || link.name == "Later";
        }
    }
    // Has to come before stop. It is 0 only for a child that still runs; if the loop has already
    // collected it, waitpid returns -1 and running is false.
    const bool running = ::waitpid(browser, nullptr, WNOHANG) == 0;
    stop(browser);
    // Skips only when the browser died before the links were seen. If it was running and they were
    // never read, the test fails on the next line with the reader's message.
    if (!seen && !running) GTEST_SKIP() << "firefox-esr could not start headless";
    ASSERT_TRUE(seen) << read.error;
    EXPECT_EQ(profiles[0].label, "Firefox (vellumark)");
    EXPECT_EQ(profiles[0].bookmarks, (profile / "places.sqlite").string());
    const std::vector<LinkGroup> expected = {
        {"Bookmarks Menu", false, {{"Real Firefox", "https://real.example/"}}},
        {"Reading", false, {{"Later", "https://read.example/later"}}},
    };
    // Compares the groups as a whole, so an additional group or link, or another order, fails too.
    EXPECT_EQ(read.groups, expected);
    // Many reads may have happened in the loop, and none of them may leave a file in the temporary
    // folder.
    EXPECT_TRUE(fs::is_empty(m_tmp));
}

}  // namespace
}  // namespace interchange
