// What sync asks of the system: a file written whole by rename, the folder checks, the folder
// watch, the host name, the millisecond clock and the settings' strings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/system/folderwatch.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/unprivileged.h"

namespace {

TEST(WriteFileByRename, WritesTheWholeFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    // The explicit length 6 keeps the NUL and what follows it. NUL, CR LF and 0xFF must all come
    // back unchanged, so the write may not treat the content as text.
    const std::string bytes = std::string("a\0b\r\n\xFF", 6) + std::string(100000, 'x');
    ASSERT_TRUE(WriteFileByRename(dir.path(), ".own.tmp", "own.json", bytes));
    EXPECT_EQ(ReadFileBytes(dir.File("own.json")), bytes);
    // A temporary file an earlier crash left behind is replaced.
    WriteFileBytes(dir.File(".own.tmp"), "stale");
    ASSERT_TRUE(WriteFileByRename(dir.path(), ".own.tmp", "own.json", "new"));
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"own.json"});
    EXPECT_EQ(ReadFileBytes(dir.File("own.json")), "new");
}

TEST(WriteFileByRename, AFailedWriteLeavesTheOldFileAsItWas) {
    TempDir dir;
    WriteFileBytes(dir.File("own.json"), "old");
    // The name is taken by a folder: the rename fails after the temporary file was written.
    std::filesystem::create_directory(dir.File("folder.json"));
    // The rename onto the folder fails, and the check for .t below proves that the temporary file
    // is then removed. The next call fails earlier, as its folder does not exist.
    EXPECT_FALSE(WriteFileByRename(dir.path(), ".t", "folder.json", "new"));
    EXPECT_FALSE(WriteFileByRename(dir.File("missing"), ".t", "own.json", "new"));
    EXPECT_EQ(ReadFileBytes(dir.File("own.json")), "old");
    EXPECT_FALSE(FileExists(dir.File(".t")));
}

TEST(FolderChecks, RealPathsAndWritableFolders) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    std::filesystem::create_directory_symlink(dir.File("real"), dir.File("link"));
    // The expected path is made canonical too, since the temporary folder may itself be reached
    // through a link.
    const std::string real = std::filesystem::canonical(dir.File("real")).string();
    EXPECT_EQ(RealFolderPath(dir.File("link")), real);
    EXPECT_EQ(RealFolderPath(dir.File("real/../real/")), real);
    EXPECT_EQ(RealFolderPath(dir.File("missing")), "");
    WriteFileBytes(dir.File("file"), "x");
    EXPECT_EQ(RealFolderPath(dir.File("file")), "");
    EXPECT_TRUE(CanWriteInFolder(real));
    // Testing whether the folder can be written must leave nothing behind in it.
    EXPECT_EQ(EntriesIn(real), 0u);
    ::chmod(real.c_str(), 0555);
    // Root ignores permission bits, so the refusal can be seen only as an ordinary user, who must
    // first be able to reach the folder.
    dir.OpenToAll();
    RunUnprivileged([&] { EXPECT_FALSE(CanWriteInFolder(real)); });
    EXPECT_FALSE(HostName().empty());
}

TEST(FolderWatchTest, ReportsFilesArrivingChangingAndGoing) {
    TempDir dir;
    FolderWatch watch;
    ASSERT_TRUE(watch.Start(dir.path()));
    ASSERT_GE(watch.fd(), 0);
    EXPECT_FALSE(watch.TakeChanges());
    WriteFileBytes(dir.File("a.vellumark.json"), "1");
    EXPECT_TRUE(watch.TakeChanges());
    // TakeChanges tells whether anything happened since the last call and clears that, so a second
    // call in a row gives false.
    EXPECT_FALSE(watch.TakeChanges());
    std::filesystem::rename(dir.File("a.vellumark.json"), dir.File("b.vellumark.json"));
    EXPECT_TRUE(watch.TakeChanges());
    std::filesystem::remove(dir.File("b.vellumark.json"));
    EXPECT_TRUE(watch.TakeChanges());
    watch.Stop();
    EXPECT_EQ(watch.fd(), -1);
    EXPECT_FALSE(watch.Start(dir.File("missing")));
}

TEST(TestClock, MillisecondsFollowTheTestsClock) {
    SetCurrentTimeForTests(1'766'400'000);
    EXPECT_EQ(CurrentTimeMs(), 1'766'400'000'000);
    // Zero goes back to the real clock. The bound is 400 days before the fixed time,
    // 1,731,840,000,000 ms; LL is needed because 400 days in milliseconds overflow a 32-bit int.
    SetCurrentTimeForTests(0);
    EXPECT_GT(CurrentTimeMs(), 1'766'400'000'000 - 400LL * 24 * 3600 * 1000);
}

TEST(ProfileStrings, KeepAnyBytesAndGiveTheDefaultOtherwise) {
    ASSERT_TRUE(RegistryOpenStore("", true));
    SetRegistryKey("Tarvossen");
    EXPECT_EQ(GetProfileString("Settings", "Sync Folder", "none"), "none");
    // The bytes 0xFC and 0x80 are not valid UTF-8 here, so they come back only if the string is
    // stored without conversion.
    const std::string folder = "/home/m\xFC/Sync \x80";
    ASSERT_TRUE(WriteProfileString("Settings", "Sync Folder", folder));
    // The key is written in lower case here: the lookup ignores case.
    EXPECT_EQ(GetProfileString("Settings", "sync folder"), folder);
    ASSERT_TRUE(WriteProfileInt("Settings", "View Mode", 2));
    // The value exists but was stored as a number, so reading it as a string gives the default.
    EXPECT_EQ(GetProfileString("Settings", "View Mode", "not a text"), "not a text");
    ResetProfile();
    EXPECT_FALSE(WriteProfileString("Settings", "Sync Folder", folder));
    RegistryCloseStore();
}

}  // namespace
