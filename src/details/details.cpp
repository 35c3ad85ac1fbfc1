/*
 * Handles the details a bookmark can carry: tags, a keyword, a note and the times it was added and
 * changed. Typed text is cleaned before it goes into a CDetails, and tags and keywords are
 * compared in folded form while their spelling is kept. A time of 0 means none throughout. For the
 * store, the details become lines of one field each, together with the bookmark's address, which
 * decoding checks before it accepts the text.
 */
#include "details/details.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "find/fold.h"
#include "platform/ground/strings.h"
#include "platform/system/files.h"

namespace vmdetails {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::function<std::int64_t()>& Clock() {
    // Made at the first call, so a clock can be set at any point of start-up. It stays empty until
    // SetClock fills it.
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

// --- Tags ----------------------------------------------------------------------------------

std::string TagKey(std::string_view tag) {
    return vmfind::FoldForSearch(tag);
}

bool SameTag(std::string_view a, std::string_view b) {
    // Equal texts have equal keys, so this spares folding both.
    if (a == b) return true;
    return TagKey(a) == TagKey(b);
}

// Splits at commas and drops blank parts and repeats, keeping the first spelling and the typed
// order: "a, ,b,a" gives "a" and "b".
std::vector<std::string> ParseTags(std::string_view typed) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    while (true) {
        const std::size_t comma = typed.find(',');
        // Without a comma, substr takes all that is left, so the last part is handled before the
        // loop ends.
        const std::string_view part = Trim(typed.substr(0, comma));
        if (!part.empty() && seen.insert(TagKey(part)).second) out.emplace_back(part);
        if (comma == std::string_view::npos) break;
        typed.remove_prefix(comma + 1);
    }
    return out;
}

// An entry may itself contain commas and is split again. ParseTags sees repeats only within one
// entry, so a second set catches those across entries: {"a,b", "b"} gives "a" and "b".
std::vector<std::string> CleanTags(const std::vector<std::string>& tags) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const std::string& tag : tags) {
        for (std::string& part : ParseTags(tag))
            if (seen.insert(TagKey(part)).second) out.push_back(std::move(part));
    }
    return out;
}

// A list cleaned by ParseTags comes back unchanged when this text is parsed again, since no tag
// then holds a comma or outer blanks.
std::string FormatTags(const std::vector<std::string>& tags) {
    std::string out;
    for (const std::string& tag : tags) {
        if (!out.empty()) out += ", ";
        out += tag;
    }
    return out;
}

bool HasTag(const std::vector<std::string>& tags, std::string_view tag) {
    const std::string key = TagKey(tag);
    return std::any_of(tags.begin(), tags.end(),
                       [&](const std::string& t) { return t == tag || TagKey(t) == key; });
}

