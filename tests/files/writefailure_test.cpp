// A set file, HTML document or shortcut file that cannot be written whole leaves the old file
// as it was and shows the file-error box naming the file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "files/filetest.h"
#include "model/collection.h"
#include "platform/system/textfile.h"
#include "res/ids.h"
#include "support/unprivileged.h"

namespace {

// Each subkey of this key is one group, and each value in it is a bookmark's name with its
// address.
const std::string kGroupsKey = "Software\\Tarvossen\\Vellumark\\URLs";
const std::string kOld = "what was there before\n";

struct WriterCase {
    const char* label;
    UINT command;
    const char* name;  // with its extension, so the chosen path is the file itself
    // Makes GoogleTest print the label in a failure message, where it would otherwise dump the raw
    // bytes of the struct.
    friend void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.label; }
};

class FailedWrite : public FilesTest, public ::testing::WithParamInterface<WriterCase> {
  protected:
    void SetUp() override {
        // The 5000-character address makes for a long output, so a failure set at 20 falls midway
        // in the writing, not after its end.
        h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\News", "Site",
                    "http://example.com/" + std::string(5000, 'x'));
    }
    // Runs the command on the chosen path; fail injects its failure just before.
    void RunCommand(const std::string& path, const std::function<void()>& fail) {
        // The answer is queued before the program runs, because the file dialog opens and closes
        // inside the command. Row 0 is selected for commands that need a bookmark, and fail comes
        // after that, so that neither startup nor the selection can trip over it.
        h.host.AnswerFile(path);
        Run([&] {
            const auto bookmarks = g_bookmarks;
            h.SelectRow(0);
            fail();
            h.Command(GetParam().command);
            // A failed write may not touch the collection in memory either, so it is compared with
            // the copy taken before.
            EXPECT_EQ(g_bookmarks, bookmarks);
        });
    }
    void ExpectFileError(const std::string& text) {
        const auto errors = EventsOfKind(h.host, "file-error");
        // Exactly one box may appear. The assertion also guards the index below: with no event it
        // leaves this helper before errors[0] is read.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text, text);
    }
};

TEST_P(FailedWrite, MidwayLeavesTheOldFileIntact) {
    const std::string path = dir.File(GetParam().name);
    WriteFileBytes(path, kOld);
    RunCommand(path, [] { TextFileFailAfter(20); });
    EXPECT_EQ(ReadFileBytes(path), kOld);
    ExpectFileError("Disk full while accessing " + path + ".");
    // No half-written temporary file is left beside it.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{GetParam().name});
}

TEST_P(FailedWrite, IntoAFolderThatIsAFileNamesTheFile) {
    WriteFileBytes(dir.File("plain"), kOld);
    // The parent of this path is a regular file, so opening fails whatever the permissions are,
    // and no change of user is needed here.
    const std::string path = dir.File("plain") + "/" + GetParam().name;
    RunCommand(path, [] {});
    ExpectFileError(path + " contains an invalid path.");
    EXPECT_EQ(ReadFileBytes(dir.File("plain")), kOld);
}

TEST_P(FailedWrite, IntoAReadOnlyFolderIsDenied) {
    const std::string folder = dir.File("locked");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/" + GetParam().name;
    WriteFileBytes(path, kOld);
    // The unprivileged user must be able to pass through the test's directory and read the old
    // file. Only the folder's missing write bit may cause the refusal, hence 0755 and 0644 before
    // 0555.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    // Root is not bound by the permission bits and would write the file after all.
    RunUnprivileged([&] {
        RunCommand(path, [] {});
        EXPECT_EQ(ReadFileBytes(path), kOld);
        ExpectFileError("Access to " + path + " was denied.");
    });
    ::chmod(folder.c_str(), 0755);
}

// Each of the three tests runs once per writer, twelve runs in all. The label becomes the end of
// the test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Writers, FailedWrite,
                         ::testing::Values(WriterCase{"ExportSet", ids::kExportSet, "set.VLM"},
                                           WriterCase{"SaveAsHtml", ids::kSaveAsHtml, "all.htm"},
                                           WriterCase{"SaveGroupAsHtml", ids::kSaveGroupAsHtml,
                                                      "group.htm"},
                                           WriterCase{"SaveAsFile", ids::kSaveAsFile, "site.URL"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
