// Set files as a user may hand them over: every input is read into an empty collection and
// merged into a small one. Besides surviving the bytes, both readers must change nothing when
// they fail, a merge must add no group or address the collection holds already (ignoring
// case), and a collection read in must come back the same after being written out and read
// again whenever its group names differ ignoring case.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "files/setfile.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/headless/headlesshost.h"
#include "scratch.h"

namespace {

HeadlessHost& TheHeadlessHost() {
    static HeadlessHost host;
    return host;
}

bool GroupsDistinctIgnoringCase(const CStringArray& groups) {
    std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> seen;
    for (const std::string& group : groups) {
        if (!seen.insert(group).second) return false;
    }
    return true;
}

void CheckRead(const std::string& path) {
    ResetCollection();
    ReadSetFile(path);
    if (g_setReadFailed != 0) {
        FUZZ_CHECK(g_groups.empty() && g_bookmarks.empty());
        return;
    }
    FUZZ_CHECK(!g_groups.empty());
    for (const CBookmark& bookmark : g_bookmarks) FUZZ_CHECK(!bookmark.m_name.empty());
    if (!GroupsDistinctIgnoringCase(g_groups)) return;

    const CStringArray groups = g_groups;
    const CBookmarkArray bookmarks = g_bookmarks;
    const std::string copy = fuzz::ScratchPath("written.VLM");
    WriteSetFile(copy);
    ResetCollection();
    ReadSetFile(copy);
    FUZZ_CHECK(g_setReadFailed == 0);
    FUZZ_CHECK(g_groups == groups);
    FUZZ_CHECK(g_bookmarks == bookmarks);
}

void CheckMerge(const std::string& path) {
    ResetCollection();
    g_groups = {"News", "Tools", "news"};
    g_bookmarks = {
        {"http://example.com/", "Example", "News"},
        {"HTTP://EXAMPLE.ORG/", "Org", "Tools"},
        {"", "Empty", "news"},
    };
    const CStringArray groups = g_groups;
    const CBookmarkArray bookmarks = g_bookmarks;
    MergeSetFile(path);
    if (g_setReadFailed != 0) {
        FUZZ_CHECK(g_groups == groups && g_bookmarks == bookmarks);
        return;
    }
    // What was there stays in place, in order; what came in is new to it and to each other.
    FUZZ_CHECK(g_groups.size() >= groups.size() && g_bookmarks.size() >= bookmarks.size());
    FUZZ_CHECK(std::equal(groups.begin(), groups.end(), g_groups.begin()));
    FUZZ_CHECK(std::equal(bookmarks.begin(), bookmarks.end(), g_bookmarks.begin()));
    std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> names(groups.begin(),
                                                                        groups.end());
    for (std::size_t i = groups.size(); i < g_groups.size(); ++i) {
        FUZZ_CHECK(names.insert(g_groups[i]).second);
    }
    std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> urls;
    for (const CBookmark& bookmark : bookmarks) urls.insert(bookmark.m_url);
    for (std::size_t i = bookmarks.size(); i < g_bookmarks.size(); ++i) {
        FUZZ_CHECK(urls.insert(g_bookmarks[i].m_url).second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetHost(&TheHeadlessHost());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::ScratchPath("input.VLM");
    fuzz::WriteBytes(path, data, size);
    CheckRead(path);
    CheckMerge(path);
    // The box a bad file shows is recorded; nobody reads the record here.
    TheHeadlessHost().TakeEvents();
    return 0;
}
