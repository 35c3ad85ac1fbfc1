// Files handed over from outside: only small regular files are read, and nothing blocks. The
// reads run in a child under a watchdog, so that a read that would hang fails the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/files.h"
#include "platform/system/profilefile.h"
#include "support/children.h"
#include "support/files.h"
#include "support/folders.h"

namespace fs = std::filesystem;

namespace {

// The limit is inclusive: "limit" holds 16 bytes and is read whole, while "over" holds 17 and is
// refused.
constexpr std::size_t kLimit = 16;
// Hands the folder's path to the child. Where it is unset, as in an ordinary run of the program,
// the child's test skips itself.
constexpr const char* kFolderVariable = "VM_OUTSIDE_FILE_FOLDER";

struct OutsideCase {
    const char* name;
    OutsideFileProblem problem;
    // What the caller's string must hold afterwards. It is empty for every refusal, because a
    // refused read also clears the string.
    std::string bytes;
};

// The files of the table, made by the parent in folder.
void MakeOutsideFiles(const std::string& folder) {
    const auto file = [&](const char* name) { return folder + "/" + name; };
    ASSERT_TRUE(WriteFileBytes(file("small"), "small"));
    ASSERT_TRUE(WriteFileBytes(file("empty"), ""));
    ASSERT_TRUE(WriteFileBytes(file("limit"), std::string(kLimit, 'l')));
    ASSERT_TRUE(WriteFileBytes(file("over"), std::string(kLimit + 1, 'o')));
    // A plain blocking open of a FIFO waits for a writer, and none comes here, so a careless read
    // would hang until the watchdog ends it.
    ASSERT_TRUE(MakeFifo(file("fifo")));
    ASSERT_TRUE(MakeSocketFile(file("socket")));
    fs::create_directory(file("folder"));
    // /dev/zero never reaches an end of file, so reading it to the end would not finish.
    fs::create_symlink("/dev/zero", file("zero"));
    fs::create_symlink("/dev/null", file("null"));
    // A relative target is resolved from the link's own folder, so this names the FIFO beside it.
    fs::create_symlink("fifo", file("to-fifo"));
    fs::create_symlink("small", file("to-small"));
    fs::create_symlink("gone", file("dangling"));
    // The entry itself is well formed and the blanks alone reach the maximum, so the header lines
    // push the file over it. Only the size can make the reader fall back to the default.
    ASSERT_TRUE(WriteFileBytes(file("big.url"), "[InternetShortcut]\r\nURL=http://big/\r\n" +
                                                    std::string(kMaxProfileFileSize, ' ')));
    // The padding brings this file to exactly the maximum, the largest size still read.
    const std::string largest = "[InternetShortcut]\r\nURL=http://largest/\r\n";
    ASSERT_TRUE(WriteFileBytes(file("largest.url"),
                               largest + std::string(kMaxProfileFileSize - largest.size(), ' ')));
}

}  // namespace

// The child's part: every read of the table, then the profile reader on the same kinds.
TEST(OutsideFileChild, Job) {
    const char* folder = std::getenv(kFolderVariable);
    if (folder == nullptr) GTEST_SKIP() << "runs only as a child of OutsideFile's tests";
    const auto file = [&](const char* name) { return std::string(folder) + "/" + name; };
    const OutsideCase cases[] = {
        {"small", OutsideFileProblem::none, "small"},
        {"empty", OutsideFileProblem::none, ""},
        {"limit", OutsideFileProblem::none, std::string(kLimit, 'l')},
        {"to-small", OutsideFileProblem::none, "small"},
        {"over", OutsideFileProblem::tooLarge, ""},
        {"fifo", OutsideFileProblem::notRegular, ""},
        {"to-fifo", OutsideFileProblem::notRegular, ""},
        {"socket", OutsideFileProblem::notRegular, ""},
        {"folder", OutsideFileProblem::notRegular, ""},
        {"zero", OutsideFileProblem::notRegular, ""},
        {"null", OutsideFileProblem::notRegular, ""},
        {"dangling", OutsideFileProblem::cannotRead, ""},
        {"missing", OutsideFileProblem::cannotRead, ""},
    };
    for (const OutsideCase& c : cases) {
        // The old content shows that each call overwrites the string, also when it refuses the
        // file.
        std::string bytes = "stale";
        EXPECT_EQ(ReadOutsideFile(file(c.name), kLimit, bytes), c.problem) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }

    std::string value;
    // The profile reader reports no reason for a refusal; it gives the default, whose 7 characters
    // are the expected length.
    for (const char* refused : {"fifo", "zero", "folder", "big.url"}) {
        EXPECT_EQ(
            GetPrivateProfileStringA("InternetShortcut", "URL", "default", value, file(refused)),
            7u)
            << refused;
        EXPECT_EQ(value, "default") << refused;
    }
    GetPrivateProfileStringA("InternetShortcut", "URL", "default", value, file("largest.url"));
    EXPECT_EQ(value, "http://largest/");
}

TEST(OutsideFile, OnlySmallRegularFilesAreReadAndNothingBlocks) {
    TempDir dir("vm-outside");
    MakeOutsideFiles(dir.path());
    // Without this exact size the child's last check would not test the boundary.
    ASSERT_EQ(fs::file_size(dir.File("largest.url")), kMaxProfileFileSize);
    // An empty result means the time ran out; otherwise it holds the child's exit status, which is
    // 0 only if its checks passed.
    const std::optional<int> status = RunChildWithin(
        "OutsideFileChild.Job", {{kFolderVariable, dir.path()}}, std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "a read did not end within a minute";
    EXPECT_EQ(*status, 0) << "the child's checks failed (its output is above)";
}
