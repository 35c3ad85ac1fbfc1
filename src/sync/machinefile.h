#pragma once
// The file each machine writes into the sync folder, ID.vellumark.json, and which of the
// folder's files to read. Bytes in, bytes out: listing, reading and writing files is the
// caller's (write the bytes whole: a temporary file in the folder, then rename).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sync/state.h"

namespace vmsync {

inline constexpr std::string_view kFormatName = "vellumark-sync";
inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kFileSuffix = ".vellumark.json";
// Larger files are skipped unread; check the size before reading a file in.
inline constexpr std::size_t kMaxFileBytes = 100u * 1024 * 1024;
// A file with lists or objects nested deeper is skipped (the format itself nests four levels;
// fields of later versions may nest more).
inline constexpr std::size_t kMaxNesting = 512;

// "ID.vellumark.json": the name of this machine's own file.
std::string MachineFileName(const std::string& machine);
// The fixed dot-file name earlier versions wrote first and renamed to MachineFileName: one a
// folder or file put there beforehand could block, so the writer now takes a name nobody can
// take in advance; kept to recognise leftovers (others do not read dot-files).
std::string TemporaryFileName(const std::string& machine);

// A folder entry that is a machine file: whose it is, and whether it is a conflict copy a sync
// engine kept of that machine's file ("ID.vellumark.json" renamed by Syncthing to
// "ID.vellumark.sync-conflict-20261222-101010-ABCDEFG.json", by Nextcloud to
// "ID.vellumark (conflicted copy 2026-12-22 101010).json", by Dropbox to
// "ID.vellumark (Anna's conflicted copy 2026-12-22).json"). Every other "*.vellumark.json" is
// named with its whole stem as the machine, as a plain file.
struct FolderFileName {
    std::string machine;
    bool conflictCopy = false;
    friend bool operator==(const FolderFileName&, const FolderFileName&) = default;
};
// nullopt for an entry that is no machine file: a dot-file, a sync engine's temporary file, a
// name with a slash or a NUL, any other name.
std::optional<FolderFileName> ParseFolderFileName(std::string_view fileName);

// Whether the folder entry is a file to read: another machine's file, or a conflict copy of any
// machine's file (this machine's own included: it holds a version of its file the engine set
// aside, to merge and then remove, see IsOwnConflictCopy).
bool ShouldReadFile(std::string_view fileName, std::string_view myMachine);
// Whether the entry is a sync engine's conflict copy of this machine's own file.
bool IsOwnConflictCopy(std::string_view fileName, std::string_view myMachine);

// A live bookmark whose group, name, address and details together are larger than this (a
// 100 MB address from an import) is left out of the file, so that one bookmark never pushes
// the file past kMaxFileBytes and keeps the rest from syncing; it stays in the collection.
inline constexpr std::size_t kMaxEntryBytes = 1024 * 1024;
bool IsOversized(const SyncedBookmark& bookmark);

// The file's bytes: UTF-8 JSON; any text that is not valid UTF-8 goes as base64 in a field
// named with "64" appended, so every byte comes back as it was. Oversized bookmarks are left
// out; leftOut, when given, receives how many.
std::string WriteMachineFile(const MachineState& state, std::size_t* leftOut = nullptr);

struct ReadResult {
    std::optional<MachineState> state;  // empty when the file is skipped
    std::string error;                  // why it was skipped
    bool ok() const { return state.has_value(); }
};
// Reads a machine file; a file that is not one of ours in a version we know is skipped whole.
ReadResult ReadMachineFile(std::string_view bytes);

// The same with the document reader alone, which ReadMachineFile's one-pass reader leaves every
// unusual file to: the two must agree on every input (the fuzzer checks that).
ReadResult ReadMachineFileGenerally(std::string_view bytes);

// Helpers of the format, public for tests.
std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace vmsync
