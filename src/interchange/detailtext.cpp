/*
 * Turns raw text from exported bookmarks into tidy values: tags, times, names, notes, UTF-8
 * strings and CSV rows. The parsers report unusable text through an empty optional, while the
 * clean-up functions drop or replace what does not fit. Both CSV readers rest on one splitter,
 * which pushes rows into a callback; the callback's result decides whether reading goes on, so a
 * header can be examined without splitting the rest. No state outlives a call.
 */
#include "interchange/detailtext.h"

#include <charconv>
#include <cstddef>
#include <ctime>
#include <functional>

#include "interchange/text.h"

namespace interchange::detail {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's storage, so it must not outlive that text. Text of blanks
// only gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end, where it shifts no later month.
    y -= m <= 2;
    // An era is 400 years, after which the calendar repeats. The 399 makes the division round down
    // for negative years too.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 and February month 11; the 153/5 pattern yields the days before each month.
    // For 5 January the month is 10, so (1530 + 2) / 5 + 5 - 1 = 310.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make an era, and 719468 days lie between 0000-03-01 and 1970-01-01, which
    // therefore comes out as 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Reads exactly count digits at pos.
bool Digits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // pos moves only on success; after a failure value may hold the digits read so far.
    pos += count;
    return true;
}

// First second that no longer fits a four-digit year: ParseSeconds refuses it and IsoTime clamps
// below it.
constexpr std::int64_t kYear10000 = 253402300800;  // 10000-01-01T00:00:00Z

}  // namespace

void AddTag(std::vector<std::string>& tags, std::string_view tag) {
    if (tags.size() >= kMaxTags) return;
    std::string clean;
    for (const char c : Trim(tag)) {
        // A comma is removed, not treated as a separator: "a,b" becomes "ab".
        if (c == ',') continue;
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        clean += c;
    }
    // Trimmed again because a dropped comma or control character can expose a blank: ", a" leaves
    // " a" at first.
    clean = std::string(Trim(clean));
    if (clean.size() > kMaxTagBytes) {
        // clean[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte the
        // cut moves back, so no character is split: a two-byte character at 255 and 256 gives a
        // tag of 255 bytes.
        std::size_t cut = kMaxTagBytes;
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) --cut;
        clean.resize(cut);
        // The cut may leave blanks at the end.
        clean = std::string(Trim(clean));
    }
    if (clean.empty()) return;
    // Compared after cutting, so long tags that differ only past the limit count as equal. The
    // spelling added first stays.
    const std::string folded = text::AsciiLower(clean);
    for (const std::string& known : tags) {
        if (text::AsciiLower(known) == folded) return;
    }
    tags.push_back(std::move(clean));
}

std::vector<std::string> SplitTags(std::string_view text, char separator) {
    std::vector<std::string> tags;
    while (!text.empty() && tags.size() < kMaxTags) {
        const std::size_t end = text.find(separator);
        AddTag(tags, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return tags;
}

std::optional<std::int64_t> ParseIsoTime(std::string_view text) {
    text = Trim(text);
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Each pos >= size test must come before its text[pos++], which would otherwise read past the
    // end.
    if (!Digits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-' ||
        !Digits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-' ||
        !Digits(text, pos, 2, day)) {
        return std::nullopt;
    }
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    // A date alone skips the block below and means midnight UTC.
    std::int64_t offset = 0;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ') return std::nullopt;
        ++pos;
        if (!Digits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':' ||
            !Digits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!Digits(text, pos, 2, second)) return std::nullopt;
        }
        if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
            ++pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        }
        // Second 60 admits a leap second, which counts as the first second of the next minute.
        if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
        if (pos < text.size()) {
            const char zone = text[pos];
            if (zone == 'Z' || zone == 'z') {
                ++pos;
            } else if (zone == '+' || zone == '-') {
                ++pos;
                int zh = 0, zm = 0;
                if (!Digits(text, pos, 2, zh)) return std::nullopt;
                // The colon and the minutes are optional: "+02:00", "+0200" and "+02" give the
                // same offset.
                if (pos < text.size() && text[pos] == ':') ++pos;
                if (pos < text.size() && !Digits(text, pos, 2, zm)) return std::nullopt;
                if (zh > 23 || zm > 59) return std::nullopt;
                // Zones east of Greenwich are ahead of UTC, so their offset is positive and is
                // subtracted below: 10:00 at +02:00 gives 7200 and ends as 08:00 UTC.
                offset = (zh * 3600 + zm * 60) * (zone == '+' ? 1 : -1);
            } else {
                return std::nullopt;
            }
        }
        if (pos != text.size()) return std::nullopt;
    }
    const std::int64_t seconds =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
        hour * 3600 + minute * 60 + second - offset;
    // A zone can push the first hours of 1970 below zero: 1970-01-01T00:00+02:00 would be -7200.
    if (seconds < 0) return std::nullopt;
    return seconds;
}

std::string IsoTime(std::int64_t seconds) {
    // Out-of-range times are clamped, not refused, which keeps the year at four digits and the
    // text at 20 characters, well within the buffer.
    if (seconds < 0) seconds = 0;
    if (seconds >= kYear10000) seconds = kYear10000 - 1;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

std::optional<std::int64_t> ParseSeconds(std::string_view text) {
    text = Trim(text);
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos) text = text.substr(0, dot);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12abc", which from_chars alone would accept as
    // 12.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value >= kYear10000) {
        return std::nullopt;
    }
    return value;
}

