/*
 * Answers word queries by byte search over one long string that holds the folded texts of the
 * bookmarks end to end. Update rebuilds that string, its start offsets, the group texts and the
 * listing order, reusing what the previous state already had folded. Find splits the folded query
 * into words, lets MarkHits strike out the bookmarks that miss a word, and reads off the survivors
 * in the stored order. The members index into one another, so they are replaced together at the
 * end of Update, and Find must not run meanwhile.
 */
#include "find/findindex.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>

#include "find/fold.h"
#include "platform/ground/strings.h"

namespace vmfind {
namespace {

// Borrows both texts: a key is good only while the strings it views stay unmoved and unchanged.
struct TextPair {
    std::string_view name;
    std::string_view url;
    friend bool operator==(const TextPair&, const TextPair&) = default;
};

struct TextPairHash {
    std::size_t operator()(const TextPair& pair) const {
        const std::size_t name = std::hash<std::string_view>{}(pair.name);
        // The mixing is lopsided on purpose: with a plain xor a bookmark whose name equals its
        // address would hash to 0, and swapped pairs would collide.
        return name ^ (std::hash<std::string_view>{}(pair.url) + 0x9E3779B97F4A7C15ULL +
                       (name << 6) + (name >> 2));
    }
};

// Length of the white space at folded[i], 0 when there is none. Folding has already made
// every other kind of space a plain " ".
std::size_t WhiteSpaceAt(std::string_view folded, std::size_t i) {
    switch (folded[i]) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
            return 1;
        default:
            break;
    }
    // The longer forms start with a lead byte, so stepping through a character byte by byte cannot
    // mistake its middle for a space.
    const std::string_view rest = folded.substr(i);
    if (rest.starts_with("\xC2\x85")) return 2;  // next line
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
    return 0;
}

// The words are views into the folded text, which must outlive them. " ab  c" gives "ab" and "c";
// a text of spaces alone gives none.
std::vector<std::string_view> SplitWords(std::string_view folded) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < folded.size()) {
        if (const std::size_t space = WhiteSpaceAt(folded, i); space > 0) {
            i += space;
            continue;
        }
        // There is no space at i here, so the loop below takes at least one byte and no word is
        // empty, as Search requires.
        const std::size_t start = i;
        while (i < folded.size() && WhiteSpaceAt(folded, i) == 0) ++i;
        words.push_back(folded.substr(start, i - start));
    }
    return words;
}

// The first place of a non-empty word in the text, or nullptr. On SSE2 sixteen places are
// tried at once by the word's first and last byte, some three times faster than memmem here.
const char* Search(const char* text, std::size_t size, std::string_view word) {
#ifdef __SSE2__
    const std::size_t length = word.size();
    // A single byte has to leave here: further down length - 2 would wrap around to a huge size.
    if (length == 1) return static_cast<const char*>(std::memchr(text, word[0], size));
    if (size < length) return nullptr;
    const __m128i first = _mm_set1_epi8(word[0]);
    const __m128i last = _mm_set1_epi8(word[length - 1]);
    std::size_t i = 0;
    // The bound keeps both 16-byte loads inside the text, the second one starting length - 1 bytes
    // further on. With size 20 and length 3 the block at 0 runs (18 <= 20), the one at 16 does
    // not, and places 16 and 17 are left to the loop at the end.
    for (; i + length - 1 + 16 <= size; i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i ends =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + length - 1));
        // Bit k is set when the word's first byte stands at i + k and its last byte at i + k +
        // length - 1.
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (mask != 0) {
            // The lowest bit is the leftmost place, so the first candidate that holds is the first
            // match in the text.
            const char* const candidate = text + i + static_cast<std::size_t>(__builtin_ctz(mask));
            // Both end bytes are known to match, so only those between are compared; for a word of
            // two bytes that is none, and memcmp of 0 bytes is equal.
            if (std::memcmp(candidate + 1, word.data() + 1, length - 2) == 0) return candidate;
            // Clears the lowest set bit: 1010 becomes 1000.
            mask &= mask - 1;
        }
    }
    // At most fifteen starting places remain, too few for another full block.
    for (; i + length <= size; ++i) {
        if (text[i] == word[0] && std::memcmp(text + i + 1, word.data() + 1, length - 1) == 0) {
            return text + i;
        }
    }
    return nullptr;
#else
    return static_cast<const char*>(::memmem(text, size, word.data(), word.size()));
#endif
}

