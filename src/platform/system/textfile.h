#pragma once
// Text files the way the program uses them: writes turn "\n" into "\r\n"; reads split at "\n"
// and drop one "\r" before it, with lines of any length. A file opened for writing replaces
// its target only when it is closed complete (temporary file in the same folder, then
// rename), so a failure leaves an existing file as it was. Failures throw CFileException.

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ground/types.h"

class CFileException {
  public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    CFileException(Cause cause, std::string path, int osError = 0)
        : m_cause(cause), m_fileName(std::move(path)), m_lOsError(osError) {}

    // The cause for an errno value.
    static Cause CauseFromErrno(int error);
    // The text of the standard file-error box, naming the file: "Access to PATH was denied."
    std::string ErrorMessage() const;

    Cause m_cause;
    std::string m_fileName;
    int m_lOsError;
};

class CStdioFile {
  public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
        typeText = 0x4000,
    };

    CStdioFile() = default;
    // Opens or throws CFileException.
    CStdioFile(const std::string& path, UINT flags);
    ~CStdioFile();  // an unclosed write is abandoned: the target stays as it was
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    void Open(const std::string& path, UINT flags);  // throws CFileException
    void WriteString(std::string_view text);         // throws CFileException
    // The bytes as they are, line ends untouched (a JSON or XML file); throws CFileException.
    void Write(const void* data, UINT count);
    // Next line without its end; false at the end of the file. Throws on a read error.
    bool ReadString(std::string& line);
    // Completes the file: for a write, flushes, syncs and renames it over the target.
    void Close();  // throws CFileException
    void Abort();  // closes without throwing; an unfinished write is discarded

  private:
    void OpenForRead();
    void OpenForWrite(UINT flags);
    void Put(const char* data, std::size_t size);
    [[noreturn]] void Fail(CFileException::Cause cause, int error);

    std::FILE* m_file = nullptr;
    std::string m_path;       // the target
    std::string m_tempPath;   // what is being written, for a write to a named temporary file
    bool m_unnamed = false;   // the write goes to an unnamed file, linked in when complete
    std::string m_finalPath;  // where a write lands: the target, or the file a link names
    bool m_writing = false;
    std::size_t m_written = 0;
    long m_failAfter = -1;
    char* m_lineBuffer = nullptr;
    std::size_t m_lineCapacity = 0;
};

// Test hook: the next file written fails after this many bytes with a disk-full error
// (negative: never). It applies to one file and then resets itself.
void TextFileFailAfter(long bytes);