bool IsSkipped(const std::string& address) {
    return IsSkippedAddress(address) || text::VisibleText(address).empty();
}

std::string NameOr(std::string_view name, std::string_view address) {
    std::string visible = text::VisibleText(name);
    if (visible.empty()) visible = text::VisibleText(address);
    return visible;
}

std::string NoteText(std::string_view note) {
    std::string out;
    out.reserve(note.size());
    for (std::size_t i = 0; i < note.size(); ++i) {
        const char c = note[i];
        const auto byte = static_cast<unsigned char>(c);
        // A lone "\r" becomes a line break as well, so "a\r\nb\rc" is kept as "a\nb\nc".
        if (c == '\r') {
            out += '\n';
            if (i + 1 < note.size() && note[i + 1] == '\n') ++i;
        } else if (c == '\n' || c == '\t' || (byte >= 0x20 && byte != 0x7F)) {
            out += c;
        }
    }
    return std::string(Trim(out));
}

std::string AsUtf8(std::string_view bytes) {
    // Decided for the text as a whole: one invalid sequence makes all of it be read as
    // Windows-1252.
    return text::IsValidUtf8(bytes) ? std::string(bytes) : text::Windows1252ToUtf8(bytes);
}

int CsvTable::Column(std::string_view name) const {
    // The comparison is exact and ReadCsv stores names in small letters, so name must be given
    // that way. Of repeated headers the first wins.
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Hands each row to take (which returns false to stop). Returns false when a quote was left
// open. A row keeps at most kMaxCsvFieldsARow fields.
constexpr std::size_t kMaxCsvFieldsARow = 64;

// fieldStarted tells a quote that opens a field from one in its middle; quoted makes commas and
// line breaks plain data. A stop asked for by take returns true, as no quote is open then.
bool SplitCsv(std::string_view bytes, const std::function<bool(std::vector<std::string>&)>& take) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    bool fieldStarted = false;
    std::size_t i = 0;
    const auto endField = [&] {
        // Fields past the limit are still scanned, so that the row's end is found, but not stored.
        if (row.size() < kMaxCsvFieldsARow) row.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
    };
    // False when take wants no more.
    const auto endRow = [&] {
        endField();
        bool more = true;
        // A blank line is no row.
        if (!(row.size() == 1 && row[0].empty())) more = take(row);
        // take may have moved the row's contents away; clearing makes it usable again.
        row.clear();
        return more;
    };
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (quoted) {
            const std::size_t quote = bytes.find('"', i);
            if (quote == std::string_view::npos) {
                field.append(bytes.substr(i));
                i = bytes.size();
                break;
            }
            field.append(bytes.substr(i, quote - i));
            // A doubled quote stands for one quote: "a""b" in quotes reads as a"b. A single one
            // closes the quoting, and whatever follows up to the next comma is appended to the
            // same field.
            if (quote + 1 < bytes.size() && bytes[quote + 1] == '"') {
                field += '"';
                i = quote + 2;
            } else {
                quoted = false;
                i = quote + 1;
            }
            continue;
        }
        if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            ++i;
        } else if (c == ',') {
            endField();
            ++i;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            ++i;
            if (!endRow()) return true;
        } else {
            // A quote inside an unquoted field is kept as it is, as spreadsheets read it.
            const std::size_t stop = bytes.find_first_of(",\r\n", i);
            const std::size_t end = stop == std::string_view::npos ? bytes.size() : stop;
            field.append(bytes.substr(i, end - i));
            fieldStarted = true;
            i = end;
        }
    }
    if (quoted) {
        // The unfinished row is still handed over, so its data is not lost; only the result
        // reports the open quote.
        endRow();
        return false;
    }
    // Handles a last line without a line break. The row test covers "a,", whose second field is
    // empty and never started.
    if (fieldStarted || !row.empty()) endRow();
    return true;
}

std::vector<std::string> HeaderOf(std::vector<std::string> row) {
    for (std::string& name : row) name = text::AsciiLower(Trim(name));
    return row;
}

}  // namespace

bool ReadCsv(std::string_view bytes, CsvTable& table,
             const std::function<void(const std::vector<std::string>&)>& row) {
    bool first = true;
    const bool closed = SplitCsv(bytes, [&](std::vector<std::string>& fields) {
        if (first) {
            table.header = HeaderOf(std::move(fields));
            first = false;
            // A file without the columns wanted is not read further.
            return table.Column("url") >= 0;
        }
        row(fields);
        return true;
    });
    // A header without "url" also counts as closed, so a caller has to look at table.Column to
    // tell that case from a finished read.
    table.unclosedQuote = !closed;
    return closed;
}

std::vector<std::string> CsvHeader(std::string_view bytes) {
    // A header is one short line: a file whose first line is long is no export of these.
    const std::size_t limit = std::min<std::size_t>(bytes.size(), 4096);
    std::vector<std::string> header;
    SplitCsv(bytes.substr(0, limit), [&](std::vector<std::string>& fields) {
        header = HeaderOf(std::move(fields));
        return false;
    });
    return header;
}

}  // namespace interchange::detail
