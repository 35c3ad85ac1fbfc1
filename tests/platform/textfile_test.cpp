/*
 * Checks a text file class that writes each LF as CR LF, undoes this when reading, and puts new
 * content in place of the old only when Close succeeds. The small helpers go through that class,
 * while raw reads and writes of bytes check each direction without relying on the other. The file
 * tests share a fixture with a temporary folder of their own and switch off the write failure hook
 * after each test. Many of them finish by counting the folder's entries, because a leftover
 * temporary file would show up there. The last tests need no files and check how an errno becomes
 * a cause and a cause becomes a message.
 */
#include "platform/system/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/folders.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    CStdioFile file(path, CStdioFile::modeRead | CStdioFile::typeText);
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadString(line)) lines.push_back(line);
    file.Close();
    return lines;
}

// Close is the step that puts the text at the path; without it the target would stay as it was.
// Failures from opening, writing or closing reach the caller as CFileException.
void WriteText(const std::string& path, const std::string& text) {
    CStdioFile file(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
    file.WriteString(text);
    file.Close();
}

// The mask drops the file type bits, so results compare directly with values such as 0640. If stat
// fails the test is marked as failed and the zeroed struct gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

class TextFileTest : public ::testing::Test {
  protected:
    // Some tests drop their privileges for a while, and that user must still be able to reach the
    // folder.
    void SetUp() override { m_dir.OpenToAll(); }
    // The hook is shared by the whole process, so a limit left over from a test that ended early
    // would hit the next one's writes.
    void TearDown() override { TextFileFailAfter(-1); }
    std::string Path(const std::string& name) const { return m_dir.File(name); }

    TempDir m_dir{"vm-textfile"};
    // Refers to the path held by m_dir and so must be declared after it, as members are
    // initialised in that order.
    const std::string& m_folder = m_dir.path();
};

TEST_F(TextFileTest, WritingTurnsEachLineFeedIntoCrLf) {
    const std::string path = Path("out.txt");
    CStdioFile file(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
    file.WriteString("[Group]\n");
    file.WriteString("name=http://a/?x=1\n\n");
    file.WriteString("no end");
    file.WriteString("\r\n");  // a CR the caller wrote stays; only the LF gains one
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), "[Group]\r\nname=http://a/?x=1\r\n\r\nno end\r\r\n");
}

TEST_F(TextFileTest, ReadingSplitsLinesAsTextModeDoes) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line end closes a line and does not open a new one: "a\nb\n" is two lines, "\n" is one
    // empty line and an empty file has none. A NUL is ordinary text, so that case gives its
    // lengths explicitly.
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\nc", {"a", "b", "c"}},    // mixed ends; a last line without an end
        {"a\r\r\n", {"a\r"}},              // only one CR goes with the LF
        {"a\rb\n", {"a\rb"}},              // a CR inside a line is text
        {"tail\r", {"tail\r"}},            // no LF follows, so the CR stays
        {"\n\n\nx\n", {"", "", "", "x"}},  // empty lines are lines
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        WriteFileBytes(Path("in.txt"), c.bytes);
        EXPECT_EQ(ReadLines(Path("in.txt")), c.lines)
            << "bytes: " << ::testing::PrintToString(c.bytes);
    }
}

TEST_F(TextFileTest, LinesLongerThanAMegabyteComeBackWhole) {
    // This is 3,145,745 bytes. The odd 17 keeps the line from ending exactly on a buffer border of
    // a round size.
    const std::string longLine(3 * 1024 * 1024 + 17, 'x');
    const std::string path = Path("long.txt");
    WriteText(path, "short\n" + longLine + "\n" + longLine + "y");
    // "short" and its CR LF, the long line and its CR LF, then the long line and "y" without an
    // end: 6,291,500 bytes in all.
    EXPECT_EQ(fs::file_size(path), 5 + 2 + longLine.size() + 2 + longLine.size() + 1);
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "short");
    EXPECT_EQ(lines[1], longLine);
    EXPECT_EQ(lines[2], longLine + "y");
}

