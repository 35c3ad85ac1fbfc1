// What `cmake --install` puts on a desktop: the entry, the metainfo, the icons and the manual,
// checked with the desktop's own validators where they are installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QSvgRenderer>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/folders.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// VM_SOURCE_DIR has to come from the build as a quoted string, because the compiler joins it to
// "/res" as two neighbouring literals.
const std::string kRes = VM_SOURCE_DIR "/res";

// Tries three fixed folders in order and leaves PATH alone. The result is the full path of the
// first match this process may execute, or an empty string, which the tests turn into a skip
// instead of a failure.
std::string Found(const char* tool) {
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string path = std::string(folder) + tool;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

TEST(Install, TheDesktopEntryIsValidAndNoBrowser) {
    const std::string validator = Found("desktop-file-validate");
    if (validator.empty()) GTEST_SKIP() << "desktop-file-validate is missing (desktop-file-utils)";
    const std::string entry = kRes + "/org.tarvossen.Vellumark.desktop";
    TempDir here;
    const ToolResult r = RunCaptured({validator, entry}, here.path());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const std::string text = ReadFileBytes(entry);
    EXPECT_NE(text.find("\nCategories=Network;Qt;\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=org.tarvossen.Vellumark\n"), std::string::npos);
    // Listed among web browsers it would be offered to open every link of the desktop.
    EXPECT_EQ(text.find("WebBrowser"), std::string::npos);
    // The one scheme it handles is its own: vellumark:// links of web pages and the
    // bookmarklet, handed to the running window.
    const std::string::size_type scheme = text.find("x-scheme-handler/");
    ASSERT_NE(scheme, std::string::npos);
    EXPECT_EQ(text.compare(scheme, 27, "x-scheme-handler/vellumark;"), 0);
    EXPECT_EQ(text.find("x-scheme-handler/", scheme + 1), std::string::npos);
    EXPECT_NE(text.find("\nExec=vellumark %U\n"), std::string::npos);
    // Set files opened from the file manager come to the window too.
    EXPECT_NE(text.find("\nMimeType=x-scheme-handler/vellumark;application/x-vellumark-set;\n"),
              std::string::npos);
}

// The set files' type as a desktop reads it: shared-mime-info's package file, the database
// made from it in a test's XDG_DATA_HOME, and xdg-mime asked through GIO (as on GNOME; without
// a desktop xdg-mime asks file(1), which reads no shared-mime-info).
TEST(Install, SetFilesHaveTheirTypeAndOpenWithVellumark) {
    const std::string update = Found("update-mime-database");
    const std::string xdgMime = Found("xdg-mime");
    const std::string desktopDatabase = Found("update-desktop-database");
    if (update.empty() || xdgMime.empty() || desktopDatabase.empty() || Found("gio").empty())
        GTEST_SKIP() << "shared-mime-info, xdg-utils, desktop-file-utils or GIO is missing";
    TempDir home;
    const fs::path data = fs::path(home.path()) / "data";
    fs::create_directories(data / "mime/packages");
    fs::create_directories(data / "applications");
    fs::copy_file(kRes + "/mime/org.tarvossen.Vellumark.xml",
                  data / "mime/packages/org.tarvossen.Vellumark.xml");
    fs::copy_file(kRes + "/org.tarvossen.Vellumark.desktop",
                  data / "applications/org.tarvossen.Vellumark.desktop");
    ToolResult r = RunCaptured({update, (data / "mime").string()}, home.path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = RunCaptured({desktopDatabase, (data / "applications").string()}, home.path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + home.path(),
                                          "XDG_DATA_HOME=" + data.string(),
                                          "XDG_DATA_DIRS=/usr/share", "XDG_CURRENT_DESKTOP=GNOME"};
    const std::string set = "[News]\r\nBBC=http://bbc.co.uk/\r\n";
    for (const char* name : {"links.VLM", "links.vlm", "Links.Vlm"}) {
        const std::string file = home.File(name);
        WriteFileBytes(file, set);
        r = RunCaptured({xdgMime, "query", "filetype", file}, home.path(), {}, &env);
        EXPECT_EQ(r.out, "application/x-vellumark-set\n") << name << r.err;
    }
    // A set file's start is an INI file's too: no magic, so another name is plain text.
    WriteFileBytes(home.File("links.txt"), set);
    r = RunCaptured({xdgMime, "query", "filetype", home.File("links.txt")}, home.path(), {}, &env);
    EXPECT_EQ(r.out, "text/plain\n") << r.err;
    r = RunCaptured({xdgMime, "query", "default", "application/x-vellumark-set"}, home.path(), {},
                    &env);
    EXPECT_EQ(r.out, "org.tarvossen.Vellumark.desktop\n") << r.err;
}

TEST(Install, TheMetainfoIsValid) {
    const std::string validator = Found("appstreamcli");
    if (validator.empty()) GTEST_SKIP() << "appstreamcli is missing (appstream)";
    TempDir here;
    // With --no-net the validator does not try the web addresses in the metainfo, so the result
    // does not depend on a connection.
    const ToolResult r = RunCaptured(
        {validator, "validate", "--no-net", kRes + "/org.tarvossen.Vellumark.metainfo.xml"},
        here.path());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The first match of pattern's group 1 in text, empty when there is none.
std::string FirstMatch(const std::string& text, const std::string& pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

TEST(Install, EveryPlaceStatesTheOneVersionAndItsDay) {
    const std::string metainfo = ReadFileBytes(kRes + "/org.tarvossen.Vellumark.metainfo.xml");
    const std::string manual = ReadFileBytes(VM_BINARY_DIR "/vellumark.1");
    const std::string changelog = ReadFileBytes(kRes + "/debian/changelog");
    // The newest release comes first in the metainfo and in the changelog.
    EXPECT_EQ(FirstMatch(metainfo, R"re(<release version="([^"]+)")re"), VM_VERSION);
    const std::string day = FirstMatch(metainfo, R"re(<release version="[^"]+" date="([^"]+)")re");
    EXPECT_EQ(FirstMatch(manual, R"re(^\.TH VELLUMARK 1 "([^"]+)")re"), day);
    EXPECT_EQ(FirstMatch(manual, R"re(^\.TH VELLUMARK 1 "[^"]+" "Vellumark ([^"]+)")re"),
              VM_VERSION);
    EXPECT_EQ(FirstMatch(changelog, R"re(^vellumark \(([^-)]+)-\d+\))re"), VM_VERSION);
    // "Tue, 22 Dec 2026": the changelog's sign-off names the same day.
    const std::string signedOff = FirstMatch(changelog, R"re(\n -- [^\n]*>  \w+, (\d+ \w+ \d+))re");
    std::tm tm{};
    ASSERT_NE(strptime(signedOff.c_str(), "%d %b %Y", &tm), nullptr) << signedOff;
    char iso[16];
    std::strftime(iso, sizeof iso, "%Y-%m-%d", &tm);
    EXPECT_EQ(iso, day);
}

TEST(Install, TheInstallPutsEveryFileWhereTheDesktopLooks) {
    const std::string cmake = Found("cmake");
    if (cmake.empty()) GTEST_SKIP() << "cmake is missing";
    TempDir prefix;
    const ToolResult r =
        RunCaptured({cmake, "--install", VM_BINARY_DIR, "--prefix", prefix.path()}, prefix.path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const fs::path root = prefix.path();
    EXPECT_TRUE(fs::exists(root / "bin/vellumark"));
    // The scenario tool drives tests; it is no program for the user's path.
    EXPECT_FALSE(fs::exists(root / "bin/vellumark-scenario"));
    EXPECT_TRUE(fs::exists(root / "share/applications/org.tarvossen.Vellumark.desktop"));
    EXPECT_TRUE(fs::exists(root / "share/metainfo/org.tarvossen.Vellumark.metainfo.xml"));
    EXPECT_TRUE(fs::exists(root / "share/mime/packages/org.tarvossen.Vellumark.xml"));
    EXPECT_TRUE(fs::exists(root / "share/man/man1/vellumark.1.gz"));
    // The translations, and the installed program finds them: the command line speaks German
    // where the desktop does, English in the C locale.
    for (const char* language : {"de", "fr"}) {
        EXPECT_TRUE(fs::exists(
            root / ("share/vellumark/translations/vellumark_" + std::string(language) + ".qm")));
        EXPECT_TRUE(
            fs::exists(root / ("share/man/" + std::string(language) + "/man1/vellumark.1.gz")));
    }
    for (const auto& [lang, start] :
         {std::pair<std::string, std::string>{"de_DE.UTF-8", "Aufruf: "},
          {"fr_FR.UTF-8", "Utilisation : "},
          {"C.UTF-8", "Usage: "}}) {
        const std::vector<std::string> environment = {"LANG=" + lang, "PATH=/usr/bin:/bin"};
        const ToolResult help = RunCaptured({(root / "bin/vellumark").string(), "--help"},
                                            prefix.path(), {}, &environment);
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_EQ(help.out.substr(0, start.size()), start) << lang;
    }
    EXPECT_TRUE(fs::exists(root / "share/bash-completion/completions/vellumark"));
    EXPECT_TRUE(fs::exists(root / "share/doc/vellumark/copyright"));
    EXPECT_TRUE(fs::exists(root / "share/doc/vellumark/changelog.Debian.gz"));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const fs::path icon = root / ("share/icons/hicolor/" + std::to_string(size) + "x" +
                                      std::to_string(size) + "/apps/org.tarvossen.Vellumark.png");
        ASSERT_TRUE(fs::exists(icon)) << icon;
        const QImage image(QString::fromStdString(icon.string()));
        EXPECT_EQ(image.size(), QSize(size, size)) << icon;
    }
    const fs::path svg = root / "share/icons/hicolor/scalable/apps/org.tarvossen.Vellumark.svg";
    ASSERT_TRUE(fs::exists(svg));
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(svg.string())).isValid());

    // The browsers' side: the host, the extension to load unpacked, the .xpi where Firefox
    // looks for every user's extensions, and the host's manifests naming the installed host.
    EXPECT_TRUE(fs::exists(root / "bin/vellumark-bridge"));
    EXPECT_TRUE(fs::exists(root / "share/vellumark/browser-extension/manifest.json"));
    EXPECT_TRUE(fs::exists(root / "share/vellumark/browser-extension/lib/logic.js"));
    const fs::path xpi = root /
                         "share/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/"
                         "vellumark@tarvossen.org.xpi";
    ASSERT_TRUE(fs::exists(xpi));
    EXPECT_EQ(ReadFileBytes(xpi.string()).substr(0, 2), "PK");
    for (const fs::path& manifest :
         {root / "etc/chromium/native-messaging-hosts/org.tarvossen.vellumark.json",
          root / "share/mozilla/native-messaging-hosts/org.tarvossen.vellumark.json"}) {
        ASSERT_TRUE(fs::exists(manifest)) << manifest;
        const std::string text = ReadFileBytes(manifest.string());
        EXPECT_NE(text.find("\"path\": \"" + (root / "bin/vellumark-bridge").string() + "\""),
                  std::string::npos)
            << text;
    }
}

}  // namespace
