#pragma once
// Reading and writing whole files as bytes, and looking into folders.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Replaces the file with exactly these bytes; false when that failed.
bool WriteFileBytes(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);
// The names of the folder's entries, sorted.
std::vector<std::string> FilesIn(const std::string& folder);
std::size_t EntriesIn(const std::string& folder);
// Special files for the readers that must refuse them: a FIFO, and a Unix socket's file (bound,
// then closed, so that only the file stays). False when it could not be made.
bool MakeFifo(const std::string& path);
bool MakeSocketFile(const std::string& path);