TEST_F(TextFileTest, TargetIsReplacedOnlyWhenClosed) {
    const std::string path = Path("set.VLM");
    WriteFileBytes(path, "old\r\n");
    ::chmod(path.c_str(), 0640);
    {
        CStdioFile file(path,
                        CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
        file.WriteString(std::string(100000, 'n') + "\n");
        // Looked at while the writer is still open: neither the old content nor the number of
        // names in the folder may have changed yet.
        EXPECT_EQ(ReadFileBytes(path), "old\r\n");
        EXPECT_EQ(EntriesIn(m_folder), 1u) << "the new text goes to an unnamed file";
        file.Close();
    }
    EXPECT_EQ(ReadFileBytes(path), std::string(100000, 'n') + "\r\n");
    EXPECT_EQ(EntriesIn(m_folder), 1u);
    EXPECT_EQ(ModeOf(path), 0640u) << "the replacement keeps the old file's permissions";
}

TEST_F(TextFileTest, NewFileTakesTheUmask) {
    // A new file asks for 0666, and 027 takes away group write and everything for others, which
    // leaves 0640. The umask belongs to the whole process, so the old one is put back right after
    // the write.
    const mode_t old = ::umask(027);
    WriteText(Path("new.txt"), "x\n");
    ::umask(old);
    EXPECT_EQ(ModeOf(Path("new.txt")), 0640u);
}

TEST_F(TextFileTest, UnclosedWriterLeavesEverythingAsItWas) {
    WriteFileBytes(Path("kept.txt"), "old");
    {
        // Neither writer is closed, so their destructors at the end of the block must drop the new
        // text, both for a file that exists and for one that does not.
        CStdioFile kept(Path("kept.txt"), CStdioFile::modeCreate | CStdioFile::modeWrite);
        kept.WriteString("new\n");
        CStdioFile fresh(Path("fresh.txt"), CStdioFile::modeCreate | CStdioFile::modeWrite);
        fresh.WriteString("new\n");
    }
    EXPECT_EQ(ReadFileBytes(Path("kept.txt")), "old");
    EXPECT_FALSE(fs::exists(Path("fresh.txt")));
    EXPECT_EQ(EntriesIn(m_folder), 1u) << "no temporary file is left behind";
}

TEST_F(TextFileTest, AWriterKilledHalfwayLeavesTheOldFileAndNothingElse) {
    const std::string path = Path("set.VLM");
    WriteFileBytes(path, "old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL lets no destructor run, so only the system can clean up after this writer. A
        // file without a name disappears when its last descriptor closes. The kill also keeps the
        // child from going on with the rest of the tests.
        CStdioFile file(path, CStdioFile::modeCreate | CStdioFile::modeWrite);
        file.WriteString(std::string(1 << 20, 'n'));
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Shows that the child really died by a signal and did not leave the block some other way.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    EXPECT_EQ(EntriesIn(m_folder), 1u) << "no temporary file is left behind";
}

TEST_F(TextFileTest, FailingWriteThrowsDiskFullAndKeepsTheOldFile) {
    const std::string path = Path("set.VLM");
    WriteFileBytes(path, "old\r\n");
    // The limit counts bytes as they reach the file: the first write is 8 characters plus CR LF,
    // exactly 10, and the single "x" after it is the eleventh.
    TextFileFailAfter(10);
    try {
        CStdioFile file(path,
                        CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
        file.WriteString("12345678\n");  // 10 bytes with its CR LF: still fits
        file.WriteString("x");
        ADD_FAILURE() << "the write past the limit did not throw";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_fileName, path);
        EXPECT_EQ(e.ErrorMessage(), "Disk full while accessing " + path + ".");
    }
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    EXPECT_EQ(EntriesIn(m_folder), 1u);

    // The hook served one file; the next write goes through.
    WriteText(path, "new\n");
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
}

// With a limit of 0 the very first byte fails. From then on each write must throw again, while
// Close has nothing left to do: it neither throws nor creates the target, so cleanup code may call
// it after a failure.
TEST_F(TextFileTest, WriterIsClosedAfterAFailure) {
    TextFileFailAfter(0);
    CStdioFile file(Path("a.txt"), CStdioFile::modeCreate | CStdioFile::modeWrite);
    EXPECT_THROW(file.WriteString("x"), CFileException);
    EXPECT_THROW(file.WriteString("y"), CFileException);
    EXPECT_NO_THROW(file.Close());
    EXPECT_FALSE(fs::exists(Path("a.txt")));
}

TEST_F(TextFileTest, FailedRenameThrowsAndRemovesTheTemporaryFile) {
    const std::string path = Path("target");
    CStdioFile file(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
    file.WriteString("text\n");
    // The folder is made only after the writer was opened, because opening a path that is a folder
    // would already fail. This way the error comes from the rename inside Close.
    fs::create_directory(path);
    fs::create_directory(path + "/inside");  // a folder with content cannot be renamed over
    EXPECT_THROW(file.Close(), CFileException);
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    // The one entry is the folder "target" itself, so the temporary file is gone.
    EXPECT_EQ(EntriesIn(m_folder), 1u);
}

TEST_F(TextFileTest, ReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile) {
    const std::string folder = Path("locked");
    const std::string path = folder + "/set.VLM";
    fs::create_directory(folder);
    WriteFileBytes(path, "old\r\n");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    // The file's own bits allow everyone to write, so the refusal can come only from the folder.
    // It has to be tried without root's rights, which would pass over both.
    RunUnprivileged([&] {
        try {
            WriteText(path, "new\n");
            ADD_FAILURE() << "writing into a read-only folder did not throw";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::accessDenied);
            EXPECT_EQ(e.ErrorMessage(), "Access to " + path + " was denied.");
        }
        EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    });
    EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST_F(TextFileTest, ReadOnlyFileIsNotReplacedThroughAWritableFolder) {
    const std::string path = Path("readonly.VLM");
    WriteFileBytes(path, "old\r\n");
    ::chmod(path.c_str(), 0444);
    // A rename needs write permission on the folder only, so it would replace this 0444 file
    // without complaint. The writer has to respect the file's own permissions as well.
    RunUnprivileged([&] {
        try {
            WriteText(path, "new\n");
            ADD_FAILURE() << "a read-only file was replaced";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::accessDenied);
        }
    });
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    EXPECT_EQ(EntriesIn(m_folder), 1u);
}

TEST_F(TextFileTest, WritingThroughALinkChangesTheLinkedFile) {
    WriteFileBytes(Path("real.VLM"), "old");
    // The link is relative and so resolves within its own folder. A rename onto the link's name
    // would put a plain file in its place and leave real.VLM old, so the writer must first follow
    // the link.
    fs::create_symlink("real.VLM", Path("link.VLM"));
    WriteText(Path("link.VLM"), "new\n");
    EXPECT_TRUE(fs::is_symlink(Path("link.VLM")));
    EXPECT_EQ(ReadFileBytes(Path("real.VLM")), "new\r\n");
}

TEST_F(TextFileTest, OpenFailuresCarryTheirCauseAndPath) {
    WriteFileBytes(Path("plain"), "x");
    fs::create_directory(Path("folder"));
    struct Case {
        std::string path;
        UINT flags;
        CFileException::Cause cause;
    };
    const UINT read = CStdioFile::modeRead | CStdioFile::typeText;
    const UINT write = CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText;
    // In "plain/x" a file stands where a folder is needed, and 300 characters are more than the
    // usual 255 a name may have; both count as a bad path. The last case has modeWrite without
    // modeCreate, which opens only a file that already exists.
    const Case cases[] = {
        {Path("missing"), read, CFileException::fileNotFound},
        {Path("nofolder/x"), write, CFileException::fileNotFound},
        {Path("plain/x"), read, CFileException::badPath},
        {Path("plain/x"), write, CFileException::badPath},
        {Path("folder"), read, CFileException::accessDenied},
        {Path("folder"), write, CFileException::accessDenied},
        {Path(std::string(300, 'n')), read, CFileException::badPath},
        {Path(std::string(300, 'n')), write, CFileException::badPath},
        {"", read, CFileException::badPath},
        {Path("missing"), CStdioFile::modeWrite, CFileException::fileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.flags & CStdioFile::modeWrite ? " (write)" : " (read)"));
        try {
            // The constructor itself must throw, for writing too, so a caller learns of a bad path
            // before producing any text.
            CStdioFile file(c.path, c.flags);
            ADD_FAILURE() << "opened";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_fileName, c.path);
        }
    }
    // Only "plain" and "folder" remain: no failed open created its target or left a temporary
    // file.
    EXPECT_EQ(EntriesIn(m_folder), 2u);
}

