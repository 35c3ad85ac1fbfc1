// The desktop's associations behind the classes roots, read from fake XDG folders.

#include "platform/system/associations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"
#include "support/env.h"
#include "support/harness.h"

namespace {

// A home, two config folders and three data folders of our own, with desktop "Test".
class DesktopAssociations : public ::testing::Test {
  protected:
    // The initialisers call At(), which reads m_root, so m_root must be declared before the
    // environment members.
    DesktopAssociations()
        : m_home("HOME", At("home")),
          m_configHome("XDG_CONFIG_HOME", At("config")),
          m_configDirs("XDG_CONFIG_DIRS", At("etc1") + ":" + At("etc2")),
          m_dataHome("XDG_DATA_HOME", At("data")),
          m_dataDirs("XDG_DATA_DIRS", At("sys1") + ":" + At("sys2")),
          m_desktop("XDG_CURRENT_DESKTOP", "Test") {}

    std::string At(const std::string& relative) const { return m_root.path() + "/" + relative; }

    // An existing file is replaced, not extended. The temporary stream closes at the end of its
    // statement, so a lookup right after Write() reads the whole text.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = At(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // An application entry; dataDir is "data", "sys1" or "sys2".
    void Entry(const std::string& dataDir, const std::string& file, const std::string& exec,
               const std::string& extra = "") {
        // extra lands before the action group and so belongs to [Desktop Entry]; it must end in a
        // newline. The second Exec is a decoy: a reader that ignores groups would return
        // "not-this".
        Write(dataDir + "/applications/" + file,
              "[Desktop Entry]\nType=Application\nName=Some Browser\nExec=" + exec + "\n" + extra +
                  "[Desktop Action new-window]\nExec=not-this %u\n");
    }

    // Each call rewrites the whole list with a single type, so a test that needs two types in one
    // list uses Write() instead.
    void Defaults(const std::string& list, const std::string& type, const std::string& ids) {
        Write(list, "[Default Applications]\n" + type + "=" + ids + "\n");
    }

    // A missing key and a key without a value both give nullopt; tests that must tell them apart
    // also ask KeyExists().
    std::optional<std::string> Value(const std::string& path) {
        std::string out;
        if (!m_view->DefaultValue(path, out)) return std::nullopt;
        return out;
    }

    TempDir m_root;
    ScopedEnv m_home, m_configHome, m_configDirs, m_dataHome, m_dataDirs, m_desktop;
    // One view serves the whole test while files and variables change under it, so the
    // expectations hold only if each lookup sees the current state.
    std::shared_ptr<AssociationView> m_view = MakeDesktopAssociationView();
};

}  // namespace

TEST_F(DesktopAssociations, TheDefaultComesFromTheListsInLookupOrder) {
    EXPECT_FALSE(m_view->KeyExists(".htm"));
    EXPECT_EQ(Value(".htm"), std::nullopt);

    // From the least to the most important list; each one added takes over.
    const std::vector<std::string> lists = {
        "sys2/applications/mimeapps.list",
        "sys2/applications/test-mimeapps.list",
        "sys1/applications/mimeapps.list",
        "data/applications/mimeapps.list",
        "data/applications/test-mimeapps.list",
        "etc2/mimeapps.list",
        "etc1/mimeapps.list",
        "etc1/test-mimeapps.list",
        "config/mimeapps.list",
        "config/test-mimeapps.list",
    };
    // Earlier lists stay in place, so list i must beat all those before it. At i = 5, for example,
    // the plain list in etc2 beats the desktop-specific one in the data home.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::string id = "browser" + std::to_string(i) + ".desktop";
        Entry("sys2", id, "browser" + std::to_string(i) + " %u");
        Defaults(lists[i], "text/html", id);
        EXPECT_TRUE(m_view->KeyExists(".htm")) << lists[i];
        EXPECT_EQ(Value(".htm"), id) << lists[i];
        // The extension is matched in any case, and .html shares the type text/html with .htm.
        EXPECT_EQ(Value(".HTML"), id) << lists[i];
    }
}

TEST_F(DesktopAssociations, OnlyInstalledEntriesCount) {
    Entry("sys1", "one.desktop", "one %u");
    Entry("sys1", "two.desktop", "two %u");
    Defaults("sys1/applications/mimeapps.list", "text/html", "two.desktop");
    // Not installed, hidden, without a command or not an application: the next one is taken.
    Defaults("config/mimeapps.list", "Text/HTML", " gone.desktop ; one.desktop ;");
    // The type is matched despite its capitals, and the blanks and the last semicolon are dropped.
    // gone.desktop has no file, so the second id answers.
    EXPECT_EQ(Value(".htm"), "one.desktop");
    // The entry in the data home shadows the one of the same id in sys1, so hiding it removes
    // one.desktop altogether. The search then goes on to the list in sys1, which names
    // two.desktop.
    Entry("data", "one.desktop", "one %u", "Hidden=true\n");
    EXPECT_EQ(Value(".htm"), "two.desktop");
    // This shadows the last usable entry with a link, so no id is left to fall back on.
    Write("data/applications/two.desktop", "[Desktop Entry]\nType=Link\nURL=http://example.com/\n");
    EXPECT_EQ(Value(".htm"), std::nullopt);
    Write("data/applications/two.desktop", "[Desktop Entry]\nType=Application\nName=Two\n");
    // Without an Exec line the entry doesn't count, and with no candidate the extension's key
    // itself is gone.
    EXPECT_FALSE(m_view->KeyExists(".htm"));
}