std::vector<std::string> TagsInUse(const CBookmarkArray& bookmarks) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const CBookmark& b : bookmarks) {
        if (!b.m_details) continue;
        for (const std::string& tag : b.m_details->tags)
            if (seen.insert(TagKey(tag)).second) out.push_back(tag);
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        // Two different tags can compare equal without case; the exact comparison then settles
        // their order, so the result does not depend on the sort.
        const int c = CompareNoCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

// --- Keyword --------------------------------------------------------------------------------

std::string CleanKeyword(std::string_view typed) {
    // Blanks inside stay, which is what IsOneWord is there to find.
    return std::string(Trim(typed));
}

// An empty keyword passes, as it means that there is none.
bool IsOneWord(std::string_view keyword) {
    return std::none_of(keyword.begin(), keyword.end(), IsBlank);
}

bool SameKeyword(std::string_view a, std::string_view b) {
    return EqualNoCase(a, b);
}

// The exception is matched by address, so it must point into this same array; null excludes
// nothing. The result points into the array too and may dangle once bookmarks are added or
// removed.
const CBookmark* KeywordOwner(const CBookmarkArray& bookmarks, std::string_view keyword,
                              const CBookmark* except) {
    if (keyword.empty()) return nullptr;
    for (const CBookmark& b : bookmarks) {
        if (&b == except || !b.m_details || b.m_details->keyword.empty()) continue;
        if (SameKeyword(b.m_details->keyword, keyword)) return &b;
    }
    return nullptr;
}

KeywordsInUse::KeywordsInUse(const CBookmarkArray& bookmarks) {
    for (const CBookmark& b : bookmarks)
        if (b.m_details && !b.m_details->keyword.empty())
            m_used.insert(FoldCase(b.m_details->keyword));
}

// The first to claim a keyword keeps it; a later newcomer loses its keyword but keeps its other
// details. A bookmark that was already in the constructor's array must not be passed, or it would
// lose its own keyword.
void KeywordsInUse::Claim(CBookmark& newcomer) {
    if (!newcomer.m_details || newcomer.m_details->keyword.empty()) return;
    if (m_used.insert(FoldCase(newcomer.m_details->keyword)).second) return;
    CDetails details = newcomer.m_details.Get();
    details.keyword.clear();
    newcomer.m_details.Set(std::move(details));
}

// --- Dates ----------------------------------------------------------------------------------

std::int64_t Now() {
    // An empty function given to SetClock brings the system's time back.
    if (Clock()) return Clock()();
    return static_cast<std::int64_t>(CurrentTime());
}

void SetClock(std::function<std::int64_t()> clock) {
    Clock() = std::move(clock);
}

std::string ShownDate(std::int64_t when) {
    if (when == 0) return {};
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    char text[32] = "";
    // If the conversion fails, the text keeps its initial empty value.
    if (localtime_r(&t, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Fills in only missing dates. The change date falls back to the added date, not to the present:
// added 100 and changed 0 at time 500 become 100 and 100.
void StampMade(CBookmark& bookmark) {
    const std::int64_t now = Now();
    // Storing 0 would read as no date, so the details are left as they are.
    if (now == 0) return;
    CDetails d = bookmark.m_details.Get();
    if (d.added == 0) d.added = now;
    if (d.changed == 0) d.changed = d.added;
    bookmark.m_details.Set(std::move(d));
}

void StampChanged(CBookmark& bookmark) {
    const std::int64_t now = Now();
    if (now == 0) return;
    CDetails d = bookmark.m_details.Get();
    d.changed = now;
    bookmark.m_details.Set(std::move(d));
}

// Works on a copy in which only tags, keyword and note are replaced, so the dates carry over.
CDetailsRef WithFields(const CDetailsRef& details, const std::vector<std::string>& tags,
                       std::string_view keyword, std::string_view note) {
    CDetails d = details.Get();
    d.tags = CleanTags(tags);
    d.keyword = CleanKeyword(keyword);
    d.note = std::string(note);
    // Field leaves zero bytes out when writing, so dropping them here keeps the note equal to what
    // is read back.
    std::erase(d.note, '\0');
    return CDetailsRef(std::move(d));
}

// --- Bookmarks that stay -------------------------------------------------------------------

void CarryDetails(const CBookmarkArray& from, CBookmarkArray& to) {
    // The group counts without case, name and address exactly. The zero bytes keep the parts
    // apart, so "ab" with "c" does not match "a" with "bc".
    const auto key = [](const CBookmark& b) {
        std::string k = FoldCase(b.m_group);
        k += '\0';
        k += b.m_name;
        k += '\0';
        k += b.m_url;
        return k;
    };
    // Holds pointers into from, which must stay unchanged meanwhile. Among bookmarks with the same
    // key, the first one's details win.
    std::unordered_map<std::string, const CDetailsRef*> held;
    for (const CBookmark& b : from)
        if (b.m_details) held.try_emplace(key(b), &b.m_details);
    if (held.empty()) return;
    for (CBookmark& b : to) {
        if (b.m_details) continue;
        if (const auto it = held.find(key(b)); it != held.end()) b.m_details = *it->second;
    }
}

// --- The store's text -----------------------------------------------------------------------

namespace {

// Writes one field as one line. Line breaks and backslashes in the value are escaped, so a value
// cannot end its line early or look like another field.
void Field(std::string& out, char kind, std::string_view value) {
    out += kind;
    out += ':';
    for (const char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\0') {
            out += c;
        }
    }
    out += '\n';
}

void Unescape(std::string_view value, std::string& out) {
    out.clear();
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash is consumed together with the character after it, so an escaped backslash
        // followed by n gives those two characters and no line break. A lone backslash at the end
        // is kept.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
            out += value[i] == 'n' ? '\n' : value[i];
        } else {
            out += value[i];
        }
    }
}

// The whole text must be a number that fits: "12x", an empty text and an overflow all give 0,
// which reads as no date.
std::int64_t Number(std::string_view text) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc{} && end == text.data() + text.size() ? n : 0;
}

}  // namespace

std::string EncodeDetails(const CDetails& details, std::string_view url) {
    std::string out;
    out.reserve(url.size() + details.note.size() + 64);
    // The address leads, so decoding for another bookmark stops at the first line. Empty fields
    // are left out and come back as the defaults.
    Field(out, 'u', url);
    for (const std::string& tag : details.tags) Field(out, 't', tag);
    if (!details.keyword.empty()) Field(out, 'k', details.keyword);
    if (!details.note.empty()) Field(out, 'n', details.note);
    if (details.added != 0) Field(out, 'a', std::to_string(details.added));
    if (details.changed != 0) Field(out, 'c', std::to_string(details.changed));
    return out;
}

// True only when a line with the expected address was found. After false, out may be partly filled
// and should not be used.
bool DecodeDetails(std::string_view text, std::string_view url, CDetails& out) {
    out = CDetails{};
    bool named = false;
    std::string value;
    // The tags' room made once, exactly: a million bookmarks keep it.
    std::size_t tags = 0;
    // Counts the tag lines that follow another line, as EncodeDetails writes them. Escaping keeps
    // line breaks out of values, so a note cannot add to the count.
    for (std::size_t at = text.find("\nt:"); at != std::string_view::npos;
         at = text.find("\nt:", at + 3))
        ++tags;
    out.tags.reserve(tags);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a line break uses up all the remaining text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() < 2 || line[1] != ':') continue;
        const std::string_view raw = line.substr(2);
        const bool plain = raw.find('\\') == std::string_view::npos;
        // Only values with a backslash go through the shared buffer. The view taken from it lasts
        // until the next such line, so the fields below take copies.
        if (!plain) Unescape(raw, value);
        const std::string_view v = plain ? raw : std::string_view(value);
        switch (line[0]) {
            case 'u':
                if (v != url) return false;
                named = true;
                break;
            case 't':
                if (!v.empty()) out.tags.emplace_back(v);
                break;
            case 'k':
                out.keyword = v;
                break;
            case 'n':
                out.note = v;
                break;
            case 'a':
                out.added = Number(v);
                break;
            case 'c':
                out.changed = Number(v);
                break;
            // Unknown kinds are skipped, so a text with additional fields can still be read.
            default:
                break;
        }
    }
    return named;
}

}  // namespace vmdetails
