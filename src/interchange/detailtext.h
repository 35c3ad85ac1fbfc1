#pragma once
// What the readers of other programs' formats share for a bookmark's details: tags split and
// tidied, times read from and written as ISO 8601, names that fall back to the address, and
// the CSV files of Pocket and Raindrop split into rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bookmark.h"  // CDetails

namespace interchange::detail {

// The tags of a text split at separator: each trimmed of blanks, commas left out (a tag holds
// none), empty ones dropped, and a tag equal to an earlier one ignoring the case of A to Z
// dropped too. At most kMaxTags tags of at most kMaxTagBytes each are kept.
inline constexpr std::size_t kMaxTags = 256;
inline constexpr std::size_t kMaxTagBytes = 256;
std::vector<std::string> SplitTags(std::string_view text, char separator);
// Adds one tag by the same rules.
void AddTag(std::vector<std::string>& tags, std::string_view tag);

// "2024-01-05", "2024-01-05T10:00:00Z", "2024-01-05T10:00:00.123+02:00", "2024-01-05 10:00:00"
// as seconds since 1970 (UTC; a time without zone is read as UTC); nothing for any other text
// or a year outside 1970 to 9999.
std::optional<std::int64_t> ParseIsoTime(std::string_view text);
// Seconds since 1970 as "2024-01-05T10:00:00Z".
std::string IsoTime(std::int64_t seconds);
// A whole number of seconds (leading blanks and a fraction ignored); nothing for anything
// else, negative ones, or one past the year 9999.
std::optional<std::int64_t> ParseSeconds(std::string_view text);
// A time in microseconds (Firefox) or milliseconds as seconds, negative ones as unknown.
inline std::int64_t SecondsOf(std::int64_t count, std::int64_t perSecond) {
    return count > 0 ? count / perSecond : 0;
}

// The addresses the format readers leave out: those every reader leaves out (place:,
// javascript:, empty) and those of control characters only, which name nothing.
bool IsSkipped(const std::string& address);

// A bookmark's name as read: control characters left out and white space collapsed, the
// address when nothing is left.
std::string NameOr(std::string_view name, std::string_view address);

// The note kept: control characters but line breaks and tabs left out, "\r\n" as "\n",
// blanks trimmed at both ends.
std::string NoteText(std::string_view note);

// The bytes as UTF-8: as they are when they are, read as Windows-1252 otherwise.
std::string AsUtf8(std::string_view bytes);

// CSV as RFC 4180 writes it (the export files of Pocket and Raindrop): fields split at commas,
// quoted fields holding commas, doubled quotes and line breaks, rows ended by "\n" or "\r\n";
// a UTF-8 byte-order mark at the start is skipped, blank lines are no rows, and a row keeps at
// most 64 fields. A quote that is never closed takes the rest of the file into its field.
struct CsvTable {
    std::vector<std::string> header;  // the first row, each name trimmed and in small letters
    bool unclosedQuote = false;
    // The column of this header name, or -1.
    int Column(std::string_view name) const;
};
// Reads the header into table and hands every later row to row, one at a time, so a file
// costs memory by its longest row. A header without "url" ends the reading. False when a
// quote was left open.
bool ReadCsv(std::string_view bytes, CsvTable& table,
             const std::function<void(const std::vector<std::string>&)>& row);
// The first row of a CSV file only (for telling formats apart without reading the whole).
std::vector<std::string> CsvHeader(std::string_view bytes);

}  // namespace interchange::detail