bool Contains(std::string_view text, std::string_view word) {
    return Search(text.data(), text.size(), word) != nullptr;
}

// A tag is held between two of these, so that "#tag" finds it whole and only as a tag. Folded
// texts are UTF-8, which never holds this byte, so no name, address, note or typed word can
// look like a tag.
constexpr char kTagMark = '\xFF';

// Writes one bookmark's stretch of the index: name, address, marked tags and note, each closed by
// "\n". The line ends keep a word from matching across two texts: name "ab" and address "cd" do
// not answer to "bc".
void AppendFolded(std::string& out, const CBookmark& bookmark) {
    out += FoldForSearch(bookmark.m_name);
    out += '\n';
    out += FoldForSearch(bookmark.m_url);
    out += '\n';
    if (!bookmark.m_details) return;
    for (const std::string& tag : bookmark.m_details->tags) {
        // "#art" is searched as mark, "art", mark, so it finds the tag "art" but not "smart" or
        // "artist". The plain word "art" still finds all three.
        out += kTagMark;
        out += FoldForSearch(tag);
        out += kTagMark;
        out += '\n';
    }
    if (!bookmark.m_details->note.empty()) {
        out += FoldForSearch(bookmark.m_details->note);
        out += '\n';
    }
}

}  // namespace

// Commands change one stretch of the collection at a time: the lengths of what lies before
// it (head) and after it (tail) with the same name and address as the index holds.
std::pair<std::size_t, std::size_t> FindIndex::UnchangedEnds(
    const CBookmarkArray& bookmarks) const {
    const std::size_t count = bookmarks.size();
    const std::size_t oldCount = m_entries.size();
    // The group is left out on purpose: it is not part of the folded stretch and PlaceGroups works
    // it out anew. Tags and note are part of it, so details must agree too.
    const auto unchanged = [&](std::size_t oldIndex, std::size_t index) {
        return m_entries[oldIndex].name == bookmarks[index].m_name &&
               m_entries[oldIndex].url == bookmarks[index].m_url &&
               m_entries[oldIndex].details == bookmarks[index].m_details;
    };
    std::size_t head = 0;
    while (head < count && head < oldCount && unchanged(head, head)) ++head;
    std::size_t tail = 0;
    // The tail may use only what the head left over, so the two never overlap. From A, A to A, A,
    // A the head is 2 and the tail 0, leaving one new bookmark in the middle.
    while (tail < count - head && tail < oldCount - head &&
           unchanged(oldCount - 1 - tail, count - 1 - tail)) {
        ++tail;
    }
    return {head, tail};
}

// The unchanged head and tail are taken over whole, and the changed stretch looks up its texts
// among the old ones; only texts the index does not hold are folded.
FindIndex::Texts FindIndex::FoldTexts(const CBookmarkArray& bookmarks) {
    const std::size_t count = bookmarks.size();
    const std::size_t oldCount = m_entries.size();
    const auto [head, tail] = UnchangedEnds(bookmarks);
    // The keys view strings in the middle of m_entries, which takeOver never moves from, so they
    // hold through the whole rebuild.
    std::unordered_map<TextPair, std::size_t, TextPairHash> oldMiddle;
    oldMiddle.reserve(oldCount - head - tail);
    for (std::size_t i = head; i < oldCount - tail; ++i) {
        // Of equal pairs the first stays. A later one with other details then fails the check
        // below and is folded again, which costs time but not correctness.
        oldMiddle.emplace(TextPair{m_entries[i].name, m_entries[i].url}, i);
    }

    Texts texts;
    texts.entries.reserve(count);
    texts.folded.reserve(count == oldCount ? m_folded.size()
                                           : m_folded.size() + m_folded.size() / 8);
    texts.starts.reserve(count + 1);
    const auto takeOver = [&](std::size_t from, std::size_t to) {
        // Needed for a fresh index, whose m_starts is empty and has no element to read.
        if (from == to) return;
        // May wrap below zero when the stretch moves towards the front; the addition wraps back.
        // From 50 to 30 the shift is -20 modulo the size type, and 50 + shift is 30.
        const std::size_t shift = texts.folded.size() - m_starts[from];
        texts.folded.append(m_folded, m_starts[from], m_starts[to] - m_starts[from]);
        for (std::size_t i = from; i < to; ++i) {
            texts.starts.push_back(m_starts[i] + shift);
            // This empties the old entry, so m_entries is unfit for use until Update replaces it.
            // The groupText carried along is still the old index, which PlaceGroups overwrites.
            texts.entries.push_back(std::move(m_entries[i]));
        }
    };

    takeOver(0, head);
    for (std::size_t i = head; i < count - tail; ++i) {
        const CBookmark& bookmark = bookmarks[i];
        texts.starts.push_back(texts.folded.size());
        if (const auto old = oldMiddle.find(TextPair{bookmark.m_name, bookmark.m_url});
            old != oldMiddle.end() && m_entries[old->second].details == bookmark.m_details) {
            const std::size_t from = old->second;
            texts.folded.append(m_folded, m_starts[from], m_starts[from + 1] - m_starts[from]);
        } else {
            AppendFolded(texts.folded, bookmark);
        }
        texts.entries.push_back(Entry{bookmark.m_name, bookmark.m_url, 0, bookmark.m_details});
    }
    takeOver(oldCount - tail, oldCount);
    // The closing offset lets starts[i + 1] - starts[i] be the length of the last bookmark's
    // stretch as well.
    texts.starts.push_back(texts.folded.size());
    return texts;
}

