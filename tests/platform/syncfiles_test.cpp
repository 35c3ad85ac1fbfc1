// What sync asks of the system: a file written whole by rename, the folder checks, the folder
// watch, the host name, the millisecond clock and the settings' strings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/system/folderwatch.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/unprivileged.h"

namespace {

// Each test runs with an unnamed temporary file and with a named one (file systems without
// O_TMPFILE).
class WriteByRename : public ::testing::TestWithParam<bool> {
  protected:
    // The choice outlives the test object, so the destructor sets it back to unnamed files;
    // otherwise the run with false would decide how later tests write.
    WriteByRename() { UseUnnamedFilesForTests(GetParam()); }
    ~WriteByRename() override { UseUnnamedFilesForTests(true); }
};

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, WriteByRename, ::testing::Bool());

TEST_P(WriteByRename, WritesTheWholeFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    // The length 6 is given because the literal holds a NUL that would otherwise end it. Together
    // with the CR LF and the byte 0xFF it shows that the content is not treated as text.
    const std::string bytes = std::string("a\0b\r\n\xFF", 6) + std::string(100000, 'x');
    ASSERT_TRUE(WriteFileByRename(dir.path(), "own.json", bytes));
    EXPECT_EQ(ReadFileBytes(dir.File("own.json")), bytes);
    // A temporary file an earlier version's crash left behind goes.
    WriteFileBytes(dir.File(".own.json.tmp"), "stale");
    ASSERT_TRUE(WriteFileByRename(dir.path(), "own.json", "new"));
    // The exact list proves two things at once: the stale file is gone, and neither of the two
    // writes left a temporary file of its own.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"own.json"});
    EXPECT_EQ(ReadFileBytes(dir.File("own.json")), "new");
}

TEST_P(WriteByRename, AFailedWriteLeavesTheOldFileAsItWas) {
    TempDir dir;
    WriteFileBytes(dir.File("own.json"), "old");
    // The name is taken by a folder: the rename fails after the temporary file was written.
    std::filesystem::create_directory(dir.File("folder.json"));
    // A file cannot be renamed over a folder.
    EXPECT_FALSE(WriteFileByRename(dir.path(), "folder.json", "new"));
    EXPECT_FALSE(WriteFileByRename(dir.File("missing"), "own.json", "new"));
    EXPECT_EQ(ReadFileBytes(dir.File("own.json")), "old");
    // own.json and the folder; a temporary file left by the failed rename would be a third entry.
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

TEST_P(WriteByRename, NoNameTakenInAdvanceBlocksIt) {
    TempDir dir;
    // What anyone who may write in the folder could put where a fixed temporary name would be.
    std::filesystem::create_directory(dir.File(".own.json.tmp"));
    // The folder sitting on the fixed temporary name must neither stop the write nor be removed by
    // it.
    ASSERT_TRUE(WriteFileByRename(dir.path(), "own.json", "new"));
    EXPECT_EQ(ReadFileBytes(dir.File("own.json")), "new");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File(".own.json.tmp")));
    WriteFileBytes(dir.File("elsewhere"), "keep");
    // A link in the file's own place is replaced, not written through.
    std::filesystem::create_symlink(dir.File("elsewhere"), dir.File("linked.json"));
    // Renaming replaces the link itself, so the file it pointed to keeps its bytes.
    ASSERT_TRUE(WriteFileByRename(dir.path(), "linked.json", "mine"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("linked.json")));
    EXPECT_EQ(ReadFileBytes(dir.File("linked.json")), "mine");
    EXPECT_EQ(ReadFileBytes(dir.File("elsewhere")), "keep");
}

