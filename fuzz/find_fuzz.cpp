// Find and Find Duplicates on any bytes. The input's lines are names, addresses, group names
// and queries. The folded form of any bytes must be UTF-8; the index must find exactly the
// bookmarks in whose folded texts every folded query word occurs; a comparable address must
// be its own comparable form, and the duplicate sets must be exactly the equal forms.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "find/duplicates.h"
#include "find/findindex.h"
#include "find/fold.h"
#include "platform/ground/utf8.h"
#include "scratch.h"

namespace {

std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The query's words by the definition: split at ASCII white space, next line, line and
// paragraph separator.
std::vector<std::string> Words(const std::string& folded) {
    std::vector<std::string> words;
    std::string word;
    std::size_t i = 0;
    while (i <= folded.size()) {
        const std::string_view rest = std::string_view(folded).substr(i);
        std::size_t space = 0;
        if (rest.empty() ||
            std::string_view(" \t\n\v\f\r").find(rest[0]) != std::string_view::npos) {
            space = 1;
        } else if (rest.starts_with("\xC2\x85")) {
            space = 2;
        } else if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
            space = 3;
        }
        if (space == 0) {
            word += folded[i++];
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
        i += space;
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(IsValidUtf8(vmfind::FoldForSearch(bytes)));

    // Lines in threes make bookmarks; the last line is the query as well.
    const std::vector<std::string> lines = Lines(bytes);
    CBookmarkArray bookmarks;
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        bookmarks.push_back({lines[i + 1], lines[i], lines[i + 2]});
    }
    CStringArray groups;
    for (const CBookmark& bookmark : bookmarks) groups.push_back(bookmark.m_group);
    const std::string& query = lines.back();

    vmfind::FindIndex index;
    index.Update(bookmarks, groups);
    const std::vector<std::string> words = Words(vmfind::FoldForSearch(query));
    std::vector<bool> expected(bookmarks.size(), false);
    for (std::size_t i = 0; i < bookmarks.size() && !words.empty(); ++i) {
        const std::string texts[] = {vmfind::FoldForSearch(bookmarks[i].m_name),
                                     vmfind::FoldForSearch(bookmarks[i].m_url),
                                     vmfind::FoldForSearch(bookmarks[i].m_group)};
        expected[i] = true;
        for (const std::string& word : words) {
            // "#tag" matches a tag only, and these bookmarks carry none.
            if (word.size() >= 2 && word[0] == '#') {
                expected[i] = false;
                continue;
            }
            bool found = false;
            for (const std::string& text : texts)
                found = found || text.find(word) != std::string::npos;
            expected[i] = expected[i] && found;
        }
    }
    std::vector<bool> got(bookmarks.size(), false);
    for (const vmfind::FindMatch& match : index.Find(query)) {
        FUZZ_CHECK(match.bookmark < bookmarks.size() && !got[match.bookmark]);
        got[match.bookmark] = true;
    }
    FUZZ_CHECK(got == expected);

    // The same collection reversed, then back: the brought-up-to-date index answers the same.
    CBookmarkArray reversed(bookmarks.rbegin(), bookmarks.rend());
    index.Update(reversed, groups);
    index.Update(bookmarks, groups);
    FUZZ_CHECK(index.Find(query) == vmfind::FindIndex(bookmarks, groups).Find(query));

    std::map<std::string, std::vector<std::size_t>> byForm;
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        const std::string form = vmfind::ComparableAddress(bookmarks[i].m_url);
        FUZZ_CHECK(vmfind::ComparableAddress(form) == form);
        byForm[form].push_back(i);
    }
    std::size_t inSets = 0;
    for (const auto& set : vmfind::FindDuplicates(bookmarks)) {
        FUZZ_CHECK(set.size() >= 2);
        FUZZ_CHECK(byForm[vmfind::ComparableAddress(bookmarks[set[0]].m_url)] == set);
        inSets += set.size();
    }
    std::size_t expectedInSets = 0;
    for (const auto& [form, members] : byForm) {
        if (members.size() >= 2) expectedInSets += members.size();
    }
    FUZZ_CHECK(inSets == expectedInSets);
    return 0;
}