TEST_F(DesktopAssociations, WithoutADefaultAddedAssociationsThenTheCache) {
    for (const char* id : {"added.desktop", "cache.desktop", "cache2.desktop"}) {
        Entry("sys2", id, "run %u");
    }
    Write("sys2/applications/mimeinfo.cache",
          "[MIME Cache]\ntext/html=cache.desktop;cache2.desktop;\n");
    // With no list at all, the first id in the cache's order is taken.
    EXPECT_EQ(Value(".htm"), "cache.desktop");
    Write("sys1/applications/mimeapps.list", "[Added Associations]\ntext/html=added.desktop;\n");
    EXPECT_EQ(Value(".htm"), "added.desktop");
    // A removal in a more important list hides what lesser lists and the cache add.
    Write("config/mimeapps.list",
          "[Removed Associations]\ntext/html=added.desktop;cache.desktop;\n");
    // The removal takes out added.desktop from the list in sys1 and cache.desktop from the cache,
    // which leaves the cache's second id.
    EXPECT_EQ(Value(".htm"), "cache2.desktop");
    // A default is taken even when it was removed as an association.
    Defaults("etc1/mimeapps.list", "text/html", "added.desktop");
    EXPECT_EQ(Value(".htm"), "added.desktop");
}

TEST_F(DesktopAssociations, EntryIdsFindFilesInSubFolders) {
    // An id is the path below applications with its slashes turned into dashes:
    // kde/web-browser.desktop becomes kde-web-browser.desktop. A dash may also be part of the file
    // name, as in vendor-app.desktop, so both readings must be tried.
    Entry("sys1", "kde/web-browser.desktop", "konq %u");
    Entry("sys1", "vendor-app.desktop", "vendor %u");
    EXPECT_EQ(Value("kde-web-browser.desktop\\shell\\open\\command"), "konq %1");
    EXPECT_EQ(Value("vendor-app.desktop\\shell\\open\\command"), "vendor %1");
    // A path with a slash, a cut-off id and a name without its ending are not ids, even where a
    // similar file exists.
    EXPECT_FALSE(m_view->KeyExists("kde/web-browser.desktop"));
    EXPECT_FALSE(m_view->KeyExists("kde-web.desktop"));
    EXPECT_FALSE(m_view->KeyExists("web-browser"));
}

