// The general reader of machine files, over nlohmann-json's document: says why one is skipped.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/ground/utf8.h"
#include "sync/machinefile.h"
#include "sync/machinefileparts.h"

namespace vmsync {

namespace {

using Json = nlohmann::json;

// Thrown inside the reader for a file that has the right shape nowhere near.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The document reader's builder, which stops at a list or object nested deeper than
// kMaxNesting before building it: the document of a file nested millions of levels deep would
// take seconds and gigabytes. Errors are thrown as the plain parse throws them.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;
    // The true makes the base throw on bad JSON, which the catch clauses in
    // ReadMachineFileGenerally rely on to tell a cut file from a damaged one.
    explicit DepthLimitedBuilder(Json& top) : Builder(top, true) {}

    // Deeper comes first, so a level too many is never handed to the base. Returning false ends
    // the parse without an exception.
    bool start_object(std::size_t size) { return Deeper() && Builder::start_object(size); }
    bool start_array(std::size_t size) { return Deeper() && Builder::start_array(size); }
    // An end is reported only for a start that was let through, so the count cannot fall below
    // zero.
    bool end_object() {
        --m_depth;
        return Builder::end_object();
    }
    bool end_array() {
        --m_depth;
        return Builder::end_array();
    }
    bool TooDeep() const { return m_tooDeep; }

  private:
    // Counts the lists and objects now open. Exactly kMaxNesting of them may be open at once; the
    // next start is refused and leaves the count as it was.
    bool Deeper() {
        m_tooDeep = m_depth == kMaxNesting;
        if (!m_tooDeep) ++m_depth;
        return !m_tooDeep;
    }

