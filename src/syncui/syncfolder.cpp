#include "syncui/syncfolder.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/system/files.h"
#include "platform/ui/app.h"
#include "res/synctexts.h"
#include "store/registrystore.h"
#include "sync/machinefile.h"

// The size and a 64-bit digest of a file's bytes, to know them again without keeping them.
std::string FileDigest(std::string_view bytes) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (std::rotl(hash ^ word, 29) + 0x632BE59BD9B4E019ull) * 0xFF51AFD7ED558CCDull;
    }
    for (; i < bytes.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return std::to_string(bytes.size()) + ":" + std::to_string(hash);
}

namespace {

// A group another machine holds under a name this store cannot keep is left out: taking it
// would show it until the next start, whose sync would then delete it everywhere.
void DropUnstorable(vmsync::MachineState& state) {
    std::erase_if(state.groups,
                  [](const vmsync::SyncedGroup& g) { return !IsStorableGroupName(g.name); });
    std::erase_if(state.bookmarks,
                  [](const vmsync::SyncedBookmark& b) { return !IsStorableGroupName(b.group); });
}

}  // namespace

FolderRead ReadOtherFiles(const std::string& folder, const std::string& id,
                          const std::function<void(const std::string& path)>& readHook,
                          const std::string& unlessDigest) {
    FolderRead read;
    std::vector<std::string> names = FilesInFolder(folder);
    std::sort(names.begin(), names.end());
    // Every file's bytes first, so that a folder as it was (this machine's own write woke the
    // watch, or nothing arrived) costs a read and a digest, not a parse and a merge.
    std::vector<std::pair<std::string, WholeFile>> files;
    for (const std::string& name : names) {
        if (!vmsync::ShouldReadFile(name, id)) continue;
        const std::string path = folder + "/" + name;
        if (readHook) readHook(path);
        // Never through a link: anyone who may write in the folder could point one anywhere.
        WholeFile file = ReadFolderFile(folder, name, vmsync::kMaxFileBytes);
        read.digest += name;
        read.digest += '\0';
        read.digest +=
            std::to_string(static_cast<int>(file.status)) + ':' + std::to_string(file.error) + ':';
        if (file.status == WholeFile::Read) read.digest += FileDigest(file.bytes);
        read.digest += '\0';
        files.emplace_back(name, std::move(file));
    }
    if (!unlessDigest.empty() && read.digest == unlessDigest) {
        read.unchanged = true;
        return read;
    }
    for (auto& [name, file] : files) {
        switch (file.status) {
            case WholeFile::Read: {
                vmsync::ReadResult result = vmsync::ReadMachineFile(file.bytes);
                if (result.ok()) {
                    const std::size_t entries =
                        result.state->groups.size() + result.state->bookmarks.size();
                    DropUnstorable(*result.state);
                    // A copy that had something the store cannot keep stays where it is.
                    const bool whole =
                        entries == result.state->groups.size() + result.state->bookmarks.size();
                    if (whole && vmsync::IsOwnConflictCopy(name, id))
                        read.ownCopies.emplace_back(read.states.size(), FileDigest(file.bytes));
                    read.states.push_back(std::move(*result.state));
                    read.names.push_back(name);
                } else {
                    read.skipped.emplace_back(name, result.error);
                }
                std::string().swap(file.bytes);
                break;
            }
            case WholeFile::TooLarge:
                read.skipped.emplace_back(name, res::synctext::kTooLarge);
                break;
            case WholeFile::NotRegular:
                // No longer a file: nothing to read, nothing to say.
                break;
            case WholeFile::Failed:
                // Gone between the listing and the read: the sync engine replaced or removed it.
                if (file.error == ENOENT) break;
                if (file.error == ELOOP) {
                    read.skipped.emplace_back(name, res::synctext::kLink);
                    break;
                }
                read.skipped.emplace_back(name,
                                          res::synctext::CannotRead(std::strerror(file.error)));
                break;
        }
    }
    return read;
}

// The engine's conflict copies of the own file that this sync merged, now that the own file
// holds what they had: each removed while it is still the regular file read (never through a
// link; one the engine replaced since stays for the next sync).
void RemoveMergedOwnCopies(const std::string& folder, const FolderRead& read,
                           const std::set<std::size_t>& refused) {
    for (const auto& [index, digest] : read.ownCopies) {
        if (refused.contains(index)) continue;
        const std::string& name = read.names[index];
        const WholeFile now = ReadFolderFile(folder, name, vmsync::kMaxFileBytes);
        if (now.status != WholeFile::Read || FileDigest(now.bytes) != digest) continue;
        DeleteFileA(folder + "/" + name);
    }
}

SyncPrepared PrepareSync(SyncInputs inputs) {
    SyncPrepared prepared;
    prepared.read = ReadOtherFiles(inputs.folder, inputs.id, inputs.readHook, inputs.unlessDigest);
    if (prepared.read.unchanged) {
        prepared.mine = std::move(inputs.previous);
        return prepared;
    }
    vmsync::HybridClock clock(inputs.id);
    prepared.mine = vmsync::Observe(std::move(inputs.previous), inputs.groups, inputs.bookmarks,
                                    clock, inputs.nowMs, inputs.times);
    prepared.plan = vmsync::Merge(prepared.mine, prepared.read.states, inputs.nowMs);
    return prepared;
}

vmsync::MergePlan MergeWithout(const vmsync::MachineState& mine, FolderRead& read,
                               const std::set<std::size_t>& refused, std::int64_t nowMs) {
    std::vector<vmsync::MachineState> kept;
    for (std::size_t k = 0; k < read.states.size(); ++k) {
        if (!refused.contains(k)) kept.push_back(std::move(read.states[k]));
    }
    return vmsync::Merge(mine, kept, nowMs);
}