TEST_P(WriteByRename, RemovesOnlyItsOwnLeftovers) {
    TempDir dir;
    // Age is what separates an abandoned temporary file from one that another write may still be
    // using, so the leftovers meant to go are dated two hours back.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    struct Entry {
        const char* name;
        enum { file, oldFile, folder, link } kind;
        bool removed;
    };
    // A leftover is recognised by a dot, the file's own name, six letters or digits, and ".tmp".
    // "Ab3-Z5" fails for its hyphen, "Ab3xZ55" for its seventh character, and the last two for
    // another file's name and for the missing dot. The fixed name goes even when it is fresh.
    // Folders and links stay even under a matching name.
    const std::vector<Entry> entries = {
        {".own.json.tmp", Entry::file, true},  // the fixed name of earlier versions
        {".own.json.Ab3xZ9.tmp", Entry::oldFile, true},
        {".own.json.Ab3xZ8.tmp", Entry::file, false},  // may be a write going on
        {".own.json.Ab3xZ7.tmp", Entry::folder, false},
        {".own.json.Ab3xZ6.tmp", Entry::link, false},
        {".own.json.Ab3-Z5.tmp", Entry::oldFile, false},
        {".own.json.Ab3xZ55.tmp", Entry::oldFile, false},
        {".other.json.Ab3xZ9.tmp", Entry::oldFile, false},
        {"own.json.Ab3xZ9.tmp", Entry::oldFile, false},
    };
    WriteFileBytes(dir.File("target"), "keep");
    for (const Entry& e : entries) {
        const std::string path = dir.File(e.name);
        if (e.kind == Entry::folder) std::filesystem::create_directory(path);
        if (e.kind == Entry::link) std::filesystem::create_symlink(dir.File("target"), path);
        if (e.kind == Entry::file || e.kind == Entry::oldFile) WriteFileBytes(path, "x");
        // Set after the write, which would otherwise bring the time back to now.
        if (e.kind == Entry::oldFile) std::filesystem::last_write_time(path, old);
    }
    ASSERT_TRUE(WriteFileByRename(dir.path(), "own.json", "new"));
    for (const Entry& e : entries) {
        // symlink_status looks at the entry itself, so the link is judged by its own presence and
        // not by that of its target.
        EXPECT_EQ(!std::filesystem::exists(std::filesystem::symlink_status(dir.File(e.name))),
                  e.removed)
            << e.name;
    }
    EXPECT_EQ(ReadFileBytes(dir.File("target")), "keep");
    // The entries kept, the target and the file written.
    EXPECT_EQ(EntriesIn(dir.path()), entries.size() - 2 + 2);
}

TEST(ReadFolderFile, ReadsRegularFilesOnlyAndNeverThroughALink) {
    TempDir dir;
    WriteFileBytes(dir.File("file"), "bytes");
    WriteFileBytes(dir.File("large"), std::string(11, 'x'));
    WriteFileBytes(dir.File("secret"), "secret");
    std::filesystem::create_symlink(dir.File("secret"), dir.File("link"));
    std::filesystem::create_symlink(dir.File("missing"), dir.File("dangling"));
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_directory_symlink(dir.File("folder"), dir.File("folder-link"));
    // Nothing writes to this pipe, so an ordinary blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        WholeFile::Status status;
        const char* bytes;
        int error;
    };
    // Links fail with ELOOP whether or not their target exists, which shows that they are not
    // followed. A folder, a pipe and a file that is too large are statuses of their own and carry
    // no error number.
    const std::vector<Case> cases = {
        {"file", WholeFile::Read, "bytes", 0},    {"large", WholeFile::TooLarge, "", 0},
        {"link", WholeFile::Failed, "", ELOOP},   {"dangling", WholeFile::Failed, "", ELOOP},
        {"folder", WholeFile::NotRegular, "", 0}, {"folder-link", WholeFile::Failed, "", ELOOP},
        {"fifo", WholeFile::NotRegular, "", 0},   {"missing", WholeFile::Failed, "", ENOENT},
    };
    for (const Case& c : cases) {
        // The limit is 10 bytes and "large" holds 11, one too many. It comes back with no bytes at
        // all, not with the first ten.
        const WholeFile file = ReadFolderFile(dir.path(), c.name, 10);
        EXPECT_EQ(file.status, c.status) << c.name;
        EXPECT_EQ(file.bytes, c.bytes) << c.name;
        EXPECT_EQ(file.error, c.error) << c.name;
    }
}

