// The machine file's writer: the whole state straight into one string, the same bytes each time.
#include <charconv>

#include "platform/ground/json.h"
#include "platform/ground/utf8.h"
#include "sync/machinefile.h"

namespace vmsync {

namespace {

// Formats straight into a stack buffer, free of any locale. A 64-bit value needs at most 20
// characters, sign included, so 24 always suffice and the result's error code is not looked at.
template <typename Integer>
void PutNumber(std::string& out, Integer value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// "field"COLON"text", or "field64"COLON"base64" for bytes that are not UTF-8.
void PutNamedText(std::string& out, std::string_view field, std::string_view bytes,
                  std::string_view colon) {
    // One invalid byte sends the whole value as base64: "name" then goes out as "name64". The
    // field name itself is appended unescaped, so callers must pass plain literals.
    const bool utf8 = IsValidUtf8(bytes);
    out += '"';
    out += field;
    if (!utf8) out += "64";
    out += '"';
    out += colon;
    if (utf8) {
        AppendJsonString(out, bytes);
    } else {
        AppendJsonString(out, EncodeBase64(bytes));
    }
}

// A field of a group or bookmark: "field":"text".
void PutField(std::string& out, std::string_view field, std::string_view bytes) {
    PutNamedText(out, field, bytes, ":");
}

// A field of the top object, on a line of its own: "field": "text",
void PutTopText(std::string& out, std::string_view field, std::string_view bytes) {
    PutNamedText(out, field, bytes, ": ");
    out += ",\n";
}

// A stamp is an array, so its machine has no field name to carry the "64". Position tells instead:
// [5,2,"a"] for UTF-8, and null in third place with the base64 in fourth for other bytes.
void PutStamp(std::string& out, const Stamp& stamp) {
    out += '[';
    PutNumber(out, stamp.wallMs);
    out += ',';
    PutNumber(out, stamp.counter);
    if (IsValidUtf8(stamp.machine)) {
        out += ',';
        AppendJsonString(out, stamp.machine);
    } else {
        out += ",null,";
        AppendJsonString(out, EncodeBase64(stamp.machine));
    }
    out += ']';
}

// A bookmark's details, each field only when it holds something: files without details keep
// the bytes they always had.
void PutDetails(std::string& out, const SyncedDetails& details) {
    // Every field here puts its own comma first, which is right only because the caller has
    // already written fields into the same object.
    if (!details.note.empty()) {
        out += ',';
        PutField(out, "note", details.note);
    }
    // Tested apart from the text, so a note that is now empty still passes on its stamp.
    if (details.noteChanged != Stamp{}) {
        out += ",\"noteChanged\":";
        PutStamp(out, details.noteChanged);
    }
    if (!details.keyword.empty()) {
        out += ',';
        PutField(out, "keyword", details.keyword);
    }
    if (details.keywordChanged != Stamp{}) {
        out += ",\"keywordChanged\":";
        PutStamp(out, details.keywordChanged);
    }
    if (!details.tags.empty()) {
        out += ",\"tags\":[";
        for (std::size_t k = 0; k < details.tags.size(); ++k) {
            const SyncedTag& tag = details.tags[k];
            out += k == 0 ? "{" : ",{";
            PutField(out, "tag", tag.text);
            if (tag.changed != Stamp{}) {
                out += ",\"changed\":";
                PutStamp(out, tag.changed);
            }
            // A removed tag stays in the list with its text and stamp; only this flag sets it
            // apart from a live one.
            if (tag.removed) out += ",\"removed\":true";
            out += '}';
        }
        out += ']';
    }
    if (details.added != 0) {
        out += ",\"added\":";
        PutNumber(out, details.added);
    }
    if (details.edited != 0) {
        out += ",\"edited\":";
        PutNumber(out, details.edited);
    }
}

}  // namespace

// A tombstone is never oversized, whatever its texts hold, so a deletion always reaches the file.
// The sum counts raw bytes, before JSON escapes or base64 lengthen them, and exactly
// kMaxEntryBytes still passes.
bool IsOversized(const SyncedBookmark& bookmark) {
    if (bookmark.deleted) return false;
    std::size_t size = bookmark.group.size() + bookmark.name.size() + bookmark.url.size() +
                       bookmark.from.size() + bookmark.details.note.size() +
                       bookmark.details.keyword.size();
    for (const SyncedTag& tag : bookmark.details.tags) size += tag.text.size();
    return size > kMaxEntryBytes;
}

// Entries go out in the order the state holds them, one to a line, with no sorting: the same lists
// in another order give other bytes.
std::string WriteMachineFile(const MachineState& state, std::size_t* leftOut) {
    std::size_t omitted = 0;
    std::string bytes;
    // Only a guess to spare regrowth; a low one costs a reallocation, not correctness. A bookmark
    // with 45 bytes of text and two seen stamps adds 45 + 96 + 80 = 221.
    std::size_t estimate = 256;
    for (const SyncedGroup& group : state.groups) estimate += group.name.size() + 64;
    for (const SyncedBookmark& bookmark : state.bookmarks) {
        // The same test as in the writing loop below, so no memory is reserved for an entry that
        // will not be written.
        if (IsOversized(bookmark)) continue;
        estimate += bookmark.group.size() + bookmark.name.size() + bookmark.url.size() +
                    bookmark.from.size() + 96 + bookmark.seen.size() * 40 +
                    bookmark.details.note.size() + bookmark.details.tags.size() * 64;
    }
    bytes.reserve(estimate);
    bytes += "{\n\"format\": ";
    AppendJsonString(bytes, kFormatName);
    bytes += ",\n\"version\": ";
    PutNumber(bytes, kFormatVersion);
    bytes += ",\n";
    PutTopText(bytes, "machine", state.machine);
    if (!state.label.empty()) PutTopText(bytes, "label", state.label);
    bytes += "\"groups\": ";
    if (state.groups.empty()) bytes += "[]";
    for (std::size_t i = 0; i < state.groups.size(); ++i) {
        const SyncedGroup& group = state.groups[i];
        bytes += i == 0 ? "[\n  {" : ",\n  {";
        PutField(bytes, "name", group.name);
        bytes += ",\"changed\":";
        PutStamp(bytes, group.changed);
        if (group.deleted) bytes += ",\"deleted\":true";
        if (!group.to.empty()) {
            bytes += ',';
            PutField(bytes, "to", group.to);
        }
        bytes += '}';
        // No group is ever skipped, so the index alone can tell where the list opens and closes.
        if (i + 1 == state.groups.size()) bytes += "\n]";
    }
    bytes += ",\n\"bookmarks\": ";
    // Bookmarks can be skipped, so the index will not do: if entry 0 is oversized, entry 1 must
    // open the list.
    bool first = true;
    for (std::size_t i = 0; i < state.bookmarks.size(); ++i) {
        const SyncedBookmark& bookmark = state.bookmarks[i];
        if (IsOversized(bookmark)) {
            ++omitted;
            continue;
        }
        bytes += first ? "[\n  {" : ",\n  {";
        first = false;
        PutField(bytes, "group", bookmark.group);
        bytes += ',';
        PutField(bytes, "name", bookmark.name);
        // A live bookmark writes its address even when empty; only a tombstone may go without the
        // field.
        if (!bookmark.deleted || !bookmark.url.empty()) {
            bytes += ',';
            PutField(bytes, "url", bookmark.url);
        }
        if (!bookmark.from.empty()) {
            bytes += ',';
            PutField(bytes, "from", bookmark.from);
        }
        bytes += ",\"changed\":";
        PutStamp(bytes, bookmark.changed);
        if (bookmark.of != Stamp{}) {
            bytes += ",\"of\":";
            PutStamp(bytes, bookmark.of);
        }
        if (!bookmark.seen.empty()) {
            bytes += ",\"seen\":[";
            for (std::size_t k = 0; k < bookmark.seen.size(); ++k) {
                if (k > 0) bytes += ',';
                PutStamp(bytes, bookmark.seen[k]);
            }
            bytes += ']';
        }
        if (bookmark.deleted) bytes += ",\"deleted\":true";
        // toName alone decides for the pair, so an empty toGroup is still written beside it.
        if (!bookmark.toName.empty()) {
            bytes += ',';
            PutField(bytes, "toGroup", bookmark.toGroup);
            bytes += ',';
            PutField(bytes, "toName", bookmark.toName);
        }
        PutDetails(bytes, bookmark.details);
        bytes += '}';
    }
    // Still true when there were no bookmarks or all were left out; nothing has opened the list
    // then, so it is written whole.
    bytes += first ? "[]" : "\n]";
    bytes += "\n}\n";
    if (leftOut) *leftOut = omitted;
    return bytes;
}

}  // namespace vmsync