// Group names: each different text folded once (or taken from the index), and placed by the
// first group entry that equals it ignoring ASCII case, as the window's list does.
std::vector<FindIndex::GroupText> FindIndex::PlaceGroups(const CBookmarkArray& bookmarks,
                                                         const CStringArray& groups,
                                                         std::vector<Entry>& entries) const {
    std::unordered_map<std::string, int> listedAt;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // emplace does not overwrite, so of "News" and "news" the earlier entry keeps the place.
        listedAt.emplace(FoldCase(groups[i]), static_cast<int>(i));
    }
    std::unordered_map<std::string_view, const GroupText*> oldGroupTexts;
    for (const GroupText& old : m_groupTexts) oldGroupTexts.emplace(old.text, &old);
    std::vector<GroupText> groupTexts;
    std::unordered_map<std::string_view, std::size_t> groupTextAt;
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        const std::string_view group = bookmarks[i].m_group;
        // Neighbours mostly share their group, which spares a lookup.
        if (i > 0 && group == bookmarks[i - 1].m_group) {
            entries[i].groupText = entries[i - 1].groupText;
            continue;
        }
        const auto known = groupTextAt.find(group);
        if (known != groupTextAt.end()) {
            entries[i].groupText = known->second;
            continue;
        }
        GroupText text{std::string(group), {}, FindMatch::kNoListedGroup};
        const auto old = oldGroupTexts.find(group);
        // Only the folded text is reused; the listed place is looked up afresh, since the groups
        // may have been reordered or renamed.
        text.folded = old != oldGroupTexts.end() ? old->second->folded : FoldForSearch(group);
        if (const auto listed = listedAt.find(FoldCase(group)); listed != listedAt.end()) {
            text.listed = listed->second;
        }
        entries[i].groupText = groupTexts.size();
        groupTexts.push_back(std::move(text));
        // The key views the bookmark's own string, not the copy in groupTexts, which can move when
        // that vector grows.
        groupTextAt.emplace(bookmarks[i].m_group, entries[i].groupText);
    }
    return groupTexts;
}

// The listing order, by a counting sort on the listed group; unlisted ones go last.
std::vector<std::size_t> FindIndex::ListingOrder(const std::vector<Entry>& entries,
                                                 const std::vector<GroupText>& groupTexts,
                                                 std::size_t groupCount) {
    // One bucket per group, one for unlisted, and one more because counts are stored a place to
    // the right. With 2 groups and buckets 1, 0, 2, 0 the counts are 0, 2, 1, 1, the sums 0, 2, 3,
    // 4, and the order comes out as 1, 3, 0, 2.
    std::vector<std::size_t> bucketStart(groupCount + 2, 0);
    const auto bucket = [&](const Entry& entry) {
        const int listed = groupTexts[entry.groupText].listed;
        return listed == FindMatch::kNoListedGroup ? groupCount : static_cast<std::size_t>(listed);
    };
    for (const Entry& entry : entries) ++bucketStart[bucket(entry) + 1];
    for (std::size_t b = 1; b < bucketStart.size(); ++b) bucketStart[b] += bucketStart[b - 1];
    std::vector<std::size_t> order(entries.size());
    // Going through the entries in rising order keeps collection order within a bucket.
    for (std::size_t i = 0; i < entries.size(); ++i) order[bucketStart[bucket(entries[i])]++] = i;
    return order;
}