    std::size_t m_depth = 0;
    bool m_tooDeep = false;
};

// Why a file is no JSON, in words for people.
constexpr const char* kCutShort = "it was cut short";
// Given only when the parser did not run past the end: a file cut within a character is also
// invalid UTF-8, but being cut short is the better reason.
constexpr const char* kNotText = "it holds bytes that are not text";
constexpr const char* kDamaged = "its contents are damaged";

std::string NotJson(const char* why) {
    return std::string("not valid JSON (") + why + ")";
}

// Names an entry for the error texts: "bookmarks" and 2 give "bookmarks[2]", which the callers
// lengthen to paths such as "bookmarks[2].changed".
std::string Where(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// A text stands either plain under its field or, when it is not UTF-8, as base64 under the field's
// name with "64" added, such as "name64". The plain one wins if both are there. Neither gives
// nullopt, while a value of the wrong type or bad base64 throws, so a damaged field is not
// mistaken for an absent one.
std::optional<std::string> GetText(const Json& object, const std::string& field,
                                   const std::string& where) {
    if (const auto it = object.find(field); it != object.end()) {
        if (!it->is_string()) throw BadFile(where + "." + field + " is not a string");
        return it->get<std::string>();
    }
    if (const auto it = object.find(field + "64"); it != object.end()) {
        if (!it->is_string()) throw BadFile(where + "." + field + "64 is not a string");
        std::optional<std::string> bytes = DecodeBase64(it->get_ref<const std::string&>());
        if (!bytes) throw BadFile(where + "." + field + "64 is not base64");
        return bytes;
    }
    return std::nullopt;
}

// Only absence is an error here; a text that is present but empty passes.
std::string NeedText(const Json& object, const std::string& field, const std::string& where) {
    std::optional<std::string> text = GetText(object, field, where);
    if (!text) throw BadFile(where + " has no " + field);
    return *text;
}

// A stamp is a list: [1000, 2, "m"], or [1000, 2, null, "bQ=="] when the machine's id is not
// UTF-8. The null in third place tells the two apart, so any other length or mix is refused.
Stamp ReadStamp(const Json& value, const std::string& where) {
    const bool plain = value.is_array() && value.size() == 3 && value[2].is_string();
    const bool encoded =
        value.is_array() && value.size() == 4 && value[2].is_null() && value[3].is_string();
    // Integers only: 1000.0 is a float to the library and is refused.
    if (!(plain || encoded) || !value[0].is_number_integer() || !value[1].is_number_integer()) {
        throw BadFile(where + " is not a stamp");
    }
    Stamp stamp;
    const Json& wall = value[0];
    const Json& counter = value[1];
    // The library holds integers without a minus as unsigned and the others as signed, so each
    // kind is checked in its own type. Read as signed, 18446744073709551615 would turn into -1 and
    // be compared as the wrong number.
    if (wall.is_number_unsigned() ? wall.get<std::uint64_t>() > std::uint64_t(kMaxWallMs)
                                  : wall.get<std::int64_t>() < 0) {
        throw BadFile(where + " has a time out of range");
    }
    if (counter.is_number_unsigned() ? counter.get<std::uint64_t>() > UINT32_MAX
                                     : counter.get<std::int64_t>() < 0) {
        throw BadFile(where + " has a counter out of range");
    }
    stamp.wallMs = wall.get<std::int64_t>();
    // Held to 32 bits above, so the narrowing loses nothing.
    stamp.counter = counter.get<std::uint32_t>();
    if (plain) {
        stamp.machine = value[2].get<std::string>();
    } else {
        std::optional<std::string> machine = DecodeBase64(value[3].get_ref<const std::string&>());
        if (!machine) throw BadFile(where + " has a machine that is not base64");
        stamp.machine = std::move(*machine);
    }
    return stamp;
}

// An absent flag is false, so a writer may leave it out; 0, 1 or null in its place is an error.
bool ReadFlag(const Json& object, const char* field, const std::string& where) {
    const auto it = object.find(field);
    if (it == object.end()) return false;
    if (!it->is_boolean()) throw BadFile(where + "." + field + " is not true or false");
    return it->get<bool>();
}

// Absent counts as 0. The upper limit is the one ReadStamp uses for its milliseconds, and the
// signed and unsigned cases are split for the same reason as there.
std::int64_t ReadSeconds(const Json& object, const char* field, const std::string& where) {
    const auto it = object.find(field);
    if (it == object.end()) return 0;
    if (!it->is_number_integer()) throw BadFile(where + "." + field + " is not a number");
    if (it->is_number_unsigned() ? it->get<std::uint64_t>() > std::uint64_t(kMaxWallMs)
                                 : it->get<std::int64_t>() < 0)
        throw BadFile(where + "." + field + " is out of range");
    return it->get<std::int64_t>();
}

// For stamps that may be missing: the default Stamp stands for none, which is how the settling of
// copies tests a bookmark's "of". A stamp that is present must still be well formed.
Stamp GetStamp(const Json& object, const char* field, const std::string& where) {
    const auto it = object.find(field);
    if (it == object.end()) return Stamp{};
    return ReadStamp(*it, where + "." + field);
}

// Every detail is optional, so a bookmark without any of them reads as one with empty details. A
// detail that is present in the wrong form still fails the whole file.
SyncedDetails ReadDetails(const Json& item, const std::string& where) {
    SyncedDetails details;
    details.note = GetText(item, "note", where).value_or(std::string());
    details.noteChanged = GetStamp(item, "noteChanged", where);
    details.keyword = GetText(item, "keyword", where).value_or(std::string());
    details.keywordChanged = GetStamp(item, "keywordChanged", where);
    if (const auto tags = item.find("tags"); tags != item.end()) {
        if (!tags->is_array()) throw BadFile(where + ".tags is not a list");
        for (std::size_t k = 0; k < tags->size(); ++k) {
            const Json& tag = (*tags)[k];
            const std::string at = where + ".tags" + Where("", k);
            if (!tag.is_object()) throw BadFile(at + " is not an object");
            SyncedTag read;
            // Within a tag only its text is required; an entry marked removed needs it too, to say
            // which tag it is about.
            read.text = NeedText(tag, "tag", at);
            read.changed = GetStamp(tag, "changed", at);
            read.removed = ReadFlag(tag, "removed", at);
            details.tags.push_back(std::move(read));
        }
    }
    details.added = ReadSeconds(item, "added", where);
    details.edited = ReadSeconds(item, "edited", where);
    return details;
}

// The result refers into top, which must outlive it. An empty list is fine, a missing one is not:
// a file without its groups or bookmarks must not pass for one that has none.
const Json& NeedList(const Json& top, const char* field) {
    const auto it = top.find(field);
    if (it == top.end() || !it->is_array()) throw BadFile(std::string("no list of ") + field);
    return *it;
}

// Throws BadFile at the first thing wrong. The state is handed over only by the return, so the
// caller never sees one that is half read.
MachineState ReadState(const Json& top) {
    MachineState state;
    state.machine = NeedText(top, "machine", "the file");
    state.label = GetText(top, "label", "the file").value_or(std::string());
    const Json& groups = NeedList(top, "groups");
    state.groups.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Json& item = groups[i];
        const std::string where = Where("groups", i);
        // Checked before any field is looked up: a lookup in something that is no object finds
        // nothing, and the error would blame a missing name instead.
        if (!item.is_object()) throw BadFile(where + " is not an object");
        SyncedGroup group;
        group.name = NeedText(item, "name", where);
        // Looked up by hand because GetStamp would let a missing stamp pass as the default one,
        // and an entry without its time of change cannot be compared with other versions.
        const auto changed = item.find("changed");
        if (changed == item.end()) throw BadFile(where + " has no changed");
        group.changed = ReadStamp(*changed, where + ".changed");
        group.deleted = ReadFlag(item, "deleted", where);
        group.to = GetText(item, "to", where).value_or(std::string());
        state.groups.push_back(std::move(group));
    }
    const Json& bookmarks = NeedList(top, "bookmarks");
    state.bookmarks.reserve(bookmarks.size());
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        const Json& item = bookmarks[i];
        const std::string where = Where("bookmarks", i);
        if (!item.is_object()) throw BadFile(where + " is not an object");
        SyncedBookmark bookmark;
        bookmark.group = NeedText(item, "group", where);
        bookmark.name = NeedText(item, "name", where);
        // Read before the address, as it decides whether one is required: a deletion may come
        // without its url, a live bookmark may not.
        bookmark.deleted = ReadFlag(item, "deleted", where);
        if (bookmark.deleted) {
            bookmark.url = GetText(item, "url", where).value_or(std::string());
        } else {
            bookmark.url = NeedText(item, "url", where);
        }
        bookmark.from = GetText(item, "from", where).value_or(std::string());
        bookmark.of = GetStamp(item, "of", where);
        bookmark.details = ReadDetails(item, where);
        bookmark.toGroup = GetText(item, "toGroup", where).value_or(std::string());
        bookmark.toName = GetText(item, "toName", where).value_or(std::string());
        const auto changed = item.find("changed");
        if (changed == item.end()) throw BadFile(where + " has no changed");
        bookmark.changed = ReadStamp(*changed, where + ".changed");
        // The versions this one had settled. SettleCopies tests other versions against them, and
        // one found there is not kept as a conflict copy. An absent list leaves seen empty.
        if (const auto seen = item.find("seen"); seen != item.end()) {
            if (!seen->is_array()) throw BadFile(where + ".seen is not a list");
            for (std::size_t k = 0; k < seen->size(); ++k) {
                Know(bookmark.seen, ReadStamp((*seen)[k], where + ".seen" + Where("", k)));
            }
        }
        state.bookmarks.push_back(std::move(bookmark));
    }
    return state;
}

}  // namespace

