// The sync machine file reader on any bytes, then the merge of what it read. Its one-pass reader
// and its document reader must agree; a file that reads must write and read back the same; merged
// into a small collection, its only deletions are bookmarks it holds a tombstone for, and the
// result has each name of a group once. The same bytes as a store's packed state come back
// whole.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "sync/machinefile.h"
#include "sync/merge.h"
#include "sync/packed.h"

namespace {

void Expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "expectation failed: %s\n", what);
        std::abort();
    }
}

std::string Key(const std::string& group, const std::string& name) {
    return vmsync::FoldName(group) + '\0' + vmsync::FoldName(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Expect(vmsync::UnpackState(vmsync::PackState(bytes)) == bytes, "a packed state unpacks whole");
    const vmsync::ReadResult read = vmsync::ReadMachineFile(bytes);
    Expect(read.ok() != !read.error.empty(), "a file is read or skipped with a reason");
    const vmsync::ReadResult general = vmsync::ReadMachineFileGenerally(bytes);
    Expect(general.ok() == read.ok() && general.error == read.error &&
               (!read.ok() || *general.state == *read.state),
           "the one-pass reader and the document reader agree");
    if (!read.ok()) return 0;
    const vmsync::ReadResult again = vmsync::ReadMachineFile(vmsync::WriteMachineFile(*read.state));
    Expect(again.ok() && *again.state == *read.state, "a read file writes and reads back the same");

    const CStringArray groups{"Work", "Home"};
    const CBookmarkArray bookmarks{{"https://a.example", "Docs", "Work"},
                                   {"https://b.example", "Mail", "work"},
                                   {"https://c.example", "News", "Home"}};
    vmsync::HybridClock clock("mine");
    const vmsync::MachineState mine = vmsync::Observe(
        vmsync::FirstState("mine", "", groups, bookmarks), groups, bookmarks, clock, 1000);
    const vmsync::MergePlan plan = vmsync::Merge(mine, {*read.state}, 2000);
    std::set<std::string> tombstones, shown;
    for (const vmsync::SyncedBookmark& b : read.state->bookmarks) {
        if (b.deleted) tombstones.insert(Key(b.group, b.name));
    }
    for (const CBookmark& gone : plan.deleted) {
        Expect(tombstones.contains(Key(gone.m_group, gone.m_name)), "only tombstones delete");
    }
    for (const CBookmark& b : plan.bookmarks) {
        Expect(shown.insert(Key(b.m_group, b.m_name)).second, "each name once in a group");
    }
    Expect(plan.deletionsByFile.size() == 1 && plan.deletionsByFile[0].count <= plan.deleted.size(),
           "deletions counted by file");
    return 0;
}