// The steps read the old members while building the new ones, so nothing is assigned before the
// listing order is done.
void FindIndex::Update(const CBookmarkArray& bookmarks, const CStringArray& groups) {
    Texts texts = FoldTexts(bookmarks);
    std::vector<GroupText> groupTexts = PlaceGroups(bookmarks, groups, texts.entries);
    m_order = ListingOrder(texts.entries, groupTexts, groups.size());
    m_entries = std::move(texts.entries);
    m_folded = std::move(texts.folded);
    m_starts = std::move(texts.starts);
    m_groupTexts = std::move(groupTexts);
}

// Strikes out the living bookmarks that hold the word neither in their own texts nor in their
// group's name. Entries only go from 1 to 0, so calls for several words add up to "holds them
// all".
void FindIndex::MarkHits(std::string_view word, const std::vector<char>& groupHits,
                         std::vector<char>& alive, std::size_t& aliveCount) const {
    const std::size_t count = m_entries.size();
    const char* const base = m_folded.data();
    // Few candidates left: look at each of them rather than at every text.
    if (aliveCount < count / 16) {
        for (std::size_t i = 0; i < count; ++i) {
            if (alive[i] == 0 || groupHits[m_entries[i].groupText] != 0) continue;
            if (!Contains(std::string_view(base + m_starts[i], m_starts[i + 1] - m_starts[i]),
                          word)) {
                alive[i] = 0;
                --aliveCount;
            }
        }
        return;
    }
    std::vector<char> hits(count, 0);
    const std::size_t end = m_folded.size();
    std::size_t at = 0;
    std::size_t entry = 0;
    while (at < end) {
        const char* const found = Search(base + at, end - at, word);
        if (found == nullptr) break;
        // Offsets only rise, so entry never steps back, and the closing offset stops it at the
        // last bookmark.
        const auto offset = static_cast<std::size_t>(found - base);
        while (m_starts[entry + 1] <= offset) ++entry;
        hits[entry] = 1;
        // One hit settles a bookmark, so the search resumes at the next. With starts 0, 10, 25, 40
        // a hit at 12 marks bookmark 1 and goes on from 25.
        at = m_starts[entry + 1];
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (alive[i] != 0 && hits[i] == 0 && groupHits[m_entries[i].groupText] == 0) {
            alive[i] = 0;
            --aliveCount;
        }
    }
}

std::vector<FindMatch> FindIndex::Find(std::string_view query) const {
    // Must live to the end of the call, because the words are views into it.
    const std::string folded = FoldForSearch(query);
    std::vector<std::string_view> words = SplitWords(folded);
    if (words.empty() || m_entries.empty()) return {};
    // "#tag": only bookmarks carrying that tag, matched whole.
    std::vector<std::string> tagWords;
    // Without this room a push_back could move the strings that earlier words already view. There
    // is at most one tag word per word, so it suffices.
    tagWords.reserve(words.size());
    for (std::string_view& word : words) {
        // A lone "#" names no tag and stays an ordinary word.
        if (word.size() < 2 || word[0] != '#') continue;
        tagWords.push_back(kTagMark + std::string(word.substr(1)) + kTagMark);
        word = tagWords.back();
    }

    std::vector<char> alive(m_entries.size(), 1);
    std::size_t aliveCount = m_entries.size();
    std::vector<char> groupHits(m_groupTexts.size(), 0);
    for (const std::string_view word : words) {
        for (std::size_t g = 0; g < m_groupTexts.size(); ++g) {
            // Group names are tested once per different text, not per bookmark. A tag word skips
            // them, as a group name is no tag.
            groupHits[g] = word[0] != kTagMark && Contains(m_groupTexts[g].folded, word) ? 1 : 0;
        }
        MarkHits(word, groupHits, alive, aliveCount);
        if (aliveCount == 0) return {};
    }

    std::vector<FindMatch> matches;
    matches.reserve(aliveCount);
    // m_order is already the listing order, so the survivors need no sorting.
    for (const std::size_t i : m_order) {
        if (alive[i] != 0) matches.push_back({i, m_groupTexts[m_entries[i].groupText].listed});
    }
    return matches;
}

std::string MatchCountText(std::size_t count) {
    if (count == 0) return "No match";
    if (count == 1) return "1 match";
    return std::to_string(count) + " matches";
}

}  // namespace vmfind