// Each check relies on the one before it: size and blankness, JSON, format name, version, then the
// contents. Every failure puts its reason in error and returns with the state untouched.
// ReadMachineFile comes here when the one-pass reader gave nothing, so a valid file that reader
// does not take is still read in full.
ReadResult ReadMachineFileGenerally(std::string_view bytes) {
    ReadResult result;
    // Asked again although ReadMachineFile did so already, so that a direct call is also kept from
    // building a document out of an oversized file.
    if (std::optional<std::string> refused = RefusedUnread(bytes)) {
        result.error = std::move(*refused);
        return result;
    }
    Json top;
    try {
        DepthLimitedBuilder builder(top);
        // Bad JSON leaves by an exception, so false usually means that the builder stopped at the
        // nesting limit; TooDeep confirms it before the limit is named.
        if (!Json::sax_parse(bytes.begin(), bytes.end(), &builder)) {
            result.error = builder.TooDeep()
                               ? "nested deeper than " + std::to_string(kMaxNesting) + " levels"
                               : NotJson(kDamaged);
            return result;
        }
    } catch (const Json::parse_error& error) {
        // In plain words, not the parser's: a parser that read past the last byte (its count
        // of bytes read takes the end as one more) found the file cut short.
        result.error = NotJson(error.byte > bytes.size() ? kCutShort
                               : !IsValidUtf8(bytes)     ? kNotText
                                                         : kDamaged);
        return result;
    } catch (const Json::exception&) {
        // The library's other errors are no parse_error, such as the out_of_range for a number
        // like 1e999 that no double can hold.
        result.error = NotJson(kDamaged);
        return result;
    }
    // For a top that is no object the iterator is just a filler: the test below checks is_object
    // first and never follows it.
    const auto format = top.is_object() ? top.find("format") : top.end();
    if (!top.is_object() || format == top.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kFormatName) {
        result.error = "not a Vellumark sync file";
        return result;
    }
    const auto version = top.find("version");
    // Asking for an unsigned number already refuses -1, 1.0 and "1"; the comparison then refuses
    // 0.
    if (version == top.end() || !version->is_number_unsigned() ||
        version->get<std::uint64_t>() < 1) {
        result.error = "no format version";
        return result;
    }
    // Must come before the contents are read: a newer format may have another shape, and its file
    // would be reported as damaged instead of newer.
    if (version->get<std::uint64_t>() > std::uint64_t(kFormatVersion)) {
        result.error = "written by a newer Vellumark (format version " + version->dump() + ")";
        return result;
    }
    try {
        result.state = ReadState(top);
    } catch (const BadFile& error) {
        // The path built on the way down ends up here, as in "damaged: bookmarks[3] has no
        // changed".
        result.error = std::string("damaged: ") + error.what();
    }
    return result;
}

}  // namespace vmsync