TEST(FileException, CauseFromErrno) {
    // Several errno values may share one cause, and those without a cause of their own, such as
    // EBUSY and EINVAL, become genericException.
    const std::pair<int, CFileException::Cause> cases[] = {
        {ENOENT, CFileException::fileNotFound},     {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},      {EROFS, CFileException::accessDenied},
        {ENOSPC, CFileException::diskFull},         {EDQUOT, CFileException::diskFull},
        {EMFILE, CFileException::tooManyOpenFiles}, {ENAMETOOLONG, CFileException::badPath},
        {ENOTDIR, CFileException::badPath},         {EIO, CFileException::hardIO},
        {EBUSY, CFileException::genericException},  {EINVAL, CFileException::genericException},
    };
    for (const auto& [error, cause] : cases) {
        EXPECT_EQ(CFileException::CauseFromErrno(error), cause) << "errno " << error;
    }
}

TEST(FileException, ErrorMessageNamesTheFile) {
    const std::pair<CFileException::Cause, std::string> cases[] = {
        {CFileException::accessDenied, "Access to /a/b.VLM was denied."},
        {CFileException::diskFull, "Disk full while accessing /a/b.VLM."},
        {CFileException::fileNotFound, "/a/b.VLM was not found."},
        {CFileException::badPath, "/a/b.VLM contains an invalid path."},
        {CFileException::genericException,
         "An unexpected error occurred while accessing /a/b.VLM."},
        {CFileException::hardIO, "A hardware I/O error was reported while accessing /a/b.VLM."},
        {CFileException::tooManyOpenFiles,
         "/a/b.VLM could not be opened because there are too many open files."},
    };
    for (const auto& [cause, text] : cases) {
        EXPECT_EQ(CFileException(cause, "/a/b.VLM").ErrorMessage(), text);
    }
    // Every cause has a sentence of its own that names the file.
    for (int cause = CFileException::none; cause <= CFileException::endOfFile; ++cause) {
        // The loop runs through the causes by number, from none to endOfFile, so it covers those
        // missing from the table above; a cause added after endOfFile would need the bound moved.
        const std::string text =
            CFileException(static_cast<CFileException::Cause>(cause), "/x/y").ErrorMessage();
        EXPECT_NE(text.find("/x/y"), std::string::npos) << text;
        EXPECT_EQ(text.back(), '.') << text;
    }
    // Without a file name the sentence uses "an unnamed file", so it still reads as a whole.
    EXPECT_EQ(CFileException(CFileException::diskFull, "").ErrorMessage(),
              "Disk full while accessing an unnamed file.");
}

}  // namespace
