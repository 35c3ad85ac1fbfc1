// ChangeTimes kept in the store between runs: a line a record, "TAG MS FIELD...", each field as
// "LENGTH:BYTES", so names may hold any byte.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sync/merge.h"

namespace vmsync {

namespace {

// The reader wants these bytes exactly, line end included; stored text with another start is
// refused whole.
constexpr std::string_view kHeader = "vellumark-times 1\n";

// The length counts bytes and goes first, so spaces, colons and line ends in a name need no
// escaping: "a b" is written as " 3:a b".
void Field(std::string& out, std::string_view bytes) {
    out += ' ';
    out += std::to_string(bytes.size());
    out += ':';
    out += bytes;
}

// Starts a line only; the caller adds the fields and the line end.
void Record(std::string& out, char tag, std::int64_t ms) {
    out += tag;
    out += ' ';
    out += std::to_string(ms);
}

// Reads from the front of rest, which views the caller's bytes. A failed call may already have
// consumed a part, so the reader gives up at the first failure and does not try another form.
struct Cursor {
    std::string_view rest;

    bool Number(std::int64_t& value) {
        // from_chars skips no spaces and takes no plus sign, but it does take a minus, so both
        // callers refuse negative values themselves. A number too large for 64 bits comes back as
        // an error.
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc() || end == rest.data()) return false;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        return true;
    }
    bool Take(char c) {
        if (rest.empty() || rest.front() != c) return false;
        rest.remove_prefix(1);
        return true;
    }
    bool Field(std::string& value) {
        std::int64_t size = 0;
        // The order matters: a negative size must be refused before the cast to unsigned, and a
        // size beyond what is left before the bytes are taken.
        if (!Take(' ') || !Number(size) || size < 0 || !Take(':') ||
            static_cast<std::uint64_t>(size) > rest.size())
            return false;
        value.assign(rest.substr(0, static_cast<std::size_t>(size)));
        rest.remove_prefix(static_cast<std::size_t>(size));
        return true;
    }
};

}  // namespace

// Without any times the result is empty, header and all, and ReadChangeTimes takes empty bytes as
// no times. The records come out as bookmarks, whole, groups, moves, group moves, but the reader
// accepts them in any order.
std::string WriteChangeTimes(const ChangeTimes& times, std::size_t maxEntries) {
    if (times.empty()) return {};
    std::string out(kHeader);
    std::int64_t whole = times.whole;
    // Beyond maxEntries the bookmarks' times count as a change of the whole collection at the
    // newest of them, as while the commands run.
    const bool folded = times.bookmarks.size() > maxEntries;
    // With maxEntries 2, whole 6 and three bookmarks at 5, 9 and 7, no "b" line is written and the
    // "w" line, which has to come after this loop, says 9.
    for (const auto& [key, ms] : times.bookmarks) {
        if (folded) {
            whole = std::max(whole, ms);
            continue;
        }
        Record(out, 'b', ms);
        Field(out, key);
        out += '\n';
    }
    if (whole > 0) {
        Record(out, 'w', whole);
        out += '\n';
    }
    for (const auto& [key, ms] : times.groups) {
        Record(out, 'g', ms);
        Field(out, key);
        out += '\n';
    }
    // Moves beyond the bound are left out: such a move is then a deletion and an addition.
    std::size_t moves = 0;
    for (const auto& [key, from] : times.moves) {
        // Counted before the comparison, so exactly maxEntries moves are written at most.
        if (++moves > maxEntries) break;
        // A move has no time of its own; the 0 fills the place, as the reader expects a number
        // after every tag.
        Record(out, 'm', 0);
        Field(out, key);
        Field(out, from.group);
        Field(out, from.name);
        out += '\n';
    }
    for (const auto& [key, from] : times.groupMoves) {
        Record(out, 'G', 0);
        Field(out, key);
        Field(out, from);
        out += '\n';
    }
    return out;
}

// All or nothing: one bad line gives nullopt, and the times read before it are dropped.
std::optional<ChangeTimes> ReadChangeTimes(std::string_view bytes) {
    ChangeTimes times;
    if (bytes.empty()) return times;
    if (!bytes.starts_with(kHeader)) return std::nullopt;
    Cursor in{bytes.substr(kHeader.size())};
    while (!in.rest.empty()) {
        const char tag = in.rest.front();
        in.rest.remove_prefix(1);
        std::int64_t ms = 0;
        if (!in.Take(' ') || !in.Number(ms) || ms < 0) return std::nullopt;
        std::string key, group, name;
        bool ok = true;
        switch (tag) {
            case 'w':
                // Here and for bookmarks and groups a repeated record keeps the newest time; for
                // moves the last line wins.
                times.whole = std::max(times.whole, ms);
                break;
            case 'b':
                ok = in.Field(key);
                if (ok) times.bookmarks[key] = std::max(times.bookmarks[key], ms);
                break;
            case 'g':
                ok = in.Field(key);
                if (ok) times.groups[key] = std::max(times.groups[key], ms);
                break;
            case 'm':
                ok = in.Field(key) && in.Field(group) && in.Field(name);
                if (ok) times.moves[key] = ChangeTimes::Place{group, name};
                break;
            case 'G':
                ok = in.Field(key) && in.Field(name);
                if (ok) times.groupMoves[key] = name;
                break;
            // An unknown tag refuses the whole text, as the reader cannot tell which fields would
            // follow it.
            default:
                ok = false;
        }
        // The line end is required on the last line too, so text cut off within a record is
        // refused.
        if (!ok || !in.Take('\n')) return std::nullopt;
    }
    return times;
}

// Times only ever go forward: for each key the later of the two stays, and a key that into lacks
// starts from zero and so takes the time of from.
void MergeChangeTimes(ChangeTimes& into, const ChangeTimes& from) {
    into.whole = std::max(into.whole, from.whole);
    for (const auto& [key, ms] : from.bookmarks) {
        std::int64_t& at = into.bookmarks[key];
        at = std::max(at, ms);
    }
    for (const auto& [key, ms] : from.groups) {
        std::int64_t& at = into.groups[key];
        at = std::max(at, ms);
    }
    // What this copy noted itself is newer than what it stored.
    for (const auto& [key, place] : from.moves) into.moves.try_emplace(key, place);
    for (const auto& [key, name] : from.groupMoves) into.groupMoves.try_emplace(key, name);
}

}  // namespace vmsync