TEST_F(DesktopAssociations, TheCommandIsTheExecLineWithTheAddressAsPercentOne) {
    struct Case {
        std::string exec;
        std::string command;
    };
    // The four file and address codes become %1. The other letter codes vanish but leave the
    // blanks around them, so "app %i --class" keeps two. "%%" gives one percent sign, and a lone
    // one at the end stays. Backslash escapes of the entry file are undone once, while quotes are
    // kept for whoever runs the command.
    const std::vector<Case> cases = {
        {"firefox %u", "firefox %1"},
        {"firefox %U", "firefox %1"},
        {"viewer %f", "viewer %1"},
        {"viewer --files %F", "viewer --files %1"},
        {"browser", "browser"},
        {"app %i --class %c %k -- %u", "app  --class   -- %1"},
        {"old %d %D %n %N %v %m %u", "old       %1"},
        {"zoom=50%% %u", "zoom=50% %1"},
        {R"("/opt/My Browser/run" --url %u)", R"("/opt/My Browser/run" --url %1)"},
        {R"(sh -c "echo \\"hi\\"" %u)", R"(sh -c "echo \"hi\"" %1)"},
        {R"(a\sb\tc \\ %u)", "a b\tc \\ %1"},
        {"trailing %", "trailing %"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same entry, so the next lookup must read the file anew.
        Entry("data", "case.desktop", c.exec);
        EXPECT_EQ(Value("case.desktop\\shell\\open\\command"), c.command) << c.exec;
    }
}

TEST_F(DesktopAssociations, FtpNamesTheBrowserThatOpensFtpElseHttp) {
    Entry("sys1", "web.desktop", "web-browser %u");
    Entry("sys1", "files.desktop", "file-manager %U");
    // Installed entries alone are not enough: with no handler for ftp or http, the ftp key doesn't
    // exist.
    EXPECT_FALSE(m_view->KeyExists("ftp"));
    EXPECT_FALSE(m_view->KeyExists("ftp\\shell\\open\\command"));

    Defaults("config/mimeapps.list", "x-scheme-handler/http", "web.desktop");
    // No list names an ftp handler yet, so the one for http answers.
    EXPECT_EQ(Value("ftp\\shell\\open\\command"), "web-browser %1");
    Write("sys1/applications/mimeapps.list",
          "[Default Applications]\nx-scheme-handler/ftp=files.desktop\n");
    // The ftp handler wins although its list in sys1 ranks below the one in config that names
    // http: the fallback is used only when ftp has no handler of its own. Key names match in any
    // case.
    EXPECT_EQ(Value("FTP\\Shell\\Open\\Command"), "file-manager %1");

    // The keys on the way exist without a value; nothing else below them does.
    for (const char* key :
         {"ftp", "ftp\\shell", "ftp\\shell\\open", "web.desktop", "web.desktop\\shell\\open"}) {
        EXPECT_TRUE(m_view->KeyExists(key)) << key;
        EXPECT_EQ(Value(key), std::nullopt) << key;
    }
    for (const char* key : {"ftp\\shell\\print", "ftp\\shell\\open\\command\\more",
                            "ftp\\DefaultIcon", ".htm\\OpenWithProgids", "http", "other.desktop"}) {
        // http has a handler here but still no key of its own; among the schemes tested, only ftp
        // appears as one.
        EXPECT_FALSE(m_view->KeyExists(key)) << key;
    }
}

TEST_F(DesktopAssociations, FoldersDefaultToTheHomeAndRelativeOnesAreIgnored) {
    Entry("home/.local/share", "home.desktop", "home-browser %u");
    Defaults("home/.config/mimeapps.list", "text/html", "home.desktop");
    Defaults("config/mimeapps.list", "text/html", "nowhere.desktop");
    // While XDG_CONFIG_HOME is set, the list under home/.config is not read, and the entry named
    // in config is not installed.
    EXPECT_EQ(Value(".htm"), std::nullopt);
    {
        // Unset, the config folder falls back to home/.config; the relative data folder is treated
        // like an unset one and gives home/.local/share. Both changes end with this block, and the
        // lists written to config below count on that.
        ScopedEnv configHome("XDG_CONFIG_HOME", std::nullopt);
        ScopedEnv dataHome("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(Value(".htm"), "home.desktop");
        EXPECT_EQ(Value("home.desktop\\shell\\open\\command"), "home-browser %1");
    }
    // Desktop-specific lists, in the order of XDG_CURRENT_DESKTOP, lower-cased.
    Entry("sys1", "a.desktop", "a %u");
    Entry("sys1", "b.desktop", "b %u");
    Defaults("config/other-mimeapps.list", "text/html", "b.desktop");
    Defaults("config/first-mimeapps.list", "text/html", "a.desktop");
    ScopedEnv desktops("XDG_CURRENT_DESKTOP", "OTHER:First");
    // Both lists sit in the same folder, so only the order in the variable decides: OTHER comes
    // first and picks b.desktop.
    EXPECT_EQ(Value(".htm"), "b.desktop");
    ScopedEnv dataDirs("XDG_DATA_DIRS", At("sys2"));
    // The lists still name both entries, but their files lie in sys1, which is no longer searched.
    EXPECT_EQ(Value(".htm"), std::nullopt);
}

TEST_F(DesktopAssociations, TheRegistryReadsThemThroughTheClassesRoots) {
    Entry("sys1", "web.desktop", R"("/usr/bin/web browser" %u)");
    Write("config/mimeapps.list",
          "[Default Applications]\ntext/html=web.desktop\nx-scheme-handler/http=web.desktop\n");
    ASSERT_TRUE(RegistryOpenStore("", false));
    // From here on, registry reads below the classes roots are answered by the fixture's view.
    RegistrySetAssociationView(m_view);

    HKEY key = nullptr;
    // The first root is reached through the machine's Software\Classes, in mixed case; the query
    // further down uses HKEY_CLASSES_ROOT. Both must lead to the same view.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\CLASSES\\ftp\\shell\\open\\command", 0,
                            KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    char buffer[100] = {};
    // The size goes in as the room in the buffer, and the call replaces it with the length of the
    // value.
    DWORD size = sizeof buffer;
    // The null value name asks for the key's default value, which here is the command.
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr,
                               reinterpret_cast<unsigned char*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, R"("/usr/bin/web browser" %1)");
    RegCloseKey(key);

    // This older call takes a signed size, so it needs its own variable, again set to the full
    // room.
    LONG length = sizeof buffer;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", buffer, &length), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "web.desktop");
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "missing.desktop\\shell\\open\\command", 0,
                            KEY_QUERY_VALUE, &key),
              ERROR_FILE_NOT_FOUND);

    // The view was set outside the fixture, so it is taken off here, before the store closes, to
    // keep it from reaching later tests in the same process.
    RegistrySetAssociationView(nullptr);
    RegistryCloseStore();
}