TEST(FolderChecks, RealPathsAndWritableFolders) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    std::filesystem::create_directory_symlink(dir.File("real"), dir.File("link"));
    // The expected path is made canonical as well, because the temporary folder may itself lie
    // behind a link.
    const std::string real = std::filesystem::canonical(dir.File("real")).string();
    EXPECT_EQ(RealFolderPath(dir.File("link")), real);
    EXPECT_EQ(RealFolderPath(dir.File("real/../real/")), real);
    EXPECT_EQ(RealFolderPath(dir.File("missing")), "");
    WriteFileBytes(dir.File("file"), "x");
    EXPECT_EQ(RealFolderPath(dir.File("file")), "");
    EXPECT_TRUE(CanWriteInFolder(real));
    // The check for write access must leave nothing behind in the folder.
    EXPECT_EQ(EntriesIn(real), 0u);
    ::chmod(real.c_str(), 0555);
    dir.OpenToAll();
    // Permission bits do not hold back root, so without dropping privileges this would fail
    // wherever the tests run as root.
    RunUnprivileged([&] { EXPECT_FALSE(CanWriteInFolder(real)); });
    EXPECT_FALSE(HostName().empty());
}

TEST(FolderWatchTest, ReportsFilesArrivingChangingAndGoing) {
    TempDir dir;
    FolderWatch watch;
    ASSERT_TRUE(watch.Start(dir.path()));
    ASSERT_GE(watch.fd(), 0);
    // A new watch starts with nothing to report. Each later TakeChanges uses up what it reports,
    // so a second call with no change in between gives false.
    EXPECT_FALSE(watch.TakeChanges());
    WriteFileBytes(dir.File("a.vellumark.json"), "1");
    EXPECT_TRUE(watch.TakeChanges());
    EXPECT_FALSE(watch.TakeChanges());
    std::filesystem::rename(dir.File("a.vellumark.json"), dir.File("b.vellumark.json"));
    EXPECT_TRUE(watch.TakeChanges());
    std::filesystem::remove(dir.File("b.vellumark.json"));
    EXPECT_TRUE(watch.TakeChanges());
    watch.Stop();
    // Stop gives up the descriptor, so a caller that polls fd() has to fetch it anew after another
    // Start.
    EXPECT_EQ(watch.fd(), -1);
    EXPECT_FALSE(watch.Start(dir.File("missing")));
}

TEST(TestClock, MillisecondsFollowTheTestsClock) {
    // Set in seconds and read in milliseconds: 1,766,400,000 becomes 1,766,400,000,000.
    SetCurrentTimeForTests(1'766'400'000);
    EXPECT_EQ(CurrentTimeMs(), 1'766'400'000'000);
    // Zero brings the real clock back. Its time is unknown, so the check only asks that it lies no
    // more than 400 days before the moment used above. The LL is needed because 400 days are
    // 34,560,000,000 ms, too many for an int.
    SetCurrentTimeForTests(0);
    EXPECT_GT(CurrentTimeMs(), 1'766'400'000'000 - 400LL * 24 * 3600 * 1000);
}

TEST(ProfileStrings, KeepAnyBytesAndGiveTheDefaultOtherwise) {
    ASSERT_TRUE(RegistryOpenStore("", true));
    // The profile calls need both an open store and a key; after ResetProfile below, writing fails
    // although the store is still open.
    SetRegistryKey("Tarvossen");
    EXPECT_EQ(GetProfileString("Settings", "Sync Folder", "none"), "none");
    // The bytes 0xFC and 0x80 are not valid UTF-8 here, so this fails if the store checks or
    // converts its strings. The value is then read back under a name in other case.
    const std::string folder = "/home/m\xFC/Sync \x80";
    ASSERT_TRUE(WriteProfileString("Settings", "Sync Folder", folder));
    EXPECT_EQ(GetProfileString("Settings", "sync folder"), folder);
    ASSERT_TRUE(WriteProfileInt("Settings", "View Mode", 2));
    // A value stored as a number is not turned into text; the default is returned as if it were
    // missing.
    EXPECT_EQ(GetProfileString("Settings", "View Mode", "not a text"), "not a text");
    ResetProfile();
    EXPECT_FALSE(WriteProfileString("Settings", "Sync Folder", folder));
    RegistryCloseStore();
}

}  // namespace
