// The Chromium family's files: profile folders of every browser and install, and a Bookmarks
// file read only when it is a regular file of bounded size.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interchange/chromium_bookmarks.h"
#include "interchange/interchange_test.h"
#include "interchangeui/browserfiles.h"

namespace interchange {
namespace {

namespace fs = std::filesystem;
using interchange_test::kChromiumBookmarks;

// Lays out a made-up home folder holding one profile for each browser and install, then checks the
// labels, their order and that each found file can be read.
TEST(ChromiumProfiles, EveryBrowserAndInstallInProfileOrder) {
    // mkdtemp replaces the X's in place, so the pattern is a writable string, and after the call
    // it holds the path of the new folder.
    std::string pattern = (fs::temp_directory_path() / "vellumark-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path home(pattern);
    const auto profile = [&](const std::string& folder) {
        fs::create_directories(home / folder);
        std::ofstream(home / folder / "Bookmarks") << kChromiumBookmarks;
    };
    // Made with 10 before 2 and Default last, so neither creation order nor plain text order,
    // which puts "Profile 10" before "Profile 2", gives the expected list.
    profile(".config/chromium/Profile 10");
    profile(".config/chromium/Profile 2");
    profile(".config/chromium/Default");
    // These two folders get no Bookmarks file, and no label for them is expected below.
    fs::create_directories(home / ".config/chromium/System Profile");
    fs::create_directories(home / ".config/chromium/Crashpad");
    profile(".config/google-chrome/Profile 1");
    profile(".config/BraveSoftware/Brave-Browser/Default");
    profile(".config/microsoft-edge/Default");
    profile(".config/vivaldi/Default");
    profile(".var/app/org.chromium.Chromium/config/chromium/Default");
    profile("snap/chromium/common/chromium/Default");

    const std::vector<BrowserProfile> found = FindChromiumProfiles(home.string());
    std::vector<std::string> labels;
    for (const BrowserProfile& p : found) {
        labels.push_back(p.label);
        // Chrome, Brave, Edge and Vivaldi report the same browser value as Chromium; only the
        // label tells them apart.
        EXPECT_EQ(p.browser, Browser::Chromium);
        EXPECT_TRUE(ReadBrowserBookmarks(p).ok()) << p.bookmarks;
    }
    // Sorted by browser first, with the flatpak and snap installs of Chromium after all those
    // under .config; inside one browser Default comes before the numbered profiles, and those go
    // by number.
    EXPECT_EQ(labels,
              (std::vector<std::string>{
                  "Chromium (Default)", "Chromium (Profile 2)", "Chromium (Profile 10)",
                  "Chrome (Profile 1)", "Brave (Default)", "Edge (Default)", "Vivaldi (Default)",
                  "Chromium (Default, flatpak)", "Chromium (Default, snap)"}));
    // Stops the test here when nothing was found, since found[0] on an empty vector is undefined.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].bookmarks, (home / ".config/chromium/Default/Bookmarks").string());
    // This home holds no other family's profiles, so the search over all browsers must give the
    // same count.
    EXPECT_EQ(FindBrowserProfiles(home.string()).size(), found.size());
    EXPECT_EQ(ReadChromiumBookmarks((home / "absent").string()).status, ReadStatus::CannotRead);
    fs::remove_all(home);
}

// XDG_CONFIG_HOME adds a second place to search; when it names the usual .config folder, that
// folder's profiles must not be listed twice.
TEST(ChromiumProfiles, AMovedConfigurationFolderIsLookedInOnce) {
    std::string pattern = (fs::temp_directory_path() / "vellumark-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path home(pattern);
    const auto profile = [&](const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "Bookmarks") << kChromiumBookmarks;
    };
    profile(home / ".config/chromium/Default");
    profile(home / "elsewhere/chromium/Profile 1");
    // The text is copied before the first setenv, which may invalidate the pointer from getenv;
    // afterwards the pointer serves only to tell an unset variable from an empty one.
    const char* kept = std::getenv("XDG_CONFIG_HOME");
    const std::string before = kept != nullptr ? kept : "";
    const auto labels = [&](const fs::path& configHome) {
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        std::vector<std::string> out;
        for (const BrowserProfile& p : FindChromiumProfiles(home.string())) out.push_back(p.label);
        return out;
    };
    // Both folders are searched, the usual .config first and the moved one after it.
    EXPECT_EQ(labels(home / "elsewhere"),
              (std::vector<std::string>{"Chromium (Default)", "Chromium (Profile 1)"}));
    EXPECT_EQ(labels(home / ".config"), std::vector<std::string>{"Chromium (Default)"});
    // The trailing slash makes the text differ from the home's own .config path, yet it is the
    // same folder and must still count once.
    EXPECT_EQ(labels(home / ".config/"), std::vector<std::string>{"Chromium (Default)"});
    // The environment belongs to the whole process, so later tests would see the changed value; a
    // variable that was unset is removed again, not left empty.
    if (kept != nullptr) {
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    fs::remove_all(home);
}

// Each path goes through the same reader, which must refuse by kind or size before it takes in the
// content.
TEST(ChromiumBookmarks, OnlyARegularFileOfBoundedSizeIsRead) {
    std::string pattern = (fs::temp_directory_path() / "vellumark-chromium-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder(pattern);
    const fs::path fifo = folder / "fifo";
    // Opening a fifo for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: it takes no room on the disk, but a reader that reads it whole takes 200 MB.
    const fs::path huge = folder / "huge";
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // 200 << 20 is 209,715,200 bytes, above the 128 MB limit that the expected error names.
    ASSERT_EQ(::ftruncate(fd, 200 << 20), 0);
    ::close(fd);
    const fs::path small = folder / "Bookmarks";
    std::ofstream(small) << kChromiumBookmarks;

    const struct {
        fs::path file;
        ReadStatus status;
        std::string error;
    } cases[] = {
        {fifo, ReadStatus::CannotRead, "The bookmark file is not a regular file."},
        {folder, ReadStatus::CannotRead, "The bookmark file is not a regular file."},
        {huge, ReadStatus::CannotRead, "The bookmark file is larger than 128 MB."},
        {folder / "absent", ReadStatus::CannotRead, "The bookmark file cannot be read."},
        {small, ReadStatus::Ok, ""},
    };
    for (const auto& c : cases) {
        const long before = interchange_test::PeakMegabytes();
        // The time limit turns a reader that hangs on the fifo into a failure of this case.
        const LinkSet read = interchange_test::WithinSeconds(
            10, [&] { return ReadChromiumBookmarks(c.file.string()); }, c.file.string());
        EXPECT_EQ(read.status, c.status) << c.file;
        EXPECT_EQ(read.error, c.error) << c.file;
        // Compares the peak before and after this one read: taking in the 200 MB file whole would
        // raise it past the 100 allowed.
        EXPECT_LT(interchange_test::PeakMegabytes() - before, 100) << c.file;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace interchange
