// A drop of files that are no shortcuts one can read: a FIFO, /dev/zero behind a link, a
// folder, a 2 MB file and a shortcut without an address, beside good ones. The drop runs in a
// child under a watchdog, so that a drop that would hang fails the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "support/children.h"
#include "support/events.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kFolderVariable = "VM_HOSTILE_DROP_FOLDER";
const std::string kNewsKey = "Software\\Tarvossen\\Vellumark\\URLs\\News";

std::string Shortcut(const std::string& address) {
    return "[InternetShortcut]\r\nURL=" + address + "\r\n";
}

// The dropped paths in drop order; the folder's store holds News with one bookmark.
std::vector<std::string> DroppedPaths(const std::string& folder) {
    std::vector<std::string> paths;
    for (const char* name : {"fifo.url", "good.url", "zero.url", "folder.url", "big.url",
                             "noaddress.url", "linked.url"}) {
        paths.push_back(folder + "/" + name);
    }
    return paths;
}

void MakeDroppedFiles(const std::string& folder) {
    const auto file = [&](const char* name) { return folder + "/" + name; };
    ASSERT_TRUE(MakeFifo(file("fifo.url")));
    ASSERT_TRUE(WriteFileBytes(file("good.url"), Shortcut("http://good.example/")));
    fs::create_symlink("/dev/zero", file("zero.url"));
    fs::create_directory(file("folder.url"));
    std::string big = Shortcut("http://big.example/");
    big.resize(2 * 1024 * 1024, ' ');
    ASSERT_TRUE(WriteFileBytes(file("big.url"), big));
    ASSERT_TRUE(WriteFileBytes(file("noaddress.url"), "[InternetShortcut]\r\nIconIndex=0\r\n"));
    ASSERT_TRUE(WriteFileBytes(file("target.txt"), Shortcut("http://linked.example/")));
    fs::create_symlink("target.txt", file("linked.url"));
}

const CBookmarkArray kAfterTheDrop = {{"http://example.com/", "Site", "News"},
                                      {"http://good.example/", "good", "News"},
                                      {"http://linked.example/", "linked", "News"}};
const Values kStored = {{"Site", "http://example.com/"},
                        {"good", "http://good.example/"},
                        {"linked", "http://linked.example/"}};

}  // namespace

// The child's part: the drop, the collection, one box, and the store already written when the
// box shows.
TEST(HostileDropChild, Job) {
    const char* folder = std::getenv(kFolderVariable);
    if (folder == nullptr) GTEST_SKIP() << "runs only as a child of HostileDrop's test";
    Harness h(std::string(folder) + "/store.sqlite3");
    h.SetString(HKEY_CURRENT_USER, kNewsKey, "Site", "http://example.com/");
    const std::vector<std::string> paths = DroppedPaths(folder);
    Values storedAtTheBox;
    h.host.onEvent = [&](const HeadlessEvent& e) {
        if (e.kind == "message") storedAtTheBox = h.Values(HKEY_CURRENT_USER, kNewsKey);
    };
    h.Run([&] {
        h.host.TakeEvents();
        h.Drop(paths);
        EXPECT_EQ(g_bookmarks, kAfterTheDrop);
    });
    h.host.onEvent = nullptr;
    EXPECT_EQ(BoxesIn(h.host.Events()),
              (std::vector<Box>{
                  {"exclamation",
                   "These files were not added:\n" + paths[0] + ": not a regular file\n" +
                       paths[2] + ": not a regular file\n" + paths[3] + ": not a regular file\n" +
                       paths[4] + ": larger than 1 MB\n" + paths[5] + ": holds no address"}}));
    EXPECT_EQ(storedAtTheBox, kStored);
}

TEST(HostileDrop, NothingHangsTheGoodShortcutsAreAddedAndTheOthersNamedInOneBox) {
    TempDir dir("vm-drop");
    MakeDroppedFiles(dir.path());
    const std::optional<int> status = RunChildWithin(
        "HostileDropChild.Job", {{kFolderVariable, dir.path()}}, std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "the drop did not end within a minute";
    EXPECT_EQ(*status, 0) << "the child's checks failed (its output is above)";

    // The next start shows what the drop added.
    Harness h(dir.File("store.sqlite3"));
    h.Run([&] { EXPECT_EQ(g_bookmarks, kAfterTheDrop); });
    EXPECT_EQ(h.Values(HKEY_CURRENT_USER, kNewsKey), kStored);
}
